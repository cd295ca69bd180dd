// fuzz_image.cpp -- libFuzzer target: arbitrary bytes through the image reader.
#include "fuzz_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FuzzReader *reader = (RwStreamSetErrorEcho(FALSE), FuzzFindReader("image"));
    FuzzReadBytes(reader, data, size);
    return 0;
}
