// power.cpp -- power-ups (none in play yet).
#include "power.h"

void PowerUpdate(int) {}
void PowerStep(int) {}
int PowerMarkerModelPosition(RwV3d *) { return 0; }
