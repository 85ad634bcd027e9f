// The closing credits: the cow's head and the credit lines meet mid-screen.
#include "globals.h"
#include "platform/waits.h"

int credits() { return 0; }
