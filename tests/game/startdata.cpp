// startdata.cpp -- the generated files a run of the game needs to start playing.
#include "startdata.h"

#include "frontend/savegame.h"

#include "kitsample.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

// Writes generated texture dictionaries and data roots to disk and runs the game headless on them.
// WriteDictionary takes over each texture passed to it, whether it succeeds or not, so callers
// must not touch them afterwards. Playable roots are made in order: sample data, the game's own
// build into the target, then the start-up dictionaries. CopyOfCachedFolder is given the makers
// for the slow steps, while a target outside the root is made directly. RunChallenge puts one
// setting ahead of the caller's and goes through RunGame, which expects the root and target to be
// filled already.
bool WriteDictionary(const std::string &path, std::vector<RwTexture *> textures)
{
    RwTexDictionary *dict = RwTexDictionaryCreate();
    bool ok = dict != nullptr;
    for (RwTexture *t : textures) {
        // The loop goes on after a failure, so later textures are still taken; one that no
        // dictionary took has no other owner and is destroyed here.
        if (!t || !dict || !RwTexDictionaryAddTexture(dict, t)) {
            ok = false;
            if (t)
                RwTextureDestroy(t);
        }
    }
    RwStream *out = ok ? RwStreamOpen(rwSTREAMFILENAME, rwSTREAMWRITE, path.c_str()) : nullptr;
    ok = out && RwTexDictionaryStreamWrite(dict, out) != nullptr;
    // The close stands before the && so that it runs even after a failed write, and a failed close
    // also makes the result false.
    if (out)
        ok = RwStreamClose(out, nullptr) && ok;
    // Destroying the dictionary destroys the textures in it as well.
    if (dict)
        RwTexDictionaryDestroy(dict);
    return ok;
}

RwTexture *Solid(const char *name, RwRGBA colour) { return KitSampleChecker(name, 16, colour, colour); }

bool WriteStartUpDictionaries(const std::string &folder)
{
    WriteTextFile(folder + "/keep", "");
    RwRGBA grey = {128, 128, 128, 255};
    std::vector<RwTexture *> perm = {
        KitSampleTexture("effects0", rwRASTERFORMAT8888 | rwRASTERFORMATPAL8, 0, 16, 16, 1),
        Solid("refmap", grey), Solid("digits", grey), Solid("ingame", grey), Solid("slalomcross", grey),
        Solid("black", {0, 0, 0, 255}), Solid("shadow", {0, 0, 0, 128}),
    };
    for (const char *mug : {"pellmug", "rillamug", "dovramug", "gosselmug", "velkormug", "hanrikmug"})
        perm.push_back(Solid(mug, grey));
    // The && chain stops at the first failure, so the textures for later files are not even
    // created, but files already written stay.
    return WriteDictionary(folder + "/effectstextures.txd", perm) &&
           WriteDictionary(folder + "/logo.txd", {Solid("logo", grey)}) &&
           WriteDictionary(folder + "/english.txd", {Solid("english", {255, 0, 0, 255})}) &&
           WriteDictionary(folder + "/french.txd", {Solid("french", {0, 0, 255, 255})});
}

// The sample data as the tool writes it.
static bool MakeSampleData(const std::string &root)
{
    return RunProgram(SAMPLEDATA_BIN, {root}).status == 0;
}

bool WriteSampleData(const std::string &root)
{
    return CopyOfCachedFolder("sampledata", {SAMPLEDATA_BIN}, MakeSampleData, root);
}

// The sample data in root with its dictionaries built by the game into target.
static bool MakePlayableRoot(const std::string &root, const std::string &target)
{
    if (!MakeSampleData(root))
        return false;
    std::string registry = root + "/build.reg";
    ProgramRun build = RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C1"},
                                  {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_REGISTRY=" + registry});
    // Removed before the status is looked at, so neither a failed nor a successful build leaves
    // its settings in the root.
    unlink(registry.c_str());
    return build.status == 0 && WriteStartUpDictionaries(target);
}

// The slash in the prefix test keeps siblings apart: with root /a/b, the target /a/bc is outside
// and /a/b/c is inside.
bool WritePlayableRoot(const std::string &root, const std::string &target)
{
    // one cached root for each place of the target in the root
    if (target != root && target.compare(0, root.size() + 1, root + "/") != 0)
        return MakePlayableRoot(root, target);
    // The target is the root or lies below it here, so substr stays in range. Root /a/b with
    // target /a/b/t/x gives the part t/x and the name playable-t_x.
    std::string part = target == root ? "" : target.substr(root.size() + 1);
    std::string name = "playable-" + part;
    std::replace(name.begin(), name.end(), '/', '_');
    return CopyOfCachedFolder(name, {SAMPLEDATA_BIN, TARNWICK_BIN},
                              [&part](const std::string &dir) {
                                  return MakePlayableRoot(dir, part.empty() ? dir : dir + "/" + part);
                              },
                              root);
}

ProgramRun RunGame(const std::string &root, const std::string &target, int frames, const std::vector<std::string> &more)
{
    std::vector<std::string> env = {"TARNWICK_VIDEO=null", "SDL_AUDIODRIVER=dummy", "TARNWICK_CLOCK=fixed",
                                    "TARNWICK_FRAMES=" + std::to_string(frames),
                                    "TARNWICK_REGISTRY=" + root + "/registry.reg"};
    env.insert(env.end(), more.begin(), more.end());
    return RunProgram(TARNWICK_BIN, {"-S" + root, "-T" + target, "-C2"}, env);
}

ProgramRun RunChallenge(const std::string &root, const std::string &target, const std::string &challenge, int frames,
                        const std::vector<std::string> &more)
{
    std::vector<std::string> env = {"TARNWICK_CHALLENGE=" + challenge};
    env.insert(env.end(), more.begin(), more.end());
    return RunGame(root, target, frames, env);
}

std::string KeyPresses(std::initializer_list<std::pair<int, const char *>> keys)
{
    std::string script;
    // {30, "Return"} becomes "30 key Return 1" and "31 key Return 0". Lines follow the order of
    // the list and are not sorted by frame.
    for (const auto &k : keys)
        script += std::to_string(k.first) + " key " + k.second + " 1\n" + std::to_string(k.first + 1) + " key " +
                  k.second + " 0\n";
    return script;
}

bool ReadWrittenSaveFile(const std::string &file, SaveFileImage *image)
{
    EXPECT_EQ(file.size(), 19216u);
    // The explicit length keeps the zero bytes inside the literal. Bytes 4 to 7 are the
    // little-endian size 0x4B04, 19204, which with the 12 header bytes makes 19216.
    EXPECT_EQ(file.substr(0, 12), std::string("\x08\x99\x26\x13\x04\x4B\x00\x00\xFF\xFF\x02\x0C", 12));
    int whole = 0;
    EXPECT_TRUE(SaveImageFromBytes((const uint8_t *)file.data(), (long)file.size(), image, &whole));
    EXPECT_EQ(whole, 1);
    return file.size() == 19216u && whole == 1;
}
