// Images, matrices, splines and animations in streams.
#include <gtest/gtest.h>

#include "stream_helpers.h"
#include "kitanim.h"
#include "kitimage.h"
#include "kitmatrix.h"
#include "kitspline.h"

#include <math.h>

// Checks the stream forms of images, matrices, splines and animations, each against its exact
// stored size or against values worked out by hand. Objects are written and read back, and
// MatrixChunk and AnimationChunk compose inputs with chosen fields, such as missing flags or bad
// links. ReadChunk finds the chunk and calls the reader, and the tests destroy what it returns;
// the matrix test also drives streams directly to see where a read leaves off.
TEST(ImageStream, RoundTripsEachDepth)
{
    for (RwInt32 depth : {4, 8, 32}) {
        RwImage *image = RwImageCreate(5, 3, depth);
        ASSERT_NE(RwImageAllocatePixels(image), nullptr);
        // Fills whole rows, any padding at their ends included, because whole rows are written and
        // compared below. The bytes go past 15 even at depth 4 and must come back unmasked.
        for (RwInt32 i = 0; i < image->stride * 3; i++)
            image->cpPixels[i] = (RwUInt8)(i * 3 + 1);
        if (image->palette)
            for (RwInt32 i = 0; i < (1 << depth); i++)
                image->palette[i] = {(RwUInt8)i, 1, 2, 3};
        Bytes b = WriteBytes([&](RwStream *s) { return RwImageStreamWrite(image, s) != nullptr; });
        // A palette has 1 << depth entries of 4 bytes: 64 bytes at depth 4 and 1024 at depth 8. At
        // depth 32 there is none.
        uint32_t palette = depth <= 8 ? (4u << depth) : 0;
        // 28 is the Struct, a 12-byte header and four words; pixels and palette follow it
        // directly, without headers of their own.
        EXPECT_EQ(Get32(b, 4), 28 + (uint32_t)image->stride * 3 + palette) << depth;
        RwImage *read = ReadChunk<RwImage>(b, rwID_IMAGE, RwImageStreamRead);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->stride, image->stride);
        EXPECT_EQ(memcmp(read->cpPixels, image->cpPixels, (size_t)image->stride * 3), 0);
        if (palette) {
            EXPECT_EQ(memcmp(read->palette, image->palette, palette), 0);
        }
        RwImageDestroy(read);
        RwImageDestroy(image);
    }
}

TEST(ImageStream, StoredStrideThreeIsReadIntoFour)
{
    // Width 3, height 2, depth 8, stride 3: the rows are stored without padding, so the pixels
    // take 6 bytes and not the 8 they need in memory.
    Bytes body = Chunk(rwID_STRUCT, Words({3, 2, 8, 3}));
    PutBytes(body, {1, 2, 3, 4, 5, 6});
    PutBytes(body, Bytes(1024, 9));
    RwImage *image = ReadChunk<RwImage>(Chunk(rwID_IMAGE, body), rwID_IMAGE, RwImageStreamRead);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->stride, 4);
    // Each row is copied on its own and its fourth byte is zero. A single block copy would put the
    // 4 into the padding of the first row.
    EXPECT_EQ(Bytes(image->cpPixels, image->cpPixels + 8), Bytes({1, 2, 3, 0, 4, 5, 6, 0}));
    // The last palette entry is right only if the palette was read from directly behind the 6
    // stored pixel bytes.
    EXPECT_EQ(image->palette[255].alpha, 9);
    RwImageDestroy(image);
}

// Without withFlags the flags word is left out altogether, not stored as zero, so the Struct ends
// after the reals and flags is ignored.
static Bytes MatrixChunk(const std::vector<float> &reals, bool withFlags, uint32_t flags)
{
    Bytes body;
    for (float f : reals)
        PutF(body, f);
    if (withFlags)
        Put32(body, flags);
    return Chunk(rwID_MATRIX, Chunk(rwID_STRUCT, body));
}

TEST(MatrixStream, FieldsFlagsAndShortStructs)
{
    // a full Struct whose flags ask for orthonormal axes
    Bytes b = MatrixChunk({2, 0, 0, 0, 3, 0, 0, 0, 4, 7, 8, 9}, true, 3);
    RwMatrix m;
    ReadStream r(b);
    ASSERT_TRUE(RwStreamFindChunk(r.stream, rwID_MATRIX, nullptr, nullptr));
    // Given a matrix, the reader fills that one and returns it; given null, as in the calls below,
    // it makes a new one, which the test then has to destroy.
    ASSERT_EQ(RwMatrixStreamRead(r.stream, &m), &m);
    EXPECT_FLOAT_EQ(m.right.x, 1.0f);
    EXPECT_FLOAT_EQ(m.up.y, 1.0f);
    EXPECT_FLOAT_EQ(m.at.z, 1.0f);
    EXPECT_FLOAT_EQ(m.pos.z, 9.0f);
    EXPECT_EQ(m.flags & 3, 3u);
    // flags 1: kept, axes left as stored
    RwMatrix *n = ReadChunk<RwMatrix>(MatrixChunk({2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}, true, 0x101),
                                      rwID_MATRIX, [](RwStream *s) { return RwMatrixStreamRead(s, nullptr); });
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->right.x, 2.0f);
    // Of 0x101 only the low bit remains: the higher bit is not taken over from the file.
    EXPECT_EQ(n->flags, 1u);
    RwMatrixDestroy(n);
    // a short Struct leaves the rest zero
    n = ReadChunk<RwMatrix>(MatrixChunk({1, 2, 3, 4}, false, 0), rwID_MATRIX,
                            [](RwStream *s) { return RwMatrixStreamRead(s, nullptr); });
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->up.x, 4.0f);
    EXPECT_FLOAT_EQ(n->up.y, 0.0f);
    EXPECT_EQ(n->flags, 0u);
    RwMatrixDestroy(n);
    // a longer Struct: 52 bytes read, the rest skipped; a following chunk still found
    Bytes longer = MatrixChunk({1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5, 99, 99}, false, 0);
    PutBytes(longer, MatrixChunk({0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 6, 6}, true, 0));
    ReadStream r2(longer);
    ASSERT_TRUE(RwStreamFindChunk(r2.stream, rwID_MATRIX, nullptr, nullptr));
    ASSERT_NE(RwMatrixStreamRead(r2.stream, &m), nullptr);
    EXPECT_FLOAT_EQ(m.pos.x, 5.0f);
    // Unless the last 4 bytes were skipped, the search would take the second 99 for the start of a
    // header and miss this matrix.
    ASSERT_TRUE(RwStreamFindChunk(r2.stream, rwID_MATRIX, nullptr, nullptr));
    ASSERT_NE(RwMatrixStreamRead(r2.stream, &m), nullptr);
    EXPECT_FLOAT_EQ(m.pos.x, 6.0f);
}

TEST(SplineStream, RoundTripsAndKeepsExtraPoints)
{
    RwV3d points[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    for (RwInt32 type : {rpSPLINETYPEOPENLOOPBSPLINE, rpSPLINETYPECLOSEDLOOPBSPLINE}) {
        RpSpline *spline = RpSplineCreate(3, type, points);
        RpSplineSetName(spline, "path");
        Bytes b = WriteBytes([&](RwStream *s) { return RpSplineStreamWrite(spline, s) != nullptr; });
        // 40 is a 32-byte name, the point count and the type. Just the three given points are
        // stored; the extra ones kept in memory are made again on reading.
        EXPECT_EQ(Get32(b, 4), 40u + 12 * 3);
        RpSpline *read = ReadChunk<RpSpline>(b, rwID_SPLINE, RpSplineStreamRead);
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->name, "path");
        EXPECT_EQ(read->splineType, type);
        EXPECT_EQ(read->numCtrlPoints, 3);
        EXPECT_FLOAT_EQ(read->ctrlPoints[2].z, 9.0f);
        // The extra points depend on the type: an open spline repeats its last point, so index 4
        // is again 7, while a closed one starts over, so index 3 is the first point and index 5
        // the third.
        if (type == rpSPLINETYPEOPENLOOPBSPLINE) {
            EXPECT_FLOAT_EQ(read->ctrlPoints[4].x, 7.0f);
        } else {
            EXPECT_FLOAT_EQ(read->ctrlPoints[5].x, 7.0f);
            EXPECT_FLOAT_EQ(read->ctrlPoints[3].x, 1.0f);
        }
        // The copy holds more points in memory than were stored, so equal bytes show that the
        // writer goes by numCtrlPoints.
        EXPECT_EQ(WriteBytes([&](RwStream *s) { return RpSplineStreamWrite(read, s) != nullptr; }), b);
        RpSplineDestroy(read);
        RpSplineDestroy(spline);
    }
}

// Five header words, version, type, keyframe count, flags 5 and duration 2, then 36 bytes for each
// keyframe: time, seven reals and the link. The count comes from links, so it fits the data. Time
// is the keyframe's index and the reals are 0 to 6, which makes a shifted field easy to spot.
static Bytes AnimationChunk(uint32_t version, uint32_t type, const std::vector<uint32_t> &links)
{
    Bytes body = Words({version, type, (uint32_t)links.size(), 5});
    PutF(body, 2.0f);
    for (size_t i = 0; i < links.size(); i++) {
        PutF(body, (float)i);
        for (int k = 0; k < 7; k++)
            PutF(body, (float)k);
        Put32(body, links[i]);
    }
    return Chunk(rwID_HANIMANIMATION, body);
}

TEST(AnimationStream, LinksPointAtKeyframesAndRoundTrip)
{
    // Links are byte offsets from the first keyframe, so with 36-byte keyframes 36 means keyframe
    // 1. The first two keyframes have none before them to follow, and the others lead back to an
    // earlier one.
    Bytes b = AnimationChunk(0x100, 1, {0, 36, 0, 72, 36});
    RpHAnimAnimation *a = ReadChunk<RpHAnimAnimation>(b, rwID_HANIMANIMATION, RpHAnimAnimationStreamRead);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->numFrames, 5);
    EXPECT_EQ(a->flags, 5);
    EXPECT_FLOAT_EQ(a->duration, 2.0f);
    RpHAnimStdKeyFrame *f = (RpHAnimStdKeyFrame *)a->pFrames;
    EXPECT_EQ(f[3].prevFrame, &f[2]);   // link 72 is keyframe 2
    EXPECT_EQ(f[4].prevFrame, &f[1]);
    EXPECT_FLOAT_EQ(f[4].time, 4.0f);
    // The rotation takes reals 0 to 3 and the translation 4 to 6, so q.real is the fourth and t.z
    // the last.
    EXPECT_FLOAT_EQ(f[4].q.real, 3.0f);
    EXPECT_FLOAT_EQ(f[4].t.z, 6.0f);
    EXPECT_EQ(Get32(b, 4), 20u + 36 * 5);
    // In memory the links are pointers; equal bytes show that the writer turns them back into
    // offsets.
    EXPECT_EQ(WriteBytes([&](RwStream *s) { return RpHAnimAnimationStreamWrite(a, s) != nullptr; }), b);
    RpHAnimAnimationDestroy(a);
}

TEST(AnimationStream, RefusesOtherVersionsSchemesAndBadLinks)
{
    // Apart from the one named fault each chunk is well formed. 40 is no multiple of 36; 72 would
    // be keyframe 2 where there are only 0 and 1; 0xFFFFFFDC is -36 as a signed number, one
    // keyframe before the first.
    struct Case {
        Bytes chunk;
        const char *why;
    } cases[] = {
        {AnimationChunk(0x101, 1, {0}), "version"},
        {AnimationChunk(0x100, 2, {0}), "keyframe type"},
        {AnimationChunk(0x100, 1, {0, 40}), "link not a keyframe boundary"},
        {AnimationChunk(0x100, 1, {0, 72}), "link beyond the keyframes"},
        {AnimationChunk(0x100, 1, {0, 0xFFFFFFDC}), "negative link"},
    };
    for (const Case &c : cases) {
        // Cleared for each case, or the text left by the case before would satisfy the last check.
        RwStreamClearError();
        EXPECT_EQ(ReadChunk<RpHAnimAnimation>(c.chunk, rwID_HANIMANIMATION, RpHAnimAnimationStreamRead), nullptr) << c.why;
        EXPECT_STRNE(RwStreamGetLastError(), "") << c.why;
    }
}
