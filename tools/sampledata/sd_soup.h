// sd_soup.h -- triangle soups, the loose triangles the sample writers lay
// their worlds and models out in, and what sd_track.cpp makes of them.
#ifndef SD_SOUP_H
#define SD_SOUP_H

#include "kit.h"

#include <vector>

struct SampleVertex {
    RwV3d p;
    RwTexCoords uv;
    RwRGBA colour;
};

struct SampleTriangle {
    SampleVertex v[3];
    int material;
};

typedef std::vector<SampleTriangle> TriangleSoup;

struct MaterialSpec {
    RwRGBA colour;
    const char *texture;
};

// Two triangles a, b, c and c, b, d: with a and b along one edge, the face
// normal points to the side from which a, b, d turn counter-clockwise.
void AddQuad(TriangleSoup &soup, const SampleVertex &a, const SampleVertex &b, const SampleVertex &c,
             const SampleVertex &d, int material);
// The quad with its face turned toward want (the two triangles flipped when it is not).
void AddQuadFacing(TriangleSoup &soup, const SampleVertex &a, const SampleVertex &b, const SampleVertex &c,
                   const SampleVertex &d, int material, RwV3d want);
// A box of six outward faces (twelve triangles), each face the whole texture.
void AddBox(TriangleSoup &soup, RwV3d lo, RwV3d hi, int material, RwRGBA colour);
// A world of the soup, one atomic sector a group (five groups: the main
// track's tree of planes), one material a spec, with collision trees.
RpWorld *BuildWorld(const TriangleSoup &soup, const std::vector<std::vector<int>> &groups,
                    const std::vector<MaterialSpec> &materials, RwUInt32 format);
std::vector<std::vector<int>> OneGroup(const TriangleSoup &soup);
// A prelit geometry of the soup under one white material textured with the
// name (every triangle takes it, whatever its material number).
RpGeometry *SoupGeometry(const TriangleSoup &soup, const char *texture);

#endif
