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
