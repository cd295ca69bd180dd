// main.cpp -- the launcher's entry: the form loads (a second launcher ends
// here at once), then its window runs until a choice closes it.
#include "launchform.h"
#include "launchwindow.h"

#include "plat.h"

int main(void)
{
    if (!FormLoad())
        return 0;
    int status = LaunchWindowRun();
    PlatShutdown();
    return status;
}
