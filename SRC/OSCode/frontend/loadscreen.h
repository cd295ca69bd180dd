// loadscreen.h -- the loading screen.
#ifndef LOADSCREEN_H
#define LOADSCREEN_H

#include <stdint.h>

// 1 while the title logo shows, 2 once the loading scene is built.
extern int32_t LoadingScreenMode;

void UpdateLoadingScreen(void);
void RenderLoadingScreen(void);
void CreateLoadingScreen(void);
void DestroyLoadingScreen(void);

#endif
