// endgame.cpp -- the end sequence (not drawn yet).
#include "endgame.h"

void UpdateEndGame(RwCamera *) {}
void RenderEndGame(RwCamera *) {}
