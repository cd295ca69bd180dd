// antmodels.h -- the ant character models of the racers: one record per racer
// slot (six characters set up), with their parts, frames and animation
// channels. The lump file is not read yet: the records stay empty.
#ifndef ANTMODELS_H
#define ANTMODELS_H

#include <stdint.h>

#include "kit.h"

enum { ANT_MODELS = 8, ANT_ANIMATIONS = 128, ANT_CLUMPS = 64, ANT_FULL_CHANNELS = 12 };

struct AntModel {
    int32_t type;                          // character 0..5
    RpAtomic *skinnedParts[2];
    RpAtomic *altParts[2];
    RpAtomic *morphAttachments[2];
    RpAtomic *extraPart;
    RwFrame *rootFrame;
    int32_t ready;
    int32_t animate;
    RpHAnimHierarchy *baseHierarchy;
    RpHAnimHierarchy *outputHierarchy;
    RpHAnimHierarchy *outputRegions[5];
    RpHAnimHierarchy *fullChannels[ANT_FULL_CHANNELS];
    RpHAnimHierarchy *upperChannels[21];
    RpHAnimHierarchy *region6Channels[6];
    RpHAnimHierarchy *region8Channels[6];
    RpHAnimHierarchy *region4Channels[2];
    RpHAnimHierarchy *region5Channel;
    RpHAnimHierarchy *blendFull[2];
    RpHAnimHierarchy *blendUpper[2];
    RpHAnimAnimation *animations[ANT_ANIMATIONS];
    RwTexDictionary *textureDictionary;
};

extern AntModel AntModels[ANT_MODELS];

int LoadAntLumpFile(const char *path);
void AntModelSetUp(int model, int character);
void AntSetupShadowTexture(int racer);
// The character of a racer's model, 0 when it has none.
int AntModelCharacter(const AntModel *model);
// The current time of a model's whole-skeleton animation channel (0 without one).
float AntModelFullChannelTime(const AntModel *model, int channel);

#endif
