// antmodels.cpp -- the ant character models: the lump file's tables, each
// model's cloned parts, frame tree and animation channels, the black body
// texture, the render operations and teardown.
#include "antmodels.h"

#include "base/frames.h"
#include "base/gamestate.h"
#include "base/misc.h"
#include "base/rendertools.h"

#include <string.h>

// Loads animations and clumps from one lump file into two shared tables, then builds character
// models by cloning parts from those clumps. The load must come before AntModelSetUp, which clones
// the parts, hangs them on a root frame, copies the skeleton into a bank of channels, points the
// channels at table animations and then raises ready. The render operations test ready and draw
// nothing without it. Models hold plain pointers into the animation table, so they must be
// destroyed before the tables are released or reloaded. AntModelDestroy undoes the build and
// zeroes the record.
RpHAnimAnimation *AntAnimations[ANT_ANIMATIONS];
RpClump *AntClumps[ANT_CLUMPS];
AntModel AntModels[ANT_MODELS];

enum { ANT_LUMP_SUBLUMPS = 2 };

// ---- the lump file ----

// The int32 at the stream's position into *value; 0 (value 0) when short.
static int ReadCount(RwStream *stream, int32_t *value)
{
    *value = 0;
    // A short read may already have put some bytes into *value, so it is cleared again before the
    // failure is reported.
    if (RwStreamRead(stream, value, 4) != 4) {
        *value = 0;
        return 0;
    }
    return 1;
}

// A count from the file brought within a table (the excess logged).
static int32_t ClampCount(int32_t count, int32_t table, const char *what, const char *path)
{
    // This cuts the number of loop passes: 130 animations against a table of 128 give 128. A
    // negative count gives 0, so the loop it drives does not run.
    if (count > table) {
        DebugPrintf("ANT LOAD ERROR: %s gives %d %s, only %d are kept\n", path, (int)count, what, (int)table);
        return table;
    }
    return count < 0 ? 0 : count;
}

// The stream is read strictly in order: sub-lump count, animation count, animation chunks, clump
// count, clump chunks. An entry's place in that order is its table index, and the slot tables and
// AntModelCloneParts address entries by that number, so the order in the lump matters.
int LoadAntLumpFile(const char *path)
{
    RwStream *stream = path ? RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, path) : nullptr;
    if (!stream) {
        DebugPrintf("Could not open [%s]\n", path ? path : "(null)");
        return 0;
    }
    int32_t sublumps = 0;
    // The result can be ignored here: a short read leaves 0, which fails the test for 2 just
    // below.
    ReadCount(stream, &sublumps);
    if (sublumps != ANT_LUMP_SUBLUMPS) {
        DebugPrintf("ANT LOAD ERROR: there should be 2 lump files in %s\n", path);
        RwStreamClose(stream, nullptr);
        FatalExit(-3);
        return 0;
    }
    // the clumps' materials find their textures in the permanent dictionary
    RwTexDictionary *previous = RwTexDictionaryGetCurrent();
    // Switched after the sub-lump test, so the early returns above have nothing to restore. From
    // here on the code runs straight through to the restore at the end.
    RwTexDictionarySetCurrent(PermTexDictionary);

    int32_t animations = 0, clumps = 0, animsFound = 0, clumpsFound = 0;
    int ok = ReadCount(stream, &animations);
    DebugPrintf("Loading %d animations from lump file [%s]\n", (int)animations, path);
    animations = ClampCount(animations, ANT_ANIMATIONS, "animations", path);
    for (int32_t i = 0; ok && i < animations; i++) {
        if (!RwStreamFindChunk(stream, rwID_HANIMANIMATION, nullptr, nullptr))
            continue;   // the entry keeps what it had
        RpHAnimAnimation *animation = RpHAnimAnimationStreamRead(stream);
        if (animation) {
            // The new animation is read before the old one is freed, so a failed read keeps the
            // old entry.
            RpHAnimAnimationDestroy(AntAnimations[i]);
            AntAnimations[i] = animation;
            animsFound++;
        }
    }
    // a wrong animation count leaves the stream where no count can be read:
    // then no clumps are read
    if (ok)
        ok = ReadCount(stream, &clumps);
    DebugPrintf("Loading %d models from lump file [%s]\n", (int)clumps, path);
    clumps = ClampCount(clumps, ANT_CLUMPS, "models", path);
    for (int32_t i = 0; ok && i < clumps; i++) {
        if (!RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr))
            continue;
        // A clump that fails to read still uses up its index, so the clumps after it keep the
        // numbers that AntModelCloneParts expects.
        RpClump *clump = RpClumpStreamRead(stream);
        if (clump) {
            RpClumpDestroy(AntClumps[i]);
            AntClumps[i] = clump;
            clumpsFound++;
        }
    }
    RwStreamClose(stream, nullptr);
    RwTexDictionarySetCurrent(previous);
    // With 98 animations and 42 clumps this gives 98 x 65536 + 42 = 6422570. The tables hold 128
    // and 64 entries, so neither count outgrows its 16 bits and the result stays positive.
    return ((animsFound & 0xFFFF) << 16) + (clumpsFound & 0xFFFF);
}

void AntLumpRelease(void)
{
    // The loop variable is a reference to the table entry, so the null lands in the table itself
    // and no freed pointer is left for a later load or set-up to find.
    for (RpHAnimAnimation *&animation : AntAnimations) {
        RpHAnimAnimationDestroy(animation);
        animation = nullptr;
    }
    for (RpClump *&clump : AntClumps) {
        RpClumpDestroy(clump);
        clump = nullptr;
    }
}

// ---- set-up ----

static RpClump *LumpClump(int index)
{
    // An index outside the table and an entry that did not load look the same to the caller: null.
    return index >= 0 && index < ANT_CLUMPS ? AntClumps[index] : nullptr;
}

static RwFrame *IdentityFrame(void)
{
    RwFrame *frame = RwFrameCreate();
    if (frame)
        RwFrameSetIdentity(frame);
    return frame;
}

// The whole frame tree below the source atomic is cloned, not just one frame, because
// AntModelCreateHierarchies finds the skeleton through the first part's frames. On failure the
// slot is left as it was, and AntModelSetUp refuses a model whose skinned slots are empty.
void AntModelCloneSkinnedPart(AntModel *model, int slot, RpClump *clump)
{
    RpAtomic *source = ClumpGetFirstAtomic(clump);
    RwFrame *sourceFrame = RpAtomicGetFrame(source);
    if (!sourceFrame)
        return;
    RwFrame *tree = RwFrameCloneHierarchy(sourceFrame);
    RpAtomic *part = tree ? RpAtomicClone(source) : nullptr;
    if (!part) {
        KitFrameDestroyHierarchy(tree);
        return;
    }
    RpAtomicSetFrame(part, tree);
    // The offset stored in the lump is dropped on the tree's top frame, so the part sits exactly
    // at the root frame it is later hung on. The frames below keep their transforms.
    RwFrameSetIdentity(tree);
    model->skinnedParts[slot] = part;
}

// A clone of the clump's first atomic on a new identity frame, or null.
static RpAtomic *ClonePlainPart(RpClump *clump, RpAtomic **sourceOut)
{
    // The source goes out through sourceOut even when no clone follows. The morph parts are the
    // one case that needs it, since they must set state on the source as well.
    RpAtomic *source = ClumpGetFirstAtomic(clump);
    if (sourceOut)
        *sourceOut = source;
    if (!source)
        return nullptr;
    RwFrame *frame = IdentityFrame();
    RpAtomic *part = frame ? RpAtomicClone(source) : nullptr;
    if (!part) {
        RwFrameDestroy(frame);
        return nullptr;
    }
    RpAtomicSetFrame(part, frame);
    return part;
}

void AntModelCloneAltPart(AntModel *model, int slot, RpClump *clump)
{
    // A null result is stored too. Alt, extra and morph parts are optional: drawing and teardown
    // both test for null, and a model can become ready without them.
    model->altParts[slot] = ClonePlainPart(clump, nullptr);
}

void AntModelCloneExtraPart(AntModel *model, RpClump *clump)
{
    model->extraPart = ClonePlainPart(clump, nullptr);
}

// The morph attachment runs from its first shape to its second in a second.
static void CloneMorphPart(AntModel *model, int slot, RpClump *clump)
{
    // With fewer than two morph targets there is nothing to blend between, so the part stays in
    // its slot as a still shape.
    RpAtomic *source = nullptr;
    RpAtomic *part = ClonePlainPart(clump, &source);
    model->morphAttachments[slot] = part;
    if (!part || !part->geometry || part->geometry->numMorphTargets < 2)
        return;
    // The interpolator is set on the geometry, which the clone shares with its source, so other
    // clones of the same clump meet it too.
    RpMorphGeometryCreateInterpolators(part->geometry, 1);
    RpMorphGeometrySetInterpolator(part->geometry, 0, 0, 1, 1.0f, 0);
    // morph state lives on each atomic: the clone is set as well as the source
    RpMorphAtomicSetCurrentInterpolator(source, 0);
    RpMorphAtomicSetCurrentInterpolator(part, 0);
}

// Slot 0 ends up on the left hand's frame and slot 1 on the right hand's, by the order of
// handNodes in AntModelSetUp.
void AntModelCloneMorphPartA(AntModel *model, RpClump *clump) { CloneMorphPart(model, 0, clump); }
void AntModelCloneMorphPartB(AntModel *model, RpClump *clump) { CloneMorphPart(model, 1, clump); }

void AntModelCloneParts(AntModel *model)
{
    int c = model->type;
    if (c < 0 || c >= ANT_CHARACTERS)
        return;
    // The clumps lie in five runs of six, one per kind of part, followed by pairs of morph parts.
    // Character 4 takes clumps 4, 10, 16, 22 and 28, then 38 and 39. The highest index, for
    // character 5, is 41, well within the table.
    AntModelCloneSkinnedPart(model, 0, LumpClump(c));
    AntModelCloneSkinnedPart(model, 1, LumpClump(c + 6));
    AntModelCloneAltPart(model, 0, LumpClump(c + 12));
    AntModelCloneAltPart(model, 1, LumpClump(c + 18));
    AntModelCloneExtraPart(model, LumpClump(c + 24));
    AntModelCloneMorphPartA(model, LumpClump(30 + 2 * c));
    AntModelCloneMorphPartB(model, LumpClump(31 + 2 * c));
}

void AntModelBuildFrameTree(AntModel *model)
{
    model->rootFrame = IdentityFrame();
    if (!model->rootFrame)
        return;
    // The morph attachments are left out on purpose: they belong on the hand frames, which
    // AntModelSetUp looks up once the skeleton exists.
    RpAtomic *parts[5] = {model->skinnedParts[0], model->skinnedParts[1], model->altParts[0], model->altParts[1],
                          model->extraPart};
    for (RpAtomic *part : parts)
        if (RpAtomicGetFrame(part))
            RwFrameAddChild(model->rootFrame, RpAtomicGetFrame(part));
}

// A copy of the whole skeleton on the base's frames, playing standard keyframes.
static RpHAnimHierarchy *FullCopy(RpHAnimHierarchy *base)
{
    RpHAnimHierarchy *copy = RpHAnimHierarchyClone(base);
    if (!copy)
        return nullptr;
    RpHAnimHierarchySetKeyFrameCallBacks(copy, RpHAnimStdKeyFrameToMatrix, RpHAnimStdKeyFrameBlend,
                                         RpHAnimStdKeyFrameInterpolate);
    // Attaching looks for the node frames starting from parentFrame, so this must be set first.
    // The copy then drives the same frames as the base.
    copy->parentFrame = base->parentFrame;
    RpHAnimHierarchyAttach(copy);
    return copy;
}

void AntModelCreateHierarchies(AntModel *model)
{
    // The skeleton comes from the first skinned part's cloned frames, so the parts must exist
    // already. Without one, outputHierarchy stays null and AntModelSetUp stops there.
    RpHAnimHierarchy *base = FrameFindHierarchy(RpAtomicGetFrame(model->skinnedParts[0]));
    model->baseHierarchy = base;
    if (!base)
        return;
    for (RpHAnimHierarchy *&channel : model->fullChannels)
        channel = FullCopy(base);
    for (RpHAnimHierarchy *&channel : model->upperChannels)
        channel = HierarchyCreateSubAtNode(base, ANT_NODE_UPPER);
    for (RpHAnimHierarchy *&blend : model->blendFull)
        blend = FullCopy(base);
    for (RpHAnimHierarchy *&blend : model->blendUpper)
        blend = HierarchyCreateSubAtNode(base, ANT_NODE_UPPER);
    // The regions below are cut from this copy and not from the base, so it has to exist before
    // them.
    RpHAnimHierarchy *output = FullCopy(base);
    model->outputHierarchy = output;
    if (!output)
        return;
    // The order matches AntSlotGroups from its second entry on, so outputRegions[r] covers the
    // same node as AntSlotGroups[r + 1].
    static const int32_t regionNodes[5] = {ANT_NODE_UPPER, ANT_NODE_LEFT, ANT_NODE_RIGHT, ANT_NODE_HEAD, ANT_NODE_LOWER};
    for (int r = 0; r < 5; r++)
        model->outputRegions[r] = HierarchyCreateSubAtNode(output, regionNodes[r]);
    for (int k = 0; k < ANT_REGION_CHANNELS; k++) {
        model->region6Channels[k] = HierarchyCreateSubAtNode(output, ANT_NODE_LEFT);
        model->region8Channels[k] = HierarchyCreateSubAtNode(output, ANT_NODE_RIGHT);
    }
    for (RpHAnimHierarchy *&channel : model->region4Channels)
        channel = HierarchyCreateSubAtNode(output, ANT_NODE_HEAD);
    model->region5Channel = HierarchyCreateSubAtNode(output, ANT_NODE_LOWER);
}

// The position in a table is the channel number. The entry {16, 26} is channel 6 of the
// whole-skeleton group: animation 16 for characters 0-2, animation 26 for 3-5.
static const AntSlot fullSlots[ANT_FULL_CHANNELS] = {{0, 32}, {1, 33}, {4, 36},   {5, 37},   {8, 40},   {9, 41},
                                                     {16, 26}, {21, 31}, {42, 58}, {43, 59}, {82, 83}, {84, 89}};
// Some neighbours, such as {7, 39} and {6, 38}, are not in numeric order. Sorting them would
// change which channel plays which animation.
static const AntSlot upperSlots[ANT_UPPER_CHANNELS] = {
    {2, 34},  {3, 35},  {7, 39},  {6, 38},  {12, 22}, {13, 23}, {14, 24}, {15, 25}, {18, 28}, {17, 27}, {19, 29},
    {20, 30}, {44, 60}, {45, 61}, {46, 62}, {47, 63}, {56, 72}, {85, 90}, {86, 91}, {94, 96}, {95, 97}};
static const AntSlot region6Slots[ANT_REGION_CHANNELS] = {{48, 64}, {50, 66}, {52, 68}, {54, 70}, {77, 79}, {87, 92}};
static const AntSlot region8Slots[ANT_REGION_CHANNELS] = {{49, 65}, {51, 67}, {53, 69}, {55, 71}, {78, 80}, {88, 93}};
static const AntSlot region4Slots[2] = {{73, 75}, {74, 76}};
static const AntSlot region5Slot[1] = {{57, 81}};

// The counts must equal the lengths of the channel arrays in AntModel, because
// AntModelSetAnimations walks those arrays by these counts.
const AntSlotGroup AntSlotGroups[ANT_SLOT_GROUPS] = {
    {fullSlots, ANT_FULL_CHANNELS, 0},
    {upperSlots, ANT_UPPER_CHANNELS, ANT_NODE_UPPER},
    {region6Slots, ANT_REGION_CHANNELS, ANT_NODE_LEFT},
    {region8Slots, ANT_REGION_CHANNELS, ANT_NODE_RIGHT},
    {region4Slots, 2, ANT_NODE_HEAD},
    {region5Slot, 1, ANT_NODE_LOWER},
};

// The model's channels of a slot group (in the order of AntSlotGroups).
static RpHAnimHierarchy **GroupChannels(AntModel *model, int group)
{
    // The single region 5 channel is passed by its address, so it looks like an array of one, and
    // its group's count of 1 keeps the loop inside it. The group index is not checked.
    RpHAnimHierarchy **channels[ANT_SLOT_GROUPS] = {model->fullChannels,    model->upperChannels,
                                                    model->region6Channels, model->region8Channels,
                                                    model->region4Channels, &model->region5Channel};
    return channels[group];
}

void AntModelSetAnimations(AntModel *model)
{
    if (model->type < 0 || model->type >= ANT_CHARACTERS)
        return;
    // For character 4, whole-skeleton channel 2 has the slot {4, 36} and so plays animation 36.
    // Channels that could not be created are skipped.
    int columnB = model->type >= 3;
    for (int g = 0; g < ANT_SLOT_GROUPS; g++) {
        RpHAnimHierarchy **channels = GroupChannels(model, g);
        const AntSlotGroup &group = AntSlotGroups[g];
        for (int i = 0; i < group.count; i++)
            if (channels[i])
                RpHAnimHierarchySetCurrentAnim(channels[i],
                                               model->animations[columnB ? group.slots[i].b : group.slots[i].a]);
    }
}

void AntModelSetUp(AntModel *model, int character)
{
    if (!model)
        return;
    // A record in use is torn down first. That zeroes the record, ready included, so the type has
    // to be stored after it.
    if (model->rootFrame || model->skinnedParts[0])
        AntModelDestroy(model);
    model->type = character;
    for (int i = 0; i < ANT_ANIMATIONS; i++)
        if (AntAnimations[i])
            model->animations[i] = AntAnimations[i];
    AntModelCloneParts(model);
    AntModelBuildFrameTree(model);
    // On this and the next early return the parts built so far stay in the record with ready
    // unset. AntModelDestroy releases them.
    if (!model->skinnedParts[0] || !model->skinnedParts[1] || !model->rootFrame) {
        DebugPrintf("ANT MODEL ERROR: character %d has no skinned body parts\n", character);
        return;
    }
    AntModelCreateHierarchies(model);
    if (!model->outputHierarchy) {
        DebugPrintf("ANT MODEL ERROR: character %d has no skeleton\n", character);
        return;
    }
    static const int32_t handNodes[2] = {ANT_NODE_LEFT_HAND, ANT_NODE_RIGHT_HAND};
    for (int k = 0; k < 2; k++) {
        RwFrame *hand = ClumpFindFrameById(model->outputHierarchy, handNodes[k]);
        if (hand && RpAtomicGetFrame(model->morphAttachments[k]))
            RwFrameAddChild(hand, RpAtomicGetFrame(model->morphAttachments[k]));
    }
    // The channels need their animations before the starting pose below can be copied from channel
    // 0.
    AntModelSetAnimations(model);
    model->ready = 1;
    // Both skinned parts follow the one output hierarchy, so whatever pose is blended into it
    // moves them together.
    HierarchyAttach(model->skinnedParts[0], model->outputHierarchy);
    HierarchyAttach(model->skinnedParts[1], model->outputHierarchy);
    // until the mixer runs, the body stands in the first pose of its run
    if (model->fullChannels[0] && model->fullChannels[0]->currentAnim)
        RpHAnimHierarchyCopy(model->outputHierarchy, model->fullChannels[0]);
    RpHAnimHierarchyUpdateMatrices(model->outputHierarchy);
    RwRGBA grey = {64, 64, 64, 255};
    RpAtomic *parts[7] = {model->skinnedParts[0], model->skinnedParts[1], model->altParts[0], model->altParts[1],
                          model->morphAttachments[0], model->morphAttachments[1], model->extraPart};
    for (RpAtomic *part : parts)
        if (part)
            AtomicSetPrelitColour(part, &grey);
}

// ---- teardown ----

static void DestroyHierarchies(RpHAnimHierarchy **hierarchies, int count)
{
    // Each entry is nulled as it goes. Single hierarchies are passed by address with a count of 1.
    for (int i = 0; i < count; i++) {
        RpHAnimHierarchyDestroy(hierarchies[i]);
        hierarchies[i] = nullptr;
    }
}

// Destroys a plain part and its frame.
static void DestroyPlainPart(RpAtomic **part)
{
    if (!*part)
        return;
    // The frame is reached through the atomic, so it has to go while the atomic still exists.
    RwFrameDestroy(RpAtomicGetFrame(*part));
    RpAtomicDestroy(*part);
    *part = nullptr;
}

void AntModelDestroy(AntModel *model)
{
    if (!model)
        return;
    // the morph attachments hang on skeleton frames that go with the skinned parts
    for (RpAtomic *part : model->morphAttachments)
        if (RpAtomicGetFrame(part))
            RwFrameRemoveChild(RpAtomicGetFrame(part));
    // the base hierarchy belongs to the first skinned part's frame tree; every
    // other hierarchy is the model's own
    DestroyHierarchies(model->fullChannels, ANT_FULL_CHANNELS);
    DestroyHierarchies(model->upperChannels, ANT_UPPER_CHANNELS);
    DestroyHierarchies(model->region6Channels, ANT_REGION_CHANNELS);
    DestroyHierarchies(model->region8Channels, ANT_REGION_CHANNELS);
    DestroyHierarchies(model->region4Channels, 2);
    DestroyHierarchies(&model->region5Channel, 1);
    DestroyHierarchies(model->blendFull, 2);
    DestroyHierarchies(model->blendUpper, 2);
    // The region hierarchies were cut from the output, so they are released before it.
    DestroyHierarchies(model->outputRegions, 5);
    DestroyHierarchies(&model->outputHierarchy, 1);
    for (RpAtomic *&part : model->skinnedParts) {
        if (!part)
            continue;
        KitFrameDestroyHierarchy(RpAtomicGetFrame(part));
        RpAtomicDestroy(part);
        part = nullptr;
    }
    for (RpAtomic *&part : model->altParts)
        DestroyPlainPart(&part);
    for (RpAtomic *&part : model->morphAttachments)
        DestroyPlainPart(&part);
    DestroyPlainPart(&model->extraPart);
    RwFrameDestroy(model->rootFrame);
    // This also clears the animation pointers, whose animations stay alive in AntAnimations, and
    // sets the type back to 0.
    memset(model, 0, sizeof(*model));
}

// ---- the black body ----

// The body material and the one before it (whose texture is the body's own),
// or null when the first skinned part has too few materials.
static RpMaterial *BodyMaterial(const AntModel *model, RpMaterial **before)
{
    const RpAtomic *part = model ? model->skinnedParts[0] : nullptr;
    const RpGeometry *g = part ? part->geometry : nullptr;
    // Character 5 has its body at material 2, the others at material 1, so character 5 needs at
    // least three materials. The index is never 0, so there is always a material before it.
    int target = model && model->type == 5 ? 2 : 1;
    if (!g || g->matList.numMaterials <= target)
        return nullptr;
    if (before)
        *before = g->matList.materials[target - 1];
    return g->matList.materials[target];
}

// Materials belong to the geometry, which cloned atomics share. The swap therefore shows on other
// models cloned from the same clump.
void AntModelUseBlackTexture(AntModel *model, int black)
{
    RpMaterial *before = nullptr;
    RpMaterial *target = BodyMaterial(model, &before);
    if (!target)
        return;
    RwTexture *texture;
    if (black) {
        texture = RwTexDictionaryFindNamedTexture(PermTexDictionary, "black");
        if (!texture) {
            DebugPrintf("=== BLACK TEXTURE NOT FOUND IN PERMDIC ===\n");
            FatalExit(1);
            return;
        }
    } else {
        // The neighbouring material still holds the body's own texture, so nothing has to be saved
        // when black is put on.
        texture = before->texture;
    }
    RpMaterialSetTexture(target, texture);
}

int AntModelIsBlack(const AntModel *model)
{
    // The answer is read from the material itself, so there is no separate flag to keep in step. A
    // model without a body material, or with an untextured one, counts as not black.
    const RpMaterial *target = BodyMaterial(model, nullptr);
    return target && target->texture && strcmp(target->texture->name, "black") == 0;
}

// ---- drawing ----

static void RenderAtomic(RpAtomic *atomic)
{
    if (atomic)
        RpAtomicRender(atomic);
}

int AntModelComplete(const AntModel *model)
{
    // These are the pieces without which AntModelSetUp gives up. The ready flag is not looked at.
    return model && model->skinnedParts[0] && model->skinnedParts[1] && model->rootFrame && model->outputHierarchy;
}

void AntModelRenderPart(AntModel *model, int part)
{
    // Ready must be exactly 1; another non-zero value draws nothing. The hand attachments go with
    // part 0, so drawing part 1 alone leaves them out.
    if (!model || model->ready != 1 || part < 0 || part > 1)
        return;
    RenderAtomic(model->skinnedParts[part]);
    if (part == 0) {
        RenderAtomic(model->morphAttachments[0]);
        RenderAtomic(model->morphAttachments[1]);
    }
}

void AntModelRenderAlt(AntModel *model, int part)
{
    if (model && model->ready == 1 && part >= 0 && part <= 1)
        RenderAtomic(model->altParts[part]);
}

void AntModelRenderBody(AntModel *model)
{
    // Despite its name this draws extraPart; the skinned body goes through AntModelRenderPart.
    if (model && model->ready == 1)
        RenderAtomic(model->extraPart);
}

int AntModelCharacter(const AntModel *model)
{
    // 0 is also a real character, so a caller cannot tell a missing model from character 0 by this
    // value.
    return model ? model->type : 0;
}

float AntModelFullChannelTime(const AntModel *model, int channel)
{
    if (!model || channel < 0 || channel >= ANT_FULL_CHANNELS || !model->fullChannels[channel])
        return 0.0f;
    return model->fullChannels[channel]->currentTime;
}
