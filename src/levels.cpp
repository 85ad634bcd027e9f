// Rooms in play, their missions, the zooms between them and the ending.
#include "globals.h"
#include "platform/waits.h"

void createRoombuffer() { roombuffer = create_bitmap(kRoomW, kRoomH); }

void loadlevel() {}
void levelmission() {}
void missioncomplete() {}
void zoomout() {}
void zoomin() {}
void theend() {}
