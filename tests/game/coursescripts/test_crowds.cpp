// Crowds: the animation tables over the sheet, filling a crowd from a spline
// (no spline, none, one, sixteen and more points), the frame steps at 1/60 s,
// the quad a member makes (a rolled camera included) and the draw's distance
// limit and render states.
#include <gtest/gtest.h>

#include "../kit/scene3d.h"

#include "coursescripts/crowds.h"
#include "base/misc.h"

#include "kit.h"
#include "kitbackend.h"

#include <math.h>

#include <vector>

namespace {

RpSpline *LineSpline(int points)
{
    std::vector<RwV3d> p(points > 0 ? points : 1);
    for (int i = 0; i < points; i++)
        p[i] = {(float)i, 2.0f, -1.0f};
    return RpSplineCreate(points, rpSPLINETYPEOPENLOOPBSPLINE, p.data());
}

TEST(Crowds, TheAnimationsFollowTheSheet)
{
    SetUpCrowdAnims();
    struct Case {
        int animation, row, frames;
        float frameTime;
        bool mirrored;
        std::vector<int> columns;
    } cases[] = {
        {0, 0, 10, 0.04f, false, {0, 1, 2, 3, 4, 5, 4, 3, 2, 1}},  {1, 0, 10, 0.05f, true, {0, 1, 2, 3, 4, 5, 4, 3, 2, 1}},
        {2, 1, 6, 0.05f, false, {0, 1, 2, 3, 4, 5}},              {3, 1, 6, 0.06f, true, {0, 1, 2, 3, 4, 5}},
        {4, 2, 10, 0.045f, false, {0, 1, 2, 3, 4, 5, 4, 3, 2, 1}}, {5, 2, 10, 0.055f, true, {0, 1, 2, 3, 4, 5, 4, 3, 2, 1}},
    };
    for (const Case &c : cases) {
        const CrowdAnimation &a = CrowdAnimations[c.animation];
        EXPECT_EQ(a.frameCount, c.frames) << c.animation;
        EXPECT_FLOAT_EQ(a.frameTime, c.frameTime) << c.animation;
        for (int f = 0; f < c.frames; f++) {
            float left = c.columns[f] / 8.0f, right = (c.columns[f] + 1) / 8.0f;
            EXPECT_FLOAT_EQ(a.frames[f][0], c.mirrored ? right : left) << c.animation << " " << f;
            EXPECT_FLOAT_EQ(a.frames[f][1], c.row / 4.0f) << c.animation << " " << f;
            EXPECT_FLOAT_EQ(a.frames[f][2], c.mirrored ? left : right) << c.animation << " " << f;
            EXPECT_FLOAT_EQ(a.frames[f][3], (c.row + 1) / 4.0f) << c.animation << " " << f;
        }
    }
}

// Members stand on the first 16 points; no spline or no point is an empty
// crowd with its centre at the origin; fixed ranges give exact looks.
TEST(Crowds, CreateFromSplines)
{
    SetUpCrowdAnims();
    const float size[2] = {0.3f, 0.7f};
    const uint8_t colour[4] = {10, 20, 30, 99};
    struct Case {
        int points;   // -1: no spline
        int count;
        float centreX, radius;
    } cases[] = {{-1, 0, 0.0f, 0.0f}, {0, 0, 0.0f, 0.0f}, {1, 1, 0.0f, 0.0f}, {16, 16, 7.5f, 15.0f}, {20, 16, 7.5f, 15.0f}};
    for (const Case &c : cases) {
        RpSpline *spline = c.points >= 0 ? LineSpline(c.points) : nullptr;
        Crowd crowd;
        memset(&crowd, 0x5a, sizeof crowd);
        CrowdCreate(&crowd, spline, size, size, colour, colour);
        EXPECT_EQ(crowd.count, c.count) << c.points;
        EXPECT_FLOAT_EQ(crowd.centre[0], c.centreX) << c.points;
        EXPECT_FLOAT_EQ(crowd.centre[1], c.count ? 2.0f : 0.0f) << c.points;
        EXPECT_FLOAT_EQ(crowd.radius, c.radius) << c.points;
        for (int i = 0; i < crowd.count; i++) {
            const CrowdMember &m = crowd.members[i];
            EXPECT_FLOAT_EQ(m.position[0], (float)i);
            EXPECT_FLOAT_EQ(m.width, 0.3f);
            EXPECT_FLOAT_EQ(m.height, 0.7f);
            EXPECT_EQ(m.colour[0], 10);
            EXPECT_EQ(m.colour[1], 20);
            EXPECT_EQ(m.colour[2], 30);
            EXPECT_EQ(m.colour[3], 255);
            EXPECT_GE(m.animation, 0);
            EXPECT_LT(m.animation, CROWD_ANIMATIONS);
            EXPECT_GE(m.frame, 0);
            EXPECT_LT(m.frame, CrowdAnimations[m.animation].frameCount);
            EXPECT_EQ(m.timer, 0.0f);
            const RwImVertexIndex want[6] = {(RwImVertexIndex)(4 * i), (RwImVertexIndex)(4 * i + 2),
                                             (RwImVertexIndex)(4 * i + 1), (RwImVertexIndex)(4 * i),
                                             (RwImVertexIndex)(4 * i + 3), (RwImVertexIndex)(4 * i + 2)};
            for (int k = 0; k < 6; k++)
                EXPECT_EQ(crowd.indices[6 * i + k], want[k]) << i;
        }
        // the defaults when only one end of a range is given
        CrowdCreate(&crowd, spline, size, nullptr, colour, nullptr);
        for (int i = 0; i < crowd.count; i++) {
            const CrowdMember &m = crowd.members[i];
            EXPECT_GE(m.width, 0.4f);
            EXPECT_LE(m.width, 0.5f);
            EXPECT_GE(m.height, 0.9f);
            EXPECT_LE(m.height, 1.0f);
            EXPECT_GE(m.colour[0], 150);
            EXPECT_LE(m.colour[0], 200);
            EXPECT_GE(m.colour[1], 50);
            EXPECT_LE(m.colour[1], 100);
            EXPECT_LE(m.colour[2], 20);
        }
        if (spline)
            RpSplineDestroy(spline);
    }
}

// At 1/60 s a call: animation 0 (0.04 s) steps at calls 3, 5, 8, 10, 12, 15,
// 17, 20; animation 3 (0.06 s) at 4, 8, 11, 15. A long frame steps once and
// keeps the rest.
TEST(Crowds, FramesStepAtTheirFrameTimes)
{
    SetUpCrowdAnims();
    struct Case {
        int animation;
        std::vector<int> steps;
    } cases[] = {{0, {3, 5, 8, 10, 12, 15, 17, 20}}, {3, {4, 8, 11, 15}}};
    float saved = FrameSeconds;
    FrameSeconds = 1.0f / 60.0f;
    for (const Case &c : cases) {
        Crowd crowd = {};
        crowd.count = 1;
        crowd.members[0].animation = c.animation;
        std::vector<int> steps;
        int last = 0, limit = c.steps.back();
        for (int call = 1; call <= limit; call++) {
            CrowdUpdate(&crowd);
            if (crowd.members[0].frame != last)
                steps.push_back(call);
            last = crowd.members[0].frame;
        }
        EXPECT_EQ(steps, c.steps) << c.animation;
    }
    Crowd crowd = {};
    crowd.count = 1;
    crowd.members[0].animation = 2;
    crowd.members[0].frame = 5;   // the last of six: wraps to 0
    FrameSeconds = 0.5f;
    CrowdUpdate(&crowd);
    EXPECT_EQ(crowd.members[0].frame, 0);
    EXPECT_NEAR(crowd.members[0].timer, 0.45f, 1e-5f);
    FrameSeconds = saved;
}

// The quad stands on the member's point, centred across the camera's level
// right vector; a camera rolled onto its side falls back to x.
TEST(Crowds, QuadsStandUprightAcrossTheView)
{
    SetUpCrowdAnims();
    CrowdMember m = {};
    m.position[0] = 1.0f, m.position[1] = 2.0f, m.position[2] = 3.0f;
    m.width = 0.4f, m.height = 1.0f;
    m.colour[0] = 0x11, m.colour[1] = 0x22, m.colour[2] = 0x33, m.colour[3] = 0xff;
    m.animation = 1, m.frame = 2;
    struct Case {
        RwV3d right;
        RwV3d side;   // the unit vector the quad spans
    } cases[] = {
        {{0, 0, 1}, {0, 0, 1}},
        {{3, 4, 0}, {1, 0, 0}},        // y dropped, then normalised
        {{0, 1, 0}, {1, 0, 0}},        // rolled 90 degrees: no level right vector
        {{0, -1e-9f, 1e-9f}, {1, 0, 0}},
    };
    for (const Case &c : cases) {
        RwMatrix camera;
        RwMatrixSetIdentity(&camera);
        camera.right = c.right;
        RwIm3DVertex v[4];
        CrowdMakeQuad(v, &m, &camera);
        const float *rect = CrowdAnimations[1].frames[2];
        const RwV3d want[4] = {
            {1.0f + 0.2f * c.side.x, 2.0f, 3.0f + 0.2f * c.side.z},
            {1.0f + 0.2f * c.side.x, 3.0f, 3.0f + 0.2f * c.side.z},
            {1.0f - 0.2f * c.side.x, 3.0f, 3.0f - 0.2f * c.side.z},
            {1.0f - 0.2f * c.side.x, 2.0f, 3.0f - 0.2f * c.side.z},
        };
        const float u[4] = {rect[0], rect[0], rect[2], rect[2]}, vv[4] = {rect[3], rect[1], rect[1], rect[3]};
        for (int k = 0; k < 4; k++) {
            EXPECT_NEAR(v[k].objVertex.x, want[k].x, 1e-5f) << k;
            EXPECT_NEAR(v[k].objVertex.y, want[k].y, 1e-5f) << k;
            EXPECT_NEAR(v[k].objVertex.z, want[k].z, 1e-5f) << k;
            EXPECT_EQ(v[k].color, 0xff112233u) << k;
            EXPECT_FLOAT_EQ(v[k].u, u[k]) << k;
            EXPECT_FLOAT_EQ(v[k].v, vv[k]) << k;
        }
    }
}

struct Im3DNote {
    RwInt32 vertices, indices;
    RwInt32 perspective, shade;
};
std::vector<Im3DNote> im3dDraws;
int NoteIm3D(RwInt32 primType, const RwIm3DVertex *vertices, RwInt32 numVertices, const RwMatrix *matrix,
             RwUInt32 flags, const RwUInt16 *indices, RwInt32 numIndices)
{
    Im3DNote note = {numVertices, numIndices, -1, -1};
    RwRenderStateGet(rwRENDERSTATETEXTUREPERSPECTIVE, &note.perspective);
    RwRenderStateGet(rwRENDERSTATESHADEMODE, &note.shade);
    im3dDraws.push_back(note);
    return KitNullBackend.im3d(primType, vertices, numVertices, matrix, flags, indices, numIndices);
}

// One indexed draw of the whole crowd, flat and without perspective, up to
// 75 units away and not beyond; nothing for an empty crowd; the states back after.
TEST(Crowds, DrawnWithinSeventyFiveUnits)
{
    SetUpCrowdAnims();
    KitBackend noting = KitNullBackend;
    noting.im3d = NoteIm3D;
    KitBackendSelect(&noting);
    RwCamera *camera = MakeCamera(64, 48);
    SetLens(camera, 0.1f, 500.0f);
    RpSpline *spline = LineSpline(5);
    Crowd crowd;
    CrowdCreateDefault(&crowd, spline);
    ASSERT_EQ(crowd.count, 5);
    struct Case {
        float distance;
        bool drawn;
    } cases[] = {{10.0f, true}, {75.0f, true}, {75.01f, false}, {200.0f, false}};
    for (const Case &c : cases) {
        // straight behind the centre along -z, looking at it
        PlaceCamera(camera, {crowd.centre[0], crowd.centre[1], crowd.centre[2] - c.distance});
        im3dDraws.clear();
        ASSERT_TRUE(RwCameraBeginUpdate(camera));
        CrowdRender(&crowd, camera);
        RwCameraEndUpdate(camera);
        ASSERT_EQ(im3dDraws.size(), c.drawn ? 1u : 0u) << c.distance;
        if (c.drawn) {
            EXPECT_EQ(im3dDraws[0].vertices, 20);
            EXPECT_EQ(im3dDraws[0].indices, 30);
            EXPECT_EQ(im3dDraws[0].perspective, 0);
            EXPECT_EQ(im3dDraws[0].shade, rwSHADEMODEFLAT);
            RwInt32 perspective = -1, shade = -1;
            RwRenderStateGet(rwRENDERSTATETEXTUREPERSPECTIVE, &perspective);
            RwRenderStateGet(rwRENDERSTATESHADEMODE, &shade);
            EXPECT_EQ(perspective, 1);
            EXPECT_EQ(shade, rwSHADEMODEGOURAUD);
        }
    }
    // turned away: outside the view
    PlaceCamera(camera, {crowd.centre[0], crowd.centre[1], crowd.centre[2] - 10.0f}, 180.0f);
    im3dDraws.clear();
    ASSERT_TRUE(RwCameraBeginUpdate(camera));
    CrowdRender(&crowd, camera);
    Crowd empty;
    CrowdCreateDefault(&empty, nullptr);
    PlaceCamera(camera, {0, 0, -5});
    CrowdRender(&empty, camera);
    CrowdRender(nullptr, camera);
    RwCameraEndUpdate(camera);
    EXPECT_TRUE(im3dDraws.empty());
    RpSplineDestroy(spline);
    DestroyCamera(camera);
    KitBackendSelect(&KitNullBackend);
}

} // namespace
