// main.cpp -- the process entry: hands the command line, joined with single
// blanks as the launcher writes it, to WinMain.
#include "shell/winmain.h"

#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    size_t length = 1;
    for (int i = 1; i < argc; i++)
        length += strlen(argv[i]) + 1;
    char *line = (char *)calloc(length, 1);
    if (!line)
        return 1;
    for (int i = 1; i < argc; i++) {
        if (i > 1)
            strcat(line, " ");
        strcat(line, argv[i]);
    }
    int status = WinMain(line);
    free(line);
    return status;
}
