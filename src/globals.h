// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// herdTrek: the state every module shares, declared once.
//
// The game is one thread of plain globals and free functions. Each variable
// below is defined once in globals.cpp with its starting value; the grouping
// follows what the variables are about, not who writes them. The resource
// files, their handles and the work bitmaps come in with datafiles/resources.h.
#pragma once

#include <allegro.h>

#include "datafiles/resources.h"
#include "map_codes.h"
#include "map_motion.h"
#include "platform/picture.h"

// ---------------------------------------------------------------------------
// Screen geometry
// ---------------------------------------------------------------------------
// The picture itself (kScreenW x kScreenH, kColorDepth): platform/picture.h
// kRoomW x kRoomH: every room bitmap and work bitmap (datafiles/resource_map.h)
constexpr int kRoomScreenX = 4;   // where the room area sits on the screen
constexpr int kRoomScreenY = 35;

// The status bar: a frame, and inside it the text field of two bands
constexpr int kBarFrameLeft = 4;
constexpr int kBarFrameTop = 4;
constexpr int kBarFrameRight = 634;
constexpr int kBarFrameBottom = 25;
constexpr int kBarFieldLeft = 5;
constexpr int kBarFieldTop = 5;
constexpr int kBarFieldRight = 633;
constexpr int kBarFieldBottom = 24;
constexpr int kBarUpperBandBottom = 15;  // the lower band starts on the next row

// ---------------------------------------------------------------------------
// Palette indices the game draws with (game.dat object 0)
// ---------------------------------------------------------------------------
// kColourBlack (0): cleared bitmaps; transparent in sprites (platform/picture.h)
constexpr int kColourDots = 12;        // the title screen's random dots
constexpr int kColourFrame = 15;       // the status-bar frame
constexpr int kColourMessage = 223;    // every status-bar message
constexpr int kColourError = 253;      // the "text too long" error
constexpr int kColourCredits = 215;    // credit lines (credit.dat palette)

// Both fades to black, at the end of the game phase and of the credits
constexpr int kFadeSpeed = 2;

// ---------------------------------------------------------------------------
// The status bar's arguments: statusbar(text, row, clear, halt)
// ---------------------------------------------------------------------------
constexpr int kBarUpperLeft = 1;    // rows: where the text goes
constexpr int kBarLowerLeft = 2;
constexpr int kBarUpperCentre = 3;
constexpr int kBarLowerCentre = 4;
constexpr int kBarCentre = 5;       // one centred line across the whole field
constexpr int kBarKeep = 0;         // clear: leave the message standing
constexpr int kBarEraseUpper = 1;
constexpr int kBarEraseLower = 2;
constexpr int kBarEraseAll = 3;
constexpr int kBarNoWait = 0;       // halt: return at once
constexpr int kBarTakeKey = 1;      // wait for a key and use it up
constexpr int kBarPeekKey = 2;      // wait until a key waits; leave it for the caller
constexpr int kBarUntilEnter = 3;   // read commands until Enter

// ---------------------------------------------------------------------------
// The cow
// ---------------------------------------------------------------------------
extern int wormx;           // x of the cow box's top-left corner, room coordinates
extern int wormy;           // y of the cow box's top-left corner, y grows downward
extern int wormFrame;       // animation counter 1..69, advanced by every drawWorm
extern int wormHeading;     // last direction commanded: 0 left, 1 right, 2 down, 3 up
extern int wormHeadingold;  // last horizontal direction: 0 left, 1 right
extern int wormSpeed;       // pixels per step: 0 standing, 1 or 2

// Values of wormHeading (wormHeadingold takes only the first two)
constexpr int kHeadingLeft = 0;
constexpr int kHeadingRight = 1;
constexpr int kHeadingDown = 2;
constexpr int kHeadingUp = 3;

// ---------------------------------------------------------------------------
// Command letters ('l' 'r' 'u' 'd' are the motion letters)
// ---------------------------------------------------------------------------
extern char dummyDir;  // the current command letter, 0 for none
extern char dummyOld;  // the last motion letter, 0 until one was given

// ---------------------------------------------------------------------------
// Progress of a game
// ---------------------------------------------------------------------------
extern int level;          // room in play 1..6; 0 on the title screen
extern int startinglevel;  // the value of level the current game started from
extern int zoomcheck;      // 1: the next loadlevel changes room and zooms
extern int gamecomplete;   // 1 once the ending has been played

// ---------------------------------------------------------------------------
// Jump parameters, set per room
// ---------------------------------------------------------------------------
extern int gravity;   // pixels each jump step rises or sinks
extern int gravityh;  // jump length: 10 x gravityh steps up, as many down

// ---------------------------------------------------------------------------
// Title-screen counters
// ---------------------------------------------------------------------------
extern int ttext;   // text tick, 0..2100
extern int tstory;  // story tick, 0..the story's last tick

// ---------------------------------------------------------------------------
// Volumes (digital first, then MIDI; never written)
// ---------------------------------------------------------------------------
constexpr int gamevols = 255;  // samples during a game
constexpr int gamevolm = 255;  // music during a game
constexpr int attrvols = 235;  // samples on the title screen after a game
constexpr int attrvolm = 225;  // music on the title screen after a game
constexpr int startvols = 215; // samples for the opening and the first title screen
constexpr int startvolm = 225; // music for the opening and the first title screen

// Every sound effect plays once as recorded: full volume, centre pan, normal pitch
constexpr int kEffectVolume = 255;
constexpr int kCentrePan = 128;
constexpr int kRecordedPitch = 1000;
inline void playOnce(SAMPLE* sample) {
  play_sample(sample, kEffectVolume, kCentrePan, kRecordedPitch, FALSE);
}

// ---------------------------------------------------------------------------
// The room area
// ---------------------------------------------------------------------------

// Every picture of the room area is composed off screen and shown in one copy.
inline void showInRoomArea(BITMAP* frame) {
  blit(frame, screen, 0, 0, kRoomScreenX, kRoomScreenY, kRoomW, kRoomH);
}

// ---------------------------------------------------------------------------
// Who made the game: shown by the title screen and the credits (at most 25
// characters, the width of the credits' text strip)
// ---------------------------------------------------------------------------
// kGameName: platform/picture.h, for the window and every message too
constexpr const char* kMakerLine = "tolva games 2025";
constexpr const char* kAuthorLine = "herded by ansa tolva";
constexpr const char* kWebLine = "www.tolvagames.example";

// The last words of every run, printed with no line end.
constexpr const char* kFarewell = "...is that a cow behind you?";

// ---------------------------------------------------------------------------
// Module routines
// ---------------------------------------------------------------------------

// command: keys, the status bar and the non-motion commands
void directWorm();
void statusbar(const char* txtsbar, int row, int clear, int halt);
void options();

// game: the title screen, the game loop, passwords and quitting
void game();
void playStep();  // one pass of the play loop: a key, a step of the cow, a frame
void setupWorm();
void titletext();
void titlestory();
void password();
void quitgame();

// physics: the cow's motion, collisions, drawing, falls, jumps and deaths
// (the collision map itself is read in map_codes.h, a box's walk and fall
// on it in map_motion.h)
int collisioncheck();
int collisioncheck2();
int steptest();
void drawWorm();
void cow_fall();
int cow_jump();
void moveWorm();
void changeSpeed();
void cow_mine();
void cow_lava();
void cow_ice();

// levels: rooms, missions, zooms and the ending
void loadlevel();
void levelmission();
void missioncomplete();
void zoomout();
void zoomin();
void theend();

// intro and credits: the sequences that open and close a run
int intro();    // 0 when it ran, 1 when its files failed (library already shut down)
int credits();  // 0 when it ran, 1 when credit.dat failed (library already shut down)
