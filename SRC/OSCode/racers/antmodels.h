// antmodels.h -- the ant character models: the lump file "kivo.lmp" read
// into two tables (its animations and its clumps), and one model record per
// racer slot (six characters set up): seven atomics cloned from the lump's
// clumps on their own frame tree, the skeleton that drives the two skinned
// body parts, and a bank of animation channels with the output hierarchy the
// animation mixer blends them into. Also the body's "black" texture swap and
// the render operations the racer and front-end renderers call.
#ifndef ANTMODELS_H
#define ANTMODELS_H

#include <stdint.h>

#include "kit.h"

enum {
    ANT_MODELS = 8, ANT_CHARACTERS = 6, ANT_ANIMATIONS = 128, ANT_CLUMPS = 64,
    ANT_FULL_CHANNELS = 12, ANT_UPPER_CHANNELS = 21, ANT_REGION_CHANNELS = 6,
};
// The skeleton's node ids the model looks up.
enum { ANT_NODE_UPPER = 2, ANT_NODE_HEAD = 4, ANT_NODE_LOWER = 5, ANT_NODE_LEFT = 6, ANT_NODE_LEFT_HAND = 7,
       ANT_NODE_RIGHT = 8, ANT_NODE_RIGHT_HAND = 9 };

struct AntModel {
    int32_t type;                          // character 0..5
    RpAtomic *skinnedParts[2];             // skinned to outputHierarchy
    RpAtomic *altParts[2];
    RpAtomic *morphAttachments[2];         // on the skeleton frames of nodes 7 and 9
    RpAtomic *extraPart;
    RwFrame *rootFrame;                    // holds the parts' frames
    int32_t ready;                         // the render operations draw only while 1
    int32_t animate;
    int32_t drawn;                         // set by each racer update once its frame is placed
    RpHAnimHierarchy *baseHierarchy;       // owned by the first skinned part's frame tree
    RpHAnimHierarchy *outputHierarchy;
    RpHAnimHierarchy *outputRegions[5];    // at nodes 2, 6, 8, 4, 5 of the output
    RpHAnimHierarchy *fullChannels[ANT_FULL_CHANNELS];
    RpHAnimHierarchy *upperChannels[ANT_UPPER_CHANNELS];
    RpHAnimHierarchy *region6Channels[ANT_REGION_CHANNELS];
    RpHAnimHierarchy *region8Channels[ANT_REGION_CHANNELS];
    RpHAnimHierarchy *region4Channels[2];
    RpHAnimHierarchy *region5Channel;
    RpHAnimHierarchy *blendFull[2];
    RpHAnimHierarchy *blendUpper[2];
    RpHAnimAnimation *animations[ANT_ANIMATIONS];   // not owned
    RwTexDictionary *textureDictionary;
};

// The animation slots: the animation a channel plays, column a for the
// characters 0-2 and b for 3-5. The groups are the whole-skeleton channels and
// the sub-hierarchies at nodes 2, 6, 8, 4 and 5 (node 0: the whole skeleton).
struct AntSlot {
    int16_t a, b;
};
enum { ANT_SLOT_GROUPS = 6 };
struct AntSlotGroup {
    const AntSlot *slots;
    int count;
    int32_t node;
};
extern const AntSlotGroup AntSlotGroups[ANT_SLOT_GROUPS];

extern RpHAnimAnimation *AntAnimations[ANT_ANIMATIONS];
extern RpClump *AntClumps[ANT_CLUMPS];
extern AntModel AntModels[ANT_MODELS];

// Reads the lump file into AntAnimations and AntClumps (the permanent
// dictionary current, so the clumps' textures resolve). Returns the
// animations read x 65536 + the clumps read; 0 when the file does not open.
// A sub-lump count other than 2 ends the program (-3).
int LoadAntLumpFile(const char *path);
// Destroys what LoadAntLumpFile read (after the models are destroyed).
void AntLumpRelease(void);

// Builds a model as character 0..5 from the tables; a model without its two
// skinned parts or its skeleton stays not ready (a line says so).
void AntModelSetUp(AntModel *model, int character);
void AntModelCloneParts(AntModel *model);
void AntModelCloneSkinnedPart(AntModel *model, int slot, RpClump *clump);
void AntModelCloneAltPart(AntModel *model, int slot, RpClump *clump);
void AntModelCloneExtraPart(AntModel *model, RpClump *clump);
void AntModelCloneMorphPartA(AntModel *model, RpClump *clump);
void AntModelCloneMorphPartB(AntModel *model, RpClump *clump);
void AntModelBuildFrameTree(AntModel *model);
void AntModelCreateHierarchies(AntModel *model);
void AntModelSetAnimations(AntModel *model);
// Releases everything the model owns and zeroes it.
void AntModelDestroy(AntModel *model);

// black non-zero: the permanent dictionary's "black" on the body material
// (its absence ends the program); 0: the body's own texture back.
void AntModelUseBlackTexture(AntModel *model, int black);
int AntModelIsBlack(const AntModel *model);

// 1 when the set-up built the model (its two skinned parts, its frame tree and
// its skeleton): only such a model may be switched on for drawing.
int AntModelComplete(const AntModel *model);
// Draw the model's atomics in the current camera (nothing unless ready).
void AntModelRenderPart(AntModel *model, int part);
void AntModelRenderAlt(AntModel *model, int part);
void AntModelRenderBody(AntModel *model);

// The character of a racer's model, 0 when it has none.
int AntModelCharacter(const AntModel *model);
// The current time of a model's whole-skeleton animation channel (0 without one).
float AntModelFullChannelTime(const AntModel *model, int channel);

#endif
