// loaders.cpp -- content loaders. Lump files are not read yet.
#include "loaders.h"

#include "misc.h"

int LoadPowerupModels(const char *path)
{
    DebugPrintf("Power-up models not loaded from %s\n", path);
    return 0;
}

int LoadMatrixList(const char *path, RwMatrix *, int)
{
    DebugPrintf("Matrix list not loaded from %s\n", path);
    return 0;
}

void RenderMenuModel(RwCamera *) {}
