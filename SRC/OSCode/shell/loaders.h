// loaders.h -- the loaders of models, worlds, dictionaries and lump files.
#ifndef LOADERS_H
#define LOADERS_H

struct RwCamera;
struct RwMatrix;

int LoadPowerupModels(const char *path);
int LoadMatrixList(const char *path, RwMatrix *matrices, int capacity);
void RenderMenuModel(RwCamera *camera);

#endif
