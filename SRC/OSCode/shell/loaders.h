// loaders.h -- the loaders of models, worlds, dictionaries and lump files.
#ifndef LOADERS_H
#define LOADERS_H

struct RwCamera;
struct RwMatrix;
struct RwTexDictionary;

int LoadPowerupModels(const char *path);
int LoadMatrixList(const char *path, RwMatrix *matrices, int capacity);
void RenderMenuModel(RwCamera *camera);

// A texture dictionary file, or null; the first logs what it loaded or could not.
RwTexDictionary *LoadTextureDictionary(const char *path);
RwTexDictionary *LoadTextureDictionaryQuiet(const char *path);
// Empties the interface-model pool; then LoadInterfaceModels converts the
// interface models and loads the language texts.
void ResetInterfaceModelPool(void);
int LoadInterfaceModels(void);

#endif
