#include "assetgen.h"

void makeIcon(const Paths&) {}
