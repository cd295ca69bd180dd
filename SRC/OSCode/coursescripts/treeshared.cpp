// treeshared.cpp -- motes, hit tests and nut placement for the tree courses.
#include "treeshared.h"

#include "course/course.h"
#include "effects/effects.h"
#include "racers/vehicleupdate.h"
#include "base/rendertools.h"

// Gives the tree scripts their common steps for hiding clumps, scattering motes, hitting cars and
// placing frames on splines. Clump numbers the course lacks are skipped. The placing functions
// report 0 and leave the frame as it was when frame or spline is missing or the spline lookup
// fails.
void HideClumps(Course *course, const int *clumps, int count)
{
    for (int i = 0; i < count; i++)
        if (clumps[i] >= 0 && clumps[i] < course->clumpCount && clumps[i] < COURSE_MAX_CLUMPS)
            course->clumpVisible[clumps[i]] = 0;
}

void TreeMotesStep(void)
{
    static const RwV3d glades[2] = {{90.0f, 0.0f, -1.0f}, {-78.0f, 0.0f, -19.0f}};
    for (const RwV3d &g : glades) {
        // Motes spread 20 either way in x and z and up to 5 above the glade, so the first glade
        // covers x from 70 to 110.
        float size = RandomFloatRange(0.05f, 0.2f);
        float dx = RandomFloatRange(-20.0f, 20.0f);
        float dy = RandomFloatRange(0.0f, 5.0f);
        float dz = RandomFloatRange(-20.0f, 20.0f);
        EffectsTriggerEffect(7, {g.x + dx, g.y + dy, g.z + dz}, size, nullptr);
    }
}

int TreeHitCar(Vehicle *car, const RwV3d *point)
{
    const RwV3d q = VehicleCurrentPose(car)->pos;
    float dx = point->x - q.x, dy = point->y - q.y, dz = point->z - q.z;
    // The reach is about 2.035, the root of this number.
    if (dx * dx + dy * dy + dz * dz > 4.141875f)
        return 0;
    // A car already in a sequence is not restarted but still counts as hit, so the caller stops
    // its search.
    if (car->resetState == 0)
        VehicleSetAnimStateWithSound(car, 10);
    return 1;
}

void TreeHitCarsWithFrames(RwFrame *const *frames, int count)
{
    for (int i = 0; i < RacersInRace(); i++)
        for (int k = 0; k < count; k++)
            if (frames[k] && TreeHitCar(&Vehicles[i], &RwFrameGetMatrix(frames[k])->pos))
                break;
}

int TreePlaceNut(RwFrame *frame, const RpSpline *spline, float t, float spin, float tilt)
{
    RwV3d at;
    // A negative result is the failure sign; at is not used then.
    if (!frame || !spline || RpSplineFindPosition(spline, rpSPLINEPATHSMOOTH, t, &at, nullptr) < 0.0f)
        return 0;
    static const RwV3d xAxis = {1.0f, 0.0f, 0.0f}, zAxis = {0.0f, 0.0f, 1.0f};
    // Replacing discards the last update's turn, so spin and tilt are total angles and do not pile
    // up.
    RwFrameTranslate(frame, &at, rwCOMBINEREPLACE);
    RwFrameRotate(frame, &xAxis, spin, rwCOMBINEPRECONCAT);
    RwFrameRotate(frame, &zAxis, tilt, rwCOMBINEPRECONCAT);
    return 1;
}

int TreeFrameOnSpline(RwFrame *frame, const RpSpline *spline, float t)
{
    static const RwV3d up = {0.0f, 1.0f, 0.0f};
    RwMatrix m;
    if (!frame || !spline || RpSplineFindMatrix(spline, rpSPLINEPATHSMOOTH, t, &up, &m) < 0.0f)
        return 0;
    RwFrameTransform(frame, &m, rwCOMBINEREPLACE);
    return 1;
}
