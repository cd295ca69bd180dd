// hooks.h -- the one place the layers' upward needs are met: the course
// scripts' table for the course frame and the drivers, the course frame's
// race hooks (power-ups, drivers, racers), the effects' scene hooks
// (ground world, power-up marker) and the drivers' developer page (the
// head-up display's ring gauge).
#ifndef HOOKS_H
#define HOOKS_H

// Fills every hook table; GameMain calls it first. Calling it again changes
// nothing.
void RegisterGameHooks(void);

#endif
