// crowds.cpp -- trackside crowds: the six animations over the crowd sheet,
// filling a crowd from a spline, animating and drawing it.
#include "crowds.h"

#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include <math.h>
#include <string.h>

// Animates and draws groups of flat, camera-facing figures cut from one shared texture sheet.
// SetUpCrowdAnims fills the shared animation table and finds the texture, and it has to run before
// a crowd is filled, since members take their starting frame from that table. CrowdCreate then
// sets up the members, bounds and triangle indices once, CrowdUpdate moves the frames on, and
// CrowdRender rebuilds the vertices for the camera on each draw. The vertices live inside the
// crowd, so drawing writes to it.
CrowdAnimation CrowdAnimations[CROWD_ANIMATIONS];
RwTexture *CrowdTexture;

// Kept squared so that CrowdRender can compare it with a squared distance and needs no square
// root.
static const float CROWD_DRAW_DISTANCE_SQUARED = 75.0f * 75.0f;

// Rows of the sheet and the column order of each animation; the odd ones are
// the even ones mirrored, at their own pace.
static const int32_t SwingColumns[10] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
// Runs 0 to 5 and jumps back to 0, whereas the swing order walks back down through the columns and
// so repeats without a jump.
static const int32_t WaveColumns[6] = {0, 1, 2, 3, 4, 5};
// SetUpCrowdAnims reads frameCount entries through columns, so the count must match the length of
// the array it points to.
static const struct {
    int32_t row;
    const int32_t *columns;
    int32_t frameCount;
    float frameTime;
    int32_t mirrored;
} CrowdAnimationRows[CROWD_ANIMATIONS] = {
    {0, SwingColumns, 10, 0.04f, 0}, {0, SwingColumns, 10, 0.05f, 1}, {1, WaveColumns, 6, 0.05f, 0},
    {1, WaveColumns, 6, 0.06f, 1},   {2, SwingColumns, 10, 0.045f, 0}, {2, SwingColumns, 10, 0.055f, 1},
};

// The animation a draw of 0..15 picks (weights 5:5:1:1:2:2 for 0..5).
static const int32_t CrowdAnimationPick[16] = {2, 3, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 4, 4, 5, 5};

void SetUpCrowdAnims(void)
{
    CrowdTexture = RwTexDictionaryFindNamedTexture(PermTexDictionary, "crowdants4bit");
    if (CrowdTexture)
        TextureKeyBlack(CrowdTexture);
    // The six-frame animations leave frame slots 6 to 9 at zero; frameCount keeps the frame index
    // from reaching them.
    memset(CrowdAnimations, 0, sizeof CrowdAnimations);
    for (int a = 0; a < CROWD_ANIMATIONS; a++) {
        CrowdAnimation *anim = &CrowdAnimations[a];
        anim->frameCount = CrowdAnimationRows[a].frameCount;
        anim->frameTime = CrowdAnimationRows[a].frameTime;
        for (int f = 0; f < anim->frameCount; f++) {
            float c = (float)CrowdAnimationRows[a].columns[f], q = (float)CrowdAnimationRows[a].row;
            float *rect = anim->frames[f];
            // Turns a cell into texture coordinates on the 8 by 4 sheet: column 3 of row 1 gives u
            // from 0.375 to 0.5 and v from 0.25 to 0.5.
            rect[0] = c / 8.0f;
            rect[1] = q / 4.0f;
            rect[2] = (c + 1.0f) / 8.0f;
            rect[3] = (q + 1.0f) / 4.0f;
            // Swapping the left and right u flips the picture while the quad's corners and winding
            // stay as they are.
            if (CrowdAnimationRows[a].mirrored) {
                float u = rect[0];
                rect[0] = rect[2];
                rect[2] = u;
            }
        }
    }
}

// Clears the crowd first, which matters because the centre is summed and the radius grown from
// zero. A crowd can therefore be filled again, but whatever it held is lost.
void CrowdCreate(Crowd *crowd, const RpSpline *spline, const float *sizeMin, const float *sizeMax,
                 const uint8_t *colourMin, const uint8_t *colourMax)
{
    static const float defaultSizeMin[2] = {0.4f, 0.9f}, defaultSizeMax[2] = {0.5f, 1.0f};
    static const uint8_t defaultColourMin[4] = {150, 50, 0, 255}, defaultColourMax[4] = {200, 100, 20, 255};
    if (!sizeMin || !sizeMax) {
        sizeMin = defaultSizeMin;
        sizeMax = defaultSizeMax;
    }
    if (!colourMin || !colourMax) {
        colourMin = defaultColourMin;
        colourMax = defaultColourMax;
    }
    CrowdClear(crowd);
    int count = spline ? RpSplineGetNumControlPoints(spline) : 0;
    // Limits the count to the fixed arrays: 20 control points give 16 members, and a negative
    // count gives none.
    crowd->count = count < 0 ? 0 : count > CROWD_MEMBERS ? CROWD_MEMBERS : count;
    for (int i = 0; i < crowd->count; i++) {
        CrowdMember *m = &crowd->members[i];
        RwV3d point = {0, 0, 0};
        RpSplineGetControlPoint(spline, i, &point);
        m->position[0] = point.x;
        m->position[1] = point.y;
        m->position[2] = point.z;
        m->width = RandomFloatRange(sizeMin[0], sizeMax[0]);
        m->height = RandomFloatRange(sizeMin[1], sizeMax[1]);
        for (int k = 0; k < 3; k++)
            m->colour[k] = (uint8_t)RandomIntRange(colourMin[k], colourMax[k]);
        m->colour[3] = 255;
        // The mask keeps the index inside the 16-entry table whatever number comes back.
        m->animation = CrowdAnimationPick[RandomIntRange(0, 15) & 15];
        int frames = CrowdAnimations[m->animation].frameCount;
        // A random starting frame keeps members that share an animation from moving in step.
        m->frame = RandomIntRange(0, frames - 1);
        if (m->frame < 0 || m->frame >= CROWD_ANIMATION_FRAMES)   // the tables not built yet
            m->frame = 0;
        crowd->centre[0] += m->position[0];
        crowd->centre[1] += m->position[1];
        crowd->centre[2] += m->position[2];
    }
    if (crowd->count == 0)
        return;
    // Reached only with at least one member, so the division is never by zero.
    for (int k = 0; k < 3; k++)
        crowd->centre[k] /= (float)crowd->count;
    // Compares each pair once. The mean of the points is never farther from a member than the
    // widest pair is apart, so a sphere of this radius around the centre holds every member's
    // position.
    for (int i = 0; i < crowd->count; i++)
        for (int j = i + 1; j < crowd->count; j++) {
            const float *a = crowd->members[i].position, *b = crowd->members[j].position;
            float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
            float d = sqrtf(dx * dx + dy * dy + dz * dz);
            if (d > crowd->radius)
                crowd->radius = d;
        }
    // Two triangles a member, sharing the diagonal from corner 0 to corner 2: member 2 starts at
    // vertex 8 and gets 8, 10, 9 and 8, 11, 10. These depend only on the member's number, so they
    // are written once and not on each draw.
    for (int i = 0; i < crowd->count; i++) {
        RwImVertexIndex b = (RwImVertexIndex)(4 * i), *index = &crowd->indices[6 * i];
        index[0] = b;
        index[1] = (RwImVertexIndex)(b + 2);
        index[2] = (RwImVertexIndex)(b + 1);
        index[3] = b;
        index[4] = (RwImVertexIndex)(b + 3);
        index[5] = (RwImVertexIndex)(b + 2);
    }
}

void CrowdCreateDefault(Crowd *crowd, const RpSpline *spline)
{
    CrowdCreate(crowd, spline, nullptr, nullptr, nullptr, nullptr);
}

void CrowdUpdate(Crowd *crowd)
{
    for (int i = 0; i < crowd->count; i++) {
        CrowdMember *m = &crowd->members[i];
        const CrowdAnimation *anim = &CrowdAnimations[m->animation];
        m->timer += FrameSeconds;
        if (anim->frameCount > 0 && m->timer >= anim->frameTime) {
            // Subtracting, not zeroing, carries the spare time over and keeps the average pace. At
            // 0.04 seconds a frame, a timer reaching 0.05 moves one frame and keeps 0.01; after a
            // long update the excess is worked off over the following calls.
            m->timer -= anim->frameTime;
            m->frame = (m->frame + 1) % anim->frameCount;
        }
    }
}

// The camera's sideways along the ground, as a unit (rx, rz).
static void CrowdSideways(const RwMatrix *m, float *side)
{
    float rx = m->right.x, rz = m->right.z;
    float length = sqrtf(rx * rx + rz * rz);
    // Written as a negated comparison so that a length that is not a number also takes the
    // fallback and never reaches the division.
    if (!(length >= 1e-6f)) {   // a camera rolled onto its side: any sideways will do
        rx = 1.0f;
        rz = 0.0f;
    } else {
        rx /= length;
        rz /= length;
    }
    side[0] = rx;
    side[1] = rz;
}

static void CrowdQuadAlong(RwIm3DVertex *vertices, const CrowdMember *member, const float *side)
{
    const float *rect = CrowdAnimations[member->animation].frames[member->frame];
    float rx = side[0], rz = side[1];
    float w = member->width, h = member->height;
    const float *p = member->position;
    // The member's position is the middle of the bottom edge. The corners run bottom, top, top,
    // bottom: width 0.4 and height 0.9 at the origin with side (1, 0) give x 0.2, 0.2, -0.2, -0.2
    // and y 0, 0.9, 0.9, 0. The texture coordinates below follow the same order.
    RwV3d corner[4] = {{p[0] + rx * w * 0.5f, p[1], p[2] + rz * w * 0.5f}};
    corner[1] = {corner[0].x, corner[0].y + h, corner[0].z};
    corner[2] = {corner[1].x - rx * w, corner[1].y, corner[1].z - rz * w};
    corner[3] = {corner[2].x, corner[2].y - h, corner[2].z};
    const float u[4] = {rect[0], rect[0], rect[2], rect[2]}, v[4] = {rect[3], rect[1], rect[1], rect[3]};
    // Packs alpha, red, green and blue from the top byte down: 150, 50, 0 with alpha 255 becomes
    // 0xFF963200.
    RwUInt32 colour = (RwUInt32)member->colour[3] << 24 | (RwUInt32)member->colour[0] << 16 |
                      (RwUInt32)member->colour[1] << 8 | member->colour[2];
    for (int k = 0; k < 4; k++) {
        vertices[k].objVertex = corner[k];
        vertices[k].objNormal = {0, 0, 0};
        vertices[k].color = colour;
        vertices[k].u = u[k];
        vertices[k].v = v[k];
    }
}

void CrowdMakeQuad(RwIm3DVertex *vertices, const CrowdMember *member, const RwMatrix *m)
{
    float side[2];
    CrowdSideways(m, side);
    CrowdQuadAlong(vertices, member, side);
}

void CrowdRender(Crowd *crowd, RwCamera *camera)
{
    if (!crowd || crowd->count <= 0 || !camera)
        return;
    RwSphere sphere = {{crowd->centre[0], crowd->centre[1], crowd->centre[2]}, crowd->radius};
    // The cheap rejections come first, so a crowd out of view or too far off costs no vertex work.
    if (RwCameraFrustumTestSphere(camera, &sphere) == rwSPHEREOUTSIDE)
        return;
    RwFrame *frame = RwCameraGetFrame(camera);
    if (!frame)
        return;
    const RwMatrix *m = RwFrameGetLTM(frame);
    float dx = m->pos.x - crowd->centre[0], dy = m->pos.y - crowd->centre[1], dz = m->pos.z - crowd->centre[2];
    if (dx * dx + dy * dy + dz * dz > CROWD_DRAW_DISTANCE_SQUARED)
        return;
    if (CrowdTexture)
        RwRenderStateSet(rwRENDERSTATETEXTURERASTER, (void *)RwTextureGetRaster(CrowdTexture));
    // every member faces the same camera: one sideways for all
    float side[2];
    CrowdSideways(m, side);
    for (int i = 0; i < crowd->count; i++)
        CrowdQuadAlong(&crowd->vertices[4 * i], &crowd->members[i], side);
    RwRenderStateSet(rwRENDERSTATETEXTUREPERSPECTIVE, (void *)0);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, (void *)rwSHADEMODEFLAT);
    // The end call belongs only to a transform that succeeded, while the two render states are put
    // back below in either case, so later drawing does not inherit flat shading.
    if (RwIm3DTransform(crowd->vertices, 4 * crowd->count, nullptr, rwIM3D_VERTEXUV | rwIM3D_ALLOPAQUE)) {
        RwIm3DRenderIndexedPrimitive(rwPRIMTYPETRILIST, crowd->indices, 6 * crowd->count);
        RwIm3DEnd();
    }
    RwRenderStateSet(rwRENDERSTATETEXTUREPERSPECTIVE, (void *)1);
    RwRenderStateSet(rwRENDERSTATESHADEMODE, (void *)rwSHADEMODEGOURAUD);
}

void CrowdClear(Crowd *crowd)
{
    if (crowd)
        memset(crowd, 0, sizeof *crowd);
}
