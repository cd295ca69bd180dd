// antmodels.cpp -- ant character models (the lump file is not read yet).
#include "antmodels.h"

AntModel AntModels[ANT_MODELS];

int LoadAntLumpFile(const char *) { return 0; }

void AntModelSetUp(int model, int character)
{
    if (model >= 0 && model < ANT_MODELS)
        AntModels[model].type = character;
}

void AntSetupShadowTexture(int) {}

int AntModelCharacter(const AntModel *model)
{
    return model ? model->type : 0;
}

float AntModelFullChannelTime(const AntModel *model, int channel)
{
    if (!model || channel < 0 || channel >= ANT_FULL_CHANNELS || !model->fullChannels[channel])
        return 0.0f;
    return model->fullChannels[channel]->currentTime;
}
