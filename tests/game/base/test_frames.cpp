// Frames, matrices, splines, keyframes and clones in the kit, and the game's
// frame routines over them: PointFrameAt headings and pitch, objects on
// spline paths, AnimSampleAtTime, the time-of-day presets and the text and
// screen conversions.
#include <gtest/gtest.h>

#include "kit.h"
#include "kitsample.h"

#include "course/course.h"
#include "racers/views.h"
#include "base/frames.h"
#include "course/timeofday.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include <math.h>
#include <string.h>

#include <string>

namespace {

// Compares each component within an absolute tolerance. A mismatch is reported without ending the
// test, so one call can list up to three failures, all at the lines of this helper rather than at
// the caller's.
void ExpectV3(const RwV3d &v, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(KitMatrix, CombineModesInvertAndRotate)
{
    static const RwV3d yAxis = {0, 1, 0};
    RwV3d move = {1, 0, 0};
    RwMatrix pre, post;
    // Replace overwrites the whole matrix, so the uninitialised pre needs no setup. Copying it to
    // post gives both combine modes the same starting rotation.
    RwMatrixRotate(&pre, &yAxis, 90.0f, rwCOMBINEREPLACE);
    post = pre;
    // pre: the move happens in the rotated space; post: along the world x
    RwMatrixTranslate(&pre, &move, rwCOMBINEPRECONCAT);
    RwMatrixTranslate(&post, &move, rwCOMBINEPOSTCONCAT);
    // The quarter turn that takes z to x also takes x to -z, so a move of (1, 0, 0) made inside
    // the rotated space lands at (0, 0, -1).
    ExpectV3(pre.pos, 0, 0, -1);
    ExpectV3(post.pos, 1, 0, 0);
    ExpectV3(pre.at, 1, 0, 0);   // a quarter turn about y takes z to x

    RwMatrix m, inverse, product;
    RwMatrixSetIdentity(&m);
    RwV3d axis = {1, 2, 3}, scale = {2, 3, 0.5f}, pos = {4, -5, 6};
    RwMatrixRotate(&m, &axis, 33.0f, rwCOMBINEREPLACE);
    RwMatrixScale(&m, &scale, rwCOMBINEPOSTCONCAT);
    // The translation has to come last: a scale applied after it would multiply the position as
    // well. In this order pos stays (4, -5, 6).
    RwMatrixTranslate(&m, &pos, rwCOMBINEPOSTCONCAT);
    ASSERT_NE(RwMatrixInvert(&inverse, &m), nullptr);
    RwMatrixMultiply(&product, &m, &inverse);
    ExpectV3(product.right, 1, 0, 0);
    ExpectV3(product.up, 0, 1, 0);
    ExpectV3(product.at, 0, 0, 1);
    ExpectV3(product.pos, 0, 0, 0);
    RwV3d p = {1, 1, 1}, q;
    RwV3dTransformPoint(&q, &p, &m);
    // Source and destination are the same vector here, so the transform must read all of its input
    // before it writes any output.
    RwV3dTransformPoint(&q, &q, &inverse);
    ExpectV3(q, 1, 1, 1);
    RwMatrix flat;
    RwMatrixSetIdentity(&flat);
    // With one axis zeroed the matrix squashes space flat and its determinant is 0. No inverse
    // exists, and the call says so with a null return.
    flat.at = {0, 0, 0};
    EXPECT_EQ(RwMatrixInvert(&inverse, &flat), nullptr);
}

TEST(KitFrame, WorldMatricesFollowParentChanges)
{
    RwFrame *root = RwFrameCreate(), *child = RwFrameCreate(), *grandchild = RwFrameCreate();
    RwFrameAddChild(root, child);
    RwFrameAddChild(child, grandchild);
    RwV3d one = {0, 0, 1}, up = {0, 1, 0};
    RwFrameTranslate(child, &one, rwCOMBINEREPLACE);
    RwFrameTranslate(grandchild, &one, rwCOMBINEREPLACE);
    // Each frame sits one unit along z from its parent, which gives 2. Asking for the world matrix
    // here also brings it up to date, so the checks below fail if a later change to the root does
    // not reach it.
    ExpectV3(RwFrameGetLTM(grandchild)->pos, 0, 0, 2);
    // turning the root moves both below it, though they were up to date
    RwFrameRotate(root, &up, 90.0f, rwCOMBINEREPLACE);
    ExpectV3(RwFrameGetLTM(grandchild)->pos, 2, 0, 0);
    ExpectV3(RwFrameGetLTM(child)->pos, 1, 0, 0);
    // a write through the local matrix counts as a change
    RwFrameGetMatrix(root)->pos = {0, 5, 0};
    // Only the position of the root is written, so its quarter turn stays: (2, 0, 0) from the
    // rotation plus (0, 5, 0).
    ExpectV3(RwFrameGetLTM(grandchild)->pos, 2, 5, 0);
    RwFrameRemoveChild(child);
    // Once detached, child is a root itself. The turn and the height of the old root drop out,
    // leaving the two local moves of 1 along z.
    ExpectV3(RwFrameGetLTM(grandchild)->pos, 0, 0, 2);
    // The detached branch is no longer reachable from root, so it is destroyed on its own,
    // grandchild included.
    KitFrameDestroyHierarchy(child);
    RwFrameDestroy(root);
}

TEST(KitClump, CloneHasItsOwnFramesAndSharesGeometry)
{
    RpClump *clump = KitSampleClump();
    RpClump *copy = RpClumpClone(clump);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->numFrames, 3);
    EXPECT_NE(copy->frame, clump->frame);
    EXPECT_EQ(RpClumpGetNumAtomics(copy), 2);
    RpAtomic *a = clump->atomics, *b = copy->atomics;
    // Walks both lists in step, which relies on the clone keeping the order of the atomics. The
    // loop ends at the shorter list, so the count checked above is what guards against missing
    // atomics.
    for (; a && b; a = a->next, b = b->next) {
        EXPECT_EQ(a->geometry, b->geometry);
        EXPECT_NE(a->frame, b->frame);
        EXPECT_EQ(b->clump, copy);
        EXPECT_EQ(RwFrameGetLTM(a->frame)->pos.x, RwFrameGetLTM(b->frame)->pos.x);
        EXPECT_EQ(RwFrameGetParent(b->frame), copy->frame);
    }
    EXPECT_EQ(clump->atomics->geometry->refCount, 4);   // the cube shared by the four atomics
    ASSERT_NE(copy->lights, nullptr);
    EXPECT_EQ(copy->lights->frame, copy->frame);
    // moving the copy leaves the original
    RwV3d move = {0, 3, 0};
    // Only the top frame of the copy is moved. Its atomics hang below that frame, so their world
    // height must become 3, while the original stays at 0.
    RwFrameTranslate(copy->frame, &move, rwCOMBINEPOSTCONCAT);
    EXPECT_EQ(RwFrameGetLTM(clump->atomics->frame)->pos.y, 0.0f);
    EXPECT_EQ(RwFrameGetLTM(copy->atomics->frame)->pos.y, 3.0f);
    // The original goes first, while the copy still refers to the same geometry, so the geometry
    // has to outlive this call.
    RpClumpDestroy(clump);
    RpClumpDestroy(copy);
    EXPECT_EQ(RpClumpClone(nullptr), nullptr);
}

TEST(KitSpline, EndsAndThePointsThemselves)
{
    RwV3d points[4] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 2}};
    RpSpline *open = RpSplineCreate(4, rpSPLINETYPEOPENLOOPBSPLINE, points);
    RpSpline *closed = RpSplineCreate(4, rpSPLINETYPECLOSEDLOOPBSPLINE, points);
    struct Case {
        RpSpline *spline;
        float where, used;
        int point;
    } cases[] = {
        // the parameter runs 0..1 over the whole spline: point i of the open
        // one at i / 3, of the closed one at i / 4
        {open, 0.0f, 0.0f, 0},      {open, 1.0f / 3, 1.0f / 3, 1}, {open, 1.0f, 1.0f, 3},
        {open, 7.5f, 1.0f, 3},      {open, -2.0f, 0.0f, 0},        {closed, 1.0f, 0.0f, 0},
        {closed, 0.5f, 0.5f, 2},    {closed, -0.25f, 0.75f, 3},    {closed, 2.25f, 0.25f, 1},
    };
    for (const Case &c : cases) {
        RwV3d p;
        // The return value is the parameter really used, clamped on an open spline and wrapped on
        // a closed one. For the closed one -0.25 becomes 0.75, and 0.75 * 4 is point 3; for the
        // open one 7.5 becomes 1, the last point.
        EXPECT_FLOAT_EQ(RpSplineFindPosition(c.spline, rpSPLINEPATHSMOOTH, c.where, &p, nullptr), c.used) << c.where;
        ExpectV3(p, points[c.point].x, points[c.point].y, points[c.point].z);
    }
    // smooth: the tangent is continuous across a control point
    RwV3d before, after;
    // The two parameters lie just either side of 0.5, which is point 2 of the closed spline. The
    // wider tolerance leaves room for the slight bend between them.
    RpSplineFindPosition(closed, rpSPLINEPATHSMOOTH, 0.49999f, nullptr, &before);
    RpSplineFindPosition(closed, rpSPLINEPATHSMOOTH, 0.50001f, nullptr, &after);
    ExpectV3(before, after.x, after.y, after.z, 2e-2f);

    RwMatrix m;
    RwV3d up = {0, 1, 0};
    EXPECT_FLOAT_EQ(RpSplineFindMatrix(open, rpSPLINEPATHSMOOTH, 0.0f, &up, &m), 0.0f);
    ExpectV3(m.at, 1, 0, 0);   // the first segment leaves along x
    // The right axis is up cross at: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
    ExpectV3(m.right, 0, 0, -1);
    ExpectV3(m.up, 0, 1, 0);
    // A path type of 20 is refused with -1, which cannot be mistaken for a result because used
    // parameters lie in 0..1.
    EXPECT_EQ(RpSplineFindMatrix(open, 20, 1.0f, &up, &m), -1.0f);
    EXPECT_FLOAT_EQ(RpSplineFindMatrix(open, rpSPLINEPATHSMOOTH, 1.0f, &up, &m), 1.0f);
    ExpectV3(m.pos, 3, 1, 2);
    // NaN can be neither clamped nor wrapped into the range, so it counts as a failure like a null
    // spline.
    EXPECT_EQ(RpSplineFindPosition(open, rpSPLINEPATHSMOOTH, NAN, nullptr, nullptr), -1.0f);
    EXPECT_EQ(RpSplineFindPosition(nullptr, rpSPLINEPATHSMOOTH, 0.0f, nullptr, nullptr), -1.0f);
    RpSplineDestroy(open);
    RpSplineDestroy(closed);
}

TEST(KitSpline, ParameterCoversTheWholeSpline)
{
    // eight points along x: the middle of the parameter is the middle of the spline
    RwV3d points[8];
    for (int i = 0; i < 8; i++)
        points[i] = {(float)i, 0, 0};
    RpSpline *open = RpSplineCreate(8, rpSPLINETYPEOPENLOOPBSPLINE, points);
    RpSpline *closed = RpSplineCreate(8, rpSPLINETYPECLOSEDLOOPBSPLINE, points);
    RwV3d p;
    // The expected x lies between low and high. The open spline has 7 segments, so 0.5 gives 3.5;
    // the closed one has 8, so 0.5 gives 4, and 1.3 wraps to 0.3, giving 2.4.
    struct Case {
        RpSpline *spline;
        float where, low, high;
    } cases[] = {
        {open, 0.0f, 0.0f, 0.0f},   {open, 0.5f, 3.5f, 3.5f},   {open, 0.97f, 6.6f, 7.0f}, {open, 1.3f, 7.0f, 7.0f},
        {closed, 0.0f, 0.0f, 0.0f}, {closed, 0.5f, 4.0f, 4.0f}, {closed, 1.3f, 2.4f, 2.4f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        // This is an assert because p is shared by all cases: after a failed call the range checks
        // could be reading the point of the case before.
        ASSERT_GE(RpSplineFindPosition(c.spline, rpSPLINEPATHSMOOTH, c.where, &p, nullptr), 0.0f);
        EXPECT_GE(p.x, c.low - 1e-4f);
        EXPECT_LE(p.x, c.high + 1e-4f);
    }
    // the closed one comes back round from the last point to the first
    RpSplineFindPosition(closed, rpSPLINEPATHSMOOTH, 0.97f, &p, nullptr);
    // 0.97 * 8 is 7.76, on the segment that joins point 7 back to point 0, so x is already falling
    // from 7 towards 0.
    EXPECT_LT(p.x, 7.0f);
    RpSplineDestroy(open);
    RpSplineDestroy(closed);
}

TEST(Frames, PointFrameAtHeadingsAndPitch)
{
    // Targets are offsets from the start position. Both pitched cases expect a slope 0.05 above
    // the plain rise over distance: 1 / 10 becomes 0.15 and -5 / 10 becomes -0.45.
    struct Case {
        RwV3d target;
        int pitch;
        RwV3d at;
    } cases[] = {
        {{0, 0, -10}, 0, {0, 0, -1}},
        {{10, 0, 0}, 0, {1, 0, 0}},
        {{-10, 0, 0}, 0, {-1, 0, 0}},
        {{0, 0, 10}, 0, {0, 0, 1}},
        {{0, 1, 10}, 1, {0, sinf(atanf(0.15f)), cosf(atanf(0.15f))}},
        {{0, -5, -10}, 1, {0, sinf(atanf(-0.45f)), -cosf(atanf(-0.45f))}},
    };
    for (const Case &c : cases) {
        RwFrame *frame = RwFrameCreate(), *target = RwFrameCreate();
        // Starting away from the origin shows that the heading comes from the difference of the
        // two positions and not from the target's position alone.
        RwV3d start = {5, 2, 7}, goal;
        RwV3dAdd(&goal, &start, &c.target);
        RwFrameTranslate(frame, &start, rwCOMBINEREPLACE);
        RwFrameTranslate(target, &goal, rwCOMBINEREPLACE);
        PointFrameAt(frame, target, c.pitch);
        const RwMatrix *m = RwFrameGetLTM(frame);
        ExpectV3(m->at, c.at.x, c.at.y, c.at.z);
        // Pointing a frame must change its rotation only, so the position has to survive.
        ExpectV3(m->pos, 5, 2, 7);
        EXPECT_NEAR(RwV3dDotProduct(&m->at, &m->right), 0.0f, 1e-5f);
        RwFrameDestroy(frame);
        RwFrameDestroy(target);
    }
}

TEST(Frames, ObjectFollowsItsPath)
{
    EXPECT_EQ(ObjectFollowPath(nullptr), nullptr);
    RwV3d points[3] = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    RpSpline *spline = RpSplineCreate(3, rpSPLINETYPEOPENLOOPBSPLINE, points);
    RwFrame *frame = RwFrameCreate();
    ObjectPath path = {spline, 0, frame, 0, 1.0f, 0.0f};   // the whole spline a second
    CurrentCourse->worldOrigin[0] = 100.0f;
    FrameSeconds = 0.5f;
    ASSERT_EQ(ObjectFollowPath(&path), &path);
    EXPECT_FLOAT_EQ(path.position, 0.5f);
    // Half a second at speed 1 moves the position from 0 to 0.5, the middle point of three, at z =
    // 10. The world origin of the course is then added, which gives x = 100.
    ExpectV3(RwFrameGetLTM(frame)->pos, 100, 0, 10);
    ExpectV3(RwFrameGetLTM(frame)->at, 0, 0, 1);
    // past the end of an open spline the object holds the end point
    path.position = 5.0f;
    ASSERT_EQ(ObjectFollowPath(&path), &path);
    ExpectV3(RwFrameGetLTM(frame)->pos, 100, 0, 20);

    // Without a spline the call returns null and logs a message, and the frame must stay where the
    // previous step left it.
    ObjectPath broken = {nullptr, 0, frame, 0, 1.0f, 0.0f};
    testing::internal::CaptureStderr();
    EXPECT_EQ(ObjectFollowPath(&broken), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to find frame for object path\n"), std::string::npos);
    ExpectV3(RwFrameGetLTM(frame)->pos, 100, 0, 20);
    // The course is shared with other tests, so its origin is put back to zero.
    CurrentCourse->worldOrigin[0] = 0.0f;
    RwFrameDestroy(frame);
    RpSplineDestroy(spline);
}

// Keyframes at 0, 1 and 2 s turning about y by 0, 45 and 90 degrees and rising by 0, 1, 2.
RpHAnimAnimation *TurnAnimation(float duration)
{
    // The caller owns the returned animation and has to destroy it.
    RpHAnimAnimation *a = RpHAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, 3, 0, duration);
    RpHAnimStdKeyFrame *f = (RpHAnimStdKeyFrame *)a->pFrames;
    for (int i = 0; i < 3; i++) {
        // A quaternion stores half the turn: 0.39269908 is 22.5 degrees in radians, so i = 2 gives
        // a half angle of 45 and a turn of 90.
        float half = 0.39269908f * i;
        f[i].time = (float)i;
        f[i].q = {{0, sinf(half), 0}, cosf(half)};
        f[i].t = {0, (float)i, 0};
        // The first keyframe has none before it and points to itself, so the link is never null.
        f[i].prevFrame = &f[i ? i - 1 : 0];
    }
    return a;
}

TEST(Frames, AnimSampleAtTimeClampsAndInterpolates)
{
    RpHAnimAnimation *a = TurnAnimation(2.0f);
    struct Case {
        float time, degrees, rise;
    } cases[] = {{-1.0f, 0, 0}, {0.0f, 0, 0}, {0.5f, 22.5f, 0.5f}, {1.0f, 45, 1}, {1.5f, 67.5f, 1.5f},
                 {2.0f, 90, 2}, {3.0f, 90, 2}};
    for (const Case &c : cases) {
        RwMatrix m;
        AnimSampleAtTime(&m, a, c.time);
        // 57.29578 is the number of degrees in a radian. Turning z by r about y gives (sin r, 0,
        // cos r), the expected at axis.
        float r = c.degrees / 57.29578f;
        ExpectV3(m.at, sinf(r), 0, cosf(r));
        ExpectV3(m.pos, 0, c.rise, 0);
    }
    RpHAnimAnimationDestroy(a);

    // a duration past the last keyframe: the search stops at the last one
    a = TurnAnimation(10.0f);
    RwMatrix m;
    // 5 s is inside the duration of 10 but past the last keyframe at 2 s, so clamping to the
    // duration alone is not enough. The result must be the last key: 90 degrees and a rise of 2.
    AnimSampleAtTime(&m, a, 5.0f);
    ExpectV3(m.at, 1, 0, 0);
    ExpectV3(m.pos, 0, 2, 0);
    RpHAnimAnimationDestroy(a);
}

TEST(Frames, TimeOfDayPresets)
{
    RpWorld *world = KitSampleWorld(64);
    ASSERT_NE(world, nullptr);
    Course course = {};
    course.world = world;
    // the colour reaches every part of the course: an extra world and a
    // loaded clump too, not only the main world
    RpWorld *extra = KitSampleWorld(8);
    RpClump *clump = KitSampleClump();
    course.extraWorlds[0] = extra;
    course.extraWorldCount = 1;
    // Slot 0 stays null from the zeroed course while the count is 2, so the walk over the clumps
    // has to pass over an empty entry to reach this one.
    course.clumps[1] = clump;
    course.clumpCount = 2;
    RwCamera *camera = RwCameraCreate();
    for (ViewData &v : Views)
        v.camera = camera, v.sunShown = 1;
    SetTimeOfDay(&course, 8);
    for (const ViewData &v : Views)
        EXPECT_EQ(v.sunShown, 0);
    EXPECT_EQ(TimeOfDayColour[0], 96);
    EXPECT_EQ(TimeOfDayColour[3], 255);
    EXPECT_EQ(world->matList.materials[0]->color.green, 96);
    EXPECT_EQ(extra->matList.materials[0]->color.green, 96);
    EXPECT_EQ(ClumpGetFirstMaterial(clump)->color.green, 96);

    SetTimeOfDay(&course, 3);
    EXPECT_EQ(Views[2].sunShown, 1);
    EXPECT_EQ(world->matList.materials[0]->color.blue, 128);
    // out of range either way: the message, and only the colour re-applied
    for (int preset : {11, -1}) {
        // The odd colour and the 7 below are markers: the colour must be overwritten by the
        // re-applied one, and the 7 must survive, since a refused preset leaves the views alone.
        world->matList.materials[0]->color = {1, 2, 3, 4};
        Views[0].sunShown = 7;
        testing::internal::CaptureStdout();
        SetTimeOfDay(&course, preset);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "no sky texture for number " + std::to_string(preset) + "\n");
        EXPECT_EQ(Views[0].sunShown, 7);
        // Preset 3 was the last valid one, so its colour is the one that comes back.
        EXPECT_EQ(world->matList.materials[0]->color.red, 255);
        EXPECT_EQ(world->matList.materials[0]->color.blue, 128);
    }
    // A null course has no materials to colour, but the call must still return normally with a
    // colour in the global table.
    SetTimeOfDay(nullptr, 0);
    EXPECT_EQ(TimeOfDayColour[2], 128);
    // The views are global and still point at the camera, so they are cleared before it is
    // destroyed.
    for (ViewData &v : Views)
        v.camera = nullptr, v.sunShown = 0;
    RwCameraDestroy(camera);
    RpClumpDestroy(clump);
    RpWorldDestroy(extra);
    RpWorldDestroy(world);
}

TEST(Frames, UnicodeToCharsAndScaleToScreen)
{
    // The first element is the character count. Each character keeps only its low byte, so 0x142
    // becomes 0x42, the letter B.
    const int16_t abc[] = {3, 'a', 0x142, 'c'};
    const int16_t none[] = {0, 'x'};
    const int16_t negative[] = {-4, 'x', 'y'};
    struct Case {
        const int16_t *src;
        int size;
        const char *expected;
    } cases[] = {{abc, 8, "aBc"}, {abc, 3, "aB"}, {abc, 1, ""}, {none, 8, ""}, {negative, 8, ""}};
    for (const Case &c : cases) {
        char dst[8];
        // The filler shows any write beyond the given size. With size 3 only two characters and
        // the terminator fit, and bytes 3 to 7 must still be '#'.
        memset(dst, '#', sizeof(dst));
        UnicodeToChars(dst, c.size, c.src);
        EXPECT_STREQ(dst, c.expected);
        for (int i = c.size; i < 8; i++)
            EXPECT_EQ(dst[i], '#');
    }
    ScreenWidth = 640;
    ScreenHeight = 480;
    float src[2] = {0.25f, 0.5f}, dst[2];
    // Fractions of the screen become pixels: 0.25 * 640 = 160 and 0.5 * 480 = 240. These values
    // are exact in floating point, so they can be compared without a tolerance.
    ScaleToScreen(dst, src);
    EXPECT_EQ(dst[0], 160.0f);
    EXPECT_EQ(dst[1], 240.0f);
}

} // namespace
