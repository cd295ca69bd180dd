// Interface model records made by hand, as the loader lays them out: the
// vertex count, five triangle counts, the (x, y) pixels, the RGBA words and
// the index triples part after part.
#ifndef INTFACE_FIXTURE_H
#define INTFACE_FIXTURE_H

#include "base/loaders.h"

#include "kit.h"

#include <string.h>

#include <vector>

struct ModelVertex {
    float x, y;
    RwRGBA colour;
};

inline std::vector<uint32_t> MakeInterfaceRecord(const std::vector<ModelVertex> &vertices,
                                                 const std::vector<std::vector<RwUInt16>> &parts)
{
    size_t v = vertices.size(), indices = 0;
    for (const auto &p : parts)
        indices += p.size();
    std::vector<uint32_t> record(INTERFACE_MODEL_HEADER_WORDS + 3 * v + (indices + 1) / 2 + 1, 0);
    record[0] = (uint32_t)v;
    for (size_t k = 0; k < parts.size() && k < INTERFACE_MODEL_GROUPS; k++)
        record[1 + k] = (uint32_t)(parts[k].size() / 3);
    float *xy = (float *)&record[INTERFACE_MODEL_HEADER_WORDS];
    for (size_t i = 0; i < v; i++) {
        xy[2 * i] = vertices[i].x;
        xy[2 * i + 1] = vertices[i].y;
        memcpy(&record[INTERFACE_MODEL_HEADER_WORDS + 2 * v + i], &vertices[i].colour, 4);
    }
    RwUInt16 *out = (RwUInt16 *)&record[INTERFACE_MODEL_HEADER_WORDS + 3 * v];
    for (const auto &p : parts)
        for (RwUInt16 i : p)
            *out++ = i;
    return record;
}

// A square of 4 vertices, (0, 0) to (size, size): part 0 two triangles of
// opposite windings, part 1 empty, part 2 the same square once more.
inline std::vector<uint32_t> MixedWindingSquare(float size, RwRGBA colour)
{
    return MakeInterfaceRecord({{0, 0, colour}, {size, 0, colour}, {0, size, colour}, {size, size, colour}},
                               {{0, 1, 3, 0, 2, 3}, {}, {0, 1, 2}});
}

#endif
