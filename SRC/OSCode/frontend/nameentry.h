// nameentry.h -- the save-name keyboard of menu 22: the cursor over the 41
// keys (26 letters, 10 digits, space, '!', '*', delete, done), typing into
// the twelve letters of the save name, and the keyboard's drawing.
#ifndef NAMEENTRY_H
#define NAMEENTRY_H

#include <stdint.h>

enum {
    NAME_KEYS = 41, NAME_KEY_DELETE = 39, NAME_KEY_DONE = 40,
    NAME_MOVE_RIGHT = 0, NAME_MOVE_LEFT = 1, NAME_MOVE_DOWN = 2, NAME_MOVE_UP = 3,
};

// The cursor after a move from a key 0..40.
int NameCursorMove(int cursor, int move);
// The character a key types (0 for delete and done).
int NameKeyCharacter(int key);
// A key pressed on the letters (12, '-' for an empty position): a character
// goes after the last used position while fewer than 12 are used; delete
// empties the last used one. 1 when done was pressed (the letters are then
// complete: the slot's default name when empty, each logged).
int NameEntryPress(char letters[12], int key, int slot);

// Input and drawing of the keyboard when row q shows menu 22 (layer 1).
void DrawSaveNameEntry(int q, int layer);

#endif
