// tree3.cpp -- the fourth tree course's script: a creature on a bough that
// slows the cars near its two points and strikes the first car to come under
// it, with that racer's view on the creature's camera while it attacks.
#include "tree3.h"

#include "scripthelpers.h"
#include "treeshared.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "racers/cameramodes.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "base/viewdata.h"

#include <string.h>

// Guards one point with a morphing creature and slows cars at that point and a second one. A car
// close to point a starts the attack, becomes the victim and, if it has a view, gets the TV
// camera. UpdateCreature steps the morph, opens and closes the strike window and at the end hands
// the saved camera mode back. Update runs it before looking at the cars, so they are tested
// against the strike state of the same update.
enum { TREE3_SAVED_MODES = 4 };

// Point a both slows and triggers, while b just slows. victim counts only while active is set, and
// savedModes is indexed by racer.
struct Tree3Record {
    RwV3d a, b;
    RpClump *creature;
    RpAtomic *atomic;        // null when the creature has too few morph targets
    RwFrame *frame;
    int32_t savedModes[TREE3_SAVED_MODES];
    int32_t victim;
    int32_t active, strike;
};

static Tree3Record *tree3;

// Six steps of 0.2 make an attack of 1.2 seconds. It starts and ends on target 1, so the resting
// pose joins up with both ends.
static const MorphStep attack[] = {{1, 2, 0.2f}, {2, 3, 0.2f}, {3, 4, 0.2f},
                                   {4, 5, 0.2f}, {5, 0, 0.2f}, {0, 1, 0.2f}};

void Tree3CourseCreate(Course *course)
{
    PrepareRouteAIData(course, PREPARE_ROUTE_ZERO);
    static const int hidden[] = {1, 4, 5, 6};
    HideClumps(course, hidden, 4);
    tree3 = (Tree3Record *)RwMalloc(sizeof(Tree3Record));
    memset(tree3, 0, sizeof(Tree3Record));
    tree3->creature = CourseClump(course, 1);
    tree3->frame = tree3->creature ? tree3->creature->frame : nullptr;
    if (tree3->frame) {
        static const RwV3d at = {-4.2f, 16.798f, 3.1f}, up = {0.0f, 1.0f, 0.0f};
        // The position replaces the whole matrix first; the turn is then combined in front of it,
        // so the creature turns on the spot instead of swinging round the world origin.
        RwFrameTranslate(tree3->frame, &at, rwCOMBINEREPLACE);
        RwFrameRotate(tree3->frame, &up, -30.0f, rwCOMBINEPRECONCAT);
    }
    RpAtomic *atomic = ClumpGetFirstAtomic(tree3->creature);
    tree3->atomic = AtomicSetMorphChain(atomic, attack, 6) ? atomic : nullptr;
    tree3->a = {-8.9f, 20.6f, 10.2f};
    tree3->b = {-3.2f, 20.4f, 22.2f};
}

void Tree3CourseReset(Course *)
{
    tree3->active = 0;
    tree3->strike = 0;
}

void Tree3CourseInit(Course *course)
{
    if (!tree3)
        Tree3CourseCreate(course);
    Tree3CourseReset(course);
}

// The racer indexes both Views and savedModes, so it has to be within the two limits.
static int HasView(int racer) { return racer >= 0 && racer < ViewCount && racer < TREE3_SAVED_MODES; }

static void UpdateCreature(void)
{
    RpAtomic *a = tree3->atomic;
    if (!a)
        return;
    // Read before time is added, so that the end of step 5 can still be recognised below.
    int m = RpMorphAtomicGetCurrentInterpolator(a);
    float r = RpMorphAtomicGetTime(a);
    if (!tree3->active) {
        // While idle the time is held at 0, which freezes the resting pose.
        RpMorphAtomicSetTime(a, 0.0f);
        return;
    }
    RpMorphAtomicAddTime(a, FrameSeconds);
    // The strike lasts while step 2 is current, roughly 0.4 to 0.6 seconds into the attack, and
    // step 3 ends it.
    if (!tree3->strike && m == 2) {
        tree3->strike = 1;
    } else if (m == 3) {
        tree3->strike = 0;
    } else if (m == 5 && r + FrameSeconds >= attack[5].seconds) {
        tree3->active = 0;
        if (HasView(tree3->victim))
            Views[tree3->victim].mode = tree3->savedModes[tree3->victim];
    }
}

static float Squared(const RwV3d &p, const RwV3d &q)
{
    float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return dx * dx + dy * dy + dz * dz;
}

void Tree3CourseUpdate(Course *, int)
{
    if (!tree3)
        return;
    UpdateCreature();
    for (int i = 0; i < RacersInRace(); i++) {
        Vehicle *car = &Vehicles[i];
        const RwV3d q = VehicleCurrentPose(car)->pos;
        const RwV3d *points[2] = {&tree3->a, &tree3->b};
        for (const RwV3d *p : points) {
            float e = Squared(*p, q);
            if (e <= 2.0f) {
                for (float &v : car->velocity)
                    v *= e / 2.0f * 0.15f + 0.85f;
                break;
            }
        }
        // Tighter than the slowing range of 2.0, so a car is already being braked when it sets off
        // the attack.
        if (Squared(tree3->a, q) > 1.5f)
            continue;
        // Later cars cannot take over as victim until the attack has ended.
        if (!tree3->active) {
            tree3->active = 1;
            tree3->victim = i;
            if (HasView(i)) {
                // The old mode has to be saved before it is overwritten, as UpdateCreature
                // restores it from here.
                tree3->savedModes[i] = Views[i].mode;
                Views[i].mode = CAMERA_TV;
            }
        }
        // The victim must still be near point a when the strike comes; a car that has left by then
        // escapes.
        if (i == tree3->victim && tree3->strike)
            TreeHitCar(car, &tree3->a);
    }
    TreeMotesStep();
}

void Tree3CourseRender(Course *course, RwCamera *camera)
{
    if (!tree3 || !tree3->creature || !BeginWorldPass(course->world, camera))
        return;
    RpClumpRender(tree3->creature);
    EndWorldPass(course->world, camera);
}

void Tree3CourseDestroy(Course *)
{
    RwFree(tree3);
    tree3 = nullptr;
}
