// menupending.h -- the save blocks and their pages, for the modules that
// still include them from here (savegame.h holds them).
#ifndef MENUPENDING_H
#define MENUPENDING_H

#include "savegame.h"

#endif
