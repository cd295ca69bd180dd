// skatebd4.cpp -- the fifth skateboard course's script: four puddles that
// slow the cars, a grey tint without a sun flare, the ambient loops.
#include "skatebd4.h"

#include "scripthelpers.h"
#include "skateboard.h"
#include "base/racers.h"

#include "kit.h"

enum { SKATEBD4_PUDDLES = 4 };

struct Skatebd4Record {
    RwV3d puddles[SKATEBD4_PUDDLES];
};

static Skatebd4Record *Skatebd4;

// Squared reach of each puddle.
static const float PuddleReach[SKATEBD4_PUDDLES] = {1.5f, 3.0f, 1.5f, 3.0f};

void Skatebd4CourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    Skatebd4 = (Skatebd4Record *)RwCalloc(1, sizeof(Skatebd4Record));
    if (Skatebd4) {
        Skatebd4->puddles[0] = {-2.5f, -0.1f, -0.3f};
        Skatebd4->puddles[1] = {2.7f, -0.1f, -1.6f};
        Skatebd4->puddles[2] = {9.2f, -0.1f, 2.3f};
        Skatebd4->puddles[3] = {14.6f, -0.1f, 1.4f};
    }
    SkateboardTint(course, 192, 192, 192);
}

// Every race start turns the flare back on, so its "off" is set each race.
void Skatebd4CourseReset(Course *) { SkateboardFlareMode(0); }

void Skatebd4CourseInit(Course *course)
{
    if (!Skatebd4)
        Skatebd4CourseCreate(course);
    Skatebd4CourseReset(course);
}

int Skatebd4SlowInPuddles(void)
{
    int slowed = 0;
    for (int r = 0; Skatebd4 && r < RacersInRace(); r++) {
        Vehicle *car = &Vehicles[r];
        const RwV3d p = VehicleCurrentPose(car)->pos;
        for (int k = 0; k < SKATEBD4_PUDDLES; k++) {
            const RwV3d q = Skatebd4->puddles[k];
            float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
            if (dx * dx + dy * dy + dz * dz > PuddleReach[k])
                continue;
            for (float &v : car->velocity)
                v *= 0.95f;
            slowed += 1;
            break;
        }
    }
    return slowed;
}

void Skatebd4CourseUpdate(Course *, int)
{
    Skatebd4SlowInPuddles();
    SkateboardAmbientSounds();
}

void Skatebd4CourseRender(Course *, RwCamera *) {}

void Skatebd4CourseDestroy(Course *)
{
    RwFree(Skatebd4);
    Skatebd4 = nullptr;
}
