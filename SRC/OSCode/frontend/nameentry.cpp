// nameentry.cpp -- the save-name keyboard. Keys are numbered row by row in
// rows of 11: A-K, L-V, W-Z and 0-6, 7-9 with space, '!' and '*'; delete
// (39) and done (40) stand at the end of the last row.
#include "nameentry.h"

#include "challengepage.h"
#include "menus.h"
#include "present.h"
#include "presentframe.h"

#include "base/gamestate.h"
#include "base/input.h"
#include "base/language.h"
#include "base/misc.h"
#include "base/soundcontrol.h"
#include "base/text.h"

#include <stddef.h>
#include <string.h>

// Runs an on-screen keyboard that fills the letters of a save name. DrawSaveNameEntry is called to
// draw it and first runs NameEntryInput, which compares this frame's controls with the last
// frame's, moves NameEntryCursor through NameCursorMove and hands a confirmed key to
// NameEntryPress. That edits NameEntryLetters in place, with '-' as the mark of an empty position.
// Once the done key is accepted, NameEntryDone is set and the drawing stops.
int NameCursorMove(int cursor, int move)
{
    switch (move) {
    case NAME_MOVE_RIGHT: return cursor >= NAME_KEY_DONE ? 0 : cursor + 1;
    case NAME_MOVE_LEFT: return cursor <= 0 ? NAME_KEY_DONE : cursor - 1;
    case NAME_MOVE_DOWN: {
        // Delete and done are wider than one column: from the third row, keys 28 to 30 lead down
        // to delete and 31 and 32 to done. The others go one row of 11 on, so 27 gives 38.
        int v = cursor >= 28 && cursor <= 30 ? 39 : (cursor == 31 || cursor == 32 ? 40 : cursor + 11);
        // 51 is done plus a row; it goes to key 9, where plain wrapping would give 7.
        if (v == 51)
            return 9;
        // Past the last row the cursor wraps by four rows of 11: 33 gives 44 and then 0, and
        // delete gives 50 and then 6.
        return v >= 44 ? v - 44 : v;
    }
    case NAME_MOVE_UP: {
        int v = cursor == 39 ? 29 : (cursor == 40 ? 31 : cursor - 11);
        // From the top row, keys 10 and 9 give -1 and -2 and wrap to done; 8 and 7 give -3 and -4
        // and wrap to delete.
        if (v == -1 || v == -2)
            return 40;
        if (v == -3 || v == -4)
            return 39;
        // Keys 0 to 6 wrap by four rows: 0 gives -11 and then 33, and 6 gives -5 and then 39.
        return v < -4 ? v + 44 : v;
    }
    default: return cursor;
    }
}

int NameKeyCharacter(int key)
{
    if (key >= 0 && key < 26)
        return 'A' + key;
    if (key >= 26 && key < 36)
        return '0' + key - 26;
    static const char others[3] = {' ', '!', '*'};
    return key >= 36 && key < 39 ? others[key - 36] : 0;
}

// Counts up to the last letter that is not '-', so a gap inside counts as used: "AB-D" followed by
// dashes gives 4. A typed space counts as well.
static int LettersUsed(const char letters[12])
{
    int used = 0;
    for (int i = 0; i < MENU_LETTERS; i++)
        if (letters[i] != '-')
            used = i + 1;
    return used;
}

int NameEntryPress(char letters[12], int key, int slot)
{
    if (key == NAME_KEY_DONE) {
        if (letters[0] == '-') {
            // the slot's default name; the narrowed text may be longer than the letters
            char text[128];
            NarrowLocalisedText(532 + slot, text, sizeof(text));
            size_t n = strlen(text);
            for (int i = 0; i < MENU_LETTERS; i++)
                letters[i] = (size_t)i < n ? text[i] : '-';
        }
        for (int i = 0; i < MENU_LETTERS; i++)
            DebugPrintf("setting save name letter %d as %c\n", i, letters[i]);
        return 1;
    }
    int used = LettersUsed(letters);
    // With nothing used, delete rewrites the first '-' and changes nothing. With the letters full,
    // a character key is ignored.
    if (key == NAME_KEY_DELETE)
        letters[used > 0 ? used - 1 : 0] = '-';
    else if (used < MENU_LETTERS && NameKeyCharacter(key))
        letters[used] = (char)NameKeyCharacter(key);
    return 0;
}

// True in the frame a button goes down, so holding it does not repeat.
static int Pressed(uint8_t now, uint8_t before) { return now && !before; }

static void NameEntryInput(void)
{
    const ControlRecord &now = ControlRecords[0], &before = PreviousControlRecords[0];
    static const struct {
        size_t offset;
        int move, cue;
    } moves[4] = {{offsetof(ControlRecord, menuRight), NAME_MOVE_RIGHT, 4},
                  {offsetof(ControlRecord, menuLeft), NAME_MOVE_LEFT, 3},
                  {offsetof(ControlRecord, menuDown), NAME_MOVE_DOWN, 1},
                  {offsetof(ControlRecord, menuUp), NAME_MOVE_UP, 1}};
    // The same offset is read in both records. Directions pressed in one frame are applied in
    // table order, and the last one's cue remains.
    for (const auto &m : moves)
        if (Pressed(((const uint8_t *)&now)[m.offset], ((const uint8_t *)&before)[m.offset])) {
            NameEntryCursor = NameCursorMove(NameEntryCursor, m.move);
            MenuSoundCue = m.cue;
        }
    if (NameEntryCursor < 0 || NameEntryCursor > NAME_KEY_DONE)
        NameEntryCursor = 0;
    // Confirm is looked at after the moves, so pressed together with a direction it acts on the
    // new key, and its cue replaces the move's.
    if (!Pressed(now.confirm, before.confirm))
        return;
    MenuSoundCue = 5;
    if (NameEntryPress(NameEntryLetters, NameEntryCursor, SaveSlot))
        NameEntryDone = 1;
}

// Limits to 0..255 before narrowing, as the brightened colour could otherwise wrap round to a dark
// one.
static RwUInt8 Held(int v) { return (RwUInt8)(v > 255 ? 255 : (v < 0 ? 0 : v)); }

void DrawSaveNameEntry(int q, int layer)
{
    if (layer != 1 || q < 0 || q >= MENU_ROW_SLOTS || !MenuRows[q].script ||
        MenuNumberOf(MenuRows[q].script->words) != MENU_NAME_ENTRY)
        return;
    // Input comes after the row and layer test, so calls for other rows or layers do not handle
    // the same press again.
    NameEntryInput();
    if (NameEntryDone)
        return;
    int s = ChallengePageSlide(MenuSlideClock);
    RwRGBA c = ShownBackdropColours[0];
    RwRGBA base = {(RwUInt8)(c.red * 6 / 8), (RwUInt8)(c.green * 6 / 8), (RwUInt8)(c.blue * 6 / 8), 255};
    int p = FrameCount & 31;
    if (p > 15)
        p = 31 - p;
    // The selected key pulses between 2 and 5.75 times the base colour: 40 runs from 80 to 230,
    // while 60 would reach 345 and is held at 255.
    RwRGBA high = {Held(base.red * (p + 8) / 4), Held(base.green * (p + 8) / 4), Held(base.blue * (p + 8) / 4), 255};
    float top = (float)(160 + 2 * s);
    for (int key = 0; key < NAME_KEY_DELETE; key++) {
        // The space key is shown as '-' so that there is something to see.
        int shown = key == 36 ? '-' : NameKeyCharacter(key);
        // Columns are 30 pixels apart and rows 40: key 13 is column 2 of row 1, at x 204 and top +
        // 40.
        PrintTextAt((char)shown, (float)(144 + 30 * (key % 11)), top + 40.0f * (float)(key / 11), TEXT_ALIGN_LEFT,
                    key == NameEntryCursor ? high : base, 2.0f);
    }
    float last = top + 120.0f;
    DrawTextId(23, 384.0f, last, TEXT_ALIGN_RIGHT, NameEntryCursor == NAME_KEY_DELETE ? high : base, 2.0f, -512.0f);
    DrawTextId(22, 454.0f, last, TEXT_ALIGN_RIGHT, NameEntryCursor == NAME_KEY_DONE ? high : base, 2.0f, -512.0f);
    for (int i = 0; i < MENU_LETTERS; i++)
        PrintTextAt(NameEntryLetters[i], (float)(178 + 20 * i), last + 64.0f, TEXT_ALIGN_LEFT, high, 2.0f);
}
