// antmodels.h -- the ant character models of the racers.
#ifndef ANTMODELS_H
#define ANTMODELS_H

int LoadAntLumpFile(const char *path);
void AntModelSetUp(int model, int character);
void AntSetupShadowTexture(int racer);
// The current time of a model's whole-skeleton animation channel (0 while none plays).
float AntModelFullChannelTime(int model, int channel);

#endif
