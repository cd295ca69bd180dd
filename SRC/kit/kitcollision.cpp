// kitcollision.cpp -- collision trees, their query walk and their blocks.
#include "kitcollision.h"
#include "kitworld.h"

#include <stdlib.h>
#include <string.h>

// A tree whose leaves, splits and map are left for the caller to fill.
static RpCollisionTree *AllocateTree(RwInt32 numLeaves, RwInt32 numTriangles)
{
    // The zeroed struct starts with all three array pointers null, so a failure partway can go
    // straight to RpCollisionTreeDestroy. An array that is not needed stays null: the splits of a
    // one-leaf tree, the map of an empty one.
    RpCollisionTree *t = (RpCollisionTree *)RwCalloc(1, sizeof(RpCollisionTree));
    if (!t)
        return nullptr;
    t->numLeaves = numLeaves;
    t->numTriangles = numTriangles;
    RwBool ok = (t->leaves = (RpColTreeLeaf *)RwMalloc(sizeof(RpColTreeLeaf) * (size_t)numLeaves)) != nullptr;
    if (ok && numLeaves > 1)
        ok = (t->splits = (RpColTreeSplit *)RwMalloc(sizeof(RpColTreeSplit) * ((size_t)numLeaves - 1))) != nullptr;
    if (ok && numTriangles)
        ok = (t->triangleMap = (RwUInt16 *)RwMalloc(sizeof(RwUInt16) * (size_t)numTriangles)) != nullptr;
    if (!ok) {
        RpCollisionTreeDestroy(t);
        return nullptr;
    }
    return t;
}

RpCollisionTree *RpCollisionTreeCreateFlat(RwInt32 numTriangles)
{
    // Map entries are 16-bit; with 0xFFFF triangles the last index is 0xFFFE, which still fits.
    if (numTriangles < 0 || numTriangles > 0xFFFF)
        return nullptr;
    RpCollisionTree *t = AllocateTree(1, numTriangles);
    if (!t)
        return nullptr;
    t->leaves[0] = {numTriangles, 0};
    for (RwInt32 i = 0; i < numTriangles; i++)
        t->triangleMap[i] = (RwUInt16)i;
    return t;
}

void RpCollisionTreeDestroy(RpCollisionTree *t)
{
    if (!t)
        return;
    RwFree(t->splits);
    RwFree(t->leaves);
    RwFree(t->triangleMap);
    RwFree(t);
}

// Where a child of split is marked reached: leaves first, then splits, and
// after them one slot for a child out of range or backward.
static inline RwUInt32 ChildSlot(RwInt32 split, RwInt32 type, RwInt32 index, RwUInt32 numLeaves)
{
    // The cast turns a negative index into a huge one, so one comparison covers both ends of the
    // range. With 3 leaves, slots 0 to 2 are the leaves, 3 and 4 the two splits, and 6 takes every
    // refused child.
    RwUInt32 u = (RwUInt32)index;
    RwBool leaf = type == rpCOLTREELEAF && u < numLeaves;
    // A split child must lie after its parent, so a walk cannot loop, and split 0, the root, can
    // never be a child.
    RwBool node = type == rpCOLTREESPLIT && index > split && u < numLeaves - 1;
    return leaf ? u : node ? numLeaves + u : 2 * numLeaves;
}

// Checks split i of a tree of numLeaves leaves: its axis known, its children
// in range, split children forward, and neither reached before (seen holds a
// byte a leaf, then a byte a split, then one more). Logs and returns 0 when not.
static inline RwBool SplitValid(const RpColTreeSplit &s, RwInt32 i, RwUInt32 numLeaves, RwUInt8 *seen)
{
    RwUInt32 left = ChildSlot(i, s.leftType, s.leftIndex, numLeaves);
    RwUInt32 right = ChildSlot(i, s.rightType, s.rightIndex, numLeaves);
    // seen[right] is read only after the left child is marked, so a split naming the same child
    // twice is refused too. The slot for refused children lies inside seen, so marking it needs no
    // special case.
    RwUInt32 bad = (s.axis != 0 && s.axis != 4 && s.axis != 8) | (left == 2 * numLeaves) |
                   (right == 2 * numLeaves) | seen[left];
    seen[left] = 1;
    bad |= seen[right];
    seen[right] = 1;
    if (bad)
        RwStreamError("collision: split %d (axis %d, children %d:%d and %d:%d) refused", (int)i, (int)s.axis,
                      (int)s.leftType, (int)s.leftIndex, (int)s.rightType, (int)s.rightIndex);
    return !bad;
}

// Every leaf's run inside the triangle map.
static RwBool LeavesValid(const RpCollisionTree *t)
{
    for (RwInt32 i = 0; i < t->numLeaves; i++) {
        const RpColTreeLeaf &l = t->leaves[i];
        // The sum is taken in 64 bits, so two large counts cannot wrap around and pass.
        if (l.numTriangles < 0 || l.firstTriangle < 0 || (int64_t)l.firstTriangle + l.numTriangles > t->numTriangles) {
            RwStreamError("collision: leaf %d covers %d triangles from %d of %d", (int)i, (int)l.numTriangles,
                          (int)l.firstTriangle, (int)t->numTriangles);
            return FALSE;
        }
    }
    return TRUE;
}

RwBool RpCollisionTreeValid(const RpCollisionTree *t, RwInt32 ownerTriangles)
{
    if (!t || t->numLeaves < 1 || t->numTriangles < 0) {
        RwStreamError("collision: empty tree");
        return FALSE;
    }
    RwUInt8 *seen = (RwUInt8 *)RwCalloc(2 * (size_t)t->numLeaves + 1, 1);
    RwBool ok = seen != nullptr;
    // The splits come first. A one-leaf tree skips this loop, so its null splits pointer is not
    // touched, and a failed allocation of seen ends in 0 as well.
    for (RwInt32 i = 0; ok && i < t->numLeaves - 1; i++)
        ok = SplitValid(t->splits[i], i, (RwUInt32)t->numLeaves, seen);
    RwFree(seen);
    if (!ok || !LeavesValid(t))
        return FALSE;
    for (RwInt32 i = 0; i < t->numTriangles; i++) {
        if (t->triangleMap[i] >= ownerTriangles) {
            RwStreamError("collision: map entry %d names triangle %d of %d", (int)i, (int)t->triangleMap[i],
                          (int)ownerTriangles);
            return FALSE;
        }
    }
    return TRUE;
}

// A node on the walk's stack: its index, and whether it is a split.
static uintptr_t Node(RwInt32 type, RwInt32 index) { return ((uintptr_t)(RwUInt32)index << 1) | (type == rpCOLTREESPLIT); }

RwBool RpCollisionTreeForAllBoxTriangles(const RpCollisionTree *t, const RwBBox *box,
                                         RpCollisionTriangleCallBack callback, void *data)
{
    if (!t || !box || !callback)
        return TRUE;
    // every node is reached at most once (checked when read), so the stack
    // never holds more than the 2 x numLeaves - 1 nodes
    KitWalkStack stack;
    KitWalkStackInit(&stack, 2 * (size_t)t->numLeaves);
    // A one-leaf tree has no splits, so its walk starts at leaf 0; any other starts at split 0.
    RwBool go = KitWalkStackPush(&stack, Node(t->numLeaves >= 2 ? rpCOLTREESPLIT : rpCOLTREELEAF, 0));
    while (go && stack.top) {
        // An item is the index doubled, plus one for a split: split 3 is 7, leaf 3 is 6.
        uintptr_t node = stack.items[--stack.top];
        RwInt32 index = (RwInt32)(node >> 1);
        if (!(node & 1)) {
            const RpColTreeLeaf &l = t->leaves[index];
            for (RwInt32 i = 0; go && i < l.numTriangles; i++)
                go = callback(t->triangleMap[l.firstTriangle + i], data);
            continue;
        }
        const RpColTreeSplit &s = t->splits[index];
        // The right child is pushed first, so the left one is popped and visited first. The two
        // tests are independent: with a left value of 2 and a right value of 5, a box from 3 to 4
        // lies in the gap and visits neither side. Written as negations, they let a box that just
        // touches a boundary, or a NaN, go down that side.
        if (!(KitAxisValue(&box->sup, s.axis) < s.rightValue))
            go = KitWalkStackPush(&stack, Node(s.rightType, s.rightIndex));
        if (go && !(KitAxisValue(&box->inf, s.axis) > s.leftValue))
            go = KitWalkStackPush(&stack, Node(s.leftType, s.leftIndex));
    }
    KitWalkStackFree(&stack);
    return go;
}

// The state one build hands down its recursion. The vertices and triangles are only read;
// usedSplits and usedLeaves are the next free entries of the tree's arrays and end up as their
// counts.
struct TreeBuild {
    const RwV3d *vertices;
    const RpTriangle *triangles;
    RpCollisionTree *tree;
    RwInt32 usedSplits, usedLeaves;
};

static RwReal TriangleCoordinate(const TreeBuild *b, RwInt32 triangle, RwInt32 axis, RwInt32 corner)
{
    return KitAxisValue(&b->vertices[b->triangles[triangle].vertIndex[corner]], axis);
}

// The sum of the corners is three times the centre. Only order and relative spread matter to the
// callers, so it is not divided.
static RwReal Centre(const TreeBuild *b, RwInt32 triangle, RwInt32 axis)
{
    return TriangleCoordinate(b, triangle, axis, 0) + TriangleCoordinate(b, triangle, axis, 1) +
           TriangleCoordinate(b, triangle, axis, 2);
}

// qsort passes no context to its comparison, so the build and the axis reach CompareCentres
// through these two. BuildNode sets them before each sort; all builds share them, so two must not
// run at the same time.
static const TreeBuild *sortBuild;
static RwInt32 sortAxis;
static int CompareCentres(const void *a, const void *b)
{
    RwReal ca = Centre(sortBuild, *(const RwUInt16 *)a, sortAxis), cb = Centre(sortBuild, *(const RwUInt16 *)b, sortAxis);
    return ca < cb ? -1 : ca > cb ? 1 : 0;
}

// Builds the node over map entries [first, first + count); returns its type
// and stores its index.
static RwInt32 BuildNode(TreeBuild *b, RwInt32 first, RwInt32 count, RwInt32 *index)
{
    RpCollisionTree *t = b->tree;
    // A run of 9 triangles is halved into 4 and 5, and the 5 into 2 and 3. That gives three
    // leaves, starting at map entries 0, 4 and 6, under two splits.
    if (count <= 4) {
        *index = b->usedLeaves++;
        t->leaves[*index] = {count, first};
        return rpCOLTREELEAF;
    }
    RwV3d lo = {1e30f, 1e30f, 1e30f}, hi = {-1e30f, -1e30f, -1e30f};
    for (RwInt32 i = first; i < first + count; i++) {
        RwReal c[3] = {Centre(b, t->triangleMap[i], 0), Centre(b, t->triangleMap[i], 4), Centre(b, t->triangleMap[i], 8)};
        lo = {c[0] < lo.x ? c[0] : lo.x, c[1] < lo.y ? c[1] : lo.y, c[2] < lo.z ? c[2] : lo.z};
        hi = {c[0] > hi.x ? c[0] : hi.x, c[1] > hi.y ? c[1] : hi.y, c[2] > hi.z ? c[2] : hi.z};
    }
    // The spread of the centres decides, not that of the corners. On a tie x wins over y, and y
    // over z.
    RwInt32 axis = (hi.x - lo.x >= hi.y - lo.y && hi.x - lo.x >= hi.z - lo.z) ? 0 : (hi.y - lo.y >= hi.z - lo.z) ? 4 : 8;
    sortBuild = b;
    sortAxis = axis;
    // The map itself is reordered, but only inside this run. The children later sort only within
    // their own halves, so no triangle crosses the boundary measured below.
    qsort(t->triangleMap + first, (size_t)count, sizeof(RwUInt16), CompareCentres);
    // Halving by count keeps the depth logarithmic even when all the centres coincide.
    RwInt32 half = count / 2;
    // The index is taken before the children are built, so the root gets 0 and each child split a
    // higher index than its parent, as SplitValid demands.
    RwInt32 split = *index = b->usedSplits++;
    // The boundaries come from the corners, so a triangle reaching across the median is still
    // covered and the sides may overlap. If the left reaches up to 6 and the right starts at 4, a
    // box around 5 goes both ways.
    RwReal leftValue = -1e30f, rightValue = 1e30f;
    for (RwInt32 i = first; i < first + count; i++) {
        for (RwInt32 k = 0; k < 3; k++) {
            RwReal v = TriangleCoordinate(b, t->triangleMap[i], axis, k);
            if (i < first + half && v > leftValue)
                leftValue = v;
            if (i >= first + half && v < rightValue)
                rightValue = v;
        }
    }
    RpColTreeSplit s = {axis, 0, 0, 0, 0, leftValue, rightValue};
    s.leftType = BuildNode(b, first, half, &s.leftIndex);
    s.rightType = BuildNode(b, first + half, count - half, &s.rightIndex);
    // The split is stored once both children have filled in their types and indices.
    t->splits[split] = s;
    return rpCOLTREESPLIT;
}

RpCollisionTree *RpCollisionTreeBuild(const RwV3d *vertices, const RpTriangle *triangles, RwInt32 numTriangles)
{
    if (numTriangles < 0 || numTriangles > 0xFFFF || (numTriangles && (!vertices || !triangles)))
        return nullptr;
    // The flat tree supplies the map in index order for BuildNode to sort. For up to four
    // triangles, none included, it is already the result.
    RpCollisionTree *t = RpCollisionTreeCreateFlat(numTriangles);
    if (!t || numTriangles <= 4)
        return t;
    // at most one leaf a triangle: room for numTriangles leaves
    RpColTreeLeaf *leaves = (RpColTreeLeaf *)RwCalloc((size_t)numTriangles, sizeof(RpColTreeLeaf));
    RpColTreeSplit *splits = (RpColTreeSplit *)RwCalloc((size_t)numTriangles, sizeof(RpColTreeSplit));
    if (!leaves || !splits) {
        RwFree(leaves);
        RwFree(splits);
        RpCollisionTreeDestroy(t);
        return nullptr;
    }
    // The flat tree's single leaf is replaced; it had no splits to free. From here the tree owns
    // both new arrays.
    RwFree(t->leaves);
    t->leaves = leaves;
    t->splits = splits;
    TreeBuild b = {vertices, triangles, t, 0, 0};
    RwInt32 root;
    BuildNode(&b, 0, numTriangles, &root);
    // The arrays may be longer than what is used. The splits used are one fewer than the leaves,
    // so this count describes both.
    t->numLeaves = b.usedLeaves;
    return t;
}

RpGeometry *RpCollisionGeometryBuildData(RpGeometry *geometry)
{
    if (!geometry || !geometry->morphTarget)
        return nullptr;
    // The tree bounds the triangles as they stand in morph target 0 now; it has to be built again
    // after the vertices or triangles change.
    RpCollisionTree *t = RpCollisionTreeBuild(geometry->morphTarget[0].verts, geometry->triangles, geometry->numTriangles);
    if (!t)
        return nullptr;
    // The old tree goes only once the new one exists, so a failed build leaves the geometry as it
    // was.
    RpCollisionTreeDestroy(geometry->collision);
    geometry->collision = t;
    return geometry;
}

RpWorldSector *RpCollisionWorldSectorBuildData(RpWorldSector *sector)
{
    RpCollisionTree *t = sector ? RpCollisionTreeBuild(sector->vertices, sector->triangles, sector->numTriangles) : nullptr;
    if (!t)
        return nullptr;
    RpCollisionTreeDestroy(sector->collision);
    sector->collision = t;
    return sector;
}

// ---- the block ----

static RwBool ReadTree(RwStream *stream, RwInt32 ownerTriangles, RpCollisionTree **out)
{
    RwInt32 counts[2];
    if (!KitStreamReadExact(stream, counts, sizeof(counts), "collision"))
        return FALSE;
    RwInt32 numLeaves = counts[0], numTriangles = counts[1];
    // The counts are checked against the bytes left before anything is allocated. 3 leaves and 10
    // triangles need 32 + 12 + 40 = 84 bytes: a map entry takes four bytes in the stream, though
    // two in memory. The leaf limit matches the 16-bit child indices.
    if (numLeaves < 1 || numLeaves > 0x10000 || numTriangles < 0 ||
        16 * ((uint64_t)numLeaves - 1) + 4 * (uint64_t)numLeaves + 4 * (uint64_t)numTriangles >
            KitStreamRemaining(stream)) {
        RwStreamError("collision: %d leaves and %d triangles refused", (int)numLeaves, (int)numTriangles);
        return FALSE;
    }
    RpCollisionTree *t = AllocateTree(numLeaves, numTriangles);
    RwUInt8 *seen = (RwUInt8 *)RwCalloc(2 * (size_t)numLeaves + 1, 1);
    RwBool ok = t && seen;
    // the sizes were checked above: the three arrays are there; each split is checked as it is read
    const RwUInt8 *splits = KitStreamTake(stream, 16 * ((size_t)numLeaves - 1), "collision splits");
    for (RwInt32 i = 0; ok && i < numLeaves - 1; i++) {
        RwUInt32 w[4];
        memcpy(w, splits + 16 * (size_t)i, sizeof(w));
        RpColTreeSplit &s = t->splits[i];
        // A first word of 0x00040201 means axis 4 (y), a split on the left and a leaf on the
        // right. The second word holds the left index in its high half and the right index in its
        // low half.
        s.axis = (RwInt32)(w[0] >> 16);
        s.leftType = (RwInt32)((w[0] >> 8) & 0xFF);
        s.rightType = (RwInt32)(w[0] & 0xFF);
        s.leftIndex = (RwInt32)(w[1] >> 16);
        s.rightIndex = (RwInt32)(w[1] & 0xFFFF);
        memcpy(&s.leftValue, &w[2], 4);
        memcpy(&s.rightValue, &w[3], 4);
        ok = SplitValid(s, i, (RwUInt32)numLeaves, seen);
    }
    RwFree(seen);
    const RwUInt8 *leaves = KitStreamTake(stream, 4 * (size_t)numLeaves, "collision leaves");
    for (RwInt32 i = 0; ok && i < numLeaves; i++) {
        RwUInt32 w;
        memcpy(&w, leaves + 4 * (size_t)i, 4);
        // 0x00040006 is a leaf of 4 triangles from map entry 6.
        t->leaves[i] = {(RwInt32)(w >> 16), (RwInt32)(w & 0xFFFF)};
    }
    // The owner's count is clamped to 0..0x10000, the number of values a 16-bit entry can have, so
    // a negative count does not turn into a huge limit.
    RwUInt32 limit = ownerTriangles < 0 ? 0 : ownerTriangles > 0xFFFF ? 0x10000 : (RwUInt32)ownerTriangles;
    ok = ok && LeavesValid(t) &&
         KitStreamReadIndices(stream, t->triangleMap, (size_t)numTriangles, limit, "collision triangle map");
    if (!ok) {
        RpCollisionTreeDestroy(t);
        return FALSE;
    }
    // The owner's earlier tree is replaced only after every check has passed; on failure it stays
    // in place.
    RpCollisionTreeDestroy(*out);
    *out = t;
    return TRUE;
}

static RwBool WriteTree(RwStream *stream, const RpCollisionTree *t)
{
    // An owner without a tree gets no chunk at all, and that counts as success.
    if (!t)
        return TRUE;
    size_t chunk = KitStreamBeginChunk(stream, rpCOLLISIONPLUGINID);
    RwInt32 counts[2] = {t->numLeaves, t->numTriangles};
    RwBool ok = RwStreamWrite(stream, counts, sizeof(counts)) != nullptr;
    for (RwInt32 i = 0; ok && i < t->numLeaves - 1; i++) {
        const RpColTreeSplit &s = t->splits[i];
        // The fields are packed without masks, so types must fit 8 bits and indices 16, or they
        // would spill into their neighbours.
        RwUInt32 w[4] = {((RwUInt32)s.axis << 16) | ((RwUInt32)s.leftType << 8) | (RwUInt32)s.rightType,
                         ((RwUInt32)s.leftIndex << 16) | (RwUInt32)s.rightIndex, 0, 0};
        memcpy(&w[2], &s.leftValue, 4);
        memcpy(&w[3], &s.rightValue, 4);
        ok = RwStreamWrite(stream, w, sizeof(w)) != nullptr;
    }
    for (RwInt32 i = 0; ok && i < t->numLeaves; i++) {
        RwUInt32 w = ((RwUInt32)t->leaves[i].numTriangles << 16) | (RwUInt32)t->leaves[i].firstTriangle;
        ok = RwStreamWrite(stream, &w, 4) != nullptr;
    }
    ok = ok && KitStreamWriteIndices(stream, t->triangleMap, (size_t)t->numTriangles);
    return ok && KitStreamEndChunk(stream, chunk);
}

RwBool KitCollisionGeometryRead(RwStream *stream, RwUInt32, void *object)
{
    // The geometry's triangle count must be set before this block is read, because the map is
    // checked against it.
    RpGeometry *g = (RpGeometry *)object;
    return ReadTree(stream, g->numTriangles, &g->collision);
}

RwBool KitCollisionGeometryWrite(RwStream *stream, const void *object)
{
    return WriteTree(stream, ((const RpGeometry *)object)->collision);
}

RwBool KitCollisionSectorRead(RwStream *stream, RwUInt32, void *object)
{
    RpWorldSector *s = (RpWorldSector *)object;
    return ReadTree(stream, s->numTriangles, &s->collision);
}

RwBool KitCollisionSectorWrite(RwStream *stream, const void *object)
{
    return WriteTree(stream, ((const RpWorldSector *)object)->collision);
}
