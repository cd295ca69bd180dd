// Fuzzes the command line: any text as the line the launcher passes. The run
// mode is one the game knows, the folders fit their fields, and the data path
// built from them fits its buffer.
#include "base/gamestate.h"
#include "shell/winmain.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string line((const char *)data, size);
    line = line.c_str();   // the line ends at its first NUL, as a C string would
    int mode = ParseCommandLine(line.c_str());
    if (mode < -1 || mode > 5 || mode != RunMode)
        abort();
    if (strlen(DataRoot) > DATA_ROOT_MAX || strlen(TargetFolder) > TARGET_FOLDER_MAX ||
        strlen(AudioFolder) >= sizeof(AudioFolder))
        abort();
    if (mode >= 0) {
        size_t audio = strlen(AudioFolder);
        if (audio < 12 || strcmp(AudioFolder + audio - 12, "\\kivo_audio\\") != 0)
            abort();
    }
    const char *path = MakeDataPath(line.c_str());
    if (path && strlen(path) >= FOLDER_BYTES)
        abort();
    return 0;
}
