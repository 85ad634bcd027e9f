// The opening: a cow flies off into space, the logos, the title art.
#include "globals.h"
#include "platform/waits.h"

int intro() { return 0; }
