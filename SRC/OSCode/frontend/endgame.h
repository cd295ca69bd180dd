// endgame.h -- the grand-finale end sequence.
#ifndef ENDGAME_H
#define ENDGAME_H

struct RwCamera;

void UpdateEndGame(RwCamera *camera);
void RenderEndGame(RwCamera *camera);

#endif
