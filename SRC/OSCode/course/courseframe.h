// courseframe.h -- the loaded course through a race: set-up for each race
// (and route change), the per-step update, the drawing of one view in its
// fixed order (sky, world, clumps, extra worlds, the script's objects, the
// racers back to front, power-ups, late clumps and worlds), the fog tuning,
// and the course script's hooks chosen by the course's identifier.
#ifndef COURSEFRAME_H
#define COURSEFRAME_H

#include <stdint.h>

struct Course;
struct RpWorld;
struct RwCamera;
struct RwFrame;
struct RwRGBA;
struct RwTexture;
struct RwV3d;

enum { COURSE_MAP_TEXTURES = 4 };

// What the course frame asks of the layers above it, registered at start-up:
// emptying the power-ups (with the effects, as a race is set up and as the
// course is cleared), setting the computer drivers up for the route, drawing
// the racers in a view (after the course script's objects) and drawing the
// power-ups (first in the late pass), and telling the slalom which AI polygon
// racer 0's ant has just entered. A null hook does nothing.
struct CourseRaceHooks {
    void (*resetPowerUps)(void);
    void (*setUpDrivers)(Course *course);
    void (*renderRacers)(RwCamera *camera, int view);
    void (*renderPowerUps)(RwCamera *camera, int view);
    void (*antEnteredNode)(int node);
};
extern CourseRaceHooks CourseHooks;

// Globals of the course frame.
extern int32_t CourseFirstPlacement;   // set after a load: the next drawn view starts from the overview
extern float FogDensity;
extern int32_t FogType;                // 0..3
extern float FogStart;
extern float FarClipDistance;
extern uint8_t FogColour[4];
extern int32_t PositionIconsOn[4];
extern int32_t OnFootRaceMode;
extern RwTexture *CourseMapTextures[COURSE_MAP_TEXTURES];

int InitCourse(Course *course);
int UpdateCourse(int ticks, Course *course);
void RenderCourse(Course *course, RwCamera *camera, int view);
void DestroyCourseSpecific(Course *course);
void InitCarDefaults(void);

// The drawing order of the racers in a view: back to front by camera distance
// (an exchange over every pair, so equal distances keep a fixed order).
void RacerDrawOrder(const float *distances, int count, int *order);
// Depth test and depth writes on, as every pass of a view draws.
void SetDepthStates(void);
// The fog tuning of control record 0, once per drawn view.
void FogTuning(void);
// The fog render states and the camera's far and fog distances while fog is on.
void SetCourseFogStates(RwCamera *camera);
// While fog is on, clears each view's camera (image and depth) to the fog
// colour, so what lies past the far clip plane is fog, not black.
void ClearViewsToFogColour(void);
// Places a camera frame above the middle of the world, looking straight down on all of it.
void PlaceNewCourseCamera(RwFrame *frame, const RpWorld *world);
void PositionSkyDomes(RwCamera *camera, Course *course);
// The world's sectors visible from the camera's sector (all of them when the
// camera is outside the visibility data), every sector, or an extra world in
// a bracket of its own.
void RenderWorldPVS(RpWorld *world, RwCamera *camera);
void RenderWorldAllSectors(RpWorld *world, RwCamera *camera);
void RenderExtraWorld(RpWorld *world, RwCamera *camera);
// A world pass: the camera joins the world (whose lights then reach the
// atomics drawn) and its update begins; 1, or 0 with the camera out again.
// EndWorldPass ends the update and takes the camera out.
int BeginWorldPass(RpWorld *world, RwCamera *camera);
void EndWorldPass(RpWorld *world, RwCamera *camera);
void GetWorldBoxCentre(const RpWorld *world, RwV3d *centre);
// Gives every material of the course's main world the colour.
void CourseSetMaterialColours(Course *course, RwRGBA *colour);
// Puts the course texture of that name on every material of sky dome 0: 1,
// or 0 with nothing changed when the course, its dome 0, its dictionary or
// the texture is missing.
int ClumpSetTextureByName(Course *course, const char *name);

// Clears the globals above.
void CourseFrameClearState(void);

#endif
