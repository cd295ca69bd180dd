// The texture-dictionary build: the texture list rules, the colour key, the
// whole-file reader, building and reading the dictionaries back, the safe
// replacement of an old dictionary, the progress bar, and run mode 1 of the
// real program on the sample data.
#include <gtest/gtest.h>

#include "shell/texbuild.h"
#include "base/gamestate.h"

#include "kit.h"
#include "plat.h"
#include "startdata.h"
#include "testutil.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// ---------------------------------------------------------------- list rules

std::vector<std::string> Names(const std::string &list, int32_t size = -1)
{
    // TextureListNextName keeps its place in offset, so calling it until it returns 0 walks the
    // whole list. A positive result is a name and a negative one a name too long for the buffer.
    // An empty line is a name too, so the loop goes by the result and not by an empty string.
    std::vector<std::string> names;
    int32_t offset = 0;
    char name[rwTEXTUREBASENAMELENGTH];
    int found;
    // Texts here hold no zero bytes, so the string's own length serves unless a case asks for a
    // shorter one.
    if (size < 0)
        size = (int32_t)list.size();
    while ((found = TextureListNextName(list.data(), size, &offset, name, sizeof(name))) != 0)
        names.push_back(found > 0 ? std::string(name) : std::string("<too long>"));
    return names;
}

// Each case is a whole list text with the names it must give, in order. A line feed at the end
// adds no empty name, while an empty line between two names does.
TEST(TextureList, LinesNamesAndTheEndOfTheList)
{
    struct Case {
        const char *text;
        int32_t size;   // -1: the whole text
        std::vector<std::string> names;
    };
    // Forty letters must not fit the name buffer, whose size is rwTEXTUREBASENAMELENGTH; the case
    // after the loop depends on it.
    const std::string longName(40, 'x');
    const Case cases[] = {
        {"A\r\nA_A\r\nB\r\n", -1, {"A", "A_A", "B"}},
        {"A\r\n#end\r\nB\r\n", -1, {"A"}},
        {"#A\r\nB\r\n", -1, {}},
        {"", -1, {}},
        {"A\r\nB", -1, {"A", "B"}},        // a last line without a line feed
        {"A\r\nB\r", -1, {"A", "B"}},
        {"A\r\n\r\nB\r\n", -1, {"A", "", "B"}},
        {"Ab\nC\n", -1, {"Ab", "C"}},      // plain line feeds keep every letter
        {"A\nB\r\nC", -1, {"A", "B", "C"}},   // mixed line ends
        {"\r\n\n", -1, {"", ""}},
        {"A\r\nBCD\r\nE\r\n", 5, {"A", "BC"}},   // nothing past the size is read
    };
    // The size is passed apart from the text. In the last case the five bytes are A, CR, LF, B and
    // C, so the second name is cut to "BC" although D follows in memory.
    for (const Case &c : cases)
        EXPECT_EQ(Names(c.text, c.size), c.names) << c.text;
    // a name longer than a texture name is skipped, the list goes on
    EXPECT_EQ(Names("A\r\n" + longName + "\r\nB\r\n"), (std::vector<std::string>{"A", "<too long>", "B"}));
    // The longest name that still fits: one byte of the buffer is left for the closing zero.
    std::string exact(rwTEXTUREBASENAMELENGTH - 1, 'y');
    EXPECT_EQ(Names(exact + "\r\n"), std::vector<std::string>{exact});
}

// ---------------------------------------------------------------- colour key

RwTexture *MakeTexture(int width, int height, int format, const std::vector<uint32_t> &rgba)
{
    // Depth 32 gives four bytes a pixel. Only the format flag differs between the callers, which
    // is how the opaque and palettised rasters below come about.
    RwRaster *raster = RwRasterCreate(width, height, 32, rwRASTERTYPETEXTURE | format);
    // Stops at the shorter of the value list and the raster, so a list of the wrong length cannot
    // write past the pixels. The index runs on from row to row, which needs rows without padding.
    for (size_t i = 0; i < rgba.size() && i < (size_t)(width * height); i++) {
        uint8_t *p = raster->cpuPixels + i * 4;
        // A value reads 0xRRGGBBAA from its high byte down; storing a 32-bit value in a byte keeps
        // just the low 8 bits.
        p[0] = rgba[i] >> 24, p[1] = rgba[i] >> 16, p[2] = rgba[i] >> 8, p[3] = rgba[i];
    }
    return RwTextureCreate(raster);
}

// The reverse of the packing in MakeTexture, so the values given there and the values read here
// compare directly.
uint32_t Pixel(const RwTexture *texture, int i)
{
    const uint8_t *p = texture->raster->cpuPixels + i * 4;
    // The first byte is cast before the shift: as a plain int, a red of 128 or more would move
    // into the sign bit.
    return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

TEST(KeyBlackTexture, BlackBecomesClearAndEverythingElseOpaque)
{
    // The two tables go pairwise. Black loses its alpha whatever it was (FF, 80 or 00). Other
    // colours go to alpha FF if they had any alpha, so FF000080 becomes FF0000FF, but 01000000
    // stays clear because its alpha was already 0. One step off black in a single channel, as in
    // 00010040, is enough to escape the key.
    const std::vector<uint32_t> before = {0x000000FF, 0x00000080, 0x00000000, 0xFF000080,
                                          0x01000000, 0x00010040, 0x000001FF, 0x808080FF};
    const std::vector<uint32_t> after = {0x00000000, 0x00000000, 0x00000000, 0xFF0000FF,
                                         0x01000000, 0x000100FF, 0x000001FF, 0x808080FF};
    RwTexture *texture = MakeTexture(4, 2, rwRASTERFORMAT8888, before);
    KeyBlackTexture(texture);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(Pixel(texture, i), after[i]) << i;
    RwTextureDestroy(texture);

    // an opaque raster takes an alpha format, so the key is kept when written
    RwTexture *opaque = MakeTexture(2, 1, rwRASTERFORMAT888, {0x000000FF, 0x102030FF});
    // The call has to change the raster's format as well as its pixels; the checks below look at
    // both the pixel format bits and hasAlpha.
    KeyBlackTexture(opaque);
    EXPECT_EQ(Pixel(opaque, 0), 0x00000000u);
    EXPECT_EQ(opaque->raster->format & rwRASTERFORMATPIXELFORMATMASK, rwRASTERFORMAT8888);
    EXPECT_TRUE(opaque->raster->hasAlpha);
    RwTextureDestroy(opaque);

    // palettised rasters are not 32-bit: untouched
    RwTexture *palettised = MakeTexture(2, 1, rwRASTERFORMAT8888 | rwRASTERFORMATPAL8, {0x000000FF, 0x10203080});
    // The same black value that was cleared above stays here, so it is the palette flag in the
    // format that turns the key off.
    KeyBlackTexture(palettised);
    EXPECT_EQ(Pixel(palettised, 0), 0x000000FFu);
    EXPECT_EQ(Pixel(palettised, 1), 0x10203080u);
    RwTextureDestroy(palettised);
    // A null texture must be accepted without a crash; there is nothing else to check.
    KeyBlackTexture(nullptr);
}

// ---------------------------------------------------------------- the build

struct Build : ::testing::Test {
    // Scratch folder of one test. DataRoot and TargetFolder point inside it, so the builder's
    // input and output both go when TearDown removes it.
    std::string root;

    void SetUp() override
    {
        // Set before the engine is opened, so that no real display is needed.
        setenv("TARNWICK_VIDEO", "null", 1);
        unsetenv("TARNWICK_ANSWER");
        root = MakeScratchFolder("texbuild");
        ASSERT_FALSE(root.empty());
        // DataRoot and TargetFolder are globals of the program. Each test sets them afresh because
        // its scratch folder is its own; the data folder holds lists and images, the generated
        // folder the dictionaries.
        snprintf(DataRoot, sizeof(DataRoot), "%s/data", root.c_str());
        snprintf(TargetFolder, sizeof(TargetFolder), "%s/generated", root.c_str());
        ASSERT_TRUE(RwEngineInit());
        // The engine is opened but not started here. Tests that run the complete build check that
        // it is not running afterwards.
        ASSERT_TRUE(RwEngineOpen(nullptr));
    }
    void TearDown() override
    {
        // Stop, close and term undo the engine's stages in reverse order, and come before the
        // folder is removed.
        RwEngineStop();
        RwEngineClose();
        RwEngineTerm();
        KitImageFormatsClear();
        ASSERT_TRUE(RemoveFolder(root));
    }
    // Nothing is put between the root and the relative path, so the argument must begin with a
    // slash, as the table's list and folder names do.
    std::string Data(const std::string &relative) const { return std::string(DataRoot) + relative; }
    std::string Target(const std::string &relative) const { return std::string(TargetFolder) + relative; }

    // An image of the list's folder: colour everywhere, black at pixel 0;
    // a mask (grey) when grey >= 0.
    void WriteImage(const std::string &folder, const std::string &name, int width, int grey = -1, bool png = false)
    {
        // Images are always 4 rows high, so a width of 16 makes 64 pixels. Width is the one
        // dimension the tests vary, since it decides the filter mode.
        RwImage *image = RwImageCreate(width, 4, 32);
        ASSERT_TRUE(RwImageAllocatePixels(image));
        for (int i = 0; i < width * 4; i++) {
            // Turns the running number into a row and a column and steps rows by stride, which may
            // exceed width * 4. With width 16, pixel 17 is row 1, column 1.
            uint8_t *p = image->cpPixels + (i / width) * image->stride + (i % width) * 4;
            // A mask is one even grey all over. A picture is 200 everywhere except a black pixel
            // 0, which gives the colour key exactly one pixel to act on.
            uint8_t v = grey >= 0 ? (uint8_t)grey : i == 0 ? 0 : 200;
            p[0] = p[1] = p[2] = v;
            // Alpha is full in the file itself, so any other alpha found in a dictionary came from
            // a mask or from the colour key.
            p[3] = 255;
        }
        std::string path = Data(folder) + "/" + name + (png ? ".png" : ".bmp");
        // No other call makes the image's folder, so this empty file brings it into being before
        // the image writer puts the real content in its place.
        ASSERT_TRUE(WriteTextFile(path, ""));
        ASSERT_NE(png ? RtPNGImageWrite(image, path.c_str()) : RtBMPImageWrite(image, path.c_str()), nullptr);
        RwImageDestroy(image);
    }
    void WriteList(const TextureListEntry &entry, const std::string &text) { ASSERT_TRUE(WriteTextFile(Data(entry.list), text)); }

    // Static, like the next two helpers, so that the run of the real program can use it without
    // the fixture. Returns null for a file that cannot be opened or holds no dictionary; otherwise
    // the caller destroys the result.
    static RwTexDictionary *ReadDictionary(const std::string &path)
    {
        RwStream *stream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, path.c_str());
        if (!stream)
            return nullptr;
        RwTexDictionary *dict = nullptr;
        // Finding the chunk leaves the stream just behind its header, where the dictionary reader
        // must begin.
        if (RwStreamFindChunk(stream, rwID_TEXDICTIONARY, nullptr, nullptr))
            dict = RwTexDictionaryStreamRead(stream);
        RwStreamClose(stream, nullptr);
        // Done for all textures at once, because tests go straight to cpuPixels without asking for
        // the pixels first.
        for (RwTexture *t = dict ? dict->first : nullptr; t; t = t->dictNext)
            KitRasterPixels(t->raster);   // the checks look at the pixels
        return dict;
    }
    // Names in the order of the dictionary's chain, which the tests compare with the order of the
    // list. A null dictionary gives no names, so a failed read shows up as a mismatch and not as a
    // crash.
    static std::vector<std::string> TextureNames(const RwTexDictionary *dict)
    {
        std::vector<std::string> names;
        for (RwTexture *t = dict ? dict->first : nullptr; t; t = t->dictNext)
            names.push_back(t->name);
        return names;
    }
    static std::string FileBytes(const std::string &path)
    {
        std::string bytes;
        FILE *file = fopen(path.c_str(), "rb");
        // A marker instead of an empty string, so that a missing file is told apart from an empty
        // one.
        if (!file)
            return "<missing>";
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
            bytes.append(buffer, n);
        fclose(file);
        return bytes;
    }
    // Builds entry from its list and the images in its folder.
    int BuildOne(const TextureListEntry &entry)
    {
        // The builder finds its images through the registered formats, so both must be known
        // before it runs. The folder is made here too, since this path goes around
        // BuildAllTextureDictionaries, which otherwise makes it.
        RwImageRegisterImageFormat("bmp", RtBMPImageRead, RtBMPImageWrite);
        RwImageRegisterImageFormat("png", RtPNGImageRead, RtPNGImageWrite);
        PlatMakeDirectory(TargetFolder);
        // The builder takes the list text from the globals TextureListBuffer and TextureListSize,
        // so they must be filled before the call. Calling it with an entry alone would not load
        // that entry's list.
        TextureListBuffer = ReadFileToBuffer(Data(entry.list).c_str(), "rb", TEXTURE_LIST_MAX_BYTES, &TextureListSize);
        int written = BuildTextureDictionary(Data(entry.folder).c_str(), &entry);
        RwFree(TextureListBuffer);
        // Cleared after the free so that the next build or test cannot meet a dangling pointer in
        // the global.
        TextureListBuffer = nullptr;
        return written;
    }
};

const TextureListEntry &EntryOf(const char *dictionary)
{
    // Rows are looked up by dictionary and not by list, because several rows may share a list
    // while dictionary names are unique in the table.
    for (const TextureListEntry &entry : TextureListTable)
        if (strcmp(entry.dictionary, dictionary) == 0)
            return entry;
    // Static because a reference to it is returned. ADD_FAILURE marks the test failed yet lets it
    // run on, as a function with a return value cannot use the ASSERT macros.
    static const TextureListEntry none = {"", "", ""};
    ADD_FAILURE() << dictionary;
    return none;
}

// A line ending in _A is the mask of the texture named by the rest. It makes no entry of its own:
// three lines give two textures, and the first carries the mask's name. B comes from a png, so
// both file kinds are read in one build.
TEST_F(Build, AMaskLineReplacesItsTexture)
{
    const TextureListEntry &logo = EntryOf("/logo.txd");
    WriteImage(logo.folder, "A", 16);
    WriteImage(logo.folder, "A_A", 16, 0x80);
    WriteImage(logo.folder, "B", 16, -1, true);
    WriteList(logo, "A\r\nA_A\r\nB\r\n");
    ASSERT_TRUE(BuildOne(logo));
    RwTexDictionary *dict = ReadDictionary(Target(logo.dictionary));
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(TextureNames(dict), (std::vector<std::string>{"A", "B"}));
    RwTexture *a = RwTexDictionaryFindNamedTexture(dict, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->mask, "A_A");
    // Byte 23 is the alpha of pixel 5, a plain coloured pixel in the first row. The picture's file
    // had 255 there, so 0x80 can only be the mask's grey.
    EXPECT_EQ(a->raster->cpuPixels[5 * 4 + 3], 0x80);   // alpha from the mask
    RwTexDictionaryDestroy(dict);
}

TEST_F(Build, AMaskReplacesOnlyItsOwnTexture)
{
    struct Case {
        const char *list;
        std::vector<std::string> names;
    };
    // In the first case no line names A alone, yet A_A brings in A with its mask as a new entry
    // after B. In the last case the repeated mask line replaces A again and does not add a second
    // one.
    const Case cases[] = {
        // the mask does not follow its texture: B stays, A comes masked
        {"B\r\nA_A\r\n", {"B", "A"}},
        // a mask whose image is missing takes nothing away
        {"B\r\nC_A\r\n", {"B"}},
        // a texture that cannot be read leaves the last one in place for its mask
        {"A\r\nmissing\r\nA_A\r\n", {"A"}},
        {"A\r\nA_A\r\nA_A\r\n", {"A"}},
    };
    const TextureListEntry &logo = EntryOf("/logo.txd");
    WriteImage(logo.folder, "A", 16);
    WriteImage(logo.folder, "A_A", 16, 0x40);
    WriteImage(logo.folder, "B", 16);
    for (const Case &c : cases) {
        // The images stay the same for all cases. The list is written anew each time, and the
        // dictionary of the case before is replaced by the build.
        WriteList(logo, c.list);
        ASSERT_TRUE(BuildOne(logo)) << c.list;
        RwTexDictionary *dict = ReadDictionary(Target(logo.dictionary));
        EXPECT_EQ(TextureNames(dict), c.names) << c.list;
        RwTexture *a = RwTexDictionaryFindNamedTexture(dict, "A");
        // One case has no A at all; for it the comparison of the names is the whole check.
        if (a) {
            EXPECT_STREQ(a->mask, "A_A") << c.list;
        }
        RwTexDictionaryDestroy(dict);
    }
}

// Keying depends on the list as well as on the names, and point filtering on the width besides.
// Twig03 is keyed and 16 wide, Treeleaf keyed but 8 wide, bark 16 wide but not keyed; only the
// first is filtered to the nearest pixel.
TEST_F(Build, KeyedPairsGetTheColourKeyAndPointFiltering)
{
    // the treetops list keys "Twig03_A" (and three more); small rasters filter linearly
    const TextureListEntry &treetops = EntryOf("/treetoptextures.txd");
    // Both masks below are white, so without the key every pixel would come out opaque.
    WriteImage(treetops.folder, "Twig03", 16);
    WriteImage(treetops.folder, "Twig03_A", 16, 0xFF);
    WriteImage(treetops.folder, "Treeleaf", 8);
    WriteImage(treetops.folder, "Treeleaf_A", 8, 0xFF);
    WriteImage(treetops.folder, "bark", 16);
    WriteList(treetops, "Twig03\r\nTwig03_A\r\nTreeleaf\r\nTreeleaf_A\r\nbark\r\n");
    ASSERT_TRUE(BuildOne(treetops));
    RwTexDictionary *dict = ReadDictionary(Target(treetops.dictionary));
    ASSERT_EQ(TextureNames(dict), (std::vector<std::string>{"Twig03", "Treeleaf", "bark"}));
    RwTexture *twig = RwTexDictionaryFindNamedTexture(dict, "Twig03");
    RwTexture *leaf = RwTexDictionaryFindNamedTexture(dict, "Treeleaf");
    RwTexture *bark = RwTexDictionaryFindNamedTexture(dict, "bark");
    EXPECT_EQ(RwTextureGetFilterMode(twig), rwFILTERNEAREST);
    EXPECT_EQ(RwTextureGetFilterMode(leaf), rwFILTERLINEAR);   // 8 pixels wide
    EXPECT_EQ(RwTextureGetFilterMode(bark), rwFILTERLINEAR);
    // keyed: the black pixel is clear though its mask was white
    EXPECT_EQ(twig->raster->cpuPixels[3], 0);
    // Byte 7 is the alpha of the second pixel, grey 200: the key leaves colours opaque.
    EXPECT_EQ(twig->raster->cpuPixels[4 + 3], 255);
    EXPECT_EQ(leaf->raster->cpuPixels[3], 0);
    EXPECT_EQ(bark->raster->cpuPixels[3], 255);   // not keyed
    RwTexDictionaryDestroy(dict);

    // the same lines in another list are not keyed
    const TextureListEntry &gorge = EntryOf("/gorgetextures.txd");
    // Same names, same sizes and the same white mask as above, so the list is the only difference
    // left.
    WriteImage(gorge.folder, "Twig03", 16);
    WriteImage(gorge.folder, "Twig03_A", 16, 0xFF);
    WriteList(gorge, "Twig03\r\nTwig03_A\r\n");
    ASSERT_TRUE(BuildOne(gorge));
    dict = ReadDictionary(Target(gorge.dictionary));
    twig = RwTexDictionaryFindNamedTexture(dict, "Twig03");
    ASSERT_NE(twig, nullptr);
    EXPECT_EQ(RwTextureGetFilterMode(twig), rwFILTERLINEAR);
    EXPECT_EQ(twig->raster->cpuPixels[3], 255);
    RwTexDictionaryDestroy(dict);
}

// Runs the build as the program does, from the dialog's timer, with most of the table's lists
// absent. One tick has to do all the work, step the bar for absent lists too, and leave timer,
// dialog and engine finished.
TEST_F(Build, AllListsBuildSkipMissingOnesAndStepTheBarEveryTime)
{
    // three lists present (one shared by four dictionaries), one empty, the rest missing
    const TextureListEntry &tree = EntryOf("/tree0textures.txd");
    const TextureListEntry &spider = EntryOf("/spidertextures.txd");
    const TextureListEntry &effects = EntryOf("/effectstextures.txd");
    const TextureListEntry &gorge = EntryOf("/gorgetextures.txd");
    WriteImage(tree.folder, "trunk", 16);
    WriteImage(tree.folder, "leaves", 32, -1, true);
    WriteImage(tree.folder, "leaves_A", 32, 0x30);
    WriteList(tree, "trunk\r\nleaves\r\nleaves_A\r\n");
    WriteImage(spider.folder, "body", 16);
    WriteList(spider, "body\r\n");
    WriteImage(effects.folder, "digits", 32);
    WriteList(effects, "digits\r\n");
    // ReadFileToBuffer gives null for an empty file, so this list must end like a missing one: no
    // dictionary, but still a step of the bar.
    WriteList(gorge, "");

    PlatDialog dialog;
    // The dialog is driven by hand: create, start, then a single timer message, with no message
    // loop that could send a second one.
    ASSERT_TRUE(PlatDialogCreate(&dialog, &TextureBuildDialogTemplate, TextureBuildDialogProc));
    ASSERT_TRUE(PlatDialogStart(&dialog));
    EXPECT_EQ(dialog.timers[0].id, TEXBUILD_TIMER);
    EXPECT_EQ(dialog.timers[0].period, 1000);
    PlatDialogControl *bar = PlatDialogFind(&dialog, TEXBUILD_BAR);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->range, TEXTURE_LIST_COUNT);
    EXPECT_EQ(bar->value, 0);
    EXPECT_FALSE(bar->flags & PLAT_CONTROL_HIDDEN);
    // The control would otherwise stop at the table's size, and one step too many would look the
    // same as the right number.
    PlatDialogSetRange(&dialog, TEXBUILD_BAR, 1000);   // room to see a step too many
    // The whole build happens inside this call. Everything checked after it is the state the
    // procedure leaves behind.
    EXPECT_EQ(PlatDialogSend(&dialog, PLAT_DLG_TIMER, TEXBUILD_TIMER, 0), 1);
    EXPECT_TRUE(dialog.ended);
    EXPECT_EQ(dialog.result, 0);
    // The timer is gone from its slot, so no further tick can start the build a second time.
    EXPECT_EQ(dialog.timers[0].id, 0);
    EXPECT_EQ(bar->value, TEXTURE_LIST_COUNT);
    // The text keeps the name of the last image handled, and digits is the only line of the
    // effects list.
    EXPECT_STREQ(PlatDialogGetText(&dialog, TEXBUILD_IMAGE_TEXT), "digits");
    EXPECT_FALSE(RwEngineIsStarted());   // stopped again for the start-up that follows
    EXPECT_EQ(PlatDialogSend(&dialog, PLAT_DLG_CLOSE, 0, 0), 0);

    // Three lists make seven dictionaries: four rows share the tree list, two the spider list, one
    // has the effects list. Presence is checked before the comparisons below, where two missing
    // files would count as equal.
    const char *written[] = {"/tree0textures.txd", "/tree1textures.txd", "/tree2textures.txd", "/tree3textures.txd",
                             "/spidertextures.txd", "/spiderbtextures.txd", "/effectstextures.txd"};
    for (const char *name : written)
        EXPECT_NE(FileBytes(Target(name)), "<missing>") << name;
    EXPECT_EQ(FileBytes(Target("/gorgetextures.txd")), "<missing>");
    EXPECT_EQ(FileBytes(Target("/logo.txd")), "<missing>");
    // the dictionaries of one list come out equal under their names
    for (const char *name : {"/tree1textures.txd", "/tree2textures.txd", "/tree3textures.txd"})
        EXPECT_EQ(FileBytes(Target(name)), FileBytes(Target("/tree0textures.txd"))) << name;
    EXPECT_EQ(FileBytes(Target("/spiderbtextures.txd")), FileBytes(Target("/spidertextures.txd")));

    RwTexDictionary *dict = ReadDictionary(Target("/tree2textures.txd"));
    EXPECT_EQ(TextureNames(dict), (std::vector<std::string>{"trunk", "leaves"}));
    RwTexture *leaves = RwTexDictionaryFindNamedTexture(dict, "leaves");
    ASSERT_NE(leaves, nullptr);
    // Byte 31 is the alpha of pixel 7. The mask's 0x30 shows that the shared list was built with
    // its mask for a later row as well, not just for the first.
    EXPECT_EQ(leaves->raster->cpuPixels[7 * 4 + 3], 0x30);
    RwTexDictionaryDestroy(dict);
}

TEST_F(Build, NoListsNoEngineAndNoDictionaries)
{
    // With no list to read the result is 0, and the engine must not be left running.
    EXPECT_EQ(BuildAllTextureDictionaries(), 0);
    EXPECT_FALSE(RwEngineIsStarted());
    struct stat st;
    EXPECT_EQ(stat(TargetFolder, &st), 0);   // the folder is made all the same
}

// The new dictionary may replace the old one only when it is complete. The first half makes the
// replacement impossible, the second lets it succeed.
TEST_F(Build, AFailedWriteKeepsTheOldDictionary)
{
    const TextureListEntry &logo = EntryOf("/logo.txd");
    WriteImage(logo.folder, "logo", 16);
    WriteList(logo, "logo\r\n");
    // a folder in the dictionary's place: the write fails and leaves it be
    PlatMakeDirectory(TargetFolder);
    ASSERT_EQ(mkdir(Target(logo.dictionary).c_str(), 0755), 0);
    // The file keeps the folder from being empty, so it cannot simply be removed, and shows
    // afterwards that its content was not touched.
    ASSERT_TRUE(WriteTextFile(Target(logo.dictionary) + "/kept", "old"));
    EXPECT_FALSE(BuildOne(logo));
    EXPECT_EQ(FileBytes(Target(logo.dictionary) + "/kept"), "old");
    ASSERT_TRUE(RemoveFolder(Target(logo.dictionary)));
    // an old dictionary: the new one takes its place, nothing left beside it
    ASSERT_TRUE(WriteTextFile(Target(logo.dictionary), "old dictionary"));
    EXPECT_TRUE(BuildOne(logo));
    RwTexDictionary *dict = ReadDictionary(Target(logo.dictionary));
    EXPECT_EQ(TextureNames(dict), std::vector<std::string>{"logo"});
    RwTexDictionaryDestroy(dict);
    // The + 1 skips the slash that starts the dictionary name. Comparing the full listing catches
    // any working file the build might leave in the folder.
    EXPECT_EQ(FilesIn(TargetFolder), std::vector<std::string>{logo.dictionary + 1});
}

TEST_F(Build, ADictionaryPastItsLargestSizeIsNotWritten)
{
    const TextureListEntry &logo = EntryOf("/logo.txd");
    WriteImage(logo.folder, "logo", 16);
    std::string list;
    // A repeated line is not merged with the earlier one, so one image is enough to make a
    // dictionary of any size.
    for (int i = 0; i < 50; i++)
        list += "logo\r\n";
    WriteList(logo, list);
    PlatMakeDirectory(TargetFolder);
    ASSERT_TRUE(WriteTextFile(Target(logo.dictionary), "old dictionary"));
    // Each texture is allowed 16 * 4 * 4 = 256 bytes of pixels plus 1280 more, 1536 in all. Twenty
    // make 30720, which fifty exceed by far.
    TextureDictionaryMaxBytes = 20 * (16 * 4 * 4 + 1024 + 256);   // room for 20 of them
    EXPECT_FALSE(BuildOne(logo));
    EXPECT_EQ(FileBytes(Target(logo.dictionary)), "old dictionary");
    // 20 fit
    list.clear();
    for (int i = 0; i < 20; i++)
        list += "logo\r\n";
    WriteList(logo, list);
    EXPECT_TRUE(BuildOne(logo));
    RwTexDictionary *dict = ReadDictionary(Target(logo.dictionary));
    EXPECT_EQ(TextureNames(dict).size(), 20u);
    RwTexDictionaryDestroy(dict);
    // The limit is a global shared by all tests in this process, so the normal value has to be put
    // back.
    TextureDictionaryMaxBytes = TEXTURE_DICTIONARY_MAX_BYTES;
}

TEST_F(Build, LongPathsAreRefused)
{
    const TextureListEntry &logo = EntryOf("/logo.txd");
    WriteImage(logo.folder, "logo", 16);
    WriteList(logo, "logo\r\n");
    // These calls go to the builder directly and not through BuildOne, so the list must be loaded
    // by hand. It is a good list, checked below, which leaves the path as the reason for the
    // refusal.
    TextureListBuffer = ReadFileToBuffer(Data(logo.list).c_str(), "rb", TEXTURE_LIST_MAX_BYTES, &TextureListSize);
    ASSERT_NE(TextureListBuffer, nullptr);
    // Three hundred letters on top of the data path; the image paths made from this folder would
    // be longer still.
    std::string longFolder = Data(logo.folder) + "/" + std::string(300, 'f');
    EXPECT_FALSE(BuildTextureDictionary(longFolder.c_str(), &logo));
    std::string longDictionary = "/" + std::string(300, 'd') + ".txd";
    // The entry only points at the text of longDictionary, which must therefore outlive it. List
    // and folder are the good ones, so just the output path is too long.
    const TextureListEntry longName = {logo.list, longDictionary.c_str(), logo.folder};
    EXPECT_FALSE(BuildTextureDictionary(Data(logo.folder).c_str(), &longName));
    RwFree(TextureListBuffer);
    TextureListBuffer = nullptr;
}

TEST_F(Build, ReadFileToBufferKeepsTheWholeSize)
{
    std::string path = root + "/big.lst";
    std::string text(70000, 'a');
    // A different last letter proves that the end of the file was read, which a buffer of equal
    // letters could not show.
    text[69999] = 'z';
    ASSERT_TRUE(WriteTextFile(path, text));
    int32_t size = -1;
    char *buffer = ReadFileToBuffer(path.c_str(), "rb", 100000, &size);
    ASSERT_NE(buffer, nullptr);
    // Cut to 16 bits, the size would come out as 70000 - 65536 = 4464.
    EXPECT_EQ(size, 70000);   // not cut to 16 bits
    EXPECT_EQ(buffer[69999], 'z');
    // One byte more than the size is allocated and set to zero, so the buffer can also be read as
    // a string.
    EXPECT_EQ(buffer[70000], 0);
    RwFree(buffer);
    // a list larger than a list may be, an empty and a missing file
    EXPECT_EQ(ReadFileToBuffer(path.c_str(), "rb", TEXTURE_LIST_MAX_BYTES, &size), nullptr);
    EXPECT_EQ(size, 0);
    ASSERT_TRUE(WriteTextFile(path, ""));
    EXPECT_EQ(ReadFileToBuffer(path.c_str(), "rb", 100000, &size), nullptr);
    EXPECT_EQ(ReadFileToBuffer((root + "/none.lst").c_str(), "rb", 100000, &size), nullptr);
}

TEST(TextureListTable, EveryRowNamesAListADictionaryAndAFolder)
{
    std::vector<std::string> seen;
    for (const TextureListEntry &entry : TextureListTable) {
        ASSERT_TRUE(entry.list && entry.dictionary && entry.folder);
        EXPECT_EQ(entry.list[0], '/') << entry.list;
        EXPECT_EQ(entry.folder[0], '/') << entry.folder;
        std::string dictionary = entry.dictionary;
        EXPECT_EQ(dictionary.substr(dictionary.size() - 4), ".txd") << dictionary;
        // Two rows with the same dictionary would overwrite each other's file in the target
        // folder. Lists may repeat, so they are not compared.
        for (const std::string &other : seen)
            EXPECT_NE(other, dictionary);
        seen.push_back(dictionary);
    }
    // Pins the first row, row 55 and the last, so a row added, lost or moved in between is
    // noticed.
    EXPECT_STREQ(TextureListTable[0].dictionary, "/inaflaptextures.txd");
    EXPECT_STREQ(TextureListTable[55].dictionary, "/effectstextures.txd");
    EXPECT_STREQ(TextureListTable[TEXTURE_LIST_COUNT - 1].dictionary, "/italian.txd");
    // every keyed pair names a list of the table
    for (const KeyedTexturePair &pair : KeyedTexturePairs) {
        // A pair whose list matched no row would never take effect, and nothing in the build would
        // report it.
        bool found = false;
        for (const TextureListEntry &entry : TextureListTable)
            found = found || strcmp(entry.list, pair.list) == 0;
        EXPECT_TRUE(found) << pair.list;
    }
}

// ---------------------------------------------------------------- the program

TEST(BuildMode, TheProgramBuildsTheSampleDataDictionaries)
{
    std::string root = MakeScratchFolder("buildmode");
    ASSERT_FALSE(root.empty());
    ASSERT_TRUE(WriteSampleData(root));
    // The program runs as a process of its own with its own engine, so this test does without the
    // Build fixture. All its files, the registry file included, stay under the scratch folder.
    ProgramRun run = RunProgram(TARNWICK_BIN, {"-C1", "-S" + root, "-T" + root + "/kivotexdic"},
                                {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_ANSWER=",
                                 "TARNWICK_REGISTRY=" + root + "/registry.reg"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("**RWENGINESTART**\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("**RWENGINESTOP**\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("dialog 101"), std::string::npos) << run.output;

    // Sets this process's copy of the global, just to form the paths below; the program got its
    // folder from the -T argument.
    snprintf(TargetFolder, sizeof(TargetFolder), "%s/kivotexdic", root.c_str());
    for (const char *name : {"/logo.txd", "/english.txd", "/french.txd", "/spanish.txd", "/italian.txd"})
        EXPECT_TRUE(PlatFileExists((std::string(TargetFolder) + name).c_str())) << name;
    RwStream *stream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, (std::string(TargetFolder) + "/effectstextures.txd").c_str());
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(RwStreamFindChunk(stream, rwID_TEXDICTIONARY, nullptr, nullptr));
    RwTexDictionary *dict = RwTexDictionaryStreamRead(stream);
    RwStreamClose(stream, nullptr);
    ASSERT_NE(dict, nullptr);
    for (const char *name : {"effects0", "power", "digits", "crowdants4bit", "refmap", "ifouter", "outer3", "outer4",
                             "ingame", "slalomcross", "black", "pellmug", "rillamug", "dovramug", "gosselmug",
                             "velkormug", "hanrikmug"})
        EXPECT_NE(RwTexDictionaryFindNamedTexture(dict, name), nullptr) << name;
    RwTexture *effects0 = RwTexDictionaryFindNamedTexture(dict, "effects0");
    ASSERT_NE(effects0, nullptr);
    EXPECT_TRUE(effects0->raster->format & rwRASTERFORMATPAL8);
    // the minimap marker's cell (u 0.5..0.75, v 0.125..0.25) and the smoke's
    // (u 0.25..0.5, v 0..0.125) hold a blob: opaque white in the middle, clear
    // at the cell's corners
    {
        // The picture is a grid of 4 by 8 cells. If it were 256 by 256, the first cell would start
        // at (128, 32), measure 64 by 32 and have its middle at (160, 48).
        RwRaster *r = effects0->raster;
        // This dictionary was not read through ReadDictionary, so its pixels have to be asked for
        // before cpuPixels and paletteIndices are used.
        ASSERT_NE(KitRasterPixels(r), nullptr);
        ASSERT_NE(r->paletteIndices, nullptr);
        const float cells[2][2] = {{0.5f, 0.125f}, {0.25f, 0.0f}};
        for (const auto &cell : cells) {
            int x0 = (int)(cell[0] * r->width), y0 = (int)(cell[1] * r->height);
            int w = r->width / 4, h = r->height / 8;
            // Indices are one byte a pixel with rows of width bytes, whereas cpuPixels below has
            // four bytes a pixel and rows of stride bytes.
            auto index = [r](int x, int y) { return r->paletteIndices[(size_t)y * r->width + x]; };
            EXPECT_EQ(index(x0 + w / 2, y0 + h / 2), 255) << cell[0] << ", " << cell[1];
            const RwUInt8 *middle = r->cpuPixels + (size_t)(y0 + h / 2) * r->stride + (x0 + w / 2) * 4;
            // The sum reaches 765 only when all three channels are 255.
            EXPECT_EQ(middle[0] + middle[1] + middle[2], 3 * 255) << cell[0] << ", " << cell[1];
            // Bit 0 of the number picks left or right and bit 1 top or bottom, so corner 2 is the
            // lower left. The - 1 keeps the point inside the cell.
            for (int corner = 0; corner < 4; corner++)
                EXPECT_EQ(index(x0 + (corner & 1) * (w - 1), y0 + (corner >> 1) * (h - 1)), 0)
                    << cell[0] << ", " << cell[1] << " corner " << corner;
        }
    }
    // the mud ripple's cell (u 0..0.25, v 0.125..0.25): down its middle column
    // a dark centre, a bright inner ring, a dark gap and a bright outer ring
    // reaching near the cell's edge, clear at the corners
    {
        RwRaster *r = effects0->raster;
        int x0 = 0, y0 = r->height / 8, w = r->width / 4, h = r->height / 8;
        // Takes positions within the cell and returns an int, so that a failure message prints a
        // number and not a character.
        auto index = [r, x0, y0](int x, int y) { return (int)r->paletteIndices[(size_t)(y0 + y) * r->width + x0 + x]; };
        // Rows in the lower half, each also checked at its mirror row h - 1 - row. For a cell 32
        // high they are 16 dark, 20 bright, 23 dark, 26 and 28 bright, and the mirrors are 15, 11,
        // 8, 5 and 3.
        const struct {
            int row;
            bool bright;
        } rows[] = {{h / 2, false}, {h / 2 + h / 8, true}, {h / 2 + h / 4 - 1, false}, {h / 2 + 5 * h / 16, true},
                    {h / 2 + 3 * h / 8, true}};
        for (const auto &at : rows)
            for (int row : {at.row, h - 1 - at.row})
                EXPECT_EQ(index(w / 2, row) >= 200, at.bright) << "row " << row << ": " << index(w / 2, row);
        // The loop only asks that dark rows stay below 200. The centre and the gap must be much
        // darker, or the rings would run together.
        EXPECT_LT(index(w / 2, h / 2), 32);
        EXPECT_LT(index(w / 2, h / 2 + h / 4 - 1), 32);
        for (int corner = 0; corner < 4; corner++)
            EXPECT_EQ(index((corner & 1) * (w - 1), (corner >> 1) * (h - 1)), 0) << "ripple corner " << corner;
    }
    RwTexture *power = RwTexDictionaryFindNamedTexture(dict, "power");
    ASSERT_NE(power, nullptr);
    EXPECT_STREQ(power->mask, "power_A");
    RwTexDictionaryDestroy(dict);

    // one list, six equal dictionaries; the colour key and the end mark in the treetops list
    for (const char *name : {"/skatebd1textures.txd", "/skatebd2textures.txd", "/skatebd3textures.txd",
                             "/skatebd4textures.txd", "/skatebd5textures.txd"})
        EXPECT_EQ(Build::FileBytes(std::string(TargetFolder) + name),
                  Build::FileBytes(std::string(TargetFolder) + "/skatebd0textures.txd")) << name;
    dict = Build::ReadDictionary(std::string(TargetFolder) + "/treetoptextures.txd");
    // The order is that of the list, and the mask lines of Twig03 and Treeleaf have vanished into
    // their textures. A name from beyond the end mark would make the comparison fail.
    EXPECT_EQ(Build::TextureNames(dict), (std::vector<std::string>{"road", "verge", "wall", "skydome", "prop", "gantry", "Shadow",
                                                              "bark", "Twig03", "Treeleaf", "dot", "map5_0", "map5_1",
                                                              "map5_2", "map5_3"}));
    RwTexture *twig = RwTexDictionaryFindNamedTexture(dict, "Twig03");
    ASSERT_NE(twig, nullptr);
    EXPECT_EQ(RwTextureGetFilterMode(twig), rwFILTERNEAREST);
    EXPECT_EQ(twig->raster->cpuPixels[3], 0);   // its black border is clear
    // the textures a course repeats tile without a seam: no black edge, and
    // the checker runs on across the wrap as it does inside
    for (const char *name : {"road", "verge", "wall", "skydome", "prop", "gantry"}) {
        RwTexture *texture = RwTexDictionaryFindNamedTexture(dict, name);
        ASSERT_NE(texture, nullptr) << name;
        const RwRaster *r = texture->raster;
        ASSERT_NE(r->cpuPixels, nullptr) << name;
        // Coordinates wrap round at the right and lower edge, as a repeated texture does, so x + 8
        // may run past the width.
        auto pixel = [r](int x, int y) { return r->cpuPixels + (size_t)(y % r->height) * r->stride + (x % r->width) * 4; };
        // Counted over the whole picture and checked once, so a bad texture gives one failure with
        // a total and not one for each pixel.
        int black = 0, seams = 0;
        for (int y = 0; y < r->height; y++)
            for (int x = 0; x < r->width; x++) {
                const RwUInt8 *p = pixel(x, y);
                black += p[0] == 0 && p[1] == 0 && p[2] == 0;
                // Every pixel must equal the one 8 to the right and the one 8 below. In a texture
                // 64 wide, column 60 is compared with column 4, so the pattern has to carry on
                // over the edge as well.
                seams += memcmp(p, pixel(x + 8, y), 4) != 0 || memcmp(p, pixel(x, y + 8), 4) != 0;
            }
        EXPECT_EQ(black, 0) << name;
        EXPECT_EQ(seams, 0) << name;
    }
    RwTexDictionaryDestroy(dict);
    ASSERT_TRUE(RemoveFolder(root));
}

}  // namespace
