// antmodels.h -- the ant character models of the racers.
#ifndef ANTMODELS_H
#define ANTMODELS_H

int LoadAntLumpFile(const char *path);
void AntModelSetUp(int model, int character);
void AntSetupShadowTexture(int racer);

#endif
