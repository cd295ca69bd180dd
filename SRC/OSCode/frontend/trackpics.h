// trackpics.h -- the challenge pictures: one texture dictionary per character
// (and one for multiplayer) whose textures, in the order they were stored,
// are the tiles of the challenge page.
#ifndef TRACKPICS_H
#define TRACKPICS_H

#include <stdint.h>

struct RwTexDictionary;
struct RwTexture;

enum { TRACK_PIC_TEXTURES = 24, TRACK_PICS_MULTI = -1 };

extern RwTexDictionary *trackPicDic;
extern RwTexture *TrackPicTextures[TRACK_PIC_TEXTURES];
extern int32_t TrackPicCount;
extern int32_t TrackPicturesStale;   // raised when a character is chosen, until its pictures load

// Stores the texture at the next free entry (logged); beyond the last entry
// it is logged and left out. data is unused.
RwTexture *TrackPicTextureCallback(RwTexture *texture, void *data);
// Clears every entry and takes the textures of a dictionary (null: none).
void TrackPicturesTake(RwTexDictionary *dictionary);
// Destroys the dictionary and clears every entry.
void TrackPicturesDestroy(void);
// The pictures of a character 0..5 (or TRACK_PICS_MULTI) from TargetFolder:
// the old ones destroyed, the new dictionary loaded and taken. 1 when it loaded.
int TrackPicturesLoad(int character);

#endif
