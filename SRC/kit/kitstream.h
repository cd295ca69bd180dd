// kitstream.h -- the kit's binary streams: typed, sized chunks over files and
// memory. Offers opening and closing streams, raw reads and writes, chunk
// headers with their packed library stamps, the chunk search that skips
// foreign chunks, String chunks, Extension chunks with their plug-in table,
// and the bounds that keep every reader inside the chunk it reads.
#ifndef KITSTREAM_H
#define KITSTREAM_H

#include "kitcore.h"

enum RwStreamType { rwNASTREAM = 0, rwSTREAMFILE = 1, rwSTREAMFILENAME = 2, rwSTREAMMEMORY = 3 };
enum RwStreamAccessType { rwNASTREAMACCESS = 0, rwSTREAMREAD = 1, rwSTREAMWRITE = 2, rwSTREAMAPPEND = 3 };

// Chunk kinds.
enum RwCorePluginID {
    rwID_STRUCT = 0x01,
    rwID_STRING = 0x02,
    rwID_EXTENSION = 0x03,
    rwID_CAMERA = 0x05,
    rwID_TEXTURE = 0x06,
    rwID_MATERIAL = 0x07,
    rwID_MATLIST = 0x08,
    rwID_ATOMICSECT = 0x09,
    rwID_PLANESECT = 0x0A,
    rwID_WORLD = 0x0B,
    rwID_SPLINE = 0x0C,
    rwID_MATRIX = 0x0D,
    rwID_FRAMELIST = 0x0E,
    rwID_GEOMETRY = 0x0F,
    rwID_CLUMP = 0x10,
    rwID_LIGHT = 0x12,
    rwID_UNICODESTRING = 0x13,
    rwID_ATOMIC = 0x14,
    rwID_TEXTURENATIVE = 0x15,
    rwID_TEXDICTIONARY = 0x16,
    rwID_IMAGE = 0x18,
    rwID_GEOMETRYLIST = 0x1A,
    rwID_HANIMANIMATION = 0x1B,
};

enum {
    rwLIBRARYBUILD = 0xFFFF,
    rwLIBRARYMINVERSION = 0x31000,   // oldest version a found chunk may carry
    rwLIBRARYMAXVERSION = 0x33002,   // newest
    rwCHUNKHEADERSIZE = 12,
};

// A block of memory for memory streams: the bytes to read, or (after closing
// a memory stream opened for writing) the bytes written, owned by the caller
// and freed with RwFree.
struct RwMemory {
    RwUInt8 *start;
    RwUInt32 length;
};

struct RwChunkHeaderInfo {
    RwUInt32 type;
    RwUInt32 length;
    RwUInt32 version;
    RwUInt32 buildNum;
    RwBool isComplex;
};

struct RwStream {
    RwInt32 type;            // RwStreamType
    RwInt32 accessType;      // RwStreamAccessType
    RwUInt8 *data;           // reading: the bytes; writing: the buffer so far
    size_t size;             // bytes readable, or bytes written
    size_t capacity;         // writing: bytes allocated
    size_t position;
    size_t limit;            // reading: end of the chunk being read (bounds all reads)
    size_t lastChunkEnd;     // reading: end of the body of the last header read
    RwInt32 ownsData;
    RwInt32 failed;          // writing: a write could not be stored
    void *file;              // file streams opened for writing: where the bytes go at close
};

RwStream *RwStreamOpen(RwInt32 type, RwInt32 accessType, const void *data);
// For a memory stream opened for writing, data is an RwMemory that receives
// the bytes written. Writing file streams flush here. Returns 1 or 0.
RwBool RwStreamClose(RwStream *stream, void *data);
RwUInt32 RwStreamRead(RwStream *stream, void *buffer, RwUInt32 length);
RwStream *RwStreamWrite(RwStream *stream, const void *buffer, RwUInt32 length);
RwStream *RwStreamSkip(RwStream *stream, RwUInt32 offset);
RwUInt32 RwStreamTell(const RwStream *stream);

// Library stamps.
RwUInt32 RwStreamPackLibraryStamp(RwUInt32 version, RwUInt32 build);
void RwStreamUnpackLibraryStamp(RwUInt32 stamp, RwUInt32 *version, RwUInt32 *build);

RwStream *RwStreamWriteVersionedChunkHeader(RwStream *stream, RwInt32 type, RwInt32 size, RwUInt32 version, RwUInt32 buildNum);
RwStream *RwStreamWriteChunkHeader(RwStream *stream, RwInt32 type, RwInt32 size);
RwStream *RwStreamReadChunkHeaderInfo(RwStream *stream, RwChunkHeaderInfo *info);
RwBool RwStreamFindChunk(RwStream *stream, RwUInt32 type, RwUInt32 *lengthOut, RwUInt32 *versionOut);

// The kit's error state: the last failure of a reader, also sent to the debug
// output as one line.
void RwStreamError(const char *format, ...);
const char *RwStreamGetLastError(void);
void RwStreamClearError(void);
// Whether failures also go to the debug output (on by default; fuzzing turns it off).
void RwStreamSetErrorEcho(RwBool echo);

// ---- helpers for the kit's chunk readers and writers ----

// Reading. KitStreamEnter bounds all further reads by the body of the chunk
// whose header was read last, and returns the previous bound for
// KitStreamLeave, which then moves to the end of that body (when ok) and
// restores the bound.
size_t KitStreamEnter(RwStream *stream);
void KitStreamLeave(RwStream *stream, size_t saved, RwBool ok);
size_t KitStreamRemaining(const RwStream *stream);
// Reads exactly length bytes or logs what is missing and returns 0.
RwBool KitStreamReadExact(RwStream *stream, void *buffer, size_t length, const char *what);
RwBool KitStreamReadInt32(RwStream *stream, RwInt32 *value, const char *what);
// 1 when count items of itemSize bytes fit in what remains of the chunk; else logs.
RwBool KitStreamFits(const RwStream *stream, uint64_t count, uint64_t itemSize, const char *what);
// The next length bytes of the chunk, read in place (the stream moves past
// them), or null with a logged line when fewer remain.
const RwUInt8 *KitStreamTake(RwStream *stream, size_t length, const char *what);
// Reads count 32-bit indices into 16-bit ones, each below limit (at most
// 0x10000); on a bad one logs the first and returns 0.
RwBool KitStreamReadIndices(RwStream *stream, RwUInt16 *out, size_t count, RwUInt32 limit, const char *what);
// Finds a Struct chunk and reads up to size bytes of it into buffer (the rest
// zeroed); the stream is then at the end of the Struct. Returns the Struct's
// body length through lengthOut, 1 or 0.
RwBool KitStreamReadStruct(RwStream *stream, void *buffer, RwUInt32 size, RwUInt32 *lengthOut, const char *what);

// Writing. KitStreamBeginChunk writes a header with a size to be patched by
// KitStreamEndChunk once the body is written (both return 0 on failure).
size_t KitStreamBeginChunk(RwStream *stream, RwUInt32 type);
RwBool KitStreamEndChunk(RwStream *stream, size_t headerOffset);
RwBool KitStreamWriteStruct(RwStream *stream, const void *body, RwUInt32 size);
// Writes count 16-bit indices as 32-bit words.
RwBool KitStreamWriteIndices(RwStream *stream, const RwUInt16 *indices, size_t count);

// String chunks. KitStreamWriteString writes a String chunk of (length + 4)
// rounded down to 4 bytes. KitStreamReadString reads chunk headers until a
// String or Unicode string comes (skipping other kinds) and keeps at most
// size - 1 characters, always terminated.
RwBool KitStreamWriteString(RwStream *stream, const char *text);
RwBool KitStreamReadString(RwStream *stream, char *out, RwUInt32 size);
RwUInt32 KitStringChunkBodySize(const char *text);

// Extension chunks and the plug-ins that keep data in them. Object kinds:
enum KitPluginOwner {
    kitOWNERTEXDICTIONARY, kitOWNERTEXTURENATIVE, kitOWNERTEXTURE, kitOWNERFRAME, kitOWNERCLUMP,
    kitOWNERATOMIC, kitOWNERGEOMETRY, kitOWNERMATERIAL, kitOWNERLIGHT, kitOWNERCAMERA,
    kitOWNERWORLD, kitOWNERSECTOR, kitOWNERCOUNT
};
// A reader gets the stream bounded by the sub-chunk body; a writer writes its
// whole sub-chunk (header included) or nothing. Both return 1 or 0.
typedef RwBool (*KitPluginReadFn)(RwStream *stream, RwUInt32 length, void *object);
typedef RwBool (*KitPluginWriteFn)(RwStream *stream, const void *object);
typedef void (*KitPluginDoneFn)(void *object);
RwBool KitStreamRegisterPlugin(RwInt32 owner, RwUInt32 pluginID, KitPluginReadFn read, KitPluginWriteFn write);
// The kit's own plug-ins (skinning, animation hierarchies, morphs, levels of
// detail, collision, visibility, material effects, meshes, native data and
// pipeline ownership) are in the table of kitplugins.cpp, registered before
// any other in the table's order; writers write their blocks in that order.
// Finds the object's Extension chunk and hands each sub-chunk to the plug-in
// registered for it, in any order; unknown ones are skipped. Then each
// plug-in of the kind that has a finishing step is told the object was read.
RwBool KitStreamReadExtension(RwStream *stream, RwInt32 owner, void *object);
RwBool KitStreamWriteExtension(RwStream *stream, RwInt32 owner, const void *object);

#endif
