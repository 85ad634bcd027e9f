// game.dat 1: the help picture of the title screen, the game's keys.
#include "draw.h"
#include "seq_cow.h"
#include "seq_makers.h"
#include "seq_paint.h"

namespace {

struct KeyHelp {
  const char* label;
  Arrow arrow;
  int capW;
  const char* what;
  const char* more;  // a second line, or nullptr
};

// The cow's keys: what each does while she walks.
constexpr KeyHelp kMotionKeys[] = {
    {"", Arrow::Right, 26, "walk that way", "press again: faster"},
    {"", Arrow::Left, 26, "the other way: brake,", "then turn around"},
    {"", Arrow::Up, 26, "jump", nullptr},
    {"", Arrow::Down, 26, "look down", nullptr},
};

constexpr KeyHelp kGameKeys[] = {
    {"Pause", Arrow::None, 50, "pause the game", nullptr},
    {"F1", Arrow::None, 30, "help", nullptr},
    {"F2", Arrow::None, 30, "new game", nullptr},
    {"F3", Arrow::None, 30, "mission", nullptr},
    {"F4", Arrow::None, 30, "password", nullptr},
    {"Esc", Arrow::None, 38, "quit", nullptr},
};

constexpr int kFrame = 6;
constexpr int kMotionX = 34, kGameX = 372;
constexpr int kFirstRowY = 108;
constexpr int kRowStep = 36;
constexpr int kTextOffsetX = 62;  // descriptions start this far right of the key
constexpr int kGroundY = 370;

const Lettering kHeading{2, kMessage, kInk, kEarth[0]};
const Lettering kWords{1, kCowWhite, -1};
const Lettering kAside{1, kSky[6], -1};

void keyRows(BITMAP* bmp, const KeyHelp* keys, int count, int x, int y) {
  for (int i = 0; i < count; i++, y += kRowStep) {
    const KeyHelp& k = keys[i];
    keyCap(bmp, x, y, k.capW, k.label, k.arrow);
    letter(bmp, k.what, x + kTextOffsetX, y + 2, kWords);
    if (k.more) letter(bmp, k.more, x + kTextOffsetX, y + 13, kAside);
  }
}

void ground(BITMAP* bmp) {
  verticalGradient(bmp, kFrame, kGroundY, bmp->w - 1 - kFrame, kGroundY + 3, kGrass, 0.95, 0.7);
  verticalGradient(bmp, kFrame, kGroundY + 4, bmp->w - 1 - kFrame, bmp->h - 1 - kFrame, kEarth, 0.55, 0.1);
  for (int x = kFrame; x < bmp->w - kFrame; x += 3)  // tufts along the edge
    if (hashAt(x, 1, 5) % 3 == 0) vline(bmp, x, kGroundY - 2, kGroundY, kGrass[5]);
}

}  // namespace

void makeHelpPicture(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kAreaW, kAreaH);
  pictureFrame(bmp, kWood, kFrame);
  letterCentred(bmp, "herdTrek", kAreaW / 2, 18, Lettering{4, kGold.lightest(), kInk, kEarth[0], &kGold});
  letterCentred(bmp, "the cow walks by herself - you lead the way", kAreaW / 2, 58, kWords);

  letter(bmp, "on the road", kMotionX, 80, kHeading);
  letter(bmp, "the game", kGameX, 80, kHeading);
  keyRows(bmp, kMotionKeys, static_cast<int>(std::size(kMotionKeys)), kMotionX, kFirstRowY);
  keyRows(bmp, kGameKeys, static_cast<int>(std::size(kGameKeys)), kGameX, kFirstRowY);

  // Little cows acting out the motion keys, right of their rows.
  constexpr int kCowX = 284;
  drawCowSide(bmp, kCowX, kFirstRowY - 10, 1.0, kHeroCow, Stride::Walking);
  drawCowSide(bmp, kCowX, kFirstRowY + kRowStep - 10, 1.0, kHeroCow, Stride::Walking, true);
  drawCowSide(bmp, kCowX, kFirstRowY + 2 * kRowStep - 18, 1.0, kHeroCow, Stride::Leaping);
  drawCowSide(bmp, kCowX, kFirstRowY + 3 * kRowStep - 8, 1.0, kHeroCow, Stride::Standing);

  ground(bmp);
  letterCentred(bmp, "lead her through six rooms - mind the water, mines, lava and ice!",
                kAreaW / 2, 318, kAside);
  // Cows strolling along the bottom.
  drawCowSide(bmp, 90, kGroundY - 30, 1.0, kHeroCow, Stride::Walking);
  drawCowSide(bmp, 140, kGroundY - 30, 1.0, kHeroCow, Stride::Standing);
  drawCowSide(bmp, 480, kGroundY - 30, 1.0, kHeroCow, Stride::Standing, true);
  letter(bmp, "moo!", 530, kGroundY - 38, Lettering{1, kWhite, kInk});
  writeBmp(objectPath(paths, "game", 1, "help"), bmp);
  destroy_bitmap(bmp);
}
