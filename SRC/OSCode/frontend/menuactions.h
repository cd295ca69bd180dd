// menuactions.h -- what a chosen menu item does: its action word and
// argument run here (open menus, start a challenge, choose characters, start
// multiplayer, load and save, set options, leave, quit). Any word not
// handled does nothing.
#ifndef MENUACTIONS_H
#define MENUACTIONS_H

#include <stdint.h>

void MenuRunAction(uint32_t action, int32_t argument);

#endif
