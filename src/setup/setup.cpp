// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "setup/setup.h"

#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

#include "globals.h"
#include "platform/display.h"
#include "platform/gamepad.h"
#include "platform/play_state.h"
#include "platform/rooms_reached.h"
#include "platform/run_end.h"
#include "platform/sound.h"
#include "platform/waits.h"
#include "rooms.h"
#include "setup/setup_choices.h"
#include "setup/setup_screen.h"

namespace {

// A tune's sample plays on for a bar after the last change of its volume.
constexpr int kTuneSampleRetraces = 120;
// Linux's link to the running executable: execv finds the program through it whatever the working
// directory or PATH.
constexpr const char* kThisProgram = "/proc/self/exe";

// Keys and pad buttons are both turned into these, so act() has one set of moves to answer.
enum class Input { None, Up, Down, Left, Right, Choose, Back, Yes, No };

enum class Page { Main, Display, Sound, Keys, Pads, Rooms, Leave };

// One line of a page. Rows are built afresh from `setup` for each drawing and each input, so a
// change is made in `setup`, not in a row. A row with neither function is skipped by the focus;
// one with only `change` answers Enter as a step up (see act).
struct Row {
  std::string label, value;
  std::function<void(int)> change;  // left or right: a step down or up
  std::function<void()> choose;     // Enter or South
  // Anything below 1 draws no bar, so a volume of 0 shows its number alone.
  int bar = -1;                     // a volume, drawn as a bar beside its value
  bool lit = false;                 // the pad's button of this command is held
  bool focusable() const { return change || choose; }
};

// A row to read, not to choose.
Row shown(const std::string& label, const std::string& value = "") { return {label, value, {}, {}}; }

struct PageName {
  Page page;
  const char* name;
};

// The main page's row labels must be spelled as here: backToMain finds the row of the page just
// left by comparing the two.
constexpr PageName kPageNames[] = {
    {Page::Main, "what to set"}, {Page::Display, "display"},       {Page::Sound, "sound"},
    {Page::Keys, "keys"},        {Page::Pads, "pads"},             {Page::Rooms, "rooms reached"},
    {Page::Leave, "keep the changes?"},
};

const char* nameOf(Page page) {
  for (const PageName& named : kPageNames)
    if (named.page == page) return named.name;
  return "";
}

// ---------------------------------------------------------------------------
// The pads, read whole while setup runs
// ---------------------------------------------------------------------------

std::deque<int> padPresses;
// Kept up by onPad; indexed by button number, so kNoPadButton must be ruled out before a lookup.
std::array<bool, kPadButtonCount> padHeld{};

// Set by a release as well as a press: a release queues nothing in padPresses, yet the held
// buttons on the screen must be drawn again.
bool padChanged = false;

// Only notes what happened; takeInput acts on it later, in the setup loop, so no page changes from
// inside the pad's callback. The range check keeps the write inside padHeld.
void onPad(const char*, int button, bool down) {
  if (button < 0 || button >= kPadButtonCount) return;
  padHeld[button] = down;
  padChanged = true;
  if (down) padPresses.push_back(button);
}

struct PadMove {
  const char* button;
  Input input;
};

constexpr PadMove kPadMoves[] = {
    {"dpup", Input::Up},      {"dpdown", Input::Down}, {"dpleft", Input::Left},
    {"dpright", Input::Right}, {"south", Input::Choose}, {"back", Input::Back},
};

// The table holds names, looked up through padButtonNamed; a button that is not in it gives None,
// which act() ignores.
Input padInput(int button) {
  for (const PadMove& move : kPadMoves)
    if (padButtonNamed(move.button) == button) return move.input;
  return Input::None;
}

struct KeyMove {
  int scancode;
  Input input;
};

constexpr KeyMove kKeyMoves[] = {
    {KEY_UP, Input::Up},         {KEY_DOWN, Input::Down},        {KEY_LEFT, Input::Left},
    {KEY_RIGHT, Input::Right},   {KEY_ENTER, Input::Choose},     {KEY_ENTER_PAD, Input::Choose},
    {KEY_SPACE, Input::Choose},  {KEY_ESC, Input::Back},         {KEY_Y, Input::Yes},
    {KEY_N, Input::No},
};

Input keyInput(int scancode) {
  // Tab goes forward as in any dialog, Shift+Tab back.
  if (scancode == KEY_TAB) return (key_shifts & KB_SHIFT_FLAG) ? Input::Up : Input::Down;
  for (const KeyMove& move : kKeyMoves)
    if (move.scancode == scancode) return move.input;
  return Input::None;
}

// ---------------------------------------------------------------------------
// Setup's state
// ---------------------------------------------------------------------------

struct Setup {
  // The pages edit `chosen`, while `kept` stays as last read or saved. Their difference decides
  // whether leaving asks, and which lines are written.
  SetupChoices kept, chosen;
  Page page = Page::Main;
  // Not the row's index: with no pad plugged in, the pads page opens with two rows to read, so
  // focus 0 is its third row.
  int focus = 0;  // among the page's focusable rows
  std::string message;
  bool warning = false;
  int largestScale = 1;
  bool tunePlaying = false;
  int tuneRetracesLeft = 0;
  // An index into kCommandBindings, or -1 when none waits; the one below does the same for
  // kPadBindings.
  int keyCommandWaiting = -1;  // the command whose new key is awaited
  int padCommandWaiting = -1;  // the pad command whose new button is awaited
  bool done = false;
  bool play = false;
  bool redraw = true;  // something the screen shows has changed
};

Setup setup;
// Kept at file scope because startTheGame runs as an atexit handler, which takes no arguments, and
// hands pointers into these strings to execv.
std::vector<std::string> gameArgs;

void say(const std::string& text, bool warning = false) {
  setup.message = text;
  setup.warning = warning;
}

// Clears the message and drops a binding still awaited, so a message meant for the new page must
// be said after this call.
void open(Page page) {
  setup.page = page;
  setup.focus = 0;
  setup.keyCommandWaiting = setup.padCommandWaiting = -1;
  say("");
}

// Shows the choice at once, before anything is saved.
void showDisplay() { changeDisplay({setup.chosen.display.fullscreen, setup.chosen.display.scale, false}); }

// Starts the tune only if it is not yet playing; further steps of the volume just set the
// countdown back to its full length, so the tune is not restarted with each step. The levels are
// passed on even with the sound off.
void sampleTune() {
  changeSoundLevels(setup.chosen.levels);
  if (!setup.chosen.soundOn) return;
  if (!setup.tunePlaying) play_midi(game_theme, TRUE);
  setup.tunePlaying = true;
  setup.tuneRetracesLeft = kTuneSampleRetraces;
}

void sampleEffect() {
  changeSoundLevels(setup.chosen.levels);
  if (setup.chosen.soundOn) playOnce(muu);
}

void stopTheTune() {
  if (setup.tunePlaying) stop_midi();
  setup.tunePlaying = false;
}

// Called once per turn of the setup loop, which waits a retrace each time: 120 turns are about two
// seconds.
void tuneGoesOn() {
  if (setup.tunePlaying && --setup.tuneRetracesLeft <= 0) stopTheTune();
}

// Only the lines of what changed: a line the player wrote by hand and setup
// left alone stays as it was.
KeptChanges changedLines() {
  // Lines are compared whole and wherever they stand, so one with a new value has no equal among
  // the old ones and is taken.
  const KeptChanges was = choiceLines(setup.kept);
  KeptChanges changed;
  for (const auto& line : choiceLines(setup.chosen))
    if (std::find(was.begin(), was.end(), line) == was.end()) changed.push_back(line);
  return changed;
}

// With nothing changed there is nothing to write, and that counts as success, so "play" goes on.
// After a failure `kept` is left alone, and the next try finds the same changes again.
bool save() {
  const KeptChanges changed = changedLines();
  if (!changed.empty() && !keepValues(changed)) {
    say("the settings could not be saved", true);
    return false;
  }
  setup.kept = setup.chosen;
  return true;
}

void leave(bool keep) {
  if (keep && !save()) {
    // Copied first, because open() empties the message.
    const std::string why = setup.message;
    open(Page::Main);
    say(why, true);
    return;
  }
  setup.done = true;
}

// Leaving asks whether to keep the changes, when there are any.
void askToLeave() {
  if (setup.chosen == setup.kept) setup.done = true;
  else open(Page::Leave);
}

// A failed save leaves setup open with its warning showing. `play` is set only past that point, so
// the game does not start on settings that were not written.
void play() {
  if (!save()) return;
  setup.play = true;
  setup.done = true;
}

// ---------------------------------------------------------------------------
// The pages' rows
// ---------------------------------------------------------------------------

Row pageRow(const char* label, Page page) { return {label, "", {}, [page] { open(page); }}; }

// Each of these rows can be chosen, and backToMain relies on it: it uses a row's index as the
// focus. A row only to read, put above the others, would shift the two apart.
std::vector<Row> mainRows() {
  return {pageRow("display", Page::Display),     pageRow("sound", Page::Sound), pageRow("keys", Page::Keys),
          pageRow("pads", Page::Pads),             pageRow("rooms reached", Page::Rooms),
          {"play", "", {}, play},                  {"leave", "", {}, askToLeave}};
}

std::vector<Row> displayRows() {
  // The functions in the rows outlive this call. What they refer to is the global `setup`, not a
  // local, so the reference stays good.
  RememberedDisplay& display = setup.chosen.display;
  const auto toggle = [&display] {
    display.fullscreen = !display.fullscreen;
    showDisplay();
  };
  const auto scale = [&display](int steps) {
    display.scale = stepScale(display.scale, steps, setup.largestScale);
    showDisplay();
  };
  // Left and right both flip the two-way choice, whatever the step; Enter on the scale steps it up
  // by one.
  return {{"display", display.fullscreen ? "fullscreen" : "window", [toggle](int) { toggle(); }, toggle},
          {"scale", scaleText(display.scale), scale, [scale] { scale(1); }}};
}

// `level` must belong to something that outlives the row, as the members of setup.chosen do. The
// sample is played after the change, so the player hears the new level.
Row volumeRow(const char* label, int& level, void (*sample)()) {
  const auto change = [&level, sample](int steps) {
    level = stepVolume(level, steps);
    sample();
  };
  return {label, std::to_string(level), change, {}, level};
}

std::vector<Row> soundRows() {
  SetupChoices& chosen = setup.chosen;
  const auto toggle = [&chosen] {
    chosen.soundOn = !chosen.soundOn;
    // Otherwise a sample already started would play on until its countdown ran out.
    if (!chosen.soundOn) stopTheTune();
  };
  const std::string device = soundDeviceName();
  return {{"sound", chosen.soundOn ? "on" : "off", [toggle](int) { toggle(); }, toggle},
          volumeRow("music volume", chosen.levels.music, sampleTune),
          volumeRow("effects volume", chosen.levels.effects, sampleEffect),
          shown("sound device", device.empty() ? "no sound device" : device)};
}

// A key without a name is shown by its number, as "key 93", so that a refusal can still say which
// key was meant.
std::string keyText(int scancode) {
  const char* name = keyName(scancode);
  return name ? name : "key " + std::to_string(scancode);
}

// A key pressed while a command awaits its new one: bound, or refused with
// the reason.
void bindKey(int command, int scancode) {
  KeyBindings& keys = setup.chosen.keys;
  // A key without a name is refused too. takeKey has already ended the wait, so after a refusal
  // the player chooses the row again.
  if (!bindable(scancode) || !keyName(scancode)) {
    say(keyText(scancode) + " cannot be bound", true);
    return;
  }
  const CommandBinding* other = commandOnKey(keys, scancode);
  // The key the command already has is found here as well; comparing the commands lets it through
  // instead of calling it taken by itself.
  if (other && other->command != kCommandBindings[command].command) {
    say(keyText(scancode) + " is taken: it gives " + other->label, true);
    return;
  }
  keys[command] = scancode;
  say(std::string(kCommandBindings[command].label) + " is on " + keyText(scancode));
}

std::vector<Row> keyRows() {
  std::vector<Row> rows;
  for (std::size_t command = 0; command < kCommandCount; command++) {
    const int c = static_cast<int>(command);
    const std::string value = setup.keyCommandWaiting == c ? "press a key" : keyText(setup.chosen.keys[command]);
    rows.push_back({kCommandBindings[command].label, value, {}, [c] {
                      setup.keyCommandWaiting = c;
                      say(std::string("press the new key for ") + kCommandBindings[c].label + " (esc keeps it)");
                    }});
  }
  rows.push_back({"defaults", "", {}, [] {
                    setup.chosen.keys = defaultKeyBindings();
                    say("the keys are as they were first");
                  }});
  return rows;
}

// kNoPadButton is asked about first, since it stands for no button and has a name of its own.
std::string buttonText(int button) {
  const char* name = button == kNoPadButton ? kNoPadButtonName : padButtonName(button);
  return name ? name : "?";
}

// The next button no other command holds, `steps` along the buttons.
int nextFreeButton(int command, int steps) {
  // Walks round the buttons one step at a time; adding the count before the remainder keeps a step
  // down from 0 from going negative, so it lands on the last button. With 1 and 2 taken, a step up
  // from 0 gives 3. The command's own button counts as taken, and if no other is free it is
  // returned unchanged.
  const PadBindings& buttons = setup.chosen.padButtons;
  int button = buttons[command];
  for (int tries = 0; tries < kPadButtonCount; tries++) {
    button = (button + steps + kPadButtonCount) % kPadButtonCount;
    if (std::find(buttons.begin(), buttons.end(), button) == buttons.end()) return button;
  }
  return buttons[command];
}

void bindPadButton(int command, int button) {
  PadBindings& buttons = setup.chosen.padButtons;
  for (std::size_t other = 0; other < kPadCommandCount; other++) {
    // The command itself is passed over, so pressing the button it already has is accepted.
    if (static_cast<int>(other) != command && buttons[other] == button) {
      say(buttonText(button) + " is taken: it gives " + kPadBindings[other].label, true);
      return;
    }
  }
  buttons[command] = button;
  say(std::string(kPadBindings[command].label) + " is on " + buttonText(button));
}

std::string heldButtons() {
  std::string held;
  for (int button = 0; button < kPadButtonCount; button++)
    if (padHeld[button]) held += (held.empty() ? "" : " ") + buttonText(button);
  return held.empty() ? "nothing" : held;
}

// The rows to read at the top vary in number with the pads plugged in. The focus does not count
// them, so it stays on the same command when a pad comes or goes.
std::vector<Row> padRows() {
  std::vector<Row> rows;
  const std::vector<PadPresent> pads = padsPresent();
  if (pads.empty()) rows.push_back(shown("no pad is plugged in"));
  for (const PadPresent& pad : pads) {
    rows.push_back(shown(pad.name, pad.mapped ? "" : "has no mapping"));
    if (pad.mapped) continue;
    rows.push_back(shown("its mapping line goes in"));
    rows.push_back(shown("  " + padMappingPlace()));
  }
  rows.push_back(shown("held now", heldButtons()));
  for (std::size_t command = 0; command < kPadCommandCount; command++) {
    const int c = static_cast<int>(command);
    const int button = setup.chosen.padButtons[command];
    Row row{kPadBindings[command].label, setup.padCommandWaiting == c ? "press a button" : buttonText(button),
            [c](int steps) {
              setup.chosen.padButtons[c] = nextFreeButton(c, steps);
              say("");
            },
            [c] {
              setup.padCommandWaiting = c;
              say(std::string("press the pad's button for ") + kPadBindings[c].label + " (esc keeps it)");
            }};
    // Lights the command's row while its button is down, so the player can try a binding on the
    // spot. The first test keeps kNoPadButton from being used as an index.
    row.lit = button != kNoPadButton && padHeld[button];
    rows.push_back(row);
  }
  rows.push_back({"defaults", "", {}, [] {
                    setup.chosen.padButtons = defaultPadBindings();
                    say("the pad's buttons are as they were first");
                  }});
  return rows;
}

std::vector<Row> roomRows() {
  // A room is reached through every room before it, or by its password,
  // which is further than the rooms before it: all of those are listed too.
  int furthest = 0;
  // Numbers outside the table are dropped, for roomRow does not check its argument. Rooms 1 and 4
  // reached give a furthest of 4, and four rows.
  for (int room : roomsReached())
    if (room >= 1 && room <= kRooms) furthest = std::max(furthest, room);
  std::vector<Row> rows;
  for (int room = 1; room <= furthest; room++) {
    const RoomRow& row = roomRow(room);
    char text[kMissionTextSize];
    // The mission is the format itself, so each must hold exactly one %s; snprintf cuts a text
    // that outgrows the buffer.
    std::snprintf(text, sizeof text, row.mission, row.password);
    rows.push_back(shown(text));
  }
  if (rows.empty()) rows.push_back(shown("no room reached yet"));
  return rows;
}

std::vector<Row> leaveRows() {
  return {{"yes, keep them", "", {}, [] { leave(true); }},
          {"no, leave them as they were", "", {}, [] { leave(false); }},
          {"back to setup", "", {}, [] { open(Page::Main); }}};
}

std::vector<Row> rowsOf(Page page) {
  switch (page) {
    case Page::Main: return mainRows();
    case Page::Display: return displayRows();
    case Page::Sound: return soundRows();
    case Page::Keys: return keyRows();
    case Page::Pads: return padRows();
    case Page::Rooms: return roomRows();
    case Page::Leave: break;
  }
  return leaveRows();
}

// ---------------------------------------------------------------------------
// Acting on the player's input
// ---------------------------------------------------------------------------

int focusableCount(const std::vector<Row>& rows) {
  return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.focusable(); }));
}

// seen++ runs only for rows that can take the focus, which is what makes the count match
// setup.focus. The pointer leads into the caller's rows and is good only as long as they are;
// nullptr when the page has no such row.
Row* focusedRow(std::vector<Row>& rows) {
  int seen = 0;
  for (Row& row : rows)
    if (row.focusable() && seen++ == setup.focus) return &row;
  return nullptr;
}

// Back on the first page, the focus stands on the page the player left.
void backToMain() {
  const Page left = setup.page;
  open(Page::Main);
  int row = 0;
  for (const Row& r : mainRows()) {
    // The question on leaving has no row on the main page, so nothing matches and the focus stays
    // on the first row.
    if (r.label == nameOf(left)) setup.focus = row;
    row++;
  }
}

void goBack() {
  if (setup.page != Page::Main) backToMain();
  else askToLeave();
}

void act(Input input) {
  // These rows stay alive until the function returns, so a row's function may open another page
  // while it runs.
  std::vector<Row> rows = rowsOf(setup.page);
  const int count = focusableCount(rows);
  // A page's focus may lie past its last row if rows have gone; a page with none, such as the
  // rooms, leaves `row` null below.
  if (count > 0) setup.focus = std::clamp(setup.focus, 0, count - 1);
  Row* row = focusedRow(rows);
  switch (input) {
    // Adding count - 1 steps back without going negative: with 5 rows, focus 0 becomes 4. The test
    // of count avoids a remainder by zero.
    case Input::Up: setup.focus = count ? (setup.focus + count - 1) % count : 0; break;
    case Input::Down: setup.focus = count ? (setup.focus + 1) % count : 0; break;
    case Input::Left:
    case Input::Right:
      if (row && row->change) row->change(input == Input::Left ? -1 : 1);
      break;
    case Input::Choose:
      // Volume rows have no `choose`, so Enter raises them by a step.
      if (row && row->choose) row->choose();
      else if (row && row->change) row->change(1);
      break;
    case Input::Back: goBack(); break;
    case Input::Yes:
      // Y and N answer only the question on leaving; on other pages they do nothing.
      if (setup.page == Page::Leave) leave(true);
      break;
    case Input::No:
      if (setup.page == Page::Leave) leave(false);
      break;
    case Input::None: break;
  }
}

// A button pressed while a pad command awaits its new one is that button.
void takePadPress(int button) {
  if (setup.padCommandWaiting >= 0) {
    const int command = setup.padCommandWaiting;
    // Cleared before the binding is tried, so one press ends the wait even if it is refused. Here
    // the pad's back button is a button to bind like the others; giving up takes Esc on the
    // keyboard.
    setup.padCommandWaiting = -1;
    bindPadButton(command, button);
    return;
  }
  act(padInput(button));
}

// An awaited key comes before everything else: arrows, Enter and Tab go to bindKey instead of
// moving the focus. Esc ends either wait without leaving the page.
void takeKey(int scancode) {
  if (setup.keyCommandWaiting >= 0) {
    const int command = setup.keyCommandWaiting;
    setup.keyCommandWaiting = -1;
    if (scancode == KEY_ESC) say("");
    else bindKey(command, scancode);
    return;
  }
  if (setup.padCommandWaiting >= 0 && scancode == KEY_ESC) {
    setup.padCommandWaiting = -1;
    say("");
    return;
  }
  act(keyInput(scancode));
}

// Pads come and go without a word to setup: their page looks again now and then.
constexpr int kPadPageLooksEvery = 30;

void takeInput() {
  static int retraces = 0;
  // The count advances only on the pads page, where 30 retraces make a look about every half
  // second.
  if (padChanged || (setup.page == Page::Pads && ++retraces % kPadPageLooksEvery == 0)) setup.redraw = true;
  padChanged = false;
  // Asked before the loops below, which empty both queues. The shift by 8 there keeps the scancode
  // of readkey() and drops the character.
  if (keypressed() || !padPresses.empty()) setup.redraw = true;
  while (keypressed()) takeKey(readkey() >> 8);
  while (!padPresses.empty()) {
    const int button = padPresses.front();
    padPresses.pop_front();
    takePadPress(button);
  }
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void drawRow(const Row& row, int y, bool focused) {
  // A lit row takes the focus colours but not the marker, which alone tells where the focus is.
  const int colour = focused || row.lit ? kSetupFocusColour : kSetupTextColour;
  if (focused || row.lit)
    rectfill(screen, kSetupBandLeft, y - kSetupBandMargin, kSetupBandRight, y + text_height(font) + kSetupBandMargin - 1,
             kSetupBandColour);
  if (focused) textout(screen, font, kSetupMarker, kSetupMarkerX, y, kSetupFocusColour);
  textout(screen, font, row.label.c_str(), kSetupLabelX, y, colour);
  if (!row.value.empty()) textout(screen, font, row.value.c_str(), kSetupValueX, y, colour);
  // rectfill fills up to and including both corners, hence the -1: the bar is exactly bar *
  // kSetupBarScale pixels wide.
  if (row.bar > 0)
    rectfill(screen, kSetupBarX, y, kSetupBarX + row.bar * kSetupBarScale - 1, y + kSetupBarHeight - 1, colour);
}

void draw() {
  clear_to_color(screen, kColourBlack);
  textout_centre(screen, font, kSetupTitle, kScreenW / 2, kSetupTitleY, kSetupTextColour);
  textout_centre(screen, font, nameOf(setup.page), kScreenW / 2, kSetupPageY, kSetupFocusColour);
  const std::vector<Row> rows = rowsOf(setup.page);
  int seen = 0;
  for (std::size_t i = 0; i < rows.size(); i++) {
    // Counts as focusedRow does; the two must agree, or the row marked would not be the one acted
    // on.
    const bool focused = rows[i].focusable() && seen++ == setup.focus;
    drawRow(rows[i], setupRowY(static_cast<int>(i)), focused);
  }
  if (!setup.message.empty())
    textout_centre(screen, font, setup.message.c_str(), kScreenW / 2, kSetupMessageY,
                   setup.warning ? kSetupWarningColour : kSetupTextColour);
  textout_centre(screen, font, kSetupHints, kScreenW / 2, kSetupHintY, kSetupTextColour);
}

// The game, started afresh in this process once the library is down, so
// that it reads the settings just saved.
void startTheGame() {
  // execv wants the program's name first and a null pointer last. The pointers lead into strings
  // that are still alive, as the vector holds no copies.
  std::vector<char*> argv;
  static std::string name = "herdtrek";
  argv.push_back(name.data());
  for (std::string& arg : gameArgs) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Returns only on failure. The process is then already running its exit handlers, where calling
  // exit() again is undefined, so _exit ends it.
  execv(kThisProgram, argv.data());
  std::perror("herdtrek: cannot start the game");
  _exit(1);
}

}  // namespace

void runSetup(const std::vector<std::string>& args) {
  // Every key comes as it is labelled, as while a password is typed: no
  // binding moves it, and M is a key to bind, not the sound's switch.
  const TypingText keysAsTheyAre;
  gameArgs = args;
  farewellWith(nullptr);
  set_pallete(gamePalette());
  set_volume(gamevols, gamevolm);
  // Both start equal, so leaving untouched neither asks nor writes.
  setup.kept = setup.chosen = keptChoices();
  setup.largestScale = largestWindowScale();
  watchPadButtons(onPad);
  while (!setup.done) {
    takeInput();
    tuneGoesOn();
    // Input may have ended setup; this skips a last drawing and a last wait.
    if (setup.done) break;
    if (setup.redraw) draw();
    setup.redraw = false;
    // Paces the loop at 60 turns a second, which the tune's countdown and the pads page count on,
    // and takes the desktop's events and presents what draw() made.
    waitRetrace();
  }
  watchPadButtons(nullptr);
  // Registered only when "play" was chosen and the save went through, and before endRun, which
  // ends the process.
  if (setup.play) std::atexit(startTheGame);
  endRun(0);
}
