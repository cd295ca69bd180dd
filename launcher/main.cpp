// main.cpp -- the launcher's entry: the form loads (a second launcher ends
// here at once), then its window runs until a choice closes it. It takes no
// arguments: --help or -h prints the usage, anything else is refused.
#include "launchform.h"
#include "launchwindow.h"

#include "plat.h"

#include <stdio.h>
#include <string.h>

static const char usage[] =
    "usage: launch\n"
    "  opens the start window: install, play, set up the controllers and the\n"
    "  video mode, choose the language and the detail level\n"
    "  -h, --help   show this and end\n";

int main(int argc, char **argv)
{
    if (argc > 1) {
        if (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0) {
            fputs(usage, stdout);
            return 0;
        }
        fprintf(stderr, "launch: %s %s (launch --help shows the usage)\n",
                argv[1][0] == '-' ? "unknown option" : "takes no arguments, not", argv[1]);
        return 2;
    }
    if (!FormLoad())
        return 0;
    int status = LaunchWindowRun();
    PlatShutdown();
    return status;
}
