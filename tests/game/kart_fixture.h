// kart_fixture.h -- a racer seated in a kart made of one chassis atomic (the
// caller's), on a root frame of its own, seen in view 0; and its removal.
#ifndef KART_FIXTURE_H
#define KART_FIXTURE_H

#include "kit.h"

#include "base/racers.h"

inline Vehicle *SeatTestKart(int racer, RpAtomic *chassis)
{
    Vehicle *kart = &Vehicles[racer];
    kart->vehicleType = 1;
    kart->vehicleClass = 128.0f;
    kart->chassisAtomic = chassis;
    kart->rootFrame = RwFrameCreate();
    kart->viewVisibility[0] = 1;
    Ants[racer].inVehicle = 1;
    return kart;
}

// Takes the kart's parts away (the atomics stay the caller's).
inline void UnseatTestKart(int racer)
{
    Vehicle *kart = &Vehicles[racer];
    if (kart->rootFrame)
        RwFrameDestroy(kart->rootFrame);
    kart->rootFrame = nullptr;
    kart->chassisAtomic = kart->wheelParts[0].atomic = nullptr;
}

#endif
