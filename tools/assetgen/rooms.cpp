#include "assetgen.h"

void makeRooms(const Paths&) {}
