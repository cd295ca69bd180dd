// The sample data root: its kit files read back through the path resolver.
#include <gtest/gtest.h>

#include "testutil.h"

#include "kitsample.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>

// Runs the sample data program on a scratch folder, then opens the three kit files it leaves there
// and reads them with the stream reader for their type. The table order carries the test: the
// dictionary is read first and made current, so that the clump read next can find its textures by
// name. The clump and the world are destroyed inside the loop, while the dictionary outlives it
// because the clump's material is compared with it.
TEST(SampleData, KitFilesReadBack)
{
    std::string dir = MakeScratchFolder("sampledata");
    ProgramRun run = RunProgram(SAMPLEDATA_BIN, {dir});
    ASSERT_EQ(run.status, 0) << run.output;
    struct File {
        const char *path;
        RwUInt32 type;
    } files[] = {{"\\Textures\\SAMPLE.TXD", rwID_TEXDICTIONARY}, {"\\models\\sample.dff", rwID_CLUMP},
                 {"\\worlds\\sample.bsp", rwID_WORLD}};
    RwTexDictionary *dict = nullptr;
    for (const File &f : files) {
        // The backslashes and mixed letter case go to RwStreamOpen as they are, so finding the
        // file is left to the resolver.
        std::string path = std::string(dir) + f.path;
        RwStream *stream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, path.c_str());
        ASSERT_NE(stream, nullptr) << f.path;
        // The search leaves the stream just past the chunk's header, which is where the readers
        // below start.
        ASSERT_TRUE(RwStreamFindChunk(stream, f.type, nullptr, nullptr)) << f.path;
        if (f.type == rwID_TEXDICTIONARY) {
            dict = RwTexDictionaryStreamRead(stream);
            ASSERT_NE(dict, nullptr);
            EXPECT_EQ(RwTexDictionaryCount(dict), 3);
            RwTexDictionarySetCurrent(dict);
        } else if (f.type == rwID_CLUMP) {
            RpClump *clump = RpClumpStreamRead(stream);
            ASSERT_NE(clump, nullptr);
            // A pointer comparison: the material has to share the dictionary's own texture, not
            // hold an equal copy.
            EXPECT_EQ(clump->atomics->geometry->matList.materials[0]->texture,
                      RwTexDictionaryFindNamedTexture(dict, "checker"));
            // a skinned hierarchy, a morph target and an environment-mapped material
            const RpGeometry *g = clump->atomics->geometry;
            ASSERT_NE(g->skin, nullptr);
            EXPECT_EQ(g->skin->numBones, 3);
            ASSERT_NE(RpHAnimFrameGetHierarchy(clump->frameList[0]), nullptr);
            EXPECT_EQ(RpHAnimFrameGetHierarchy(clump->frameList[0])->numNodes, 3);
            EXPECT_EQ(g->numMorphTargets, 2);
            EXPECT_EQ(g->numInterpolators, 2);
            EXPECT_EQ(RpMatFXMaterialGetEffects(g->matList.materials[1]), rpMATFXEFFECTENVMAP);
            RpClumpDestroy(clump);
        } else {
            RpWorld *world = RpWorldStreamRead(stream);
            ASSERT_NE(world, nullptr);
            EXPECT_GT(world->numTriangles, 1000);
            EXPECT_TRUE(RpPVSQuery(world));
            EXPECT_NE(world->atomicSectors[0].collision, nullptr);
            RpWorldDestroy(world);
        }
        RwStreamClose(stream, nullptr);
    }
    RwTexDictionarySetCurrent(nullptr);
    RwTexDictionaryDestroy(dict);
    EXPECT_TRUE(RemoveFolder(dir));
}
