#include "assetgen.h"

void makeSounds(const Paths&) {}
