// gamemain.h -- the game's main function: the shared tables, start-up with the
// permanent data (cameras, fonts, the permanent and logo dictionaries), the
// logo names of each language, the unlock rule and shutdown.
#ifndef GAMEMAIN_H
#define GAMEMAIN_H

#include <stdint.h>

struct RpWorld;

// Start-up, main loop and shutdown. The exit status: 0 after a normal run or a
// set-up run mode, non-zero (after a line on standard error) when start-up failed.
int GameMain(void);
// Clears the game-state area and builds the tables. 1.
int InitGameTables(void);
// 1 when the game can run, 0 otherwise (also after the set-up run modes).
int GameStartUp(void);
// The permanent data and the title logo fade-in. 1, or 0 when the character
// set or a camera cannot be made.
int InitPermData(int unused);
// An empty world (-100..100 on every axis), or null.
RpWorld *CreateLoadingWorld(void);
void UpdateUnlocks(void);
int GameShutDown(void);
void QuitGame(void);

// The language of a registry "language" value; "LOD" "0" means low detail.
int LanguageFromRegistry(const char *value);
int LowDetailFromRegistry(const char *value);
// The logo dictionary file ("/english.txd" ...) and texture of a language.
void LogoNamesOfLanguage(int language, const char **dictionary, const char **texture);
#endif
