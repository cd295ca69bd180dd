// Fuzzes the vehicle file reader: any bytes as a vehicle file (the header
// chunk and its checks, the dictionary chunk, the seven parts).
#include "kit.h"
#include "racers/vehicle.h"

#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int quiet;
    if (!quiet++)
        RwStreamSetErrorEcho(FALSE);
    RwMemory memory = {(RwUInt8 *)data, (RwUInt32)size};
    RwStream *stream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
    if (!stream)
        return 0;
    VehicleFileHeader header;
    if (VehicleFileReadHeader(stream, &header) && VehicleHeaderValid(&header, nullptr) &&
        VehicleFileFindDictionary(stream)) {
        for (int part = 0; part < 7; part++) {
            RpAtomic *atomic = VehicleFileReadPart(stream);
            if (!atomic)
                break;
            RpAtomicDestroy(atomic);
        }
    }
    RwStreamClose(stream, nullptr);
    return 0;
}
