// antphysics.cpp -- the on-foot physics step (ants stand still for now).
#include "antphysics.h"

void AntPhysicsUpdate(int) {}
