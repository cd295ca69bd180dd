// fuzz_font.cpp -- libFuzzer target: arbitrary bytes through the 2D toolkit's font reader.
#include "fuzz_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzReader *reader = (RwStreamSetErrorEcho(FALSE), FuzzFindReader("font"));
    FuzzReadBytes(reader, data, size);
    return 0;
}
