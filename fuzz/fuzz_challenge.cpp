// Fuzzes the challenge test setting: any text as the value of
// TARNWICK_CHALLENGE, one challenge or a list. Each value taken makes a
// record of a known course, route, game type, racer count and vehicle types
// (in the grand finale its variant); a value refused says why.
#include "frontend/present.h"
#include "racers/vehicle.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string value((const char *)data, size);
    value = value.c_str();   // the value ends at its first NUL, as an environment string does
    enum { MOST = 4 };
    ChallengeRecord records[MOST];
    memset(records, 0, sizeof(records));
    char why[160];
    memset(why, 'x', sizeof(why));
    int count = ChallengeListFromSetting(value.c_str(), records, MOST, why, sizeof(why));
    if (count < 0 || count > MOST)
        abort();
    if (!count && (!memchr(why, 0, sizeof(why)) || !why[0]))
        abort();
    for (int k = 0; k < count; k++) {
        const ChallengeRecord &record = records[k];
        if (record.route > 3 || record.opponents > 7 || !GameTypeKnown(record.gameType))
            abort();
        // the grand finale carries its variant, every other race none
        if (record.gameType == 57 ? record.finaleVariant > 5 : record.finaleVariant != 255)
            abort();
        for (uint8_t type : record.slotVehicles)
            if (!VehicleTypeGet(type))
                abort();
    }
    return 0;
}
