// loaders.h -- the game's door to its content: plug-in attachment and the
// image formats at engine start, one loader per file kind (model, world,
// texture dictionary, spline, animation, matrix list, "fnt" image), the lump
// file power.lmp with the model sets made from it, the interface models
// converted into 2D records in the dynoram pool, and the challenge-menu model.
// Loaders write their success or error line to the debug log (and, for
// models, worlds and matrix lists, to the load log) and return null / 0 on
// failure; the callers decide what is fatal.
#ifndef LOADERS_H
#define LOADERS_H

#include <stdint.h>

struct RpClump;
struct RpSpline;
struct RpWorld;
struct RwCamera;
struct RwFrame;
struct RwImage;
struct RwMatrix;
struct RwTexDictionary;
struct RpHAnimAnimation;

int AttachPlugins(void);
int RegisterImageFormats(void);
RwImage *FntImageRead(const char *path);
RwImage *FntImageWrite(RwImage *image, const char *path);

// imagePath, when given, becomes the folder missing textures are read from.
RpClump *LoadDff(const char *path, const char *imagePath);
RpWorld *LoadBsp(const char *path, const char *imagePath);
// Upper-case the caller's path in place and load from the first "BSPS" folder
// renamed "PCBSPS" (resp. "LOWPCBSPS"); null when the path holds no "BSPS" or
// the new path does not fit in 63 characters.
RpWorld *LoadBspPc(char *path, const char *imagePath);
RpWorld *LoadBspLowDetail(char *path, const char *imagePath);
RwTexDictionary *LoadTextureDictionary(const char *path);
RwTexDictionary *LoadTextureDictionaryQuiet(const char *path);
RpSpline *LoadSpline(const char *path);
RpHAnimAnimation *LoadAnimation(const char *path);
// Reads the file's Matrix chunks into matrices (at most capacity of them) and
// puts their count in *count (0 when none was; count may be null): 1 when at
// least one matrix was read, else 0. The callers draw only the matrices read.
int LoadMatrixList(const char *path, RwMatrix *matrices, int capacity, int32_t *count);

// ---- power.lmp and the model sets made from it ----
enum {
    POWER_MODEL_SLOTS = 32,
    POWER_MODELS_NEEDED = 23,
    POWER_PICKUPS = 16,
    START_SIGNAL_MODELS = 4,
    LEAF_BORDER_LEAVES = 121,
    LOADING_SCREEN_MODELS = 2,
};
extern RpClump *PowerPickupModels[POWER_PICKUPS];   // the clump of each power-up pick-up
extern RpClump *StartSignalModels[START_SIGNAL_MODELS];
extern RpClump *PowerBugModels[8];
extern RpClump *PowerModelsA[8], *PowerModelsB[64], *PowerModelsC[64], *PowerModelsD[64], *PowerModelsE[8];
extern RpClump *PowerModelsF[8], *PowerModelsG[8], *PowerModelsH[64], *PowerModelsI[64], *PowerModelsJ[8];
extern RpClump *ChallengeMenuModel;
extern RpClump *LeafBorderLeaves[LEAF_BORDER_LEAVES];
extern RpClump *LoadingScreenModels[LOADING_SCREEN_MODELS];
extern RwMatrix LeafBorderMatrices[LEAF_BORDER_LEAVES];   // "leaves.mts"
extern int32_t LeafBorderCount;   // the matrices leaves.mts gave

// Reads power.lmp and makes every set. 1 when all 23 models were there and
// every set was made; a missing model is reported and leaves its set empty.
int LoadPowerupModels(const char *path);
// The groups the sets are destroyed in at shutdown, each under its own log
// line: the start bugs; the six sets of 8 power-up bugs; the five sets of 64
// power-up items with the pick-ups and the challenge card; the leaf border's
// clones; the loading screen's models (after the loading screen's clones).
enum {
    POWER_GROUP_START_BUGS,
    POWER_GROUP_BUGS,
    POWER_GROUP_ITEMS,
    POWER_GROUP_LEAVES,
    POWER_GROUP_LOADING_SCREEN,
    POWER_GROUPS
};
void DestroyPowerupGroup(int group);
// Destroys every set.
void DestroyPowerupModels(void);

// ---- interface models ----
// A record in the dynoram pool: word 0 the vertex count V, words 1 to 5 the
// triangle counts of material groups 0 to 4, then V (x, y) pairs of reals in
// screen pixels, V RGBA words, then the triangles as uint16 index triples.
enum { DYNORAM_WORDS = 32768, INTERFACE_MODEL_HEADER_WORDS = 6, INTERFACE_MODEL_GROUPS = 5 };
extern uint32_t Dynoram[DYNORAM_WORDS];
extern int32_t DynoramFill;
extern uint32_t *WBorderModel, *EButtonModel, *TitleModel, *NavBarModel, *ButtonModel, *PositionModel;
extern uint32_t *SelectModel, *PosnLapModel, *LapTimeModel, *SliderModel, *CrossModel, *TickModel;

void ResetInterfaceModelPool(void);
// Appends one record and points *model at it; returns the words taken. A
// model that cannot be converted points *model at an empty record (no
// vertices, no triangles) and takes no words.
int ConvertInterfaceModel(uint32_t **model, const char *path);
void LoadInterfaceModels(void);

#endif
