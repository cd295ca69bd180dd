// Fuzzes the save file reader: any bytes as kivo.sav's contents, read into the
// save image, then every block taken into the game and its name read; every
// value that indexes a table must have been brought into range.
#include "frontend/challengetables.h"
#include "frontend/menus.h"
#include "frontend/present.h"
#include "frontend/savegame.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int filled;
    if (!filled) {
        ChallengeTablesFill();
        filled = 1;
    }
    SaveImageClear();
    int whole = 0;
    if (SaveImageFromBytes(data, (long)size, &SaveImage, &whole) != 1)
        abort();
    for (int b = -1; b <= SAVE_BLOCKS; b++) {
        SetUpGameFromBlock(b);
        for (int c = 0; c < CHARACTERS; c++) {
            if (CharacterLocks[c] != 0 && CharacterLocks[c] != 1)
                abort();
            if (CharacterChallengeIndex[c] < 0 || CharacterChallengeIndex[c] >= CharacterChallengeCount[c])
                abort();
        }
        if (SaveBlockLastCharacter(b) < 0 || SaveBlockLastCharacter(b) > 5)
            abort();
        char letters[SAVE_NAME_LETTERS];
        if (SaveBlockName(b, letters) > SAVE_NAME_LETTERS)
            abort();
    }
    return 0;
}
