// antmodels.cpp -- ant character models (not loaded yet).
#include "antmodels.h"

int LoadAntLumpFile(const char *) { return 0; }
void AntModelSetUp(int, int) {}
void AntSetupShadowTexture(int) {}
float AntModelFullChannelTime(int, int) { return 0.0f; }
