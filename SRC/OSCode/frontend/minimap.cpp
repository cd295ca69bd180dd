// minimap.cpp -- the minimap. Positions are pixels; a marker's world x and z
// go through the course's map layout to an offset from the map centre, then
// through MinimapMatrix.
#include "minimap.h"

#include "intface.h"
#include "presentframe.h"

#include "base/gamestate.h"
#include "base/misc.h"
#include "base/racers.h"
#include "course/course.h"
#include "course/courseframe.h"
#include "effects/effects.h"
#include "racers/antphysics.h"

#include <math.h>

// Draws a map picture turned by an angle and puts the racers' markers over it. DrawMinimap drives
// the work: it takes the pixel centre from MinimapCentre, finds the angle when there is one
// player, and builds MinimapMatrix from the two before anything is drawn. The markers read that
// shared matrix, so drawing one before it is built for the frame would use the previous centre and
// angle. Each drawing routine saves the 2D states, sets its own and puts the saved ones back.
RwMatrix MinimapMatrix;

// w and h are half sizes: the quad reaches w to each side of cx and h above and below cy, so half
// sizes of 6 give a quad 12 pixels across.
void DrawMinimapQuad(RwTexture *texture, float cx, float cy, float w, float h, RwRGBA colour, float uLeft,
                     float uRight, float vTop, float vBottom)
{
    float z = RwIm2DGetNearScreenZ();
    RwUInt32 argb = ColourArgb(colour);
    // The corners run top left, top right, bottom left, bottom right, the order a strip of two
    // triangles needs.
    RwIm2DVertex v[4] = {{cx - w, cy - h, z, 1.0f, argb, uLeft, vTop},
                         {cx + w, cy - h, z, 1.0f, argb, uRight, vTop},
                         {cx - w, cy + h, z, 1.0f, argb, uLeft, vBottom},
                         {cx + w, cy + h, z, 1.0f, argb, uRight, vBottom}};
    Saved2DStates saved = Begin2DStates();
    Set2DState(rwRENDERSTATETEXTURERASTER, (intptr_t)(texture ? texture->raster : nullptr));
    if (texture)
        Set2DState(rwRENDERSTATETEXTUREFILTER, rwFILTERLINEAR);
    Set2DState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    Set2DState(rwRENDERSTATEZTESTENABLE, 0);
    Set2DState(rwRENDERSTATEZWRITEENABLE, 0);
    RwIm2DRenderPrimitive(rwPRIMTYPETRISTRIP, v, 4);
    End2DStates(saved);
}

// A PlayerCount of 0 counts as one player too.
static int OnePlayer(void) { return PlayerCount <= 1; }

static void DrawMarker(int n, const RwMatrix *pose)
{
    const Course *c = CurrentCourse;
    if (!c || !pose)
        return;
    float half = 6.0f;
    if (n == 0 && OnePlayer()) {
        // The lone player's marker pulses over 32 frames: t climbs 0 to 15 and falls back to 0, so
        // the half size goes from 6.5 to about 12.6 pixels.
        int t = AnimFrameCount & 31;
        if (t > 15)
            t = 31 - t;
        half = ((float)t / 16.0f + 1.0f) * 6.5f;
    }
    // with one player the computer drivers' markers are orange
    RwRGBA colour = OnePlayer() && n != 0 ? RwRGBA{255, 120, 5, 255} : PlayerColour(n);
    float s = c->miniMapScale;
    // Each axis works out as (position - minimum - size / 2) * scale. With minimum -100, size 400
    // and scale 0.25, a position of 200 gives (200 + 100 - 200) * 0.25 = 25 from the centre.
    RwV3d p = {pose->pos.x * s - c->miniMapMinX * s - c->miniMapWidth / 2.0f * s,
               pose->pos.z * s - c->miniMapMinZ * s - c->miniMapHeight / 2.0f * s, 0.0f};
    RwV3dTransformPoints(&p, &p, 1, &MinimapMatrix);
    DrawMinimapQuad(EffectsTexture, p.x, p.y, half, half, colour, 0.5f, 0.75f, 0.125f, 0.25f);
}

void DrawMinimapVehicleMarker(int n)
{
    if (n >= 0 && n < RACER_COUNT_MAX)
        DrawMarker(n, VehicleCurrentPose(&Vehicles[n]));
}

void DrawMinimapAntMarker(int n)
{
    if (n >= 0 && n < RACER_COUNT_MAX)
        DrawMarker(n, &Ants[n].poses[0]);
}

void DrawMinimapMap(int, float cx, float cy, float angle)
{
    const Course *c = CurrentCourse;
    // The route indexes CourseMapTextures, so it is checked against the array's size first.
    if (!c || !c->textureDictionary || c->route < 0 || c->route >= COURSE_MAP_TEXTURES)
        return;
    RwTexture *map = CourseMapTextures[c->route];
    if (!map)
        return;
    // w is half the picture's side and comes to an eighth of the screen width, 80 pixels at 640.
    // The angle arrives in degrees; 0.01745 turns it into radians.
    float w = (float)ScreenWidth / 512.0f * 64.0f, a = -angle * 0.01745f, cs = cosf(a), sn = sinf(a);
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    static RwImVertexIndex indices[6] = {0, 1, 3, 0, 3, 2};
    RwUInt32 argb = ColourArgb(RwRGBA{255, 255, 255, 128});
    float z = RwIm2DGetNearScreenZ();
    RwIm2DVertex v[4];
    for (int i = 0; i < 4; i++) {
        float x = corners[i][0] * w, y = corners[i][1] * w;
        // The corner signs also give the texture coordinates: -1 becomes 0 and 1 becomes 1.
        v[i] = {cx + x * cs - y * sn, cy + x * sn + y * cs, z, 1.0f, argb, (corners[i][0] + 1) / 2, (corners[i][1] + 1) / 2};
    }
    Saved2DStates saved = Begin2DStates();
    Set2DState(rwRENDERSTATETEXTURERASTER, (intptr_t)map->raster);
    Set2DState(rwRENDERSTATETEXTUREFILTER, rwFILTERLINEAR);
    Set2DState(rwRENDERSTATEVERTEXALPHAENABLE, 1);
    Set2DState(rwRENDERSTATEZTESTENABLE, 0);
    Set2DState(rwRENDERSTATEZWRITEENABLE, 0);
    RwIm2DRenderIndexedPrimitive(rwPRIMTYPETRILIST, v, 4, indices, 6);
    End2DStates(saved);
}

// While a menu is open the shift is taken from the centre's x, which moves map and markers left
// together.
static float MenuShift(void) { return MenuState != 0 ? (float)(640 + MenuRowSlide[2]) : 0.0f; }

void MinimapCentre(float *x, float *y)
{
    if (OnePlayer()) {
        *x = 36.0f * ScreenScaleX + 64.0f;
        *y = 444.0f * ScreenScaleY - 64.0f;
    } else if (PlayerCount == 3) {
        *x = (float)ScreenWidth / 2.0f + (float)ScreenWidth / 4.0f;
        *y = (float)ScreenHeight / 2.0f + (float)ScreenHeight / 4.0f;
    } else {
        *x = (float)ScreenWidth / 2.0f;
        *y = (float)ScreenHeight / 2.0f;
    }
    *x -= MenuShift();
}

int MinimapMarkedRacers(void)
{
    if (GameType == 10 || GameType == 30 || GameType == 50 || GameType == 70)
        return 2;
    // The count is held to 0..RACER_COUNT_MAX because DrawMinimap indexes Ants and Vehicles with
    // it.
    return RacerCount < 0 ? 0 : (RacerCount > RACER_COUNT_MAX ? RACER_COUNT_MAX : RacerCount);
}

void DrawMinimap(void)
{
    float cx, cy, angle = 0.0f;
    MinimapCentre(&cx, &cy);
    if (OnePlayer()) {
        const RwMatrix *pose = Ants[0].inVehicle ? VehicleCurrentPose(&Vehicles[0]) : AntCurrentPose(&Ants[0]);
        // The casts cut the angle to whole degrees: a heading of 90.4 gives 179.6 and then 179.
        angle = (float)(int)(270.0f - HeadingDegrees(pose->at.x, pose->at.z));
        // on the dark courses an ant standing at rest turns the map round
        if (!Ants[0].inVehicle && Ants[0].mode != 0 && Ants[0].forwardBlend == 0.0f)
            angle = (float)(int)(angle + 180.0f);
    }
    RwMatrixSetIdentity(&MinimapMatrix);
    static const RwV3d axis = {0.0f, 0.0f, 1.0f};
    // At angle 0 the identity set above stands, so the rotation can be left out.
    if (angle != 0.0f)
        RwMatrixRotate(&MinimapMatrix, &axis, angle, rwCOMBINEREPLACE);
    RwV3d centre = {cx, cy, 0.0f};
    // The move to the centre is joined after the rotation, so offsets turn about the map's middle
    // and not about the screen's corner.
    RwMatrixTranslate(&MinimapMatrix, &centre, rwCOMBINEPOSTCONCAT);
    DrawMinimapMap(CurrentCourse ? CurrentCourse->route : 0, cx, cy, angle);
    // Counting down draws racer 0 last, on top of the others where markers overlap.
    for (int n = MinimapMarkedRacers() - 1; n >= 0; n--) {
        if (Ants[n].inVehicle) {
            // A ghost faded to an alpha of 32 or less gets no marker.
            if (Vehicles[n].ghostFlag && Vehicles[n].tint[3] <= 32)
                continue;
            DrawMinimapVehicleMarker(n);
        } else {
            DrawMinimapAntMarker(n);
        }
    }
}
