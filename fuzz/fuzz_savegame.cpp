// Fuzzes the save file reader: any bytes as kivo.sav's contents, read into the
// save image, then every block taken into the game and its name read; every
// value that indexes a table must have been brought into range. The values
// taken in are then followed into the scoring of every kind of challenge,
// the results ladder and the slot summary, so that a value the game could
// not produce shows as a fault there.
#include "frontend/challengetables.h"
#include "frontend/menus.h"
#include "frontend/present.h"
#include "frontend/results.h"
#include "frontend/savegame.h"
#include "frontend/scoring.h"
#include "racers/antmodels.h"
#include "base/gamestate.h"
#include "base/racers.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

// The block's values through scoring (one finished racer, as after a win),
// the ladder and the summary: every total stays what the tables can give.
static void FollowIntoTheGame(int block)
{
    static const int types[] = {10, 11, 36, 57};
    int32_t ladder[RESULTS_LADDER_ENTRIES];
    for (int c = 0; c < CHARACTERS; c++) {
        int64_t most = 0;
        for (int k = 0; k < CHALLENGE_TABLE_SIZE; k++)
            most += CharacterChallengeTables[c][k].maxPoints > 0 ? CharacterChallengeTables[c][k].maxPoints : 0;
        if (RankingPoints[c] < 0 || RankingPoints[c] > most ||
            SavedPointsInRange(c, SaveImage.blocks[block].characters[c].points) > most)
            abort();
        RankForPoints(SavedPointsInRange(c, SaveImage.blocks[block].characters[c].points));
        // only the character's own challenges count
        if (SaveBlockBeaten(block, c) < 0 || SaveBlockBeaten(block, c) > CharacterChallengeCount[c])
            abort();
        Ants[0].model = &AntModels[c];
        CurrentChallengeTable = CharacterChallengeTables[c];
        RacerCount = 4;
        Ants[0].inVehicle = 0;
        Ants[0].trackState.finished = 1;
        Ants[0].trackState.finishTime = 600000;
        Ants[0].trackState.raceTime = 600000;
        for (int k = 0; k < CharacterChallengeCount[c]; k++) {
            const ChallengeRecord *r = &CharacterChallengeTables[c][k];
            if (r->pointsWon < 0 || r->pointsWon > (r->maxPoints > 0 ? r->maxPoints : 0) || r->bestTime < 0 ||
                r->bestCount < 0 || r->bestValue != r->bestValue || r->bestPosition < 1 ||
                r->bestPosition > BEST_POSITION_RESET)
                abort();
            CurrentChallengeIndex = k;
            for (int type : types) {
                GameType = type;
                ScoreChallenge(0);
            }
        }
        ResultsLadder(RankingPoints[c], ladder);
    }
}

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
        if (b >= 0 && b < SAVE_BLOCKS)
            FollowIntoTheGame(b);
    }
    return 0;
}
