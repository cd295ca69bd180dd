// shadows.cpp -- projected shadows and ground probes. The course's collision
// queries are not wired in yet, so the probes find no ground.
#include "shadows.h"

#include "racers.h"
#include "shell/misc.h"

static void ReadyShadowTexture(RwTexture *texture)
{
    RwTextureSetFilterMode(texture, rwFILTERLINEAR);
    RwTextureSetAddressing(texture, rwTEXTUREADDRESSCLAMP);
}

void VehicleSetupShadowTextures(Vehicle *model)
{
    RwTexture *shadow = RwTexDictionaryFindNamedTexture(model->textureDictionary, "shadow");
    RwTexture *creature = RwTexDictionaryFindNamedTexture(model->textureDictionary, "c_shad");
    if (!shadow) {
        DebugPrintf("\nSHADOW ERROR: could not find vehicle shadow texture in vehicle texture dictionary\n");
        FatalExit(-1);
    }
    ReadyShadowTexture(shadow);
    if (creature)
        ReadyShadowTexture(creature);
    else
        DebugPrintf("\nSHADOW WARNING: could not find creature shadow texture in vehicle texture dictionary\n");
}

float GroundDistanceBelow(float, float, float)
{
    return 0.0f;
}
