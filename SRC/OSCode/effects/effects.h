// effects.h -- short-lived sprite effects started by id, and their batch.
#ifndef EFFECTS_H
#define EFFECTS_H

void RegisterAllEffects(void);
void EffectsReset(void);
void EffectsClear(void);
void EffectsSetUp(void);
void ResetSpriteBatch(void);
void BatchEffectSprites(int view, float zoom);

#endif
