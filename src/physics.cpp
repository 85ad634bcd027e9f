// The cow: its walking step, the collision map, drawing, falls, jumps, deaths.
#include "globals.h"
#include "platform/waits.h"

int testcollision(int) { return kHitFree; }
int collisioncheck() { return kHitFree; }
int collisioncheck2() { return kHitFree; }
int steptest() { return 0; }
void drawWorm() {}
void cow_fall() {}
int cow_jump() { return 0; }
void moveWorm() {}
void changeSpeed() {}
void cow_mine() {}
void cow_lava() {}
void cow_ice() {}
