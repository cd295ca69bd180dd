// antphysics.cpp -- the on-foot physics step (ants stand still for now), the
// heading of a direction and placing an ant.
#include "antphysics.h"

#include "grid.h"
#include "racers.h"
#include "views.h"
#include "course/course.h"
#include "shell/misc.h"

#include <math.h>
#include <string.h>

void AntPhysicsUpdate(int ticks)
{
    for (int left = ticks; left > 0; left -= STEP_TICKS)
        GhostUpdate();
    SideProximityStepAnt();
}

float HeadingDegrees(float x, float z)
{
    float h;
    if (z != 0.0f) {
        h = 180.0f + atanf(x / z) * 57.2958f;
        if (z > 0.0f)
            h += 180.0f;
    } else if (x == 0.0f) {
        return 0.0f;
    } else {
        h = x < 0.0f ? 270.0f : 90.0f;
    }
    if (h >= 360.0f)
        h -= 360.0f;
    return h;
}

void AntPlace(Ant *ant, float x, float y, float z, float heading)
{
    if (!ant)
        return;
    for (ContactPoint &c : ant->contacts)
        c.materialIndex = -1;
    for (FootRecord &f : ant->feet) {
        f.materialIndex = -1;
        f.state = 0;
    }
    ant->currentSlot = 0;
    ant->otherSlot = 1;
    ant->velocityHistoryIndex = 0;
    const float *origin = CurrentCourse ? CurrentCourse->worldOrigin : nullptr;
    RwV3d at = {x + (origin ? origin[0] : 0.0f), y + (origin ? origin[1] : 0.0f), z + (origin ? origin[2] : 0.0f)};
    static const RwV3d yAxis = {0.0f, 1.0f, 0.0f};
    RwMatrixTranslate(&ant->poses[0], &at, rwCOMBINEREPLACE);
    RwMatrixRotate(&ant->poses[0], &yAxis, heading, rwCOMBINEPRECONCAT);
    ant->poses[1] = ant->poses[0];
    memset(ant->velocity, 0, sizeof(ant->velocity));
    memset(ant->angularVelocity, 0, sizeof(ant->angularVelocity));
    for (RwMatrix &pose : ant->poseTrail)
        pose = ant->poses[0];
    ant->lapLocationCode = 0;
    static const float xAxis[3] = {1.0f, 0.0f, 0.0f}, zAxis[3] = {0.0f, 0.0f, 1.0f};
    memcpy(ant->slopeDirection, xAxis, sizeof(xAxis));
    memcpy(ant->forward, xAxis, sizeof(xAxis));
    memcpy(ant->sideAxis, zAxis, sizeof(zAxis));
    ant->feetOnGround = 4.0f;
    ant->speed = ant->groundSpeed = ant->angularSpeed = ant->brakeTicks = 0.0f;
    memset(ant->forceAccumulator, 0, sizeof(ant->forceAccumulator));
    memset(ant->velocityHistory, 0, sizeof(ant->velocityHistory));
    ant->touchingContacts = ant->activeThisStep = ant->turning = 0;
    ant->controlLockTicks = ant->resetState = ant->resetFrame = 0;
    ant->bodyHitTicks = ant->wallHitTicks = ant->leftHoldTicks = ant->rightHoldTicks = 0;
    ant->runForce = ant->baseRunForce;
    ant->runLimit = ant->baseRunLimit;
    ant->forwardBlend = ant->jumpCharge = ant->liftOffTicks = ant->jumpTicks = ant->autoHopTicks = 0.0f;
    ant->landingBlend = ant->fallTicks = ant->trickSpin = ant->trickDisplayTicks = 0.0f;
    ant->bonkTicks = ant->tuckBlend = ant->stickHeading = 0.0f;
    memcpy(ant->previousForward, ant->forward, sizeof(ant->forward));
    ant->wobble = ant->wobbleB = 0.0f;
    ant->bumpSound = 0;
    ant->bumpStrength = ant->sideValue = 0.0f;
    ant->shadow.groundY = 0.0f;
    ant->pitch = ant->spinTicks = ant->resetScale = ant->tumbleBlend = ant->lineUpPose = 0.0f;
    ant->spinDirection = 0;
    ant->trackState.currentPolygon = 0;
    if (ant->racerIndex >= 0 && ant->racerIndex < VIEW_COUNT_MAX)
        for (RwMatrix &m : Views[ant->racerIndex].history)
            RwMatrixSetIdentity(&m);
    ant->bodyContactSeconds = ant->noFootTicks = ant->resetGraceSeconds = 0.0f;
    ant->startCounter = ant->startResult = 0;
}
