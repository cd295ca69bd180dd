// vehicleupdate.cpp -- the racers' per-step visual update: tilt, wheels,
// the ant's model frame, ground shade, surface effects and rumble, and the
// reset-to-track and squash sequences.
#include "vehicleupdate.h"

#include "ai.h"
#include "antmodels.h"
#include "creatureanim.h"
#include "vec3.h"
#include "vehiclecontrols.h"
#include "vehiclerender.h"
#include "views.h"
#include "course/course.h"
#include "course/laps.h"
#include "effects/effects.h"
#include "effects/particles.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "base/soundcontrol.h"

#include <math.h>
#include <string.h>

// Runs one racer's visual step from VehicleUpdateVisuals, in a fixed order. Reset surfaces start a
// sequence, the sequence may scale or move the racer, and then the chassis, wheels and ant are
// posed from the result, with the ground shade sampled last at the place the ant ended up. What
// lasts between steps is the reset state and frame of each kart and ant, the wheels' spin angles,
// the ring of ant poses and the shade history. The ring slot is shared by the racers and moved on
// by racer 0 alone, so racer 0 has to be updated first in each step.
int32_t AntTrailIndex;
float RacerShadeHistory[RACER_COUNT_MAX][SHADE_HISTORY];

// The span of pose samples that AntUpdateModelFrame averages. The ring holds 16 samples, so at
// steps shorter than about a sixtieth of a second it runs out before the window does.
static const float TRAIL_WINDOW_SECONDS = 0.25f;

// ---------------------------------------------------------------- helpers

static int HasPoses(const Vehicle *v) { return v->poseMatrices[0] && v->poseMatrices[1]; }

// The route comes from the course record and is used as an index, so it is checked here. A null
// result makes CheckResetSurfaces leave at once, which also skips the surface effects and rumble
// of that step.
static RpWorld *RouteInvisibleWorld(void)
{
    if (!CurrentCourse || CurrentCourse->route < 0 || CurrentCourse->route >= COURSE_MAX_ROUTES)
        return nullptr;
    return CurrentCourse->invisibleWorlds[CurrentCourse->route];
}

// The colour of a material of the world's list; 0 with found 0 for an index
// outside it (indices come from the content).
static uint32_t WorldMaterialColour(RpWorld *world, int32_t index, int *found)
{
    *found = 0;
    if (!world || index < 0 || index >= world->matList.numMaterials || !world->matList.materials[index])
        return 0;
    *found = 1;
    // Packed the same way as RESET_COLOUR and GRASS_COLOUR, so the result can be compared with
    // them directly.
    RwRGBA c = world->matList.materials[index]->color;
    return CONTACT_COLOUR(c.red, c.green, c.blue, c.alpha);
}

static int IsResetColour(uint32_t colour) { return colour == RESET_COLOUR || colour == RESET_COLOUR_B; }

// The world position of the ant's model frame; without a model, where the ant is.
static RwV3d AntModelPosition(int racer)
{
    // The three sources are tried in order of closeness to what is drawn: the ant's own model,
    // then the kart it rides, then the physics pose.
    Ant *ant = &Ants[racer];
    if (ant->model && ant->model->rootFrame)
        return RwFrameGetLTM(ant->model->rootFrame)->pos;
    if (ant->inVehicle && Vehicles[racer].rootFrame)
        return RwFrameGetLTM(Vehicles[racer].rootFrame)->pos;
    return AntCurrentPose(ant)->pos;
}

// ---------------------------------------------------------------- setters

void VehicleSetAnimState(Vehicle *vehicle, int state, int)
{
    if (vehicle)
        vehicle->resetState = state;
}

// Takes the state even for a kart without poses; only the sound needs them, since it is placed at
// the kart's position.
void VehicleSetAnimStateWithSound(Vehicle *vehicle, int state)
{
    if (!vehicle)
        return;
    vehicle->resetState = state;
    if (GameType != 10 && GameType != 30 && GameType != 50 && GameType != 70 && HasPoses(vehicle))
        SpotEffectTrigger(&VehicleCurrentPose(vehicle)->pos.x, 10, 0, 0);
}

// ---------------------------------------------------------------- ground shade

struct ShadeHit {
    // Zero also stands for no usable ground, so a fully black triangle reads the same as a gap.
    float value;
    int hit;
};

static RpCollisionTriangle *GroundShadeCallback(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *triangle,
                                                RwReal, void *data)
{
    ShadeHit *shade = (ShadeHit *)data;
    shade->hit = 1;
    shade->value = 0.0f;
    // the corners' prelight, each by its brightest channel; indices are checked
    // against the sector (they come from the content)
    if (!sector || !sector->preLitLum || !sector->triangles || triangle->index < 0 ||
        triangle->index >= sector->numTriangles)
        return nullptr;
    const RpTriangle &t = sector->triangles[triangle->index];
    float sum = 0.0f;
    for (int k = 0; k < 3; k++) {
        // The index is unsigned, so the upper bound is the only one to test. Failing here leaves
        // the value at 0, not at a partial sum.
        if (t.vertIndex[k] >= sector->numVertices)
            return nullptr;
        const RwRGBA &c = sector->preLitLum[t.vertIndex[k]];
        // The third component of HSV is the largest channel. Corners whose brightest channels are
        // 255, 128 and 64 add 1.0, 0.502 and 0.251, which makes a shade of about 0.584.
        float rgb[3] = {c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f}, hsv[3];
        RgbToHsv(rgb, hsv);
        sum += hsv[2];
    }
    shade->value = sum / 3.0f;
    return nullptr;   // the first triangle reported is the one
}

float GroundShadeBelow(const float position[3])
{
    if (!CurrentCourse || !CurrentCourse->world)
        return 0.0f;
    RpIntersection line;
    line.type = rpINTERSECTLINE;
    line.t.line.start = {position[0], position[1], position[2]};
    // The line starts at the position itself, so ground above it is not seen and ground more than
    // 10 units below counts as none.
    line.t.line.end = {position[0], position[1] - 10.0f, position[2]};
    ShadeHit shade = {0.0f, 0};
    RpCollisionWorldForAllIntersections(CurrentCourse->world, &line, GroundShadeCallback, &shade);
    return shade.value > 0.0f ? shade.value : 0.0f;
}

static void UpdateGroundShade(int racer)
{
    float *row = RacerShadeHistory[racer];
    // Shifts from the oldest end down, so each sample is copied on before it is overwritten.
    for (int j = SHADE_HISTORY - 1; j > 0; j--)
        row[j] = row[j - 1];
    RwV3d p = AntModelPosition(racer);
    float at[3] = {p.x, p.y, p.z};
    row[0] = GroundShadeBelow(at);
    if (row[0] == 0.0f)
        row[0] = row[1];   // over a gap the last sample holds
    float sum = 0.0f;
    for (int j = 0; j < SHADE_HISTORY; j++)
        sum += row[j];
    // 0.125 is one over SHADE_HISTORY, and the two must change together. When the ground goes from
    // 0.8 to 0.4, the first step gives (7 x 0.8 + 0.4) / 8 = 0.75, and the full change takes eight
    // steps.
    float shade = sum * 0.125f;
    // The lift goes on the average and not into the history, so it does not build up from step to
    // step. A shade of 0.3 becomes 0.7, and 0.6 or more becomes 1.
    if (CurrentCourse && CurrentCourse->courseId == 27)
        shade = fminf(shade + 0.4f, 1.0f);
    RacerShade[racer] = shade;
}

// ---------------------------------------------------------------- reset surfaces

void CheckResetSurfaces(Vehicle *vehicle, int ticks, int racer)
{
    RpWorld *invisible = RouteInvisibleWorld();
    if (!invisible)
        return;
    Ant *ant = &Ants[racer];
    // An ant on foot is reset as soon as one foot stands on a reset colour. Testing for the idle
    // state keeps a running sequence from being changed.
    if (!ant->inVehicle && ant->resetState == RESET_IDLE)
        for (const FootRecord &foot : ant->feet)
            if (foot.materialIndex >= 0 && IsResetColour(foot.materialColour))
                ant->resetState = RESET_VANISH;
    // a racer without a kart has no wheels or contacts to test
    int kart = HasPoses(vehicle) && vehicle->rootFrame;
    if (kart && vehicle->resetState == RESET_IDLE) {
        for (const WheelRecord &wheel : vehicle->wheels)
            if (wheel.surfaceMaterial >= 0 && IsResetColour(wheel.surfaceColour))
                vehicle->resetState = RESET_VANISH;
        // the flyers of course 7 are reset over a reset strip below them
        if (CurrentCourse->courseId == 7 && vehicle->vehicleClass < 128.0f) {
            const ShadowRecord &probe = vehicle->chassisShadow;
            // The kart must be above the probed ground but lower than its cruise height: with a
            // cruise height of 2, a kart 1.5 above the strip is reset and one at 2.5 is not.
            float h = vehicle->poseMatrices[0]->pos.y - probe.groundY;
            int found;
            uint32_t colour = WorldMaterialColour(invisible, probe.groundMaterial, &found);
            if (h >= 0.0f && h < vehicle->cruiseHeight && probe.groundMaterial != -1 && found && IsResetColour(colour))
                vehicle->resetState = RESET_VANISH;
        }
    }
    // Called after the ant's feet were tested, so an ant that has just touched a reset colour is
    // no longer idle and leaves no foot effects in this step.
    if (!vehicle->ghostFlag)
        EmitSurfaceEffects(vehicle, racer, ticks);
    // contact points compare red, green and blue only
    for (const ContactPoint &contact : vehicle->contacts) {
        // Tested again for each contact, so the first hit ends the loop.
        if (!kart || vehicle->resetState != RESET_IDLE)
            break;
        int found;
        // Alpha is the high byte of the packed colour, and the mask drops it from both sides of
        // the comparison.
        uint32_t colour = WorldMaterialColour(invisible, contact.materialIndex, &found) & 0x00ffffffu;
        if (found && (colour == (RESET_COLOUR & 0x00ffffffu) || colour == (RESET_COLOUR_B & 0x00ffffffu)))
            vehicle->resetState = RESET_VANISH;
    }
}

// ---------------------------------------------------------------- surface effects

void EmitSurfaceEffects(Vehicle *vehicle, int racer, int ticks)
{
    Ant *ant = &Ants[racer];
    // Odd animation frames are skipped, so effects and rumble are issued on every second frame at
    // most.
    if (LowDetail || (AnimFrameCount & 1) || Views[0].mode == 3 || MainState == MAIN_LOAD || ChallengePending == 1)
        return;
    // With a single player, a racer that view 0 does not show emits nothing. With more players
    // this test is passed over.
    if (PlayerCount == 1 && !(ant->inVehicle ? vehicle->viewVisibility[0] : ant->viewVisibility[0]))
        return;
    if (GameType >= 10 && GameType <= 29) {
        // The scan ends at the first wheel found on grass, so the rumble is set once however many
        // wheels touch it.
        for (int k = VEHICLE_WHEELS - 1; k >= 0; k--) {
            if (vehicle->wheels[k].surfaceColour == GRASS_COLOUR) {
                // Speed 3600 gives strength 100, and from 9180 up it stays at 255. The value is
                // limited before the conversion so that it stays in range for an int.
                float s = vehicle->speed / 36.0f;
                int strength = s >= 255.0f ? 255 : s > 0.0f ? (int)s : 0;
                SetControllerRumble(2, 2, strength, racer);
                break;
            }
        }
        // In these game types a race of several players stops here, which leaves out the on-foot
        // effects below as well as the wheel particles.
        if (PlayerCount > 1)
            return;
        EmitVehicleWheelParticles(vehicle->racerIndex);
    }
    if (ant->inVehicle)
        return;
    if (ant->feetOnGround == 0.0f || !(ant->speed > 1000.0f) || ant->resetState != RESET_IDLE)
        return;
    RwV3d p = AntModelPosition(racer);
    // The step's length in seconds times 1/360. A velocity of 3600 over 50 ticks becomes about
    // 0.167, the distance moved in that step at 10 units a second.
    float f = (float)ticks / 3000.0f * 0.0027778f;
    EffectInstance tmpl;
    // Cleared first because only the velocity, and in one branch a drift, are filled in below.
    memset(&tmpl, 0, sizeof(tmpl));
    tmpl.velocity = Scale(V(ant->velocity), f);
    if (ant->mode != 0) {
        uint32_t c = ant->feet[0].materialColour;
        RwV3d side = Scale(V(ant->sideAxis), 0.04f);
        // Moves both effects along the forward axis, against the direction in which it agrees with
        // the slope: a dot product of 0.6 shifts them 0.1 backwards.
        RwV3d back = Scale(V(ant->forward), -Dot(V(ant->forward), V(ant->slopeDirection)) / 6.0f);
        tmpl.velocity.y += 500.0f * f;
        tmpl.drift.y = p.y;   // the swirl's base height
        int id = c == GRASS_COLOUR ? 37 : 18;
        EffectsTriggerEffect(id, Add(Add(p, side), back), 0.1f, &tmpl);
        EffectsTriggerEffect(id, Add(Sub(p, side), back), 0.1f, &tmpl);
        EmitSimpleAntFootParticles(ant->racerIndex);
    } else {
        // Raised slightly along the normal of the foot plane, so the effect does not lie in the
        // ground itself.
        EffectsTriggerEffect(34, Add(p, Scale(V(ant->footPlaneNormal), 0.025f)), 0.0f, &tmpl);
        EmitAntFootParticles(ant->racerIndex);
    }
}

// ---------------------------------------------------------------- reset and squash

float SquashScale(int f)
{
    // Traced through its legs, the scale falls from 1 at frame 0 to 0.1 at frame 9 and holds to
    // frame 69. It then swings to 1.3 at 79, 0.7 at 89, 1.2 at 99 and 0.8 at 109, and ends at 1 on
    // frame 119.
    if (f < 0 || f > 119)
        return 1.0f;
    if (f <= 9)
        return 0.1f + 0.1f * (float)(9 - f);
    if (f <= 69)
        return 0.1f;
    if (f <= 79)
        return 1.3f - 0.12f * (float)(79 - f);
    if (f <= 89)
        return 0.7f + 0.06f * (float)(89 - f);
    if (f <= 99)
        return 1.2f - 0.05f * (float)(99 - f);
    // This leg counts towards frame 109, which the last leg supplies: 0.84 at frame 108 is
    // followed by 0.8.
    if (f <= 108)
        return 0.8f + 0.04f * (float)(109 - f);
    return 1.0f - 0.02f * (float)(119 - f);
}

int ResetTargetOf(int32_t polygon, float position[3], float *heading)
{
    if (!CurrentCourse)
        return -1;
    int32_t node = GetResetTarget(polygon);
    // the table comes from the content: a target outside the AI nodes falls
    // back to the racer's own polygon
    if (node < 0 || node >= COURSE_AI_POLYGONS) {
        DebugPrintf("reset target %d of polygon %d is not an AI node\n", node, polygon);
        node = polygon;
    }
    // Tested a second time because the fallback polygon can itself be outside the nodes. On -1 the
    // position and heading are left unset, so callers must test the result first.
    if (node < 0 || node >= COURSE_AI_POLYGONS)
        return -1;
    memcpy(position, CurrentCourse->aiPoints[node], 3 * sizeof(float));
    // Only the horizontal part of the normal counts, scaled to length 1 when it has any.
    float x = CurrentCourse->aiNormals[node][0], z = CurrentCourse->aiNormals[node][2];
    float length = sqrtf(x * x + z * z);
    if (length > 0.0f)
        x /= length, z /= length;
    // The arc cosine of z gives 0 to 180 degrees and the sign of x picks the side, so (x, z) of
    // (0, 1) is 0, (1, 0) is 90 and (-1, 0) is -90. The clamp keeps rounding from pushing acosf
    // out of its domain.
    float c = Clamp(z, -1.0f, 1.0f);
    *heading = acosf(c) * 57.29578f;
    if (x < 0.0f)
        *heading = -*heading;
    return node;
}

static void VehicleMoveToTrack(Vehicle *vehicle, int racer)
{
    float position[3], heading;
    int node = ResetTargetOf(vehicle->trackState.currentPolygon, position, &heading);
    // With no node to go to, the kart stays where it is and the sequence still runs to its end.
    if (node < 0)
        return;
    VehicleInitGroundContacts(vehicle, position, heading);
    vehicle->resetGraceSeconds = 3.0f;
    DebugPrintf("reset num is %d, DAT is %d\n", node, Ants[racer].trackState.currentPolygon);
}

static void AntMoveToTrack(Ant *ant)
{
    float position[3], heading;
    if (ResetTargetOf(ant->trackState.currentPolygon, position, &heading) < 0)
        return;
    AntInitGroundContacts(ant, position, heading);
    ant->resetGraceSeconds = 3.0f;
    AIClearControls(&ant->aiDriver);
}

// One frame of a squash: the scale by the frame, the spring's sound, the
// racer slowed at the start; 1 when the squash has ended.
static int SquashStep(int32_t *frame, float *scale, RwFrame *model, const float *position, float velocity[3])
{
    float s = SquashScale(*frame);
    *scale = s;
    // For a kart this scaling is what shows. An ant's frame is rebuilt later in the step by
    // AntUpdateModelFrame, which applies the scale stored above.
    if (model) {
        RwV3d k = {1.0f, s, 1.0f};
        RwFrameScale(model, &k, rwCOMBINEPRECONCAT);
    }
    // Frame 70 is the first on which the scale rises again after the flat stretch.
    if (*frame == 70)
        SpotEffectTrigger(position, 9, 0, 0);
    // Applies on frames 0 and 1, so the velocity is down to a sixteenth after two steps.
    if (*frame < 2)
        for (int i = 0; i < 3; i++)
            velocity[i] *= 0.25f;
    if (++*frame > 119) {
        *frame = 0;
        return 1;
    }
    return 0;
}

// The frame count of a vanish or reappearance: 1 to 32, then the next state at frame 0.
static void AdvanceResetFrame(int32_t *state, int32_t *frame)
{
    // The count is 0 only before the first step of a state and reaches 31 on its last full step.
    // The next call switches the state and starts again from 0.
    if (++*frame > 31) {
        *state = *state == RESET_VANISH ? RESET_REAPPEAR : RESET_IDLE;
        *frame = 0;
    }
}

void UpdateResetSequence(Vehicle *vehicle, int racer)
{
    Ant *ant = &Ants[racer];
    // Both scales return to 1 in each step, so only a squash running now leaves another value.
    vehicle->resetScale = 1.0f;
    ant->resetScale = 1.0f;
    // Ant and kart each have their own state and counter. The ant's advances only while it is on
    // foot; the kart's advances either way.
    if (!ant->inVehicle) {
        RwFrame *model = ant->model ? ant->model->rootFrame : nullptr;
        if (ant->resetState == RESET_VANISH || ant->resetState == RESET_REAPPEAR) {
            // The frame is 0 at the start of the vanish and again at the start of the
            // reappearance, so the effect fires at the old place and at the new one.
            if (ant->resetFrame == 0)
                EffectsTriggerEffect(1, Add(AntCurrentPose(ant)->pos, {0.0f, 0.1f, 0.0f}), 0.1f, nullptr);
            if (ant->resetFrame + 1 == 16 && ant->model)
                ant->model->ready = 0;
            AdvanceResetFrame(&ant->resetState, &ant->resetFrame);
            // Tested after the advance, so the ant is moved on the last step before the state
            // turns to reappearing, and the second effect is placed at the target.
            if (ant->resetState == RESET_VANISH && ant->resetFrame == 31) {
                AntMoveToTrack(ant);
            } else if (ant->resetState == RESET_REAPPEAR) {
                // Covers frames 0 to 7 of the reappearance, including the step that switched to
                // it, so the view's history from before the move is cleared.
                if (racer < ViewCount && racer < VIEW_COUNT_MAX && ant->resetFrame < 8)
                    ViewResetForAnt(&Views[racer]);
                if (ant->resetFrame < 31)
                    ParticlesSetCarEmitterPos(racer);
            }
        } else if (ant->resetState == RESET_SQUASH) {
            if (SquashStep(&ant->resetFrame, &ant->resetScale, model, &AntCurrentPose(ant)->pos.x, ant->velocity))
                ant->resetState = RESET_IDLE;
        }
    }
    // The kart half below reads poses, so a racer without them is finished here.
    if (!HasPoses(vehicle))
        return;
    if (vehicle->resetState == RESET_VANISH || vehicle->resetState == RESET_REAPPEAR) {
        if (vehicle->resetFrame == 0 && !vehicle->ghostFlag && vehicle->rootFrame)
            EffectsTriggerEffect(1, RwFrameGetMatrix(vehicle->rootFrame)->pos, 0.2f, nullptr);
        if (vehicle->resetFrame + 1 == 16)
            VehicleHideParts(vehicle, vehicle->racerIndex);
        AdvanceResetFrame(&vehicle->resetState, &vehicle->resetFrame);
        if (vehicle->resetState == RESET_VANISH && vehicle->resetFrame == 31) {
            VehicleMoveToTrack(vehicle, racer);
        } else if (vehicle->resetState == RESET_REAPPEAR) {
            int index = vehicle->racerIndex;
            // The view is reset here only for an ant that rides; one on foot has its view reset by
            // its own sequence above.
            if (ant->inVehicle && index >= 0 && index < ViewCount && index < VIEW_COUNT_MAX && vehicle->resetFrame < 8)
                ViewResetForVehicle(&Views[index]);
            if (vehicle->resetFrame < 31)
                ParticlesSetCarEmitterPos(racer);
        }
    } else if (vehicle->resetState == RESET_SQUASH) {
        if (SquashStep(&vehicle->resetFrame, &vehicle->resetScale, vehicle->rootFrame,
                       &VehicleCurrentPose(vehicle)->pos.x, vehicle->velocity))
            vehicle->resetState = RESET_IDLE;
    }
}

// ---------------------------------------------------------------- chassis and wheels

void TiltChassis(Vehicle *vehicle)
{
    RwFrame *frame = vehicle->chassisAtomic ? RpAtomicGetFrame(vehicle->chassisAtomic) : nullptr;
    if (!frame)
        return;
    float a = vehicle->tiltAverage[0], b = vehicle->tiltAverage[2];
    // Copied by value, because the rotation that takes it as its axis rewrites the matrix it comes
    // from.
    RwV3d right = RwFrameGetMatrix(frame)->right;
    // Replacing the matrix keeps the tilt from adding up over the steps. An average of 0.02 turns
    // the chassis by -4 degrees.
    RwFrameRotate(frame, &right, -200.0f * b, rwCOMBINEREPLACE);
    RwV3d at = RwFrameGetMatrix(frame)->at;
    RwFrameRotate(frame, &at, -100.0f * a, rwCOMBINEPOSTCONCAT);
}

void UpdateWheelFrame(VehicleWheelPart *part, const WheelRecord *wheel, int ticks)
{
    RwFrame *frame = part->atomic ? RpAtomicGetFrame(part->atomic) : nullptr;
    if (part->attached) {
        // The spin rate is in degrees a second: 720 over 50 ticks adds 12 degrees.
        part->spinAngle += (float)wheel->spinRate * (float)ticks / 3000.0f;
        // A single correction is enough as long as a step turns the wheel by less than a full
        // turn.
        if (part->spinAngle > 360.0f)
            part->spinAngle -= 360.0f;
        // a wheel rolling backwards is kept within a turn as well
        if (part->spinAngle < 0.0f)
            part->spinAngle += 360.0f;
        // Saved because the identity below wipes the wheel's place on the kart.
        RwV3d position = part->localMatrix.pos;
        static const RwV3d xAxis = {1.0f, 0.0f, 0.0f}, yAxis = {0.0f, 1.0f, 0.0f};
        RwMatrixSetIdentity(&part->localMatrix);
        RwMatrixRotate(&part->localMatrix, &xAxis, part->spinAngle, rwCOMBINEPRECONCAT);
        // The order matters: spin about the wheel's own axle, then steer that axle, then move to
        // the mount. Steering after the move would swing the wheel around the kart's origin.
        RwMatrixRotate(&part->localMatrix, &yAxis, wheel->steerAngle, rwCOMBINEPOSTCONCAT);
        RwMatrixTranslate(&part->localMatrix, &position, rwCOMBINEPOSTCONCAT);
    } else {
        RwMatrix copy = part->localMatrix;
        RwMatrixOrthoNormalize(&part->localMatrix, &copy);
    }
    if (frame)
        RwFrameTransform(frame, &part->localMatrix, rwCOMBINEREPLACE);
}

// ---------------------------------------------------------------- the ant

void AntUpdateSpinAndTumble(int ticks, int racer)
{
    Ant *ant = &Ants[racer];
    // The drawn flag is set at the end of an update by AntMarkModelDrawn, so the timers stand
    // still until a model has been through one.
    if (!ant->model || !ant->model->drawn || ant->inVehicle)
        return;
    if (ant->angularSpeed * ant->speed > 7000.0f) {
        ant->bodyHitTicks = 1000;
        // Raises the timer to 1000 but does not shorten a longer one.
        if (ant->spinTicks < 1000.0f)
            ant->spinTicks = 1000.0f;
        ant->spinDirection = ant->angularVelocity[1] < 0.0f ? 1 : 2;
    }
    ant->spinTicks -= (float)ticks;
    if (!(ant->spinTicks > 0.0f)) {
        ant->spinTicks = 0.0f;
        ant->spinDirection = 0;
    }
    float t = (float)ticks;
    // With four feet down, a wall hit count above 750 raises the blend at a rate that fills it in
    // 250 ticks. From 750 to 1 it drains at a rate of 750 ticks, and at 0 at a rate of 1500.
    if (ant->feetOnGround == 4.0f) {
        if (ant->wallHitTicks > 750)
            ant->tumbleBlend += t / 250.0f;
        else if (ant->wallHitTicks >= 1)
            ant->tumbleBlend -= t / 750.0f;
        else
            ant->tumbleBlend -= t / 1500.0f;
    } else {
        // With fewer feet down, the blend grows while no jump is running and shrinks during one.
        ant->tumbleBlend += ant->jumpTicks == 0.0f ? t / 1500.0f : -t / 1500.0f;
    }
    ant->tumbleBlend = Clamp(ant->tumbleBlend, 0.0f, 1.0f);
}

static float AntLean(const Ant *ant)
{
    float lean = 0.0f;
    if (ant->mode == 0) {
        // The speed test also keeps Unit from being given a velocity of almost no length.
        if (ant->speed > 20.0f && ant->feetOnGround != 0.0f && ant->bodyHitTicks == 0) {
            RwV3d d = Unit(V(ant->velocity)), forward = V(ant->forward);
            float c = Clamp(Dot(forward, d), -1.0f, 1.0f);
            if (c >= 0.0f) {
                float a = acosf(c);
                if (Cross(d, forward).y > 0.0f)
                    a = -a;
                // The angle between heading and motion, in radians, grows with ground speed: 0.2
                // at a ground speed of 2000 gives 0.3, and at 4000 the result of 0.6 is cut to
                // 0.5.
                lean = Clamp(a * 1.5f * ant->groundSpeed / 2000.0f, -0.5f, 0.5f);
            }
        }
        if (RaceCountdownTicks != 0)
            lean = 0.0f;
    } else if (ant->speed != 0.0f && ant->feetOnGround != 0.0f) {
        // Holding for 1500 ticks at speed 7500 leans by 0.25, and holding beyond 3000 ticks adds
        // no more. When both sides are held, the right one replaces the left.
        if (ant->leftHoldTicks != 0)
            lean = (float)(ant->leftHoldTicks < 3000 ? ant->leftHoldTicks : 3000) * ant->speed / 15000.0f / 3000.0f;
        if (ant->rightHoldTicks != 0)
            lean = -(float)(ant->rightHoldTicks < 3000 ? ant->rightHoldTicks : 3000) * ant->speed / 15000.0f / 3000.0f;
        if (ant->forwardBlend != 0.0f)
            lean = -lean;
        lean = Clamp(lean, -0.5f, 0.5f);
    }
    return lean;
}

void AntUpdateModelFrame(int racer)
{
    Ant *ant = &Ants[racer];
    if (racer == 0)
        AntTrailIndex++;
    // The mask wraps 15 to 0 and works only while ANT_TRAIL is a power of two.
    AntTrailIndex &= ANT_TRAIL - 1;
    int i = AntTrailIndex;
    const RwMatrix *pose = AntCurrentPose(ant);
    ant->poseTrailTimes[i] = ClockSeconds;
    ant->poseTrail[i] = *pose;
    ant->lean = ant->leanTrail[i] = AntLean(ant);

    // the newest samples younger than the window, and the first older one
    RwV3d right = {0, 0, 0}, up = {0, 0, 0}, at = {0, 0, 0};
    float lean = 0.0f, age = 0.0f;
    int taken = 0;
    // Walks back from the newest sample and takes at least one, so the division below has a count.
    // At 30 steps a second it takes nine: ages 0 to 0.233, and the one at 0.267 that ends it.
    for (int j = i; taken < ANT_TRAIL && (taken == 0 || age < TRAIL_WINDOW_SECONDS); j = (j + ANT_TRAIL - 1) & (ANT_TRAIL - 1)) {
        const RwMatrix &m = ant->poseTrail[j];
        right = Add(right, m.right);
        up = Add(up, m.up);
        at = Add(at, m.at);
        lean += ant->leanTrail[j];
        age = ClockSeconds - ant->poseTrailTimes[j];
        taken++;
    }
    float n = 1.0f / (float)taken;
    // Only the three axes are averaged; the position stays that of the current pose, so the model
    // does not trail behind the physics.
    RwMatrix m = *pose;
    m.right = Scale(right, n);
    m.up = Scale(up, n);
    m.at = Scale(at, n);
    float L = lean * n;

    if (ant->mode == 0)
        ant->pitch = 0.0f;
    else
        ant->pitch = (acosf(Clamp(pose->right.y, -1.0f, 1.0f)) * 57.2958f - 90.0f) +
                     (acosf(Clamp(L, -1.0f, 1.0f)) * 57.2958f - 90.0f);

    // a small turn about the forward axis by the lean
    RwV3d w = Scale(V(ant->forward), L);
    // Adding the cross product is a turn correct for small leans only, and it lengthens the axes.
    // RwMatrixOrthoNormalize below makes them unit and perpendicular again.
    m.right = Add(m.right, Cross(w, m.right));
    m.up = Add(m.up, Cross(w, m.up));
    m.at = Add(m.at, Cross(w, m.at));
    RwMatrix frameMatrix;
    RwMatrixOrthoNormalize(&frameMatrix, &m);

    RwFrame *frame = ant->model ? ant->model->rootFrame : nullptr;
    if (!frame)
        return;
    RwFrameTransform(frame, &frameMatrix, rwCOMBINEREPLACE);
    // a record not yet updated holds a scale of 0, which would flatten the model
    RwV3d scale = {1.0f, ant->resetScale != 0.0f ? ant->resetScale : 1.0f, 1.0f};
    RwFrameScale(frame, &scale, rwCOMBINEPRECONCAT);
    if (!ant->inVehicle) {
        // Applied inside the scaling, so it follows the model's own up axis and shrinks with a
        // squash: 0.08 becomes 0.008 at scale 0.1.
        RwV3d offset = {0.0f, ant->mode == 0 ? 0.04f : ant->model->type == 5 ? 0.13f : 0.08f, 0.0f};
        RwFrameTranslate(frame, &offset, rwCOMBINEPRECONCAT);
    }
}

void AntMarkModelDrawn(int racer)
{
    if (Ants[racer].model)
        Ants[racer].model->drawn = 1;
}

// ---------------------------------------------------------------- the update

void VehicleUpdateVisuals(Vehicle *vehicle, int ticks, int racer)
{
    // The racer number indexes the ant, kart and shade arrays in the steps below, which do not
    // check it themselves.
    if (!vehicle || racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (const float *tilt : vehicle->tiltHistory)
        for (int c = 0; c < 3; c++)
            sum[c] += tilt[c];
    // 0.0625 is a sixteenth, so the result is a mean only for a history of sixteen entries.
    for (int c = 0; c < 3; c++)
        vehicle->tiltAverage[c] = sum[c] * 0.0625f;
    if (vehicle->rootFrame) {
        static const RwV3d lift = {0.0f, 0.1f, 0.0f};
        // Added to whatever the frame holds, so the frame must be set afresh before each call, or
        // the kart would climb 0.1 a step.
        RwFrameTranslate(vehicle->rootFrame, &lift, rwCOMBINEPRECONCAT);
    }
    // While a full-screen menu is shown, resets, squashes and surface effects stand still; the
    // posing below goes on.
    if (FullScreenMenuShown != 1) {
        CheckResetSurfaces(vehicle, ticks, racer);
        UpdateResetSequence(vehicle, racer);
    }
    TiltChassis(vehicle);
    for (int k = 0; k < VEHICLE_WHEELS; k++)
        UpdateWheelFrame(&vehicle->wheelParts[k], &vehicle->wheels[k], ticks);
    VehicleAnimateCreatureFrame(vehicle, vehicle->speed * 0.0027778f);
    AntUpdateSpinAndTumble(ticks, racer);
    AntUpdateModelFrame(racer);
    AntMarkModelDrawn(racer);
    VehicleAnimateRacer(vehicle, racer);
    UpdateGroundShade(racer);
}
