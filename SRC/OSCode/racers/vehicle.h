// vehicle.h -- karts: the vehicle types, reading a vehicle file into a
// racer's kart (its seven parts, frames, dictionary and handling values),
// seating the ant, the per-type handling, the start-grid placement and
// destroying the model again.
#ifndef VEHICLE_H
#define VEHICLE_H

#include <stdint.h>

struct Vehicle;
struct RwStream;
struct RpAtomic;

enum { VEHICLE_FILE_CHUNK = 0x13269901, VEHICLE_HEADER_BYTES = 300, VEHICLE_TYPE_MAX = 26 };

// The 300-byte header chunk at the start of a vehicle file (little-endian).
struct VehicleFileHeader {
    int32_t vehicleId;             // its low byte is the vehicle type
    float wheelPositions[4][3];    // y is the wheel centre above the ground plane
    float creaturePosition[3];
    float driverPosition[3];
    float centreOfGravity;         // used for x, y and z
    uint8_t reserved[8];
    float maxLock[4];              // degrees
    float stickiness[4];
    int32_t status[4];             // 1 free-rolling, 2 driven
    float power[8];                // top speed, acceleration, five gear ratios, one unused
    float lift[3];                 // vehicle class, drive power, pitch power
    float bodyBox[8][3];           // corners 0..3 the footprint, 7 - k opposite k
    float camera[6];
};
static_assert(sizeof(VehicleFileHeader) == VEHICLE_HEADER_BYTES, "vehicle file header layout");

// A vehicle type's file stem ("vehicles/<stem>.vcl"), its handling group
// ('A'..'E', or 0 when the file's values stay) and its camera group.
struct VehicleTypeInfo {
    const char *stem;
    char handling;
    int nearCamera;
};
// The type's entry, or null for an undefined type (0, 15, 25, above 26).
const VehicleTypeInfo *VehicleTypeGet(int type);
// 1 when the header's values can drive a kart: every number finite, every
// wheel off the origin and above the ground plane, a top speed, a vehicle
// class and gear ratios. reason names the first fault.
int VehicleHeaderValid(const VehicleFileHeader *header, const char **reason);

// The sample karts' header, for the sample data, the tests and the
// benchmarks: wheels at x +-0.25 and z +-0.3 (0.1 high) with the front pair
// driven, a body box 0.6 wide, 0.9 long and 0.05..0.45 high, top speed 7500,
// torque 70000 and gear ratios 6, 3, 1.4, 1.1, 1.0; a flyer's class (16) and
// drive power (40000) when flyer is set, else a ground kart's (512, 1000).
void VehicleSampleHeader(VehicleFileHeader *header, int flyer);

// The file's pieces in order: the header chunk (0 when it is missing or
// shorter than 300 bytes; a longer one is stepped over), the dictionary
// chunk, then each of the seven parts (null when missing or unreadable).
int VehicleFileReadHeader(RwStream *stream, VehicleFileHeader *header);
int VehicleFileFindDictionary(RwStream *stream);
RpAtomic *VehicleFileReadPart(RwStream *stream);

// Loads the type's vehicle into the racer's kart and gives it its reflection
// maps; 1. An undefined type or an unreadable file ends the program.
int VehicleLoad(int racer, int vehicleType);
Vehicle *LoadVehicleFile(int racer, Vehicle *model, int vehicleType);
void VehicleBuildClump(Vehicle *model);
void VehicleStartMorphLoops(Vehicle *model);
void VehicleSetPrelight(Vehicle *model);
void VehicleResetTint(Vehicle *model);
void VehicleInitFromModel(Vehicle *vehicle, int racer);
int VehicleApplyFileHeader(const VehicleFileHeader *header, Vehicle *model, int racer);
// The fixed handling values of the vehicle's type, and its chase camera.
void VehicleSetTypeHandling(Vehicle *vehicle);
// A flying challenge's flight values: the flyer class with the flyers' drive
// power and reserve, and half their pitch power (a gentler climb and dive).
void VehicleSetChallengeFlight(Vehicle *vehicle);
// Puts the kart on grid slot (of the course's current route).
void VehiclePlaceAtStart(Vehicle *vehicle, int slot);
// Seats the racer's ant in its kart, or takes it out (raised 0.1 above its seat).
void RacerAttachToVehicle(int racer);
void RacerDetachFromVehicle(int racer);
// Takes the ant out and destroys the kart's model; an empty slot is left alone.
void VehicleDestroy(int racer);
void VehicleDestroyModel(Vehicle *model);

#endif
