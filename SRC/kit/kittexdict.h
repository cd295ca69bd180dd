// kittexdict.h -- texture dictionaries, native textures (the Direct3D 8
// layout) and texture references in streams, the current dictionary, and the
// lookup of a texture by name that material readers use.
#ifndef KITTEXDICT_H
#define KITTEXDICT_H

#include "kitraster.h"
#include "kitstream.h"

// Readers expect the stream just after their chunk's header.
RwTexDictionary *RwTexDictionaryStreamRead(RwStream *stream);
const RwTexDictionary *RwTexDictionaryStreamWrite(const RwTexDictionary *dict, RwStream *stream);
// One Native texture chunk (0x15), header included when writing.
RwTexture *RwTextureNativeStreamRead(RwStream *stream);
RwBool RwTextureNativeStreamWrite(const RwTexture *texture, RwStream *stream);

// Texture references (0x06). The reader returns the texture with a reference
// taken for the caller, or null when it was not found or the chunk is bad.
RwTexture *RwTextureStreamRead(RwStream *stream);
const RwTexture *RwTextureStreamWrite(const RwTexture *texture, RwStream *stream);
// As RwTextureStreamRead, telling a bad chunk (0) from a texture that was not
// found (1 with *texture null).
RwBool KitTextureStreamRead(RwStream *stream, RwTexture **texture);

// The dictionary RwTextureRead looks in first (null: none).
RwTexDictionary *RwTexDictionarySetCurrent(RwTexDictionary *dict);
RwTexDictionary *RwTexDictionaryGetCurrent(void);
// Loads a texture not in the current dictionary (from an image file): set by
// the asset loaders. It returns a new texture or null.
typedef RwTexture *(*RwTextureReadCallBack)(const char *name, const char *maskName);
void RwTextureSetReadCallBack(RwTextureReadCallBack callback);
// A texture by name, with a reference added: from the current dictionary when
// there is one; with none current, from the live dictionaries, the newest
// first (content loaded after its dictionary, with the current one set to
// none, finds its textures there). Else the read callback's (an image file),
// else null.
RwTexture *RwTextureRead(const char *name, const char *maskName);

// Whether textures made while reading get mip levels, and whether those are
// generated automatically.
RwBool RwTextureSetMipmapping(RwBool enable);
RwBool RwTextureGetMipmapping(void);
RwBool RwTextureSetAutoMipmapping(RwBool enable);
RwBool RwTextureGetAutoMipmapping(void);

// Forgets the stored level bytes of a raster whose pixels were changed, so
// that writing it encodes its RGBA pixels afresh.
void KitRasterDropNative(RwRaster *raster);

#endif
