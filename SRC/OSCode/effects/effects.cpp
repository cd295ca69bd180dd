// effects.cpp -- the effect registry (no effect types yet).
#include "effects.h"

void RegisterAllEffects(void) {}
void EffectsReset(void) {}
void EffectsClear(void) {}
void EffectsSetUp(void) {}
void ResetSpriteBatch(void) {}
void BatchEffectSprites(int, float) {}
