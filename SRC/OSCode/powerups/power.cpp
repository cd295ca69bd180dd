// power.cpp -- power-ups (none in play yet).
#include "power.h"

Projectile Projectiles[PROJECTILE_COUNT];
PowerPickup Pickups[PICKUP_COUNT];

void PowerUpdate(int) {}
void PowerStep(int) {}
void PowerUpdateBugTimers(int) {}
void PowerReset(void) {}
void PowerRenderActive(RwCamera *, int) {}
void PowerRenderPickups(void) {}

void PowerRenderCourseView(RwCamera *camera, int view)
{
    PowerRenderActive(camera, view);
    PowerRenderPickups();
}

int PowerMarkerModelPosition(RwV3d *) { return 0; }
static const float *pickupLayout;
const float *PowerPickupLayout(void) { return pickupLayout; }
void PowerSetPickupLayout(const float *layout) { pickupLayout = layout; }
