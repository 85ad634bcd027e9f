// Keys become command letters; messages and waits go through the status bar.
#include "globals.h"
#include "platform/waits.h"

void createRbuffer() { rbuffer = create_bitmap(kRoomW, kRoomH); }

void directWorm() {}
void statusbar(const char*, int, int, int) {}
void options() {}
