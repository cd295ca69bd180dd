// menumodel.cpp -- the challenge-select menu's model in front of the camera.
#include "menumodel.h"

#include "menus.h"
#include "present.h"
#include "trackpics.h"

#include "base/gamestate.h"
#include "base/loaders.h"
#include "base/misc.h"
#include "base/rendertools.h"
#include "course/course.h"
#include "course/courseframe.h"

#include "kit.h"

int32_t ChallengeMenuShown;
int32_t ChallengeMenuTimer;

void MenuModelPlace(RwFrame *frame, const RwMatrix *camera, float selected, float displayed, int32_t frameCount,
                    int32_t timer)
{
    // Turned and tilted about axes through the camera, not the world's
    // origin: the camera's position is put back last.
    RwMatrix turned = *camera;
    turned.pos = {0.0f, 0.0f, 0.0f};
    RwFrameTransform(frame, &turned, rwCOMBINEREPLACE);
    float t = selected - displayed;
    t = t < -1.0f ? -1.0f : (t > 1.0f ? 1.0f : t);
    if (t != 0.0f)
        RwFrameRotate(frame, &camera->up, 90.0f * t, rwCOMBINEPRECONCAT);
    RwFrameRotate(frame, &camera->up, 15.0f * SineTable[(frameCount * 4) & (SINE_TABLE_SIZE - 1)], rwCOMBINEPRECONCAT);
    RwFrameRotate(frame, &camera->at, 45.0f, rwCOMBINEPOSTCONCAT);
    RwV3d move;
    RwV3dScale(&move, &camera->at, 35.5f);
    RwFrameTranslate(frame, &move, rwCOMBINEPOSTCONCAT);
    int k = timer < 800 ? (timer / 2 < 256 ? timer / 2 : 256) : 256 - ((timer - 800) / 2 < 256 ? (timer - 800) / 2 : 256);
    RwV3dScale(&move, &camera->up, -19.25f - (float)k / 20.0f);
    move.x += 2.0f;
    RwFrameTranslate(frame, &move, rwCOMBINEPOSTCONCAT);
    RwV3dScale(&move, &camera->right, 17.25f);
    RwFrameTranslate(frame, &move, rwCOMBINEPOSTCONCAT);
    RwFrameTranslate(frame, &camera->pos, rwCOMBINEPOSTCONCAT);
}

// The colour preset of the challenge shown: dark while the player's rank is
// not good enough to enter it, else the beaten or the open look.
int MenuModelPreset(const ChallengeRecord *record, int32_t playerRank)
{
    if (playerRank > record->rankToEnter)
        return 0;
    return record->beaten ? 2 : 1;
}

void MenuModelDress(RpClump *model)
{
    RwRGBA white = {255, 255, 255, 255};
    ClumpSetMaterialColour(model, nullptr, &white);
    int index = (int)ChallengeBrowserTarget;
    if (index < 0 || index >= TRACK_PIC_TEXTURES || index >= CHALLENGE_TABLE_SIZE || !TrackPicTextures[index] ||
        !CurrentChallengeTable)
        return;
    SetClumpColourPreset(model, TrackPicTextures[index], MenuModelPreset(&CurrentChallengeTable[index], PlayerRank));
}

void RenderMenuModel(RwCamera *camera)
{
    if (!ChallengeMenuShown || !ChallengeMenuModel || !ChallengeMenuModel->frame || !camera || !camera->frame)
        return;
    MenuModelPlace(ChallengeMenuModel->frame, RwFrameGetLTM(camera->frame), ChallengeBrowserTarget,
                   ChallengeBrowserPosition, FrameCount, ChallengeMenuTimer);
    MenuModelDress(ChallengeMenuModel);
    RwRGBA black = {0, 0, 0, 0};
    RwCameraClear(camera, &black, rwCAMERACLEARZ);
    // lit by the course's lights when there is a course to take them from
    RpWorld *lights = CurrentCourse ? CurrentCourse->lightWorld : nullptr;
    int begun = lights ? BeginWorldPass(lights, camera) : RwCameraBeginUpdate(camera) != nullptr;
    if (!begun)
        return;
    RwRenderStateSet(rwRENDERSTATEZTESTENABLE, (void *)1);
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)1);
    RpClumpRender(ChallengeMenuModel);
    if (lights)
        EndWorldPass(lights, camera);
    else
        RwCameraEndUpdate(camera);
}
