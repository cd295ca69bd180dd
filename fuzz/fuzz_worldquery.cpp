// fuzz_worldquery.cpp -- libFuzzer target: arbitrary bytes read as a world,
// then collision, visibility and camera queries against what was read.
#include "fuzz_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzReader *reader = (RwStreamSetErrorEcho(FALSE), FuzzFindReader("worldquery"));
    FuzzReadBytes(reader, data, size);
    return 0;
}
