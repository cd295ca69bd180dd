// crowds.h -- trackside crowds: up to 16 cheering spectators standing on the
// control points of a course spline, each an upright quad turned sideways to
// the camera and cut from the crowd texture's sheet of cells (8 columns by 4
// rows) by one of six animations. Owners create, update, draw and clear
// their own Crowd records.
#ifndef CROWDS_H
#define CROWDS_H

#include <stdint.h>

#include "kit.h"

enum {
    CROWD_ANIMATIONS = 6,
    CROWD_ANIMATION_FRAMES = 10,
    CROWD_MEMBERS = 16,
    CROWD_VERTICES = 4 * CROWD_MEMBERS,
    CROWD_INDICES = 6 * CROWD_MEMBERS,
};

struct CrowdAnimation {
    float frames[CROWD_ANIMATION_FRAMES][4];   // uL, vT, uR, vB
    int32_t frameCount;
    float frameTime;                           // seconds a frame
};

struct CrowdMember {
    float position[3];
    float width, height;
    uint8_t colour[4];   // R, G, B, A
    int32_t animation;
    int32_t frame;
    float timer;         // seconds into the current frame
};

struct Crowd {
    RwIm3DVertex vertices[CROWD_VERTICES];
    RwImVertexIndex indices[CROWD_INDICES];
    CrowdMember members[CROWD_MEMBERS];
    float centre[3];     // mean of the members (the origin for an empty crowd)
    float radius;        // the largest distance between two members
    int32_t count;
};

extern CrowdAnimation CrowdAnimations[CROWD_ANIMATIONS];
extern RwTexture *CrowdTexture;

// Builds the animations and keys the permanent dictionary's "crowdants4bit"
// (black becomes transparent); called once while the permanent data loads.
void SetUpCrowdAnims(void);
// Fills the crowd from the spline's first 16 control points. sizeMin/sizeMax
// are (width, height) pairs and colourMin/colourMax RGBA ranges; a pair is
// used only when both are given, else the defaults. A null spline gives an
// empty crowd.
void CrowdCreate(Crowd *crowd, const RpSpline *spline, const float *sizeMin, const float *sizeMax,
                 const uint8_t *colourMin, const uint8_t *colourMax);
void CrowdCreateDefault(Crowd *crowd, const RpSpline *spline);
// Advances every member by FrameSeconds (at most one frame a call).
void CrowdUpdate(Crowd *crowd);
// Draws the crowd into the camera (inside a world pass): nothing when it is
// empty, outside the view or more than 75 units away.
void CrowdRender(Crowd *crowd, RwCamera *camera);
// The member's four vertices facing sideways to the camera matrix m.
void CrowdMakeQuad(RwIm3DVertex *vertices, const CrowdMember *member, const RwMatrix *m);
void CrowdClear(Crowd *crowd);

#endif
