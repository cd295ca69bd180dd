// camerakick.cpp -- starting the chase camera's pull-back for a struck racer.
#include "camerakick.h"

#include "base/viewdata.h"

void PowerKickCamera(int racer)
{
    if (racer < 0 || racer >= 4 || racer >= VIEW_COUNT_MAX)
        return;
    ViewData *view = &Views[racer];
    if (view->followedRacer == racer && view->pullBackTimer == 0.0f)
        view->pullBackTimer = 0.01f;
}
