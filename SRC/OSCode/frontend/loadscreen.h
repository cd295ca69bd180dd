// loadscreen.h -- the loading screen.
#ifndef LOADSCREEN_H
#define LOADSCREEN_H

void UpdateLoadingScreen(void);
void RenderLoadingScreen(void);
void CreateLoadingScreen(void);
void DestroyLoadingScreen(void);

#endif
