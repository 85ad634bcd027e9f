#include "assetgen.h"

void makeMusic(const Paths&) {}
