// coursedesc.cpp -- the course description reader: a line loop over the
// first 12288 bytes of the file, a key table matched by prefix, and one value
// rule a kind of key. Every count is clamped and every slot index checked, so
// a hostile file fills what fits and nothing else.
#include "coursedesc.h"

#include "course/course.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "base/sound.h"

#include "kit.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Turns the text of a course description into a CourseDescription, one line at a time. A line is
// matched against courseKeys or, while a key is open, handed to ReadValueLine, which moves that
// key through its phases until it closes. Most values go into the description; lap, junction and
// reset tables go directly into CurrentCourse, and sound rows into CourseSoundRows. Clearing comes
// first, because a missing or short line leaves the default standing. The AI data key has to come
// before the grid key, whose length depends on the route count.
CourseDescription CurrentCourseDescription;
// Kept outside the description, so ClearCourseDescription does not reset it. It also serves as the
// fallback when the AID count line holds no number.
int32_t AIDFileNameCount;

// ---------------------------------------------------------------- clearing

void ClearCourseDescription(CourseDescription *desc)
{
    // every name empty, every count 0, and the lights, shadow and suns 0
    memset(desc, 0, sizeof(*desc));
    // This and the ID of -1 stand when the file lacks the key or its value line holds no number.
    desc->gravity = 980.0f;
    desc->courseId = -1;
    // Clearing a description therefore changes the live course as well, and CurrentCourse must not
    // be null here.
    Course *course = CurrentCourse;
    // Each entry gets the -2 end mark, so a table the file does not fill reads as empty.
    for (int i = 0; i < COURSE_LAP_TABLE_ENTRIES; i++) {
        course->lapLists[i] = -2;
        for (int t = 0; t < COURSE_LAP_TABLES; t++)
            course->lapLineTables[t][i] = -2;
    }
    for (int i = 0; i < COURSE_JUNCTION_ENTRIES; i++) {
        course->junctions[i] = -2;
        for (int t = 0; t < COURSE_LAP_TABLES; t++)
            course->junctionTables[t][i] = -2;
    }
    memset(course->lapListCounts, 0, sizeof(course->lapListCounts));
    // The same for the reset lists, whose end mark is -1.
    for (int r = 0; r < COURSE_MAX_ROUTES; r++)
        for (int i = 0; i < COURSE_RESET_ENTRIES; i++)
            course->ResetInfo[r][i] = -1;
}

// ---------------------------------------------------------------- values

// A name: the characters before the first ";" without blanks, cut to the slot.
static void ReadName(const char *line, char *out, size_t outSize)
{
    size_t n = 0;
    // Just the space character is dropped; a tab stays in the name. "tree 0.bsp; main" gives
    // "tree0.bsp".
    for (const char *p = line; *p && *p != ';'; p++)
        if (*p != ' ' && n + 1 < outSize)
            out[n++] = *p;
    // n stops at outSize - 1, so the terminator fits even when the name was cut.
    out[n] = 0;
}

// Integers separated by "," up to ";" (or the first thing that is not one).
static int ReadIntegerList(const char *line, int32_t *values, int capacity)
{
    int count = 0;
    const char *p = line;
    // A comma is what carries the loop on. "3, 7,12;" gives 3 values, "4 5" gives 1, and "3,,5"
    // gives 1 because strtol finds no number at the second comma.
    while (count < capacity) {
        char *end;
        long value = strtol(p, &end, 10);
        // strtol leaves end at the start when it converted nothing, which also covers an empty
        // line.
        if (end == p)
            break;
        values[count++] = (int32_t)value;
        p = end;
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p != ',')
            break;
        p++;
    }
    return count;
}

// A count line: the integer, or fallback when the line holds none; never below 0.
static int ReadCount(const char *line, int fallback)
{
    int value = fallback;
    // sscanf leaves value alone when there is no number, which is what makes the fallback work. A
    // line with -3 comes back as 0.
    sscanf(line, "%d", &value);
    return value < 0 ? 0 : value;
}

// Derives the path from the description file's own name. For ovallow.trk in low detail the stem
// has 7 characters, 3 are dropped, and the result is TargetFolder followed by /ovaltextures.txd.
void CourseTextureDictionaryPath(const char *fileName, int lowDetail, char *out, size_t outSize)
{
    const char *name = fileName ? fileName : "";
    // name moves past each separator it meets and so ends behind the last one; both kinds of slash
    // count.
    for (const char *p = name; *p; p++)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    // the stem: the file name up to its last "." (the folders' dots do not count)
    size_t stem = strlen(name);
    if (const char *dot = strrchr(name, '.'))
        stem = (size_t)(dot - name);
    // The length test keeps the unsigned subtraction from wrapping round: a stem of three
    // characters or fewer becomes empty.
    if (lowDetail)
        stem = stem > 3 ? stem - 3 : 0;   // the "low" of the low-detail names
    snprintf(out, outSize, "%s/%.*s%s", TargetFolder, (int)stem, name, "textures.txd");
}

// A light line: seven ":"-separated fields, blanks removed, the last ended by ";".
static void ReadLight(const char *line, LightRecord *light)
{
    // Zeroed up front, so an absent field is an empty string, and its sscanf then leaves the
    // light's value as it was.
    char fields[7][COURSE_LIGHT_FIELD_BYTES] = {};
    int field = 0;
    size_t n = 0;
    // Colons part the fields, so commas stay inside one. "1:0,0,0:0,-1,0:1,1,1,1:50:x:3;" gives
    // type 1, direction (0, -1, 0), white, radius 50 and flags 3. A seventh colon ends the loop
    // before an eighth field could be written.
    for (const char *p = line; *p && *p != ';' && field < 7; p++) {
        if (*p == ':') {
            field++;
            n = 0;
        } else if (*p != ' ' && n + 1 < COURSE_LIGHT_FIELD_BYTES) {
            fields[field][n++] = *p;
        }
    }
    sscanf(fields[0], "%d", &light->type);
    sscanf(fields[1], "%f,%f,%f", &light->position[0], &light->position[1], &light->position[2]);
    sscanf(fields[2], "%f,%f,%f", &light->direction[0], &light->direction[1], &light->direction[2]);
    sscanf(fields[3], "%f,%f,%f,%f", &light->colour[0], &light->colour[1], &light->colour[2], &light->colour[3]);
    sscanf(fields[4], "%f", &light->radius);
    sscanf(fields[6], "%d", &light->flags);   // the sixth field is not read
}

// ---------------------------------------------------------------- keys

enum KeyRule {
    // A rule fixes how the lines after a key are laid out and when the key closes; ReadValueLine
    // switches on it.
    RULE_BSP_NAME, RULE_COURSE_ID, RULE_GRAVITY, RULE_TEXTURE_DICTIONARY, RULE_SHADOW_COLOUR,
    RULE_NAME_LIST, RULE_LONG_NAME_LIST, RULE_GRID, RULE_LIGHTS, RULE_SUN_POSITION, RULE_SUN_SIZE,
    RULE_LAP_LINES, RULE_LAP_JUNCTIONS, RULE_OBJECT_PATHS, RULE_RESET, RULE_SOUNDS,
};

enum KeyList {
    // Tells ListSlots which name array and count a key fills; keys that read no name list have
    // LIST_NONE.
    LIST_NONE, LIST_CLUMPS, LIST_INVISIBLE, LIST_HOPPY, LIST_EXTRA, LIST_SKY, LIST_SPLINES, LIST_AI_WORLDS,
    LIST_AID_FILES, LIST_ANIMS, LIST_MTS,
};

struct CourseKey {
    const char *text;
    // May be shorter than the text, so the end of a key line can differ: with 20, "Course Grid
    // Positions:" is compared as "Course Grid Position".
    int length;              // characters compared
    int rule;
    int list;
    // 0 switches off the clamp in KeyCount. For name lists it also bounds the slot index, so it
    // must not exceed the array ListSlots returns.
    int limit;
    const char *message;     // logged when a count is over the limit
};

// The first row that fits is taken. No compared prefix begins another, so the row order does not
// matter; a new key needs enough length to keep that true, as "Course Lap Li" and "Course Lap Ju"
// do with 13.
static const CourseKey courseKeys[] = {
    {"BSP Name:", 8, RULE_BSP_NAME, LIST_NONE, 0, nullptr},
    {"Course ID number:", 15, RULE_COURSE_ID, LIST_NONE, 0, nullptr},
    {"Course Gravity:", 14, RULE_GRAVITY, LIST_NONE, 0, nullptr},
    {"Course Clumps:", 13, RULE_NAME_LIST, LIST_CLUMPS, COURSE_MAX_CLUMPS, "COURSES ERROR: to many clumps in course\n"},
    {"Course Grid Positions:", 20, RULE_GRID, LIST_NONE, 0, nullptr},
    {"Course Texture Dictionary:", 20, RULE_TEXTURE_DICTIONARY, LIST_NONE, 0, nullptr},
    {"Course Lights:", 13, RULE_LIGHTS, LIST_NONE, COURSE_MAX_LIGHTS, nullptr},
    {"Course Shadow Colour:", 20, RULE_SHADOW_COLOUR, LIST_NONE, 0, nullptr},
    {"Course Invisible Collisions:", 20, RULE_NAME_LIST, LIST_INVISIBLE, COURSE_MAX_COLLISIONS,
     "COURSES ERROR: to invisible collisions for course\n"},
    {"Course Hoppy Collisions:", 20, RULE_NAME_LIST, LIST_HOPPY, COURSE_MAX_COLLISIONS,
     "COURSES ERROR: to hoppy collisions for course\n"},
    {"Course Extra Objects:", 20, RULE_NAME_LIST, LIST_EXTRA, COURSE_MAX_EXTRA_OBJECTS,
     "COURSES ERROR: to many clumps in course\n"},
    {"Course Sky Dome:", 12, RULE_NAME_LIST, LIST_SKY, COURSE_MAX_SKY_DOMES, "COURSES ERROR: to many clumps in course\n"},
    {"Course Sun Position:", 15, RULE_SUN_POSITION, LIST_NONE, 0, nullptr},
    {"Course Sun Size And Colour:", 15, RULE_SUN_SIZE, LIST_NONE, 0, nullptr},
    {"Course Lap Lines:", 13, RULE_LAP_LINES, LIST_NONE, 0, nullptr},
    {"Course Lap Junctions:", 13, RULE_LAP_JUNCTIONS, LIST_NONE, 0, nullptr},
    {"Course Splines:", 15, RULE_LONG_NAME_LIST, LIST_SPLINES, COURSE_MAX_SPLINES,
     "COURSES ERROR: too many splines in course\n"},
    {"Course Object Paths:", 20, RULE_OBJECT_PATHS, LIST_NONE, COURSE_MAX_OBJECT_PATHS,
     "COURSES ERROR: can't have more object paths than splines in course\n"},
    {"Course AI Data:", 13, RULE_NAME_LIST, LIST_AI_WORLDS, COURSE_MAX_ROUTES, "COURSES ERROR: to much ai data in course\n"},
    {"Course AID File Names:", 21, RULE_NAME_LIST, LIST_AID_FILES, COURSE_MAX_ROUTES, "Too many AID file names\n"},
    {"Course Creature Anims:", 21, RULE_LONG_NAME_LIST, LIST_ANIMS, COURSE_MAX_CREATURE_ANIMS,
     "COURSES ERROR: to many creatures\n"},
    {"Course Specific SFXFILES:", 23, RULE_SOUNDS, LIST_NONE, COURSE_MAX_SOUNDS, "COURSES ERROR: to many creatures\n"},
    {"Course reset info:", 16, RULE_RESET, LIST_NONE, 0, nullptr},
    {"MTS files:", 10, RULE_LONG_NAME_LIST, LIST_MTS, COURSE_MAX_MTS_FILES, "COURSES ERROR: to many MTS files in course\n"},
};

// The slots and the stored count of a name list (count null: not stored).
static char (*ListSlots(CourseDescription *desc, int list, int32_t **count))[COURSE_NAME_BYTES]
{
    static int32_t skyDomeCount;   // read, not kept
    // Cleared on each call, so a sky dome count line without a number falls back to 0.
    skyDomeCount = 0;
    switch (list) {
    case LIST_CLUMPS: *count = &desc->clumpCount; return desc->clumpNames;
    case LIST_INVISIBLE: *count = &desc->invisibleCollisionCount; return desc->invisibleCollisionNames;
    case LIST_HOPPY: *count = &desc->hoppyCollisionCount; return desc->hoppyCollisionNames;
    case LIST_EXTRA: *count = &desc->extraObjectCount; return desc->extraObjectNames;
    case LIST_SKY: *count = &skyDomeCount; return desc->skyDomeNames;
    case LIST_SPLINES: *count = &desc->splineCount; return desc->splineNames;
    case LIST_AI_WORLDS: *count = &desc->routeCount; return desc->aiWorldNames;
    case LIST_AID_FILES: *count = &AIDFileNameCount; return desc->aiDataFileNames;
    case LIST_ANIMS: *count = &desc->creatureAnimCount; return desc->creatureAnimNames;
    case LIST_MTS: *count = &desc->mtsFileCount; return desc->mtsFileNames;
    }
    *count = nullptr;
    // For LIST_NONE, which no name-list row of the table uses.
    return nullptr;
}

// Where the reader is: the key whose values it reads, the phase within them
// (0 the first line after the key, 1 the entries, 2 and 3 closing lines), the
// key's count and the entry index, the lap-line and junction table indices,
// and the running position within the current lap or junction table.
struct ReaderState {
    // Null means that the reader is looking for a key line.
    const CourseKey *key;
    int phase;
    int count;
    int index;
    // Both run on over the whole file and are not reset by MatchKey: the second block of lap lines
    // fills table 1.
    int lapTable, junctionTable;
    int tablePosition;
    const char *fileName;
};

static void EndKey(ReaderState *state) { state->key = nullptr; }

// Stores a list of integers into a -2-ended table of capacity entries.
static void AppendToTable(int32_t *table, int capacity, int *position, const char *line)
{
    // A line holds fewer characters than this, so the array cannot run out before the numbers do.
    int32_t values[COURSE_DESC_LINE_BYTES];
    int n = ReadIntegerList(line, values, COURSE_DESC_LINE_BYTES);
    // The position lives in the caller, so a list can go on over several lines: "4,9,2" and then
    // "7" leaves 4, 9, 2, 7, -2. Values past the capacity are dropped.
    for (int i = 0; i < n && *position < capacity; i++) {
        table[(*position)++] = values[i];
        if (*position < capacity)
            table[*position] = -2;
    }
}

// The first line of a counted key: the count, clamped to the key's limit.
static int KeyCount(const CourseKey *key, const char *line, int fallback)
{
    int count = ReadCount(line, fallback);
    // The clamp is what lets later phases index their arrays by a line counter. Surplus entries
    // are not stored: the first pass as closing lines and the rest are tried as keys.
    if (key->limit && count > key->limit) {
        if (key->message)
            DebugPrintf("%s", key->message);
        count = key->limit;
    }
    return count;
}

// Takes one line per call, with state carrying the place from call to call. Keys with a single
// value close after one line even when it did not parse, and the default then stays. Counted keys
// read their count, entries and closing lines in separate calls.
static void ReadValueLine(ReaderState *state, CourseDescription *desc, const char *line)
{
    const CourseKey *key = state->key;
    Course *course = CurrentCourse;
    switch (key->rule) {
    case RULE_BSP_NAME:
        ReadName(line, desc->bspName, sizeof(desc->bspName));
        EndKey(state);
        return;
    case RULE_COURSE_ID:
        sscanf(line, "%d", &desc->courseId);
        EndKey(state);
        return;
    case RULE_GRAVITY:
        sscanf(line, "%f", &desc->gravity);
        EndKey(state);
        return;
    case RULE_TEXTURE_DICTIONARY:
        // The value line itself is ignored: the file name and the detail setting decide the path,
        // so it is the key's presence that matters.
        CourseTextureDictionaryPath(state->fileName, LowDetail, desc->textureDictionaryPath,
                                    sizeof(desc->textureDictionaryPath));
        EndKey(state);
        return;
    case RULE_SHADOW_COLOUR: {
        // Starts from the current bytes, so a line with fewer than four numbers changes just the
        // leading ones. The cast below keeps the low eight bits: 256 becomes 0.
        int rgba[4] = {desc->shadowColour[0], desc->shadowColour[1], desc->shadowColour[2], desc->shadowColour[3]};
        sscanf(line, "%d,%d,%d,%d", &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
        for (int i = 0; i < 4; i++)
            desc->shadowColour[i] = (uint8_t)rgba[i];
        EndKey(state);
        return;
    }
    case RULE_NAME_LIST:
    case RULE_LONG_NAME_LIST: {
        int32_t *count;
        char(*slots)[COURSE_NAME_BYTES] = ListSlots(desc, key->list, &count);
        if (state->phase == 0) {
            // The count stored in the description is the clamped one, and the loader's loops run
            // on it.
            state->count = *count = KeyCount(key, line, *count);
            // a spline list of 0 has no name line, only the closing line
            state->phase = key->list == LIST_SPLINES && state->count == 0 ? 2 : 1;
        } else if (state->phase == 1) {
            // The guard is needed because a long list takes one line more than its count: with
            // count 2 it reads indices 0, 1 and 2, while a plain list stops after index 1. In a
            // full list that extra line has no slot.
            if (state->index < key->limit)
                ReadName(line, slots[state->index], COURSE_NAME_BYTES);
            state->index++;
            // a name list ends once the index reaches its count (one name at least);
            // a long one once the index passes it
            int done = key->rule == RULE_NAME_LIST ? state->index >= state->count : state->index > state->count;
            if (done)
                state->phase = 2;
        } else {
            // One closing line is swallowed, whatever it holds.
            EndKey(state);
        }
        return;
    }
    case RULE_GRID:
        // Lines past the array are counted but not stored.
        if (state->index < COURSE_MAX_GRID) {
            float *p = desc->gridPositions[state->index];
            sscanf(line, "%f,%f,%f,%f", &p[0], &p[1], &p[2], &desc->gridHeadings[state->index]);
        }
        state->index++;
        // The grid has no count line of its own. With no route read yet the product is 0, and the
        // key closes after its first line.
        if (state->index >= COURSE_GRID_PER_ROUTE * desc->routeCount)
            EndKey(state);
        return;
    case RULE_LIGHTS:
        if (state->phase == 0) {
            state->count = desc->lightCount = KeyCount(key, line, desc->lightCount);
            // Without lights the entry phase is skipped and just the closing lines are taken.
            state->phase = state->count > 0 ? 1 : 2;
        } else if (state->phase == 1) {
            ReadLight(line, &desc->lights[state->index++]);
            if (state->index >= state->count)
                state->phase = 2;
        } else if (state->phase == 2) {
            state->phase = 3;   // two closing lines
        } else {
            EndKey(state);
        }
        return;
    case RULE_SUN_POSITION:
    case RULE_SUN_SIZE:
        if (state->phase == 0) {
            // Not clamped, so surplus lines are still stepped over as entries and the reader stays
            // in step with the file; the index test below limits the storing instead.
            state->count = ReadCount(line, 0);
            state->phase = state->count > 0 ? 1 : 2;
        } else if (state->phase == 1) {
            int i = state->index++;
            if (i < COURSE_MAX_SUNS && key->rule == RULE_SUN_POSITION) {
                float *p = desc->sunPositions[i];
                sscanf(line, "%f,%f,%f", &p[0], &p[1], &p[2]);
                // A position line turns the sun on; a size and colour line leaves the flag alone.
                desc->sunOn[i] = 1;
            } else if (i < COURSE_MAX_SUNS) {
                uint8_t *c = desc->sunColours[i];
                int rgba[4] = {c[0], c[1], c[2], c[3]};
                sscanf(line, "%f,%d,%d,%d,%d", &desc->sunSizes[i], &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
                for (int k = 0; k < 4; k++)
                    c[k] = (uint8_t)rgba[k];
            }
            if (state->index >= state->count)
                state->phase = 2;
        } else {
            EndKey(state);
        }
        return;
    case RULE_LAP_LINES:
    case RULE_LAP_JUNCTIONS: {
        int lap = key->rule == RULE_LAP_LINES;
        int *table = lap ? &state->lapTable : &state->junctionTable;
        if (state->phase == 0) {
            // This counts lines, not values: one line can hold several integers.
            state->count = ReadCount(line, 0);
            state->tablePosition = 0;
            if (lap && *table < COURSE_LAP_TABLES)
                course->lapListCounts[*table] = state->count;
            state->phase = 1;
            // An empty block still uses up a table, so later blocks keep their numbers; its table
            // holds nothing but -2.
            if (state->count == 0) {
                (*table)++;
                EndKey(state);
            }
            return;
        }
        // Blocks past the last table are read through to their end but not stored.
        if (*table < COURSE_LAP_TABLES) {
            if (lap)
                AppendToTable(course->lapLineTables[*table], COURSE_LAP_TABLE_ENTRIES, &state->tablePosition, line);
            else
                AppendToTable(course->junctionTables[*table], COURSE_JUNCTION_ENTRIES, &state->tablePosition, line);
        }
        // The last counted line closes the key directly, without a closing line.
        if (++state->index >= state->count) {
            (*table)++;
            EndKey(state);
        }
        return;
    }
    case RULE_OBJECT_PATHS:
        if (state->phase == 0) {
            // Unlike the lights, a count of 0 still takes one entry line here.
            state->count = desc->objectPathCount = KeyCount(key, line, desc->objectPathCount);
            state->phase = 1;
        } else if (state->phase == 1) {
            ObjectPath *path = &desc->objectPaths[state->index++];
            // Stays 0 when the line has four numbers, so the position is taken as written.
            // "2,5,0.25,10,0.5" means spline 2, clump 5, speed 10 and a start between 0.25 and
            // 0.75.
            float spread = 0.0f;
            sscanf(line, "%d,%d,%f,%f,%f", &path->splineIndex, &path->clumpIndex, &path->position, &path->speed,
                   &spread);
            path->position += RandomFloatRange(0.0f, spread);
            if (state->index >= state->count)
                state->phase = 2;
        } else {
            EndKey(state);
        }
        return;
    case RULE_RESET:
        if (state->phase == 0) {
            state->count = ReadCount(line, 0);
            state->phase = state->count > 0 ? 1 : 2;
        } else if (state->phase == 1) {
            // Rows past the last route are stepped over. A row takes up to 27 of its 28 entries,
            // which is nine triples.
            int m = state->index++;
            if (m < COURSE_MAX_ROUTES)
                ReadIntegerList(line, course->ResetInfo[m], COURSE_RESET_ENTRIES - 1);   // keeps the -1 end
            if (state->index >= state->count)
                state->phase = 2;
        } else {
            EndKey(state);
        }
        return;
    case RULE_SOUNDS:
        if (state->phase == 0) {
            state->count = desc->soundCount = KeyCount(key, line, desc->soundCount);
            state->phase = 1;
        } else if (state->phase == 1) {
            // The rows are global and may still hold earlier sounds, so they are emptied before
            // new ones come in. A file without this key leaves them as they are.
            memset(CourseSoundRows, 0, sizeof(CourseSoundRows));
            ReadName(line, desc->soundBankName, sizeof(desc->soundBankName));
            state->phase = 2;
        } else if (state->phase == 2) {
            SoundEntry *row = &CourseSoundRows[state->index++];   // at most 14 of the 30 rows
            char name[COURSE_DESC_LINE_BYTES];
            size_t n = 0;
            const char *p = line;
            // The name runs to the comma, without spaces, and is cut to the row's own size, so the
            // copy below fits together with its terminator.
            for (; *p && *p != ','; p++)
                if (*p != ' ' && n + 1 < sizeof(row->name))
                    name[n++] = *p;
            name[n] = 0;
            memcpy(row->name, name, n + 1);
            // Without a comma the type stays 0 from the memset.
            if (*p == ',')
                sscanf(p + 1, "%d", &row->type);
            if (state->index >= state->count)
                state->phase = 3;
        } else {
            // Waits for the line after the last row, when the rows are complete; a file that stops
            // before that line sets up no bank here.
            SetupCourseSoundBank(desc->soundBankName);
            EndKey(state);
        }
        return;
    }
}

// A line that fits no key is ignored, so blank lines and remarks may stand between keys.
static void MatchKey(ReaderState *state, const char *line)
{
    for (const CourseKey &key : courseKeys) {
        if (strncmp(line, key.text, (size_t)key.length) == 0) {
            state->key = &key;
            state->phase = 0;
            state->count = 0;
            state->index = 0;
            return;
        }
    }
}

static void ParseCourseDescription(const char *buffer, size_t size, const char *fileName, CourseDescription *desc)
{
    ReaderState state = {};
    state.fileName = fileName;
    size_t at = 0;
    char line[COURSE_DESC_LINE_BYTES];
    // A "#" as the first character of a line ends the reading, even in the middle of a list;
    // further along a line it is plain text.
    while (at < size && buffer[at] != '#') {
        size_t end = at;
        while (end < size && buffer[end] != '\n')
            end++;
        // a NUL ends the data as it would end a string
        size_t length = end - at;
        const char *nul = (const char *)memchr(buffer + at, 0, length);
        if (nul)
            length = (size_t)(nul - (buffer + at));
        // Just the copy is cut: the position moves on from the real line end, so the rest is not
        // taken for a new line.
        if (length >= sizeof(line))
            length = sizeof(line) - 1;   // an over-long line is cut
        memcpy(line, buffer + at, length);
        line[length] = 0;
        // A key line is used up by the match: text behind the key is not read, and values start on
        // the next line.
        if (state.key)
            ReadValueLine(&state, desc, line);
        else
            MatchKey(&state, line);
        // The part before the NUL has been handled as the last line.
        if (nul)
            break;
        // Steps over the newline. Two in a row make an empty line, which an open key takes as a
        // value line.
        at = end + 1;
    }
}

CourseDescription *ReadCourseDescriptionFromMemory(const uint8_t *bytes, size_t size, const char *fileName,
                                                   CourseDescription *desc)
{
    ClearCourseDescription(desc);
    if (size > COURSE_DESC_FILE_BYTES)
        size = COURSE_DESC_FILE_BYTES;
    // Null bytes count as an empty file, so the result is the cleared defaults.
    ParseCourseDescription((const char *)bytes, bytes ? size : 0, fileName, desc);
    return desc;
}

CourseDescription *ReadCourseDescription(const char *path, CourseDescription *desc)
{
    DebugPrintf("Loading course description file [%s]\n", path ? path : "");
    // One buffer shared by all calls, so one read has to finish before the next begins.
    static uint8_t buffer[COURSE_DESC_FILE_BYTES];
    memset(buffer, 0, sizeof(buffer));
    // Cleared before the open, because a failure returns without parsing and LoadCourse goes on
    // with this record: it must hold an empty world name, not the previous course's.
    ClearCourseDescription(desc);
    RwStream *stream = path ? RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, path) : nullptr;
    if (!stream) {
        DebugPrintf("error opening course description file\n");
        return nullptr;
    }
    // A short file gives a smaller size, and parsing stops there; what a longer file holds beyond
    // the buffer stays unread.
    RwUInt32 size = RwStreamRead(stream, buffer, sizeof(buffer));
    RwStreamClose(stream, nullptr);
    DebugPrintf("Reading Course Description file %s\n", path);
    ReadCourseDescriptionFromMemory(buffer, size, path, desc);
    DebugPrintf("Finished reading course decription file.\n\n");
    return desc;
}
