#include "assetgen.h"

void makeSequenceArt(const Paths&) {}
