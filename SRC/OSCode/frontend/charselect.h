// charselect.h -- the character select scene.
#ifndef CHARSELECT_H
#define CHARSELECT_H

struct SelectSceneRecord {
    int built;
    int active;
};
extern SelectSceneRecord SelectScene;

void CharacterSelectSetUp(SelectSceneRecord *scene);
void CharacterSelectSetActive(SelectSceneRecord *scene, int active);
void CharacterSelectDestroy(SelectSceneRecord *scene);

#endif
