#include "assetgen.h"

void makeGameArt(const Paths&) {}
