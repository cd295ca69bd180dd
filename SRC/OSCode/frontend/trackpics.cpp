// trackpics.cpp -- loading the challenge pictures. The entries are cleared
// before the old dictionary goes, so no entry ever points at a destroyed
// texture, and a failed load leaves them all empty.
#include "trackpics.h"

#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include "kit.h"
#include "plat.h"

RwTexDictionary *trackPicDic;
RwTexture *TrackPicTextures[TRACK_PIC_TEXTURES];
int32_t TrackPicCount;
int32_t TrackPicturesStale;

RwTexture *TrackPicTextureCallback(RwTexture *texture, void *)
{
    if (TrackPicCount >= TRACK_PIC_TEXTURES) {
        DebugPrintf("Too many track pic textures: %d left out\n", TrackPicCount);
        TrackPicCount++;
        return texture;
    }
    DebugPrintf("Setting up track pic texture %d\n", TrackPicCount);
    TrackPicTextures[TrackPicCount++] = texture;
    return texture;
}

static void ClearEntries(void)
{
    for (RwTexture *&entry : TrackPicTextures)
        entry = nullptr;
    TrackPicCount = 0;
}

void TrackPicturesTake(RwTexDictionary *dictionary)
{
    ClearEntries();
    if (dictionary)
        RwTexDictionaryForAllTextures(dictionary, TrackPicTextureCallback, nullptr);
}

void TrackPicturesDestroy(void)
{
    ClearEntries();
    if (!trackPicDic)
        return;
    DebugPrintf("Destroying trackPicDic\n");
    if (ChallengeMenuModel)
        SetClumpColourPreset(ChallengeMenuModel, nullptr, COLOURPRESET_DARK);
    RwTexDictionaryForAllTextures(trackPicDic, TextureDestroyFully, nullptr);
    RwTexDictionaryDestroy(trackPicDic);
    trackPicDic = nullptr;
}

int TrackPicturesLoad(int character)
{
    static const char *names[6] = {"p_tracks.txd", "r_tracks.txd", "d_tracks.txd",
                                   "g_tracks.txd", "v_tracks.txd", "h_tracks.txd"};
    const char *name = character >= 0 && character < 6 ? names[character] : "multi.txd";
    TrackPicturesDestroy();
    char path[FOLDER_BYTES + 32];
    if (!PlatPathJoin(path, (int)sizeof(path), TargetFolder, name))
        return 0;
    trackPicDic = LoadTextureDictionary(path);
    TrackPicturesTake(trackPicDic);
    TrackPicturesStale = 0;
    return trackPicDic != nullptr;
}
