// kitstream.cpp -- streams over memory and files, chunk headers, library
// stamps, the chunk search, String and Extension chunks.
// A file opened for reading is loaded whole and read from memory; a stream
// opened for writing collects its bytes in memory (so chunk sizes can be
// patched once a body is written) and a file stream writes them at close.
#include "kitstream.h"
#include "kitplugins.h"

#include "plat_files.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

// Chunked binary streams are read from and written to memory. RwStreamOpen sets up one RwStream;
// reads move position and stop at limit, writes grow one buffer, and RwStreamClose delivers or
// frees it. Each header read records where its body ends in lastChunkEnd, and KitStreamEnter turns
// that into the new limit until KitStreamLeave restores the old one, so Enter has to follow its
// header before another is read. Writers bracket a body with KitStreamBeginChunk and
// KitStreamEndChunk, which patches the size. Extension chunks go through a plug-in table shared by
// all streams, and failures leave their text in one shared buffer.
static_assert(sizeof(RwUInt32) == 4 && sizeof(RwReal) == 4, "stream layout assumes 32-bit words");

enum { kitMAXFILESIZE = 512 * 1024 * 1024 };

static char lastError[256];
static RwBool errorEcho = TRUE;

void RwStreamSetErrorEcho(RwBool echo) { errorEcho = echo; }

// Each call replaces the previous text, so when a nested reader fails and its caller reports too,
// RwStreamGetLastError gives the outermost message; the debug output shows both lines in order.
void RwStreamError(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the text to 255 characters and terminates it, so long texture names cannot
    // overrun the buffer.
    vsnprintf(lastError, sizeof(lastError), format, args);
    va_end(args);
    if (errorEcho)
        RwDebugMessage("kit stream: %s\n", lastError);
}

const char *RwStreamGetLastError(void) { return lastError; }
void RwStreamClearError(void) { lastError[0] = 0; }

// ---- opening and closing ----

RwStream *RwStreamOpen(RwInt32 type, RwInt32 accessType, const void *data)
{
    if (!data || accessType < rwSTREAMREAD || accessType > rwSTREAMAPPEND) {
        RwStreamError("open: bad arguments");
        return nullptr;
    }
    RwStream *stream = (RwStream *)RwCalloc(1, sizeof(RwStream));
    if (!stream)
        return nullptr;
    stream->type = type;
    stream->accessType = accessType;
    // The file is loaded here in one go and no handle stays open, so every later read is a plain
    // memory copy.
    if (type == rwSTREAMFILENAME && accessType == rwSTREAMREAD) {
        long size = 0;
        unsigned char *bytes = PlatFileLoad((const char *)data, kitMAXFILESIZE, &size);
        if (!bytes) {
            RwStreamError("cannot read \"%s\"", (const char *)data);
            RwFree(stream);
            return nullptr;
        }
        stream->data = bytes;
        stream->size = (size_t)size;
        stream->ownsData = 1;
    } else if (type == rwSTREAMFILENAME) {
        // Opened now although nothing is written before close, so that a bad path fails at open
        // and not after all the work is done.
        FILE *file = PlatFileOpen((const char *)data, accessType == rwSTREAMAPPEND ? "ab" : "wb");
        if (!file) {
            RwStreamError("cannot write \"%s\"", (const char *)data);
            RwFree(stream);
            return nullptr;
        }
        stream->file = file;
    } else if (type == rwSTREAMMEMORY && accessType == rwSTREAMREAD) {
        // The caller's block is borrowed, not copied: it must outlive the stream, and ownsData
        // stays 0 so that close leaves it alone.
        const RwMemory *memory = (const RwMemory *)data;
        stream->data = memory->start;
        stream->size = memory->start ? memory->length : 0;
    } else if (type != rwSTREAMMEMORY) {
        RwStreamError("open: stream type %d not supported", (int)type);
        RwFree(stream);
        return nullptr;
    }
    // With both bounds at the end of the data, a KitStreamEnter before any header has been read
    // changes nothing.
    stream->limit = stream->size;
    stream->lastChunkEnd = stream->size;
    return stream;
}

// Frees the stream in every case, even when it returns FALSE, so the pointer is dead afterwards.
// An earlier failed write makes the result FALSE even if the file itself is written without error.
RwBool RwStreamClose(RwStream *stream, void *data)
{
    if (!stream)
        return FALSE;
    RwBool ok = !stream->failed;
    if (stream->accessType != rwSTREAMREAD) {
        if (stream->file) {
            FILE *file = (FILE *)stream->file;
            if (stream->size && fwrite(stream->data, 1, stream->size, file) != stream->size)
                ok = FALSE;
            // fclose flushes what stdio still buffers, so a full disk may show up only here.
            if (fclose(file) != 0)
                ok = FALSE;
            RwFree(stream->data);
        } else if (data) {
            // The buffer passes to the caller, also when the stream has failed; start is null if
            // nothing was ever stored.
            RwMemory *memory = (RwMemory *)data;
            memory->start = stream->data;
            memory->length = (RwUInt32)stream->size;
        } else {
            RwFree(stream->data);
        }
        if (!ok)
            RwStreamError("writing the stream failed");
    } else if (stream->ownsData) {
        PlatFileFree(stream->data);
    }
    RwFree(stream);
    return ok;
}

// ---- raw reads and writes ----

size_t KitStreamRemaining(const RwStream *stream)
{
    // The comparison comes first because the subtraction is unsigned and would wrap to a huge
    // count if position were past limit.
    return stream->position < stream->limit ? stream->limit - stream->position : 0;
}

// Returns how many bytes were copied, which may be fewer than asked near the limit;
// KitStreamReadExact is the all-or-nothing form.
RwUInt32 RwStreamRead(RwStream *stream, void *buffer, RwUInt32 length)
{
    if (!stream || stream->accessType != rwSTREAMREAD)
        return 0;
    size_t n = KitStreamRemaining(stream);
    if (n > length)
        n = length;
    if (n)
        memcpy(buffer, stream->data + stream->position, n);
    stream->position += n;
    return (RwUInt32)n;
}

// Makes room for extra bytes at position. A failure sets the failed flag, which refuses every
// later write and makes KitStreamEndChunk and RwStreamClose report it, so writers may check late.
static RwBool Reserve(RwStream *stream, size_t extra)
{
    if (stream->failed)
        return FALSE;
    size_t need = stream->position + extra;
    // The first test catches a wrapped sum, the second caps a stream at 2 GB less one byte, so
    // sizes and offsets fit 32 bits and the doubling below ends.
    if (need < stream->position || need > 0x7fffffffu) {
        stream->failed = 1;
        return FALSE;
    }
    if (need <= stream->capacity)
        return TRUE;
    // Doubling keeps the number of copies small: from an empty buffer, a need of 10000 goes 4096,
    // 8192, 16384.
    size_t capacity = stream->capacity ? stream->capacity : 4096;
    while (capacity < need)
        capacity *= 2;
    RwUInt8 *bytes = (RwUInt8 *)RwMalloc(capacity);
    if (!bytes) {
        stream->failed = 1;
        return FALSE;
    }
    if (stream->size)
        memcpy(bytes, stream->data, stream->size);
    RwFree(stream->data);
    stream->data = bytes;
    stream->capacity = capacity;
    return TRUE;
}

RwStream *RwStreamWrite(RwStream *stream, const void *buffer, RwUInt32 length)
{
    if (!stream || stream->accessType == rwSTREAMREAD || !Reserve(stream, length))
        return nullptr;
    if (length)
        memcpy(stream->data + stream->position, buffer, length);
    stream->position += length;
    if (stream->position > stream->size)
        stream->size = stream->position;
    return stream;
}

// Writing streams have no gaps, so a skip there stores zeros: 600 bytes go out as 256, 256 and 88.
// A reading stream just moves position.
RwStream *RwStreamSkip(RwStream *stream, RwUInt32 offset)
{
    if (!stream)
        return nullptr;
    if (stream->accessType != rwSTREAMREAD) {
        static const RwUInt8 zeros[256] = {0};
        while (offset) {
            RwUInt32 n = offset < sizeof(zeros) ? offset : (RwUInt32)sizeof(zeros);
            if (!RwStreamWrite(stream, zeros, n))
                return nullptr;
            offset -= n;
        }
        return stream;
    }
    // A skip past the limit ends at the limit and returns null, so later reads find nothing
    // instead of resuming at a wrong place.
    if (offset > KitStreamRemaining(stream)) {
        stream->position = stream->limit;
        return nullptr;
    }
    stream->position += offset;
    return stream;
}

RwUInt32 RwStreamTell(const RwStream *stream) { return stream ? (RwUInt32)stream->position : 0; }

// ---- stamps and headers ----

RwUInt32 RwStreamPackLibraryStamp(RwUInt32 version, RwUInt32 build)
{
    // Version 0x33002 with build 0xFFFF: adding 0x10000 gives 0x43002, the shift by 14 drops the
    // top bit and the mask leaves 0x0C000000; the low six bits add 0x00020000 and the build fills
    // the rest, giving 0x0C02FFFF. Bits 6 and 7 of the version have no place in the stamp and are
    // lost.
    return (((version + 0x10000u) << 14) & 0xFFC00000u) | ((version & 0x3Fu) << 16) | (build & 0xFFFFu);
}

void RwStreamUnpackLibraryStamp(RwUInt32 stamp, RwUInt32 *version, RwUInt32 *build)
{
    // A stamp with an empty upper half is the older form, holding just the version without its low
    // byte: 0x310 becomes 0x31000 with build 0. Otherwise the packing is undone: 0x0C02FFFF gives
    // 0x3000 + 0x30000, then | 2, which is 0x33002.
    if (stamp & 0xFFFF0000u) {
        *version = (((stamp >> 14) & 0x3FF00u) + 0x30000u) | ((stamp >> 16) & 0x3Fu);
        *build = stamp & 0xFFFFu;
    } else {
        *version = stamp << 8;
        *build = 0;
    }
}

RwStream *RwStreamWriteVersionedChunkHeader(RwStream *stream, RwInt32 type, RwInt32 size, RwUInt32 version, RwUInt32 buildNum)
{
    RwUInt32 header[3] = {(RwUInt32)type, (RwUInt32)size, RwStreamPackLibraryStamp(version, buildNum)};
    return RwStreamWrite(stream, header, sizeof(header));
}

RwStream *RwStreamWriteChunkHeader(RwStream *stream, RwInt32 type, RwInt32 size)
{
    return RwStreamWriteVersionedChunkHeader(stream, type, size, rwLIBRARYVERSION, rwLIBRARYBUILD);
}

// Leaves position at the first body byte. The length is taken as found and may point past the
// limit, so callers compare it with KitStreamRemaining before they use it.
RwStream *RwStreamReadChunkHeaderInfo(RwStream *stream, RwChunkHeaderInfo *info)
{
    RwUInt32 header[3];
    if (!stream || RwStreamRead(stream, header, sizeof(header)) != sizeof(header))
        return nullptr;
    info->type = header[0];
    info->length = header[1];
    RwStreamUnpackLibraryStamp(header[2], &info->version, &info->buildNum);
    info->isComplex = header[0] != rwID_STRUCT && header[0] != rwID_STRING && header[0] != rwID_UNICODESTRING;
    // KitStreamEnter works from this value, and the next header read overwrites it.
    stream->lastChunkEnd = stream->position + (size_t)info->length;
    return stream;
}

static RwBool VersionAccepted(RwUInt32 version)
{
    return version >= rwLIBRARYMINVERSION && version <= rwLIBRARYMAXVERSION;
}

// On success the stream stands at the start of the body, which is known to fit inside the limit,
// so callers may copy up to the returned length without a further test. Running out of headers
// returns FALSE without a message; callers add their own.
RwBool RwStreamFindChunk(RwStream *stream, RwUInt32 type, RwUInt32 *lengthOut, RwUInt32 *versionOut)
{
    RwChunkHeaderInfo info;
    for (;;) {
        if (!RwStreamReadChunkHeaderInfo(stream, &info))
            return FALSE;
        if (info.length > KitStreamRemaining(stream)) {
            if (info.type == type)
                RwStreamError("chunk 0x%X of %u bytes overruns its parent (%u bytes left)", (unsigned)type,
                              (unsigned)info.length, (unsigned)KitStreamRemaining(stream));
            // Once a length is wrong no later header can be located, so the rest of the parent is
            // given up.
            stream->position = stream->limit;
            return FALSE;
        }
        if (info.type == type)
            break;
        stream->position += info.length;
    }
    // Tested only on the chunk that was asked for; skipped chunks may carry any version.
    if (!VersionAccepted(info.version)) {
        RwStreamError("chunk 0x%X has version 0x%X, outside 0x%X to 0x%X", (unsigned)type, (unsigned)info.version,
                      (unsigned)rwLIBRARYMINVERSION, (unsigned)rwLIBRARYMAXVERSION);
        return FALSE;
    }
    if (lengthOut)
        *lengthOut = info.length;
    if (versionOut)
        *versionOut = info.version;
    return TRUE;
}

// ---- bounded reading ----

size_t KitStreamEnter(RwStream *stream)
{
    size_t saved = stream->limit;
    // The bound only ever narrows. With a header at 0 and a 100-byte body, lastChunkEnd is 112 and
    // a limit of 500 drops to 112; an end past the current limit is ignored, so a child cannot
    // read beyond its parent.
    if (stream->lastChunkEnd < stream->limit && stream->lastChunkEnd >= stream->position)
        stream->limit = stream->lastChunkEnd;
    return saved;
}

void KitStreamLeave(RwStream *stream, size_t saved, RwBool ok)
{
    // Jumping to the end steps over body bytes the reader did not use, so the next sibling header
    // is found. After a failure position stays where reading stopped. Calls must pair up in
    // reverse order of entering, each with its own saved bound.
    if (ok && stream->position < stream->limit)
        stream->position = stream->limit;
    stream->limit = saved;
}

RwBool KitStreamReadInt32(RwStream *stream, RwInt32 *value, const char *what)
{
    return KitStreamReadExact(stream, value, 4, what);
}

RwBool KitStreamReadExact(RwStream *stream, void *buffer, size_t length, const char *what)
{
    if (length > KitStreamRemaining(stream)) {
        RwStreamError("%s: %lu bytes needed, %lu left", what, (unsigned long)length,
                      (unsigned long)KitStreamRemaining(stream));
        return FALSE;
    }
    if (length)
        memcpy(buffer, stream->data + stream->position, length);
    stream->position += length;
    return TRUE;
}

// The pointer goes straight into the stream's data, so it must not be freed and, for a loaded
// file, dies at RwStreamClose. It has no alignment guarantee; the callers here copy from it with
// memcpy.
const RwUInt8 *KitStreamTake(RwStream *stream, size_t length, const char *what)
{
    if (length > KitStreamRemaining(stream)) {
        RwStreamError("%s: %lu bytes needed, %lu left", what, (unsigned long)length,
                      (unsigned long)KitStreamRemaining(stream));
        return nullptr;
    }
    const RwUInt8 *bytes = stream->data + stream->position;
    stream->position += length;
    return bytes;
}

RwBool KitStreamReadIndices(RwStream *stream, RwUInt16 *out, size_t count, RwUInt32 limit, const char *what)
{
    // Done before the multiplication below, so 4 * count cannot overflow. For 10 indices the
    // vector loop takes 0 to 7 and the scalar loop 8 and 9.
    if (!KitStreamFits(stream, count, 4, what))
        return FALSE;
    const RwUInt8 *bytes = KitStreamTake(stream, 4 * count, what);
    if (!count)
        return TRUE;
    // Must come before limit - 1 is formed, which would wrap to the largest value and let every
    // index pass. An empty list has already succeeded above, even with limit 0.
    if (!limit) {
        RwStreamError("%s: %lu indices into nothing", what, (unsigned long)count);
        return FALSE;
    }
    // one pass: keep the low halves, and mark the lanes whose index reached
    // the limit (compared unsigned through the flipped sign bit)
    const KitI32x4 last = (KitI32x4)((KitU32x4){0, 0, 0, 0} + ((limit - 1) ^ 0x80000000u));
    KitI32x4 beyond = {0, 0, 0, 0};
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        KitU32x4 a, b;
        memcpy(&a, bytes + 4 * i, 16);
        memcpy(&b, bytes + 4 * i + 16, 16);
        // Flipping the top bit makes a signed compare order unsigned values. With limit 100, last
        // holds 99 flipped; index 0xFFFFFFFF flips to 0x7FFFFFFF and is greater, so its lane
        // becomes all ones, while 99 itself is not greater.
        beyond |= (KitI32x4)(a ^ 0x80000000u) > last;
        beyond |= (KitI32x4)(b ^ 0x80000000u) > last;
        // The even 16-bit lanes are the low halves of the little-endian words. Nothing is lost for
        // a valid index, since limit is at most 0x10000.
        KitU16x8 low = __builtin_shufflevector((KitU16x8)a, (KitU16x8)b, 0, 2, 4, 6, 8, 10, 12, 14);
        memcpy(out + i, &low, 16);
    }
    RwUInt32 largest = 0;
    for (; i < count; i++) {
        RwUInt32 v;
        memcpy(&v, bytes + 4 * i, 4);
        out[i] = (RwUInt16)v;
        largest = v > largest ? v : largest;
    }
    if (largest < limit && !(beyond[0] | beyond[1] | beyond[2] | beyond[3]))
        return TRUE;
    // Reached only when some index is bad; this slower walk finds the first one for the message.
    // By now out holds cut-off values, so callers must discard it.
    for (i = 0; i < count; i++) {
        RwUInt32 v;
        memcpy(&v, bytes + 4 * i, 4);
        if (v >= limit) {
            RwStreamError("%s: index %lu is %u, not below %u", what, (unsigned long)i, (unsigned)v, (unsigned)limit);
            break;
        }
    }
    return FALSE;
}

RwBool KitStreamFits(const RwStream *stream, uint64_t count, uint64_t itemSize, const char *what)
{
    uint64_t left = KitStreamRemaining(stream);
    // Dividing avoids overflow of count * itemSize for counts taken from a file. With 100 bytes
    // left and 12-byte items the quotient is 8, so 9 items are refused.
    if (itemSize && count > left / itemSize) {
        RwStreamError("%s: %llu items of %llu bytes do not fit in %llu bytes", what, (unsigned long long)count,
                      (unsigned long long)itemSize, (unsigned long long)left);
        return FALSE;
    }
    return TRUE;
}

RwBool KitStreamReadStruct(RwStream *stream, void *buffer, RwUInt32 size, RwUInt32 *lengthOut, const char *what)
{
    RwUInt32 length;
    if (!RwStreamFindChunk(stream, rwID_STRUCT, &length, nullptr)) {
        RwStreamError("%s: no Struct chunk", what);
        return FALSE;
    }
    // Copies the shorter of the two sizes: a 12-byte Struct read into 4 bytes gives its first 4
    // and skips 8, while a 2-byte one leaves the last 2 bytes zero. Callers that must tell these
    // apart use lengthOut.
    RwUInt32 n = length < size ? length : size;
    memcpy(buffer, stream->data + stream->position, n);
    memset((RwUInt8 *)buffer + n, 0, size - n);
    stream->position += length;
    if (lengthOut)
        *lengthOut = length;
    return TRUE;
}

// ---- chunk writing ----

size_t KitStreamBeginChunk(RwStream *stream, RwUInt32 type)
{
    size_t offset = stream->position;
    RwStreamWriteVersionedChunkHeader(stream, (RwInt32)type, 0, rwLIBRARYVERSION, rwLIBRARYBUILD);
    return offset;
}

RwBool KitStreamEndChunk(RwStream *stream, size_t headerOffset)
{
    if (stream->failed || headerOffset + rwCHUNKHEADERSIZE > stream->position)
        return FALSE;
    // Counts everything written since the header, nested chunks included, so a chunk must be ended
    // before its next sibling is begun. A header at 0 with the stream at 112 gives 100, stored in
    // the header's second word.
    RwUInt32 size = (RwUInt32)(stream->position - headerOffset - rwCHUNKHEADERSIZE);
    memcpy(stream->data + headerOffset + 4, &size, 4);
    return TRUE;
}

RwBool KitStreamWriteStruct(RwStream *stream, const void *body, RwUInt32 size)
{
    return RwStreamWriteChunkHeader(stream, rwID_STRUCT, (RwInt32)size) && RwStreamWrite(stream, body, size);
}

RwBool KitStreamWriteIndices(RwStream *stream, const RwUInt16 *indices, size_t count)
{
    // The count limit keeps 4 * count at or below 0x7FFFFFFC, so the product cannot wrap even with
    // a 32-bit size_t. Reserving once lets the loop store directly, which is why position and size
    // are updated by hand below.
    if (!stream || stream->accessType == rwSTREAMREAD || count > 0x1FFFFFFF || !Reserve(stream, 4 * count))
        return FALSE;
    RwUInt8 *out = stream->data + stream->position;
    for (size_t i = 0; i < count; i++) {
        RwUInt32 v = indices[i];
        memcpy(out + 4 * i, &v, 4);
    }
    stream->position += 4 * count;
    if (stream->position > stream->size)
        stream->size = stream->position;
    return TRUE;
}

// ---- strings ----

RwUInt32 KitStringChunkBodySize(const char *text)
{
    // Leaves room for at least one zero byte and ends on a multiple of 4: lengths 0 and 3 give 4,
    // length 4 gives 8. The padding is therefore 1 to 4 bytes.
    return (RwUInt32)((strlen(text ? text : "") + 4) & ~3u);
}

RwBool KitStreamWriteString(RwStream *stream, const char *text)
{
    if (!text)
        text = "";
    RwUInt32 length = (RwUInt32)strlen(text);
    RwUInt32 body = KitStringChunkBodySize(text);
    static const RwUInt8 zeros[4] = {0};
    return RwStreamWriteChunkHeader(stream, rwID_STRING, (RwInt32)body) && RwStreamWrite(stream, text, length) &&
           RwStreamWrite(stream, zeros, body - length);
}

// Needs size of at least 1, because the terminator is stored even for an empty string.
RwBool KitStreamReadString(RwStream *stream, char *out, RwUInt32 size)
{
    RwChunkHeaderInfo info;
    for (;;) {
        if (!RwStreamReadChunkHeaderInfo(stream, &info)) {
            RwStreamError("string: no String chunk");
            return FALSE;
        }
        // Unlike RwStreamFindChunk, this tests the version of every chunk it meets, including
        // those it would skip.
        if (!VersionAccepted(info.version)) {
            RwStreamError("string: chunk version 0x%X refused", (unsigned)info.version);
            return FALSE;
        }
        if (info.length > KitStreamRemaining(stream)) {
            RwStreamError("string: chunk of %u bytes overruns its parent", (unsigned)info.length);
            return FALSE;
        }
        if (info.type == rwID_STRING || info.type == rwID_UNICODESTRING)
            break;
        stream->position += info.length;
    }
    const RwUInt8 *body = stream->data + stream->position;
    RwUInt32 n = 0;
    if (info.type == rwID_STRING) {
        while (n < info.length && n + 1 < size && body[n])
            out[n] = (char)body[n], n++;
    } else {
        // Keeps the low byte of each 16-bit unit and stops at the first one that is zero. The 2 *
        // n + 1 test asks for a whole unit, so an odd last byte is not used.
        while (2 * n + 1 < info.length && n + 1 < size && body[2 * n])
            out[n] = (char)body[2 * n], n++;
    }
    out[n] = 0;
    // Moves by the full body length, not by n, so padding and characters that did not fit are
    // passed over.
    stream->position += info.length;
    return TRUE;
}

// ---- Extension chunks ----

enum { kitMAXPLUGINS = 16 };

struct KitPlugin {
    RwUInt32 id;
    KitPluginReadFn read;
    KitPluginWriteFn write;
    KitPluginDoneFn done;    // told the object's Extension chunk was read, or null
};

// One row per object kind, filled from the front in registration order; that order is also the
// order in which blocks are written.
static KitPlugin plugins[kitOWNERCOUNT][kitMAXPLUGINS];
static RwInt32 pluginCount[kitOWNERCOUNT];
static RwBool builtinsRegistered;

// Runs on first use from registering, reading or writing, so the kit's own entries take the first
// places whichever call comes first.
static void RegisterBuiltins(void)
{
    if (builtinsRegistered)
        return;
    builtinsRegistered = TRUE;
    for (RwInt32 i = 0; i < KitBuiltinPluginCount; i++) {
        const KitBuiltinPlugin &b = KitBuiltinPlugins[i];
        plugins[b.owner][pluginCount[b.owner]++] = {b.id, b.read, b.write, b.done};
    }
}

RwBool KitStreamRegisterPlugin(RwInt32 owner, RwUInt32 pluginID, KitPluginReadFn read, KitPluginWriteFn write)
{
    if (owner < 0 || owner >= kitOWNERCOUNT)
        return FALSE;
    RegisterBuiltins();
    for (RwInt32 i = 0; i < pluginCount[owner]; i++) {
        if (plugins[owner][i].id == pluginID) {
            // A known id keeps its place and its finishing step; just the two functions change, so
            // the write order stays the same.
            plugins[owner][i].read = read;
            plugins[owner][i].write = write;
            return TRUE;
        }
    }
    if (pluginCount[owner] == kitMAXPLUGINS)
        return FALSE;
    plugins[owner][pluginCount[owner]++] = {pluginID, read, write, nullptr};
    return TRUE;
}

// The owner indexes the plug-in table directly and must be a valid kind. A missing Extension chunk
// is an error, but an empty one is fine.
RwBool KitStreamReadExtension(RwStream *stream, RwInt32 owner, void *object)
{
    if (!RwStreamFindChunk(stream, rwID_EXTENSION, nullptr, nullptr)) {
        RwStreamError("no Extension chunk");
        return FALSE;
    }
    RegisterBuiltins();
    size_t saved = KitStreamEnter(stream);
    RwBool ok = TRUE;
    RwChunkHeaderInfo info;
    // Fewer than 12 bytes cannot hold a header; such a tail is skipped by the closing
    // KitStreamLeave. The test also means the header read below cannot come up short.
    while (ok && KitStreamRemaining(stream) >= rwCHUNKHEADERSIZE) {
        RwStreamReadChunkHeaderInfo(stream, &info);
        // Has to precede KitStreamEnter, which ignores an end beyond the limit and would let the
        // plug-in read to the end of the whole Extension chunk.
        if (info.length > KitStreamRemaining(stream)) {
            RwStreamError("plug-in block 0x%X of %u bytes overruns its Extension chunk", (unsigned)info.type,
                          (unsigned)info.length);
            ok = FALSE;
            break;
        }
        const KitPlugin *plugin = nullptr;
        for (RwInt32 i = 0; i < pluginCount[owner]; i++)
            if (plugins[owner][i].id == info.type && plugins[owner][i].read)
                plugin = &plugins[owner][i];
        if (!plugin) {
            stream->position += info.length;
            continue;
        }
        size_t inner = KitStreamEnter(stream);
        ok = plugin->read(stream, info.length, object);
        if (!ok)
            RwStreamError("plug-in block 0x%X could not be read", (unsigned)info.type);
        KitStreamLeave(stream, inner, ok);
    }
    // Runs after all blocks were read without error, and also for plug-ins whose block was absent,
    // so a finishing step can count on the other plug-ins' data being in place.
    for (RwInt32 i = 0; ok && i < pluginCount[owner]; i++)
        if (plugins[owner][i].done)
            plugins[owner][i].done(object);
    KitStreamLeave(stream, saved, ok);
    return ok;
}

// The chunk is written even if no plug-in adds anything, since KitStreamReadExtension insists on
// finding one.
RwBool KitStreamWriteExtension(RwStream *stream, RwInt32 owner, const void *object)
{
    RegisterBuiltins();
    size_t header = KitStreamBeginChunk(stream, rwID_EXTENSION);
    for (RwInt32 i = 0; i < pluginCount[owner]; i++)
        if (plugins[owner][i].write && !plugins[owner][i].write(stream, object))
            return FALSE;
    return KitStreamEndChunk(stream, header);
}
