// menumodel.h -- the challenge-select menu's turning model (loaded with the
// interface models): where it stands in front of the camera as the browser
// moves, and its drawing over the frame.
#ifndef MENUMODEL_H
#define MENUMODEL_H

#include <stdint.h>

struct ChallengeRecord;
struct RpClump;
struct RwCamera;
struct RwFrame;
struct RwMatrix;

// Set by the front end: whether the challenge-select menu is shown (and not
// closed), and its transition timer.
extern int32_t ChallengeMenuShown;
extern int32_t ChallengeMenuTimer;
// Places a frame in front of the camera as the menu model stands: selected
// and displayed are the browser's positions, timer the transition timer.
void MenuModelPlace(RwFrame *frame, const RwMatrix *camera, float selected, float displayed, int32_t frameCount,
                    int32_t timer);
// The colour preset the model's track picture takes: 0 (dark) while the
// player's rank is above the one the challenge asks for entry, 2 once beaten,
// else 1.
int MenuModelPreset(const ChallengeRecord *record, int32_t playerRank);
// Every material of the model white, then the track picture of the selected
// challenge (when it has one) in the challenge's preset.
void MenuModelDress(RpClump *model);
// Draws the model in white with the selected challenge's track picture.
void RenderMenuModel(RwCamera *camera);

#endif
