// sd_install.cpp -- what a finished install leaves beside the game's files:
// the readme of each language the launcher opens ("View Readme File"), and,
// when asked (sampledata ROOT --installed), the settings that mark the root
// installed in the store the launcher and the game read.
#include "sampledata.h"

#include "plat.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

// The launcher's key under the local machine's root of the store.
#define SAMPLE_GAME_KEY "HKEY_LOCAL_MACHINE\\SOFTWARE\\Halvard\\Tarnwick"

struct SampleReadme {
    const char *name;   // as the launcher names it after the install folder
    const char *text;   // CRLF lines
};

static const SampleReadme sampleReadmes[] = {
    {"readme.txt",
     "Tarnwick sample data\r\n\r\nThis folder holds the sample data written by the sampledata tool: one small "
     "course, its karts, ants, sounds and logo movies.\r\n\r\nKeys: the arrow keys steer, A accelerates (and "
     "confirms in the menus), Z brakes, Space fires, C changes the camera, D looks back, S shows the position "
     "icons, P pauses, Escape goes back.\r\n"},
    {"readmeF.txt",
     "Tarnwick : donn\xc3\xa9" "es d'exemple\r\n\r\nCe dossier contient les donn\xc3\xa9" "es d'exemple \xc3\xa9"
     "crites par l'outil sampledata.\r\n"},
    {"readmeG.txt",
     "Tarnwick: Beispieldaten\r\n\r\nDieser Ordner enth\xc3\xa4lt die Beispieldaten des Werkzeugs sampledata.\r\n"},
    {"readmeS.txt",
     "Tarnwick: datos de ejemplo\r\n\r\nEsta carpeta contiene los datos de ejemplo escritos por la herramienta "
     "sampledata.\r\n"},
    {"readmeI.txt",
     "Tarnwick: dati di esempio\r\n\r\nQuesta cartella contiene i dati di esempio scritti dallo strumento "
     "sampledata.\r\n"},
};

int SampleWriteReadmes(const char *root)
{
    char path[1024];
    for (const SampleReadme &readme : sampleReadmes) {
        if (!PlatPathJoin(path, sizeof(path), root, readme.name))
            return 0;
        FILE *f = fopen(path, "wb");
        if (!f)
            return 0;
        int ok = fputs(readme.text, f) >= 0;
        ok = fclose(f) == 0 && ok;
        if (!ok)
            return 0;
    }
    return 1;
}

// Writes name=value under the game's key unless the store has the value.
static int WriteUnlessSet(const char *name, const char *value)
{
    char have[8];
    unsigned dword = 0;
    if (PlatRegRead(SAMPLE_GAME_KEY, name, have, sizeof(have), &dword) != PLAT_REG_NONE)
        return 1;
    return PlatRegWriteString(SAMPLE_GAME_KEY, name, value);
}

int SampleMarkInstalled(const char *root)
{
    char full[PATH_MAX];
    if (!realpath(root, full))
        return 0;
    // installed ("2"), in the root, in English ("9"), as the launcher's
    // language menu and the disc's set-up program leave it
    return WriteUnlessSet("installstatus", "2") && WriteUnlessSet("installpath", full) &&
           WriteUnlessSet("language", "9");
}
