// sampledata.h -- the writers of the sample data root, one per kind of content.
#ifndef SAMPLEDATA_H
#define SAMPLEDATA_H

#include <stddef.h>

#include <string>

struct SampleWriter {
    const char *name;
    int (*write)(const char *root);   // 1 or 0
};

int SampleWriteFolders(const char *root);
int SampleIsDirectory(const char *path);
// Makes every folder of path (up to its last slash).
void SampleMakeFolders(char *path);
struct RwStream;
// Opens ROOT/relative (made of backslash-separated folders) for writing,
// making the folders on the way.
RwStream *SampleOpenForWriting(const char *root, const char *relative);
// Closes the stream; 1 when it closed and ok is set.
int SampleFinish(RwStream *stream, int ok);
struct RpClump;
// The shaped model of power.lmp index (box, shield, halo, shots, boost, smoke
// bomb, dispensers, traps, the bugs and the loading screen's gateway); null
// for the others (sd_powermodels.cpp).
RpClump *SamplePowerShape(int index);
// A sample texture dictionary, clump and world in textures/, models/ and worlds/ (sd_kit.cpp).
int SampleWriteKit(const char *root);
// power.lmp, leaves.mts, the twelve interface models, a spline, an
// animation, an "fnt" image and a world in each "BSPS" folder (sd_loaders.cpp).
int SampleWriteLoaders(const char *root);
// Texture lists with their BMP and PNG images for the dictionary build (sd_textures.cpp).
int SampleWriteTextureLists(const char *root);
// One texture list (CRLF lines) under the root, with an image per line in folder.
int SampleWriteTextureList(const char *root, const char *list, const char *folder, const char *lines);
// A vehicle file for every vehicle type, with the texture lists of their
// dictionaries (and the three dictionaries no list builds) (sd_vehicles.cpp).
int SampleWriteVehicles(const char *root);
struct RpGeometry;
// Gives a geometry extra shapes, each its first squashed along y about the
// first one's bounding sphere centre by its own factor, and interpolators
// looping through all of them; 1 when done (sd_vehicles.cpp).
int SampleAddSquashedShapes(RpGeometry *g, const float *squash, int extra);
// The five logo movies in logo/ (sd_movies.cpp).
int SampleWriteMovies(const char *root);
// The readme of each language the launcher opens, in the root (sd_install.cpp).
int SampleWriteReadmes(const char *root);
// Marks root installed in the settings store, as the disc's set-up program
// leaves it: installstatus "2", installpath the root's full path, language
// English; a value the store has already stays (sd_install.cpp).
int SampleMarkInstalled(const char *root);

// The text fonts bmpfont/24bit/16.fnt and bmpfont/pc.fnt (sd_fonts.cpp).
int SampleWriteFonts(const char *root);
// The six language tables under font/ (sd_texts.cpp).
int SampleWriteLanguageTexts(const char *root);
// The "digits" texture: 256 x 256, white, its 23 cells' glyphs in the alpha.
struct RwImage;
RwImage *SampleDigitsImage(void);
// A width x height image of depth bits with its pixels; null (nothing kept)
// when it cannot be had.
RwImage *SampleNewImage(int width, int height, int depth);
// A letter of the text face (code) laid over a 32-bit image in ink, its cell
// height pixels high from top, centred on centreX, as wide as its advance
// makes it; 0 when no glyph could be made.
struct RwRGBA;
int SampleStampGlyph(RwImage *image, int code, int centreX, int top, int height, RwRGBA ink);

// select.lmp and the front end's scene texture lists (sd_scenes.cpp).
int SampleWriteScenes(const char *root);
// The end sequence's pictures (its stage, props, billboard and characters'
// skins) by texture name, null for other names (sd_scenes.cpp).
RwImage *SampleEndGameImage(const char *name);

// kivo.lmp, the ant characters' animations and models (sd_ants.cpp).
int SampleWriteAnts(const char *root);
// The track every sample course shares, in its own folder (sd_track.cpp).
#define SAMPLE_TRACK_FOLDER "kivo_art\\tracks\\shared"
enum { SAMPLE_TRACK_SPLINES = 16, SAMPLE_TRACK_AI_NODES = 40 };
// Route 1 has a branch: after node BRANCH_FROM the main line keeps to an
// infield lane of the far straight while branch nodes 40..43 run beside it on
// the rest of the road, joining again at node BRANCH_TO.
enum { SAMPLE_BRANCH_ROUTE = 1, SAMPLE_BRANCH_FROM = 15, SAMPLE_BRANCH_TO = 20, SAMPLE_BRANCH_NODES = 4 };
int SampleWriteTrack(const char *root);
// The stem of a course's own ground beside the shared loop's (the path's, with
// its mud hole: SAMPLE_TRACK_FOLDER\pcbsps\<stem>.bsp and <stem>invisible.bsp),
// or null for a course on the shared loop.
const char *SampleMudWorldStem(int course);
// A route round the loop cut into nodes AI nodes: its AI world and AI data file.
int SampleWriteLoopRoute(const char *root, const char *world, const char *aid, int nodes);
struct RwV3d;
// The shared invisible collision world with a floating pad over each point
// (red 76, green the pad's number).
int SampleWriteInvisibleWithPads(const char *root, const char *relative, const RwV3d *pads, int count);
// The grand finale's long route, placement files and splines (sd_finale.cpp).
enum { SAMPLE_FINALE_COURSE = 34, SAMPLE_FINALE_NODES = 240 };   // its route 0's AI nodes
int SampleWriteFinale(const char *root);
struct RwV3d;
float SampleLoopLength(void);
// The centre line at a distance along the loop, and the direction of travel there.
void SampleLoopPoint(float s, RwV3d *point, RwV3d *direction);
// A centre line: its length, and its point and direction of travel at a
// distance along it (the loop's, or another's).
struct SampleCentreLine {
    float (*length)(void);
    void (*point)(float s, RwV3d *point, RwV3d *direction);
};
// The shared track's road laid along another centre line from segment first
// to last (of 160 a length; beyond both ends the line goes on), open, with
// walls across its ends: SAMPLE_TRACK_FOLDER\pcbsps\<stem>.bsp (and its
// low-detail twin), <stem>invisible.bsp where the ants stand, <stem>hop.bsp;
// and a route of nodes AI nodes along such a line.
int SampleWriteOpenRoad(const char *root, const SampleCentreLine *line, int first, int last, const char *stem);
int SampleWriteRouteAlong(const char *root, const SampleCentreLine *line, const char *world, const char *aid, int nodes);
// The frame the game's minimap takes from such a route's AI data (with the
// branch of SAMPLE_BRANCH_ROUTE or without): the box of its node points, each
// moved a unit away from its corner 0.
void SampleRouteMapBox(const SampleCentreLine *line, int branch, int nodes, float *minX, float *minZ, float *maxX,
                       float *maxZ);
// The downhill run of the courses made for the simple control, the snow
// city, grassy and anthill (sd_downhill.cpp): whether a course races on it,
// its world, invisible and hop names in the description, its grid lines
// (its routes' files are those of SampleRouteFilesOf with the stem
// "downhill"), and the writer of its worlds and routes.
int SampleDownhillCourse(int course);
const SampleCentreLine *SampleDownhillLine(void);
void SampleDownhillWorlds(char *world, char *invisible, char *hop, size_t size);
void SampleDownhillGrid(std::string &text);
int SampleWriteDownhill(const char *root);
// The description file of every course number and its low-detail twin, and
// the courses' texture lists (sd_courses.cpp).
int SampleWriteCourses(const char *root);
// The creature courses' models (sd_creatures.cpp): bodies of 13 and 41 morph
// targets and a walker whose hierarchy sits on a child frame; by course, the
// model of a clump (null: the shared ones), the creature animations and the sky domes.
int SampleWriteCreatureModels(const char *root);
const char *SampleCourseClumpModel(int course, int clump);
int SampleCourseCreatureAnims(int course);
int SampleCourseSkyDomes(int course);
// The slalom and collect courses' own content (sd_slalomcollect.cpp): the model file
// (in the shared track's models folder, without ".dff") of a course's clump,
// or null for the shared ones; the placement files of a course (their number,
// 0 for the shared one); and the writer of those models and placement files.
const char *SampleScriptClumpFile(int course, int clump);
int SampleScriptMtsFiles(int course, const char **names, int capacity);
int SampleWriteSlalomCollectContent(const char *root);
// The hazard courses' models (boxes of 2, 3, 4, 6 and 19 morph targets, a
// creature with its hierarchy on a child frame) and the open downhill
// splines "slope00".. (sd_hazards.cpp); per hazard course number its clumps and
// extra worlds (null for the other courses), spline stem and creature
// animations.
enum { SAMPLE_SLOPES = 3, SAMPLE_SLOPE_POINTS = 11 };
#define SAMPLE_SLOPE_LENGTH 20.0f
#define SAMPLE_SLOPE_DROP 4.0f
int SampleWriteHazards(const char *root);
// A spline named name, of count points of the type, in the file at relative.
int SampleWriteSplineFile(const char *root, const char *relative, const char *name, int count, int type,
                          const RwV3d *points);
// SAMPLE_TRACK_FOLDER\splines\<name>.spl: a spline of count points of the type.
int SampleWriteSpline(const char *root, const char *name, int count, int type, const RwV3d *points);
const char *SampleHazardSplineStem(int course);
int SampleHazardCreatureAnims(int course);

// What the water and meadow course scripts ask of their description beyond
// the common one: their clump files and extra worlds (names under the shared
// track's models and bsps), null for other courses; the extra lines of a
// course folder's texture lists ("" for most); the crowd sheet (32-bit, black
// where no figure stands); and the clumps and water world these lists name
// (sd_scriptcontent.cpp).
struct SampleScriptContent {
    int number;
    int clumpCount;
    const char *const *clumps;
    int extraCount;
    const char *const *extras;
};
const SampleScriptContent *SampleScriptContentOf(int number);
const SampleScriptContent *SampleHazardContentOf(int number);   // sd_hazards.cpp
// The tongue and striking skateboard creatures' and the snow city's rows,
// the tongue course's spline stem (null for the others) and the writer of
// its splines (sd_skatesnow.cpp).
const SampleScriptContent *SampleSkateSnowContentOf(int number);
const char *SampleTongueSplineStem(int course);
int SampleWriteSkateSnowContent(const char *root);
const char *SampleScriptTextures(const char *folder);
RwImage *SampleCrowdImage(void);
int SampleWriteScriptContent(const char *root);
// The sky textures (CRLF lines) a course folder's scripts put on the sky
// dome, "" for none (sd_skiesroutes.cpp).
const char *SampleSkyTextures(const char *folder);
// The AI nodes of a course's route (SAMPLE_TRACK_AI_NODES but for the
// scripts that want a longer one), the names of its AI world and data file
// in the description, and the writer of the longer routes (sd_skiesroutes.cpp).
int SampleRouteNodes(int course, int route);
void SampleRouteFiles(int course, int route, char *world, char *aid, size_t size);
// The same for a route of nodes AI nodes of a road named by stem ("loop": the shared loop's).
void SampleRouteFilesOf(const char *stem, int route, int nodes, char *world, char *aid, size_t size);
int SampleWriteLongRoutes(const char *root);
// The minimap image of a texture name "map<course>_<route>": the route's road
// as a light band on a dark ground, where the game's minimap puts the racers
// on it; null for other names (sd_minimaps.cpp).
RwImage *SampleMapImage(const char *name);
// The grand finale's own lines in its description: the long route 0, its
// clumps, placement files and splines (sd_finale.cpp).
void SampleFinaleDescription(std::string &text);

// The sound banks and music tracks under kivo_audio (sd_sound.cpp): every
// effect a 22,050 Hz mono tone of its own (its "_s" companion the exact
// negation), every track a 44,100 Hz stereo tone of its own.
int SampleWriteSounds(const char *root);

// The sound lines of the sample course's description: its sound folder and
// (name, kind) rows. Kind 1 surfaces, 2 loops, 3, 4 and 5 one-shots (5: the
// course scripts' sounds 20 and 21); the fourth
// loop is one too many and the first kind-4 sound has no companion, so those
// rows load nothing.
struct SampleCourseSound {
    const char *name;
    int kind;
};
extern const char SampleCourseSoundBank[];
extern const SampleCourseSound SampleCourseSounds[];
extern const int SampleCourseSoundCount;

#endif
