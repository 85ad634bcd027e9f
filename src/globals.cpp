// SPDX-License-Identifier: GPL-3.0-or-later
// The one definition of every shared variable, with its starting value.
#include "globals.h"

int wormx = 0;
int wormy = 0;
int wormFrame = 0;
int wormHeading = 0;
int wormHeadingold = 0;
int wormSpeed = 0;

char dummyDir = 0;
char dummyOld = 0;

int level = 0;
int startinglevel = 0;
int zoomcheck = 0;
int gamecomplete = 0;

int gravity = 0;
int gravityh = 0;

int ttext = 0;
int tstory = 0;

DATAFILE* game_imgdat = nullptr;
DATAFILE* game_musicdat = nullptr;
DATAFILE* game_sfxdat = nullptr;

BITMAP* cow = nullptr;
BITMAP* cow2 = nullptr;
BITMAP* cow3 = nullptr;
BITMAP* cow4 = nullptr;
BITMAP *ice1 = nullptr, *ice2 = nullptr, *ice3 = nullptr, *ice4 = nullptr;
BITMAP *ice5 = nullptr, *ice6 = nullptr, *ice7 = nullptr, *ice8 = nullptr;
BITMAP *red1 = nullptr, *red2 = nullptr, *red3 = nullptr, *red4 = nullptr, *red5 = nullptr;
BITMAP *intro01 = nullptr, *intro02 = nullptr, *intro03 = nullptr;
BITMAP *intro04 = nullptr, *intro05 = nullptr, *intro06 = nullptr;
BITMAP* theendlogo = nullptr;
BITMAP* theendbg = nullptr;
BITMAP* theendscroll = nullptr;

SAMPLE* drown = nullptr;
SAMPLE* lava = nullptr;
SAMPLE* ice = nullptr;
SAMPLE* mine = nullptr;
SAMPLE* moof = nullptr;
SAMPLE* muu = nullptr;
SAMPLE* psychomuu = nullptr;

MIDI* attract_theme = nullptr;
MIDI* game_theme = nullptr;
MIDI* theend_theme = nullptr;
MIDI* finalevel_theme = nullptr;

BITMAP* gameroom = nullptr;
BITMAP* roomlayout = nullptr;
BITMAP* boundaries = nullptr;
BITMAP* rbuffer = nullptr;
BITMAP* roombuffer = nullptr;
