// laps.cpp -- lap lines and track progress. Every table walk reads through
// LapValue, which gives the table end for an index outside the table, so a
// malformed table stops a walk instead of running past it.
#include "laps.h"

#include "course.h"
#include "courseframe.h"
#include "kitintersect.h"
#include "base/racers.h"
#include "base/gamestate.h"
#include "base/misc.h"

#include <math.h>
#include <string.h>

static const char LAP_BANG_LINE[] = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
static const float CLOCK_TICKS_F = 3000000.0f;

// A race is set up during a load, after the frame read the clock, so its
// start may lie a little ahead of the frame's reading: ahead by no more than
// this it has not begun yet. A start further ahead is one from before the
// clock wrapped (the 32-bit clock of 3,000,000 ticks a second wraps every
// 23.9 minutes). A minute is far longer than any load, and a race meets the
// window only once it has been up for 22.9 minutes of wall time, pauses
// included, close to the clock's whole round, past which no 32-bit start
// can tell its time anyway.
static const uint32_t START_AHEAD_WINDOW = 60u * CLOCK_TICKS_PER_SECOND;

static int32_t LapValue(int32_t i)
{
    if (i < 0 || i >= COURSE_LAP_TABLE_ENTRIES)
        return LAP_TABLE_END;
    return CurrentCourse->lapLists[i];
}

static int IsTerminator(int32_t v) { return v == LAP_CLOSED_END || v == LAP_OPEN_END || v == LAP_TABLE_END; }

// The valid AI polygons: the count kept in range of the arrays.
static int AINodeCount(void)
{
    int n = CurrentCourse->aiPolygonCount;
    return n < 0 ? 0 : n > COURSE_AI_POLYGONS ? COURSE_AI_POLYGONS : n;
}

static int ValidNode(int32_t node) { return node >= 0 && node < COURSE_AI_POLYGONS; }

static int CopyTable(int32_t *dst, const int32_t *src, int entries)
{
    for (int i = 0; i < entries; i++) {
        if (src[i] == LAP_TABLE_END) {
            dst[i] = LAP_TABLE_END;
            return 1;
        }
        dst[i] = src[i];
    }
    return 0;
}

void TrackStateUpdateRaceTime(TrackState *track)
{
    uint32_t elapsed = LastFrameTick - track->startTime;
    // a start after the frame's clock reading (a race set up during a load,
    // before the frame's clock caught up) has not begun yet
    if (elapsed != 0 && 0u - elapsed <= START_AHEAD_WINDOW)
        elapsed = 0;
    track->raceTime = elapsed > track->pausedTicks ? elapsed - track->pausedTicks : 0;
}

void SetUpLapData(Course *course)
{
    int route = course->route >= 0 && course->route < COURSE_MAX_ROUTES ? course->route : 0;
    if (!CopyTable(course->lapLists, course->lapLineTables[route], COURSE_LAP_TABLE_ENTRIES)) {
        DebugPrintf("LAP DATA ERROR: too many lines\n");
        FatalExit(-2);
    }
    if (!CopyTable(course->junctions, course->junctionTables[route], COURSE_JUNCTION_ENTRIES)) {
        DebugPrintf("LAP DATA ERROR: too many junctions\n");
        FatalExit(-2);
    }
    course->lapListCount = course->lapListCounts[route];
    DebugPrintf("NUMBER OF LAPNUMPATHS IS %d\n", course->lapListCount);
    if (course->lapListCount == 0) {
        DebugPrintf("%s", LAP_BANG_LINE);
        DebugPrintf("%s", LAP_BANG_LINE);
        DebugPrintf("LAP DATA ERROR: lapnumpaths should not be 0\n");
        DebugPrintf("%s\n", LAP_BANG_LINE);
    }
}

int32_t GetResetTarget(int32_t node)
{
    int route = CurrentCourse->route >= 0 && CurrentCourse->route < COURSE_MAX_ROUTES ? CurrentCourse->route : 0;
    const int32_t *t = CurrentCourse->ResetInfo[route];
    for (int i = 0; i + 2 < COURSE_RESET_ENTRIES && t[i] != -1; i += 3)
        if (t[i] <= node && node <= t[i + 1])
            return t[i + 2];
    return node;
}

// ---------------------------------------------------------------- by list number

// The table index of list number list, or -1 when the table has fewer lists.
static int32_t ListStartIndex(int32_t list)
{
    int32_t i = 0;
    for (int32_t k = 0; k < list; i++) {
        int32_t v = LapValue(i);
        if (v == LAP_TABLE_END)
            return -1;
        if (v == LAP_CLOSED_END || v == LAP_OPEN_END)
            k++;
    }
    return LapValue(i) == LAP_TABLE_END ? -1 : i;
}

int32_t GetLapListStart(int32_t list)
{
    int32_t i = ListStartIndex(list);
    return i < 0 ? 0 : LapValue(i);
}

int32_t IsNodeInLapList(int32_t node, int32_t list)
{
    int32_t i = ListStartIndex(list);
    if (i < 0)
        return 0;
    for (; !IsTerminator(LapValue(i)); i++) {
        int32_t v = LapValue(i), w = LapValue(i + 1);
        if (w == LAP_JUMP ? node == v : v <= node && node <= w)
            return 1;
    }
    return 0;
}

int32_t NextNodeInLapList(int32_t node, int32_t list)
{
    int32_t start = ListStartIndex(list);
    if (start < 0)
        return 0;
    for (int32_t i = start; !IsTerminator(LapValue(i)); i++) {
        int32_t v = LapValue(i), w = LapValue(i + 1);
        if (w == LAP_JUMP && node == v)
            return LapValue(i + 2) >= 0 ? LapValue(i + 2) : LapValue(start);
        if (w != LAP_JUMP && v <= node && node < w)
            return node + 1;
    }
    return LapValue(start);
}

// ---------------------------------------------------------------- by position

// The walk of IsNodeOnLapLines from index i: 1 when the list there holds the
// node; *end gets the index of the terminator that ended it.
static int32_t ListHolds(int32_t node, int32_t i, int32_t *end)
{
    while (!IsTerminator(LapValue(i))) {
        int32_t v = LapValue(i), w = LapValue(i + 1);
        if (w == LAP_JUMP) {
            if (node == v || node == LapValue(i + 2))
                return 1;
            i += 2;
        } else {
            if (v <= node && node <= w)
                return 1;
            i += 1;
        }
    }
    if (end)
        *end = i;
    return 0;
}

int32_t IsNodeOnLapLines(int32_t node, int32_t pos) { return ListHolds(node, pos, nullptr); }

int32_t FindLapListIndex(int32_t node)
{
    int32_t pos = 0;
    for (;;) {
        int32_t end = pos;
        if (ListHolds(node, pos, &end))
            return pos;
        if (LapValue(end) == LAP_TABLE_END || LapValue(end + 1) == LAP_TABLE_END)
            return pos;
        pos = end + 1;
    }
}

float GetMainLineEndNode(void)
{
    int32_t i = 0;
    while (!IsTerminator(LapValue(i)))
        i++;
    return i > 0 ? (float)LapValue(i - 1) : 0.0f;
}

// The answer of the next and previous walks on reaching the list's end: an
// open list's node stays, a node outside a closed list gets 0.
static int ListEndAnswer(int32_t v, int32_t node, int32_t *answer)
{
    if (v == LAP_OPEN_END || v == LAP_TABLE_END)
        *answer = node;
    else if (v == LAP_CLOSED_END)
        *answer = 0;
    else
        return 0;
    return 1;
}

int32_t NextLapNode(int32_t node, int32_t pos)
{
    int32_t first = LapValue(pos);
    for (int32_t i = pos;;) {
        int32_t v = LapValue(i), answer;
        if (ListEndAnswer(v, node, &answer))
            return answer;
        int32_t w = LapValue(i + 1);
        if (w == LAP_JUMP) {
            int32_t u = LapValue(i + 2);
            if (node == v)
                return u >= 0 ? u : node;
            if (node == u)
                return u + 1;
            i += 2;
            continue;
        }
        if (v <= node && node < w)
            return node + 1;
        if (node == w) {
            int32_t after = LapValue(i + 2);
            if (after == LAP_OPEN_END || after == LAP_TABLE_END)
                return node;
            if (after == LAP_CLOSED_END)
                return first;
            return LapValue(i + 3) >= 0 ? LapValue(i + 3) : node;
        }
        i += 1;
    }
}

// The predecessor of a list's first value: the last node of a closed list, none for an open one.
static int32_t ListStartPredecessor(int32_t i)
{
    while (!IsTerminator(LapValue(i)))
        i++;
    if (LapValue(i) == LAP_CLOSED_END && LapValue(i - 1) >= 0)
        return LapValue(i - 1);
    return LAP_NO_PREDECESSOR;
}

int32_t PrevLapNode(int32_t node, int32_t pos)
{
    int32_t first = LapValue(pos);
    for (int32_t i = pos;;) {
        int32_t v = LapValue(i), answer;
        if (ListEndAnswer(v, node, &answer))
            return answer;
        int32_t w = LapValue(i + 1);
        if (w == LAP_JUMP) {
            if (node == v)
                return v == first ? ListStartPredecessor(i) : node - 1;
            if (node == LapValue(i + 2))
                return v;
            i += 2;
            continue;
        }
        if (v < node && node <= w)
            return node - 1;
        if (node == v) {
            if (v == first)
                return ListStartPredecessor(i);
            int32_t before = i - 2 >= pos ? LapValue(i - 2) : -1;
            return before >= 0 ? before : LAP_NO_PREDECESSOR;
        }
        i += 1;
    }
}

int32_t CountLapNodes(int32_t pos)
{
    int32_t c = 0, i = pos;
    while (!IsTerminator(LapValue(i))) {
        int32_t v = LapValue(i), w = LapValue(i + 1);
        if (w == LAP_JUMP) {
            c += 1;
            i += 2;
        } else {
            if (w >= 0)
                c += w - v;
            i += 1;
        }
    }
    return c + 1;
}

int32_t LapNodeDistance(int32_t pos, int32_t node)
{
    int32_t firstEnd = LapValue(1), sum = 0, result = node, i = pos;
    while (!IsTerminator(LapValue(i))) {
        int32_t v = LapValue(i), w = LapValue(i + 1);
        if (w == LAP_JUMP) {
            sum += 1;
            i += 2;
            continue;
        }
        if (w >= 0) {
            if (v <= node && node <= w && v > firstEnd)
                result += sum - v;
            sum += w - v;
        }
        i += 1;
    }
    return result;
}

// ---------------------------------------------------------------- locating a point

static float Dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

static void Cross3(float out[3], const float a[3], const float b[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// How far the point lies beyond node k's plane in the direction of travel.
static float PlaneDistance(int32_t k, const float p[3])
{
    const float *point = CurrentCourse->aiPoints[k];
    float d[3] = {p[0] - point[0], p[1] - point[1], p[2] - point[2]};
    return Dot3(d, CurrentCourse->aiNormals[k]);
}

// The horizontal unit vector across the edge from u to v (zero for a zero edge).
static void EdgePerp(float q[3], const float u[3], const float v[3])
{
    q[0] = -(v[2] - u[2]);
    q[1] = 0.0f;
    q[2] = v[0] - u[0];
    float len = sqrtf(q[0] * q[0] + q[2] * q[2]);
    if (len > 0.0f) {
        q[0] /= len;
        q[2] /= len;
    }
}

// (p - from) . (normal x (to - from))
static float SidePlane(const float p[3], const float from[3], const float to[3], const float normal[3])
{
    float edge[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]}, axis[3];
    Cross3(axis, normal, edge);
    float d[3] = {p[0] - from[0], p[1] - from[1], p[2] - from[2]};
    return Dot3(d, axis);
}

LapLocation LocateOnLapPath(int32_t node, int32_t pos, const float position[3], float margin)
{
    LapLocation loc = {};
    if (!ValidNode(node))
        node = 0;
    float d0 = PlaneDistance(node, position), ahead = d0, behind = 0.0f;
    int32_t cur = node, behindStart = 0;
    if (d0 <= 0.0f) {
        if (node == 0 && pos == 0 && PrevLapNode(0, 0) == LAP_NO_PREDECESSOR) {
            behindStart = 1;
        } else {
            for (int step = 0; step < 11; step++) {
                behind = -ahead;
                int32_t prev = PrevLapNode(cur, pos);
                if (!ValidNode(prev)) {   // an open list's start: behind it
                    behindStart = 1;
                    break;
                }
                cur = prev;
                ahead = PlaneDistance(cur, position);
                if (ahead >= 0.0f)
                    break;
            }
        }
    } else {
        int32_t prev = PrevLapNode(node, pos);
        cur = ValidNode(prev) ? NextLapNode(prev, pos) : node;
        if (!ValidNode(cur))
            cur = node;
        for (int test = 1; test <= 11; test++) {
            int32_t next = NextLapNode(cur, pos);
            float e = ValidNode(next) ? PlaneDistance(next, position) : 0.0f;
            if (e <= 0.0f) {
                behind = -e;
                break;
            }
            ahead = e;
            if (test < 11)
                cur = next;
            else
                behind = e;
        }
    }
    int32_t b = cur;
    loc.node = b;
    if (behindStart) {
        loc.position = (float)b;
        loc.code = 0;
    } else {
        float a = fabsf(ahead), h = fabsf(behind);
        loc.position = (float)b + (a + h > 0.0f ? a / (a + h) : 0.0f);
        loc.code = 1;
        loc.offset = 0.0f;
        const Course *c = CurrentCourse;
        int32_t nb = NextLapNode(b, pos);
        if (!ValidNode(nb))
            nb = b;
        const float *c0 = c->aiCorners[0][b], *c1 = c->aiCorners[1][b], *c2 = c->aiCorners[2][b],
                    *c3 = c->aiCorners[3][b], *normal = c->aiNormals[b];
        float q[3];
        EdgePerp(q, c2, c->aiCorners[2][nb]);
        loc.sideDistance2 = (position[0] - c2[0]) * q[0] + (position[2] - c2[2]) * q[2];
        if (loc.sideDistance2 < margin) {
            loc.code = 2;
            loc.offset = loc.sideDistance2 - margin;
        }
        EdgePerp(q, c0, c->aiCorners[0][nb]);
        loc.sideDistance0 = (c0[0] - position[0]) * q[0] + (c0[2] - position[2]) * q[2];
        if (loc.sideDistance0 < margin) {
            loc.code = 3;
            loc.offset = loc.sideDistance0 - margin;
        }
        float h5 = SidePlane(position, c0, c3, normal);
        if (h5 < -10.0f && h5 < loc.offset) {
            loc.code = 5;
            loc.offset = h5;
        }
        float h4 = SidePlane(position, c2, c1, normal);
        if (h4 < 0.0f && h4 < loc.offset) {
            loc.code = 4;
            loc.offset = h4;
        }
    }
    loc.lapPercent = ((float)LapNodeDistance(pos, b) + (loc.position - truncf(loc.position))) /
                     (float)CountLapNodes(pos) * 100.0f;
    return loc;
}

// ---------------------------------------------------------------- progress

void ClearTrackState(TrackState *t)
{
    t->startTime = t->raceTime = t->finishTime = t->pausedTicks = 0;
    t->finished = t->currentPolygon = t->previousPolygon = t->wrongWayFrames = 0;
    t->pp = 0.0f;
    t->laps = -1;
    memset(t->lapTimes, 0, sizeof(t->lapTimes));
    memset(t->visited, 0, sizeof(t->visited));
    t->visitedCount = 0;
}

// Clock ticks since the start less the paused ticks, in single precision as
// the race clock has always been kept; never below 0.
static uint32_t RaceTicks(const TrackState *t)
{
    float now = ClockSeconds * CLOCK_TICKS_F;
    float x = now - (float)t->startTime;
    // a start just ahead of the reading is a race set up since the frame's
    // clock was read (during a load), not a wrap: it has not begun
    if (x < 0.0f && -x <= (float)START_AHEAD_WINDOW)
        return 0;
    if (x < 0.0f)
        x = (4294967295.0f - (float)t->startTime) + now;
    x -= (float)t->pausedTicks;
    if (!(x > 0.0f))
        return 0;
    if (x >= 4294967296.0f)
        return 4294967040u;
    return (uint32_t)x;
}

// The node a hit triangle's material carries (red + 256 x green), or -1 for
// a node outside the route's polygons. Such a node is not taken and the racer
// keeps the node it had: only the route's polygons have corners, a normal and
// a place in the lap lines (the AI world holds two materials besides its
// nodes, and the arrays beyond the count hold nothing of this route), so a
// larger node would measure progress, the wrong-way test and the laps
// against planes that are not there.
static int32_t TriangleNode(const RpCollisionTriangle *triangle, const RpWorldSector *sector)
{
    const RpWorld *world = sector->world;
    if (!world || triangle->index < 0 || triangle->index >= sector->numTriangles)
        return -1;
    int32_t m = sector->matListWindowBase + sector->triangles[triangle->index].matIndex;
    if (m < 0 || m >= world->matList.numMaterials || !world->matList.materials[m])
        return -1;
    const RwRGBA &colour = world->matList.materials[m]->color;
    int32_t node = colour.red + 256 * colour.green;
    return node < AINodeCount() ? node : -1;
}

RpCollisionTriangle *VehicleGroundPolyCallback(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *triangle,
                                               RwReal, void *data)
{
    int32_t node = TriangleNode(triangle, sector);
    if (node >= 0)
        ((Vehicle *)data)->trackState.currentPolygon = node;
    return triangle;
}

RpCollisionTriangle *AntGroundPolyCallback(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *triangle,
                                           RwReal, void *data)
{
    int32_t node = TriangleNode(triangle, sector);
    if (node >= 0)
        ((Ant *)data)->trackState.currentPolygon = node;
    return triangle;
}

// Every triangle of the AI world within 0.6 of the point; the last one met sets the node.
static void FindGroundPolygon(RpWorld *aiWorld, const RwV3d &at, RpIntersectionCallBackWorldTriangle callback,
                              void *racer)
{
    if (!aiWorld)
        return;
    RpIntersection query = {};
    query.type = rpINTERSECTSPHERE;
    query.t.sphere.center = at;
    query.t.sphere.radius = 0.6f;
    RpCollisionWorldForAllIntersections(aiWorld, &query, callback, racer);
}

// Bookkeeping of steps 5 to 7 shared by both racers: which list the node is
// on, and the location made from it.
static void UpdateLists(TrackState *t)
{
    int32_t p = FindLapListIndex(t->mainNode);
    if (IsNodeOnLapLines(t->currentPolygon, p)) {
        t->mainNode = t->currentPolygon;
        t->mainListPos = p;
        t->branchNode = -1;
    } else {
        t->branchNode = t->currentPolygon;
        t->branchListPos = FindLapListIndex(t->currentPolygon);
    }
}

static void TakeLocation(TrackState *t, const LapLocation &loc)
{
    t->currentPolygon = loc.node < 0 ? 0 : loc.node;
    t->pp = loc.position < 0.0f ? 0.0f : loc.position;
    t->lapPercent = loc.lapPercent;
    t->sideDistance2 = loc.sideDistance2;
    t->sideDistance0 = loc.sideDistance0;
}

static void MarkVisit(TrackState *t, float speed, const float velocity[3], int backwardsCheck)
{
    if (!ValidNode(t->currentPolygon))
        return;
    uint8_t *mark = &t->visited[t->currentPolygon];
    t->visitedCount -= *mark != 0;
    *mark = 1;
    if (backwardsCheck && speed != 0.0f && Dot3(CurrentCourse->aiNormals[t->currentPolygon], velocity) < 0.0f)
        *mark = 0;
    t->visitedCount += *mark != 0;
}

// The start-node check: a lap when more than half the route was visited going forwards.
static void StartNodeCheck(TrackState *t, int32_t denominator, AIDriverState *driver)
{
    int count = AINodeCount(), c = 0;
    for (int i = 0; i < count; i++) {
        c += t->visited[i] != 0;
        t->visited[i] = 0;
    }
    t->visitedCount = 0;   // what is left past the route (a longer course's marks)
    for (int i = count > 0 ? count : 0; i < TRACK_NODES; i++)
        t->visitedCount += t->visited[i] != 0;
    if (!(denominator > 0 && c * 100 / denominator > 50) && t->laps != -1)
        return;
    if (t->laps < TRACK_LAP_TIMES)
        t->laps += 1;
    if (t->laps == 0)
        return;
    uint32_t earlier = 0;
    for (int i = 0; i < TRACK_LAP_TIMES; i++) {
        if (t->lapTimes[i] == 0) {
            t->lapTimes[i] = t->raceTime - earlier;
            CheckRaceFinished(t, driver);
            return;
        }
        earlier += t->lapTimes[i];
    }
}

void UpdateVehicleTrackPosition(Vehicle *vehicle, RpWorld *aiWorld)
{
    if (vehicle->racerIndex < 0 || vehicle->racerIndex >= RACER_COUNT_MAX || !Ants[vehicle->racerIndex].inVehicle)
        return;
    TrackState *t = &vehicle->trackState;
    if (vehicle->speed * 0.0027778f > vehicle->topSpeedReached)
        vehicle->topSpeedReached = vehicle->speed * 0.0027778f;
    t->raceTime = RaceTicks(t);
    t->previousPolygon = t->currentPolygon;
    const RwV3d &at = VehicleCurrentPose(vehicle)->pos;
    FindGroundPolygon(aiWorld, at, VehicleGroundPolyCallback, vehicle);
    UpdateLists(t);
    float position[3] = {at.x, at.y, at.z};
    LapLocation m = LocateOnLapPath(t->mainNode, t->mainListPos, position, vehicle->bodyRadius);
    LapLocation use = m;
    if (t->branchNode != -1) {
        LapLocation k = LocateOnLapPath(t->branchNode, t->branchListPos, position, vehicle->bodyRadius);
        if (m.offset != 0.0f && k.offset > m.offset)
            use = k;
    }
    vehicle->onTrack = use.code;
    vehicle->trackOffset = use.offset;
    TakeLocation(t, use);
    UpdateVehicleWrongWay(vehicle);
    MarkVisit(t, vehicle->speed, vehicle->velocity, 1);
    if (t->pp < 1.0f)
        StartNodeCheck(t, AINodeCount(), &vehicle->aiDriver);
}

// The steps along the main line from node 1 back to node 0 (or to an open line's end).
static int32_t MainLineSteps(void)
{
    int32_t k = 1, prev = -1, steps = 0;
    while (k != 0 && k != prev && steps < COURSE_LAP_TABLE_ENTRIES) {
        prev = k;
        k = NextLapNode(k, 0);
        steps++;
    }
    return steps;
}

// The nodes one ground query reaches, each once.
struct ReachedNodes {
    int32_t nodes[8];
    int32_t count;
};

static RpCollisionTriangle *NoteReachedNode(RpIntersection *, RpWorldSector *sector, RpCollisionTriangle *triangle,
                                            RwReal, void *data)
{
    ReachedNodes *reached = (ReachedNodes *)data;
    int32_t node = TriangleNode(triangle, sector);
    if (node < 0)
        return triangle;
    for (int i = 0; i < reached->count; i++)
        if (reached->nodes[i] == node)
            return triangle;
    if (reached->count < (int32_t)(sizeof(reached->nodes) / sizeof(reached->nodes[0])))
        reached->nodes[reached->count++] = node;
    return triangle;
}

// Tells the slalom of every node the ant's sphere reaches, on every update:
// the sphere reaches over a node's edge, which of two nodes the ground query
// keeps depends on the order the world reports them in, and the lap position
// may name the node before the query finds it (a runner landing from a jump),
// so the slalom hears of a node whenever the ant reaches it and keeps what is
// new to it.
static void TellReachedNodes(RpWorld *aiWorld, const RwV3d &at)
{
    ReachedNodes reached = {};
    FindGroundPolygon(aiWorld, at, NoteReachedNode, &reached);
    for (int i = 0; i < reached.count; i++)
        CourseHooks.antEnteredNode(reached.nodes[i]);
}

void UpdateAntTrackPosition(Ant *ant, RpWorld *aiWorld)
{
    TrackState *t = &ant->trackState;
    t->raceTime = RaceTicks(t);
    t->previousPolygon = t->currentPolygon;
    const RwV3d &at = AntCurrentPose(ant)->pos;
    FindGroundPolygon(aiWorld, at, AntGroundPolyCallback, ant);
    // the slalom follows racer 0 alone: its misses are racer 0's
    if (ant == &Ants[0] && CourseHooks.antEnteredNode)
        TellReachedNodes(aiWorld, at);
    UpdateLists(t);
    float position[3] = {at.x, at.y, at.z};
    LapLocation use = t->branchNode != -1 ? LocateOnLapPath(t->branchNode, t->branchListPos, position, 0.4f)
                                          : LocateOnLapPath(t->mainNode, t->mainListPos, position, 0.4f);
    ant->lapLocationCode = use.code;
    ant->lapLocationOffset = use.offset;
    TakeLocation(t, use);
    UpdateAntWrongWay(ant);
    MarkVisit(t, ant->speed, ant->velocity, ant->mode == 0);
    float toEnd = GetMainLineEndNode() - t->pp;
    if (t->pp < 1.0f || (ant->mode == 1 && toEnd >= -1.0f && toEnd <= 0.0f))
        StartNodeCheck(t, MainLineSteps(), &ant->aiDriver);
}

static void CountWrongWay(TrackState *t, const RwMatrix *pose)
{
    if (!ValidNode(t->currentPolygon))
        return;
    float at[3] = {pose->at.x, pose->at.y, pose->at.z};
    if (Dot3(CurrentCourse->aiNormals[t->currentPolygon], at) < 0.0f)
        t->wrongWayFrames += 1;
    else
        t->wrongWayFrames = 0;
}

void UpdateVehicleWrongWay(Vehicle *vehicle) { CountWrongWay(&vehicle->trackState, VehicleCurrentPose(vehicle)); }

void UpdateAntWrongWay(Ant *ant) { CountWrongWay(&ant->trackState, AntCurrentPose(ant)); }

void CheckRaceFinished(TrackState *track, AIDriverState *aiDriver)
{
    if (track->laps != RaceLaps || track->finished)
        return;
    track->finished = 1;
    track->finishTime = track->raceTime;
    if (!aiDriver->enabled)
        aiDriver->enabled = 1;   // the computer driver takes over a finished racer
}
