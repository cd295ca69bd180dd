// startdata.h -- the generated files a run of the game needs to start playing:
// the permanent texture dictionary and the logo dictionaries.
#ifndef STARTDATA_H
#define STARTDATA_H

#include "kit.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Writes a texture dictionary of the given textures (taking them).
bool WriteDictionary(const std::string &path, std::vector<RwTexture *> textures);
// A 16 x 16 texture of one colour.
RwTexture *Solid(const char *name, RwRGBA colour);
// The dictionaries start-up loads, in folder (made when missing): the permanent
// one with what the first load looks up, logo.txd and the English and French
// logos (red and blue).
bool WriteStartUpDictionaries(const std::string &folder);
// The sample data (its courses among it) written into root.
bool WriteSampleData(const std::string &root);
// A data root a game can play on: the sample data in root, its dictionaries
// built into target, then the start-up dictionaries above over them.
bool WritePlayableRoot(const std::string &root, const std::string &target);
// Input script lines that press each key at its frame and let it go at the next.
std::string KeyPresses(std::initializer_list<std::pair<int, const char *>> keys);
struct SaveFileImage;
// The save file a run of the game wrote (its bytes): checks that it is one
// whole chunk of the eight saved games with the file's header, and reads it
// into image. false (with the failures reported) when it is not.
bool ReadWrittenSaveFile(const std::string &file, SaveFileImage *image);
struct ProgramRun;
// A headless fixed-clock run of the game on such a root for the frames, its
// settings in root's registry.reg, with more settings added.
ProgramRun RunGame(const std::string &root, const std::string &target, int frames,
                   const std::vector<std::string> &more = {});
// The same racing the challenge (a TARNWICK_CHALLENGE value).
ProgramRun RunChallenge(const std::string &root, const std::string &target, const std::string &challenge, int frames,
                        const std::vector<std::string> &more = {});

#endif
