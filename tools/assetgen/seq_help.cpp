// game.dat 1: the help picture of the title screen, the game's keys.
#include <cmath>
#include <iterator>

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

// The dangers of the rooms, as small swatches with their names.
enum class Hazard { Water, Mine, Lava, Ice };

struct HazardHelp {
  Hazard hazard;
  const char* name;
};

constexpr HazardHelp kHazards[] = {
    {Hazard::Water, "water"}, {Hazard::Mine, "mines"}, {Hazard::Lava, "lava"}, {Hazard::Ice, "ice"}};

constexpr int kSwatchW = 44, kSwatchH = 20, kSwatchStep = 76;
constexpr int kHazardsY = 278;

void swatch(BITMAP* bmp, int x, int y, Hazard hazard) {
  const int x1 = x + kSwatchW - 1, y1 = y + kSwatchH - 1;
  switch (hazard) {
    case Hazard::Water:
      verticalGradient(bmp, x, y + 4, x1, y1, kWater, 0.7, 0.2);
      for (int cx = x; cx <= x1; cx++)  // light crests on the waves
        putpixel(bmp, cx, y + 4 + static_cast<int>(2 * std::sin(cx * 0.6)), kWater.lightest());
      break;
    case Hazard::Mine:
      verticalGradient(bmp, x, y + 14, x1, y1, kEarth, 0.6, 0.3);
      circlefill(bmp, x + kSwatchW / 2, y + 12, 7, kInk);
      litEllipse(bmp, x + kSwatchW / 2, y + 12, 6, 6, tonesOf(kMetal));
      circlefill(bmp, x + kSwatchW / 2, y + 6, 2, kEyeRed);
      break;
    case Hazard::Lava:
      verticalGradient(bmp, x, y + 4, x1, y1, kLava, 0.7, 0.3);
      for (int cx = x + 3; cx < x1; cx += 9) line(bmp, cx, y + 8, cx + 4, y1 - 3, kLava.lightest());
      break;
    case Hazard::Ice:
      verticalGradient(bmp, x, y + 4, x1, y1, kIce, 0.9, 0.4);
      for (int cx = x + 5; cx < x1; cx += 13) putpixel(bmp, cx, y + 8, kWhite);
      break;
  }
  rect(bmp, x - 1, y + 3, x1 + 1, y1 + 1, kInk);
}

void hazardRow(BITMAP* bmp) {
  letter(bmp, "watch out for", kMotionX, kHazardsY - 24, kHeading);
  int x = kMotionX;
  for (const HazardHelp& h : kHazards) {
    swatch(bmp, x, kHazardsY, h.hazard);
    letterCentred(bmp, h.name, x + kSwatchW / 2, kHazardsY + kSwatchH + 6, kWords);
    x += kSwatchStep;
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
  hazardRow(bmp);
  letterCentred(bmp, "lead her through six rooms and bring the herd home!", kAreaW / 2, 330, kAside);
  // Cows strolling along the bottom.
  drawCowSide(bmp, 90, kGroundY - 30, 1.0, kHeroCow, Stride::Walking);
  drawCowSide(bmp, 140, kGroundY - 30, 1.0, kHeroCow, Stride::Standing);
  drawCowSide(bmp, 480, kGroundY - 30, 1.0, kHeroCow, Stride::Standing, true);
  letter(bmp, "moo!", 446, kGroundY - 26, Lettering{1, kWhite, kInk});
  writeBmp(stagedPath(paths, kGameDatFile, "help"), bmp);
  destroy_bitmap(bmp);
}
