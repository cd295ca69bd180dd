// glow.h -- glow sprites and coloured markers: a pool of 64 short-lived glow
// sprites and a two-layer marker at a world point, both cut from the texture
// "power" into one screen batch per view (from the start of the shared
// vertex store), drawn by PowerDrawGlows before the effect batch refills it.
#ifndef GLOW_H
#define GLOW_H

#include <stdint.h>

#include "kitcore.h"

struct RwCamera;

enum { POWER_EFFECT_COUNT = 64, POWER_EFFECT_LAST_FRAME = 11 };

// One glow sprite; colour and cell as an effect instance's, alpha on the half scale.
struct PowerEffect {
    RwV3d position;
    int32_t frame;             // updates done since the start (0..11)
    float size;                // world half-extent
    int32_t inUse;
    float uRight, uLeft, vBottom, vTop;
    uint8_t red, green, blue, alpha;
    RwV3d velocity;            // added at each update, then damped
    RwV3d jitter;              // drawn in [-1, 1] at the start
    int32_t depthTested;
};

extern PowerEffect PowerEffects[POWER_EFFECT_COUNT];
extern int32_t PowerEffectCursor;
extern PowerEffect MarkerSprite;
// Glow quads batched for the current view; the course renderer zeroes it per view.
extern int32_t GlowQuadCount;

// Starts a glow sprite at position (only tmpl's velocity is used); a full pool drops it.
void PowerSpawnEffect(int kind, RwV3d position, float size, const PowerEffect *tmpl);
// Advances every glow sprite one update (once per drawn view); the 12th frees it.
void PowerUpdateEffects(void);
// Puts every live sprite into the glow batch.
void PowerBatchEffects(RwCamera *camera, float zoom);
void PowerBatchEffectQuad(const PowerEffect *sprite, RwCamera *camera, float zoom);
// Batches a two-layer marker: a white (or packed-colour) outer square and,
// unless colour is 255, an inner square of half the size in the code's colour
// (or the packed colour when colour is above 0xFFFFFF: red in the low byte).
void DrawColouredMarker(RwCamera *camera, float zoom, RwV3d position, uint32_t colour, float rotation, float size);
// Projects MarkerSprite, turned by rotation radians, into the glow batch.
void BatchMarkerQuad(RwCamera *camera, float zoom, float rotation);
// Draws the glow batch, if it holds any quad, with "power" of the permanent
// dictionary; the batch is kept.
void PowerDrawGlows(void);

#endif
