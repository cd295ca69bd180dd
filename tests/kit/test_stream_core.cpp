// Stream core: library stamps, the chunk search, strings, Extension chunks,
// bounds and file streams.
#include <gtest/gtest.h>

#include "stream_helpers.h"
#include "testutil.h"
#include "kittexdict.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

// Exercises the layer beneath the object readers: packing a version and build into a stamp,
// finding a chunk by type, strings, plugin data in Extension chunks, and streams over memory and
// files. The tests compose small byte buffers, open a ReadStream on them and check both the value
// read and the position left behind. That position matters because one stream is read by several
// calls in turn, each starting where the last one stopped.
TEST(StreamStamp, PacksAndUnpacks)
{
    EXPECT_EQ(RwStreamPackLibraryStamp(0x33002, 0xFFFF), 0x0C02FFFFu);
    struct Case {
        uint32_t stamp, version, build;
    } cases[] = {
        {0x0C02FFFF, 0x33002, 0xFFFF},
        {0x04000000, 0x31000, 0},
        {0x00000310, 0x31000, 0},   // old-style
        {0x1003FFFF, 0x34003, 0xFFFF},
    };
    for (const Case &c : cases) {
        RwUInt32 version, build;
        RwStreamUnpackLibraryStamp(c.stamp, &version, &build);
        EXPECT_EQ(version, c.version) << std::hex << c.stamp;
        EXPECT_EQ(build, c.build) << std::hex << c.stamp;
    }
    // bits 0xC0 of the version do not survive packing
    RwUInt32 version, build;
    // Only the low six bits of the last version byte have room in the stamp: 0xC2 & 0x3F is 2, so
    // 0x330C2 comes back as 0x33002.
    RwStreamUnpackLibraryStamp(RwStreamPackLibraryStamp(0x330C2, 7), &version, &build);
    EXPECT_EQ(version, 0x33002u);
    EXPECT_EQ(build, 7u);
}

TEST(StreamFindChunk, SkipsForeignChunksAndChecksOnlyTheFoundVersion)
{
    Bytes b;
    // This stamp is version 0x34003, which the search would refuse on the chunk it is looking for.
    // Skipping needs only the size, 12 bytes here.
    PutBytes(b, Chunk(0x99, Words({1, 2, 3}), 0x1003FFFF));   // any stamp on a skipped chunk
    PutBytes(b, Chunk(0x13269901, Words({7})));
    PutBytes(b, Chunk(rwID_MATRIX, Words({5, 6}), 0x00000310));
    ReadStream r(b);
    RwUInt32 size = 0, version = 0;
    ASSERT_TRUE(RwStreamFindChunk(r.stream, rwID_MATRIX, &size, &version));
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(version, 0x31000u);
    RwUInt32 word;
    // A successful search leaves the stream at the first byte of the body, so the next read yields
    // 5 and not part of the header.
    EXPECT_EQ(RwStreamRead(r.stream, &word, 4), 4u);
    EXPECT_EQ(word, 5u);
    // The search goes on from the current position. Just the word 6 is left, 4 bytes where a
    // header needs 12. Both result pointers may be null when the caller doesn't want the values.
    EXPECT_FALSE(RwStreamFindChunk(r.stream, rwID_MATRIX, nullptr, nullptr));   // end of stream
}

TEST(StreamFindChunk, RefusesVersionsOutsideTheWindowAndShortHeaders)
{
    struct Case {
        uint32_t stamp;
        bool found;
    } cases[] = {{0x1003FFFF, false}, {0x00000300, false}, {0x00000310, true}, {0x0C02FFFF, true}, {0x0C03FFFF, false}};
    for (const Case &c : cases) {
        ReadStream r(Chunk(rwID_SPLINE, Words({0}), c.stamp));
        EXPECT_EQ(RwStreamFindChunk(r.stream, rwID_SPLINE, nullptr, nullptr) != 0, c.found) << std::hex << c.stamp;
    }
    // Type and size without the stamp: 8 of the 12 header bytes. The type matches, but that is not
    // enough to count as found.
    Bytes shortHeader = Words({rwID_SPLINE, 0});
    ReadStream r(shortHeader);
    EXPECT_FALSE(RwStreamFindChunk(r.stream, rwID_SPLINE, nullptr, nullptr));
}

TEST(StreamString, BodySizesAndReading)
{
    struct Case {
        const char *text;
        uint32_t body;
    } cases[] = {{"", 4}, {"abc", 4}, {"abcd", 8}, {"abcdefg", 8}, {"abcdefgh", 12}};
    for (const Case &c : cases) {
        Bytes b = WriteBytes([&](RwStream *s) { return KitStreamWriteString(s, c.text); });
        ASSERT_EQ(b.size(), 12 + c.body) << c.text;
        EXPECT_EQ(Get32(b, 4), c.body);
        EXPECT_EQ(b.back(), 0);
        ReadStream r(b);
        char out[32];
        ASSERT_TRUE(KitStreamReadString(r.stream, out, sizeof(out)));
        EXPECT_STREQ(out, c.text);
    }
}

TEST(StreamString, UnicodeUnterminatedAndLongNames)
{
    // Five 16-bit units without a terminator, 10 bytes, so the reader must stop at the chunk size.
    // 'W' is stored as 0x0157 and comes back as 0x57.
    Bytes unicode;
    for (char ch : std::string("Wheel"))
        Put16(unicode, (uint16_t)(0x100 | (uint8_t)ch));   // high bytes dropped
    // A foreign chunk stands in front, so reading a string has to search for its chunk and not
    // expect it at once.
    Bytes b = Chunk(0x99, Words({1}));
    PutBytes(b, Chunk(rwID_UNICODESTRING, unicode));
    Bytes unterminated = {'x', 'y', 'z', 'w'};
    PutBytes(b, Chunk(rwID_STRING, unterminated));
    Bytes longName(40, 'n');
    longName.push_back(0);
    PutBytes(b, Chunk(rwID_STRING, longName));
    ReadStream r(b);
    char out[32];
    ASSERT_TRUE(KitStreamReadString(r.stream, out, sizeof(out)));
    EXPECT_STREQ(out, "Wheel");
    ASSERT_TRUE(KitStreamReadString(r.stream, out, sizeof(out)));
    EXPECT_STREQ(out, "xyzw");
    ASSERT_TRUE(KitStreamReadString(r.stream, out, sizeof(out)));
    // 40 characters do not fit: 31 are kept and the last byte of out holds the terminator.
    EXPECT_EQ(strlen(out), 31u);
}

// Filled by ReadTestPlugin and cleared before the read, so that 42 can only have come through the
// callback.
static RwUInt32 seenData;
static RwBool ReadTestPlugin(RwStream *stream, RwUInt32 length, void *)
{
    // Returns false on any length but 4 as well as on a short read. The callback has to consume
    // its whole block, since the block's bytes come from the same stream.
    return length == 4 && RwStreamRead(stream, &seenData, 4) == 4;
}

TEST(StreamExtension, SkipsUnknownBlocksAndHandsKnownOnesOver)
{
    KitStreamRegisterPlugin(kitOWNERCAMERA, 0x7777, ReadTestPlugin, nullptr);
    Bytes body = Chunk(0x120, Words({1, 2, 3}));
    PutBytes(body, Chunk(0x7777, Words({42})));
    Bytes b = Chunk(rwID_EXTENSION, body);
    Put32(b, 0xABCD);   // raw word after the chunk
    ReadStream r(b);
    seenData = 0;
    ASSERT_TRUE(KitStreamReadExtension(r.stream, kitOWNERCAMERA, nullptr));
    EXPECT_EQ(seenData, 42u);
    // Reading the raw word proves that the whole Extension was consumed, the unknown block
    // included, and not a byte beyond it.
    RwUInt32 word;
    ASSERT_EQ(RwStreamRead(r.stream, &word, 4), 4u);
    EXPECT_EQ(word, 0xABCDu);

    // a block that claims more than its Extension holds is refused
    Bytes bad = Chunk(rwID_EXTENSION, Words({0x120, 100, 0x0C02FFFF, 0}));
    ReadStream r2(bad);
    RwStreamClearError();
    EXPECT_FALSE(KitStreamReadExtension(r2.stream, kitOWNERCAMERA, nullptr));
    EXPECT_STRNE(RwStreamGetLastError(), "");
}

TEST(StreamBounds, ReaderStopsAtTheEndOfItsChunk)
{
    // a dictionary followed by raw words, as the game's own formats mix them
    RwTexDictionary *dict = RwTexDictionaryCreate();
    Bytes b = WriteBytes([&](RwStream *s) {
        RwUInt32 tail[2] = {0x11111111, 0x22222222};
        return RwTexDictionaryStreamWrite(dict, s) && RwStreamWrite(s, tail, 8);
    });
    RwTexDictionaryDestroy(dict);
    // An empty dictionary takes 40 bytes, its header, a Struct of 12 + 4 and an empty Extension of
    // 12; the two tail words add 8.
    ASSERT_EQ(b.size(), 48u);
    ReadStream r(b);
    ASSERT_TRUE(RwStreamFindChunk(r.stream, rwID_TEXDICTIONARY, nullptr, nullptr));
    RwTexDictionary *read = RwTexDictionaryStreamRead(r.stream);
    ASSERT_NE(read, nullptr);
    RwTexDictionaryDestroy(read);
    RwUInt32 word = 0;
    // Had the dictionary reader stopped at its Struct, this word would be the header of the
    // Extension; had it read too far, the first tail word would be lost.
    ASSERT_EQ(RwStreamRead(r.stream, &word, 4), 4u);
    EXPECT_EQ(word, 0x11111111u);
}

TEST(StreamFile, WritesAndReadsThroughThePathResolver)
{
    std::string dir = MakeScratchFolder("kitstream");
    ASSERT_FALSE(dir.empty());
    std::string written = dir + "/Sample.TXD";
    // The name asked for differs from the one written in letter case and in the separator, so
    // opening it depends on the resolver matching both.
    std::string asked = dir + "\\sample.txd";
    RwStream *out = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, written.c_str());
    ASSERT_NE(out, nullptr);
    RwTexDictionary *dict = RwTexDictionaryCreate();
    EXPECT_NE(RwTexDictionaryStreamWrite(dict, out), nullptr);
    RwTexDictionaryDestroy(dict);
    // The file is closed before it is opened for reading; until then written bytes may still sit
    // in a buffer.
    EXPECT_TRUE(RwStreamClose(out, nullptr));
    RwStream *in = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, asked.c_str());
    ASSERT_NE(in, nullptr);
    ASSERT_TRUE(RwStreamFindChunk(in, rwID_TEXDICTIONARY, nullptr, nullptr));
    RwTexDictionary *read = RwTexDictionaryStreamRead(in);
    EXPECT_NE(read, nullptr);
    RwTexDictionaryDestroy(read);
    RwStreamClose(in, nullptr);
    unlink(written.c_str());
    EXPECT_TRUE(RemoveFolder(dir));
    RwStreamClearError();
    EXPECT_EQ(RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, "/nonexistent/file.txd"), nullptr);
    EXPECT_STRNE(RwStreamGetLastError(), "");
}
