// menumodel.h -- the challenge-select menu's turning model (loaded with the
// interface models): where it stands in front of the camera as the browser
// moves, and its drawing over the frame.
#ifndef MENUMODEL_H
#define MENUMODEL_H

#include <stdint.h>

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
void RenderMenuModel(RwCamera *camera);

#endif
