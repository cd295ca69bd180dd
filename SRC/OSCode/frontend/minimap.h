// minimap.h -- the course minimap of the head-up display: the route's map
// picture turned with the player's heading (one player) or set in the empty
// quarter (several players), and a marker for each racer.
#ifndef MINIMAP_H
#define MINIMAP_H

#include "kit.h"

// Turns a marker offset from the map centre into its screen position.
extern RwMatrix MinimapMatrix;

// One screen quad, textured or not, culling and depth off.
void DrawMinimapQuad(RwTexture *texture, float cx, float cy, float w, float h, RwRGBA colour, float uLeft,
                     float uRight, float vTop, float vBottom);
void DrawMinimapVehicleMarker(int n);
void DrawMinimapAntMarker(int n);
// The turned map picture of the course's built route; route is not used.
void DrawMinimapMap(int route, float cx, float cy, float angle);
// The map and the markers.
void DrawMinimap(void);
// The map's centre in pixels (one player: bottom left; shifted while a menu is open).
void MinimapCentre(float *x, float *y);
// The markers' racer count: 2 in the time trials, else RacerCount.
int MinimapMarkedRacers(void);

#endif
