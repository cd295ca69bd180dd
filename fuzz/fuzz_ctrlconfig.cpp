// Fuzzes the controller file reader: any bytes as controller.ini, then the
// named-entry access over whatever image was taken.
#include "fuzz_scratch.h"
#include "base/ctrlconfig.h"
#include "base/input.h"
#include "base/gamestate.h"

#include "plat_files.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *folder;
    if (!folder) {
        folder = FuzzScratchFolder();
        if (snprintf(TargetFolder, sizeof(TargetFolder), "%s", folder) >= (int)sizeof(TargetFolder))
            abort();
    }
    char path[600];
    PlatPathJoin(path, sizeof(path), folder, "controller.ini");
    FILE *f = fopen(path, "wb");
    if (!f)
        return 0;
    if (size && (data[0] & 1)) {
        // half the inputs become a well-formed image, so the entries get read
        uint8_t image[CONTROLLER_CONFIG_BYTES] = {};
        memcpy(image, data, size < sizeof(image) ? size : sizeof(image));
        image[CONFIG_TERMINATOR_OFFSET] = '#';
        image[CONFIG_TERMINATOR_OFFSET + 1] = image[CONFIG_TERMINATOR_OFFSET + 2] = image[CONFIG_TERMINATOR_OFFSET + 3] = 0;
        fwrite(image, 1, sizeof(image), f);
    } else {
        fwrite(data, 1, size, f);
    }
    fclose(f);
    JoystickCount = size ? data[0] % 5 : 0;
    if (LoadControllerConfig() != VideoModeIndex)   // the video number is taken as it stands
        abort();
    for (int p = 0; p < 4; p++)
        if (PlayerDeviceTable[p].kind < 0 || PlayerDeviceTable[p].kind > 3 || PlayerDeviceTable[p].slot < 0 ||
            PlayerDeviceTable[p].slot >= JOYSTICK_SLOTS)
            abort();
    for (int t = 0; t < BINDING_TABLE_COUNT; t++)
        for (int k = 0; k < BINDING_SLOTS; k++)
            if (!BindingValueInRange(BindingTables[t][k]))
                abort();
    // names taken from the input itself
    char name[40];
    size_t n = size < sizeof(name) - 1 ? size : sizeof(name) - 1;
    memcpy(name, data, n);
    name[n] = 0;
    ControllerConfigSet(name, (int32_t)(size % 16), 7);
    ControllerConfigGet(name, (int32_t)(size % 16));
    return 0;
}
