// The render helpers: environment maps and colour presets by texture name,
// prelit colours, accessors, texture passes on each stored pixel layout,
// palette tints, RGB to HSV, and the screen line through the 2D renderer.
#include <gtest/gtest.h>

#include "base/gamestate.h"
#include "base/rendertools.h"

#include "kit.h"
#include "kitbackend.h"

#include <string.h>
#include <vector>

namespace {

// The pixels are left unset because the helpers under test choose by name. The caller owns the
// returned reference and must destroy it, even after handing the texture to a material or an
// effect.
RwTexture *Named(const char *name)
{
    RwTexture *t = RwTextureCreate(RwRasterCreate(2, 2, 32, rwRASTERTYPETEXTURE | rwRASTERFORMAT8888));
    RwTextureSetName(t, name);
    return t;
}

// A clump of one atomic whose geometry has a material per name (null: untextured).
RpClump *ClumpWithTextures(std::initializer_list<const char *> names)
{
    RpClump *clump = RpClumpCreate();
    RpAtomic *atomic = RpAtomicCreate();
    // Three vertices with prelit colours, so that the prelight test has an entry 2 to read.
    RpGeometry *g = RpGeometryCreate(3, 1, rpGEOMETRYPOSITIONS | rpGEOMETRYPRELIT);
    for (const char *name : names) {
        RpMaterial *m = RpMaterialCreate();
        if (name) {
            RwTexture *t = Named(name);
            RpMaterialSetTexture(m, t);
            // The material holds its own reference by now, so dropping this one leaves the
            // material as the texture's keeper. The material and the geometry are handed over in
            // the same way below, and destroying the clump then frees the whole chain.
            RwTextureDestroy(t);
        }
        // A marker colour: a red of 1 found later shows that a helper skipped this material.
        m->color = {1, 2, 3, 4};
        KitMaterialListAppend(&g->matList, m);
        RpMaterialDestroy(m);
    }
    RpAtomicSetGeometry(atomic, g);
    RpGeometryDestroy(g);
    RpClumpAddAtomic(clump, atomic);
    return clump;
}

// Materials stand in the order of the names given to ClumpWithTextures. The pointer is borrowed
// from the clump, and neither the atomic nor the index is checked.
RpMaterial *MaterialOf(RpClump *clump, int i) { return clump->atomics->geometry->matList.materials[i]; }

// A texture of one pixel in a stored format and depth.
RwTexture *OnePixel(RwInt32 depth, RwInt32 format, RwRGBA colour)
{
    RwRaster *r = RwRasterCreate(1, 1, depth, rwRASTERTYPETEXTURE | format);
    // Four bytes are copied whatever the depth, because cpuPixels holds red, green, blue and alpha
    // bytes even for a 16-bit raster. A pass therefore has to take the stored layout from the
    // raster's format and not from these bytes.
    memcpy(r->cpuPixels, &colour, 4);
    return RwTextureCreate(r);
}

RwRGBA PixelOf(RwTexture *t)
{
    RwRGBA c;
    memcpy(&c, t->raster->cpuPixels, 4);
    return c;
}

} // namespace

// The walk changes the caller's params as it goes: wheel gets 0.5, steelrim raises the coefficient
// to 0.9, and body, which comes after it, gets 0.9 too. The order of the materials therefore
// matters. The handlebar and the untextured material get no effect.
TEST(RenderTools, EnvMapCoefficientRisesAtSteelAndHandlesStayPlain)
{
    RpClump *clump = ClumpWithTextures({"wheel", "steelrim", "body", "handlebar", nullptr});
    RwTexture *env = Named("refmap");
    RwFrame *reflection = RwFrameCreate();
    // ClumpEnableEnvMap takes the frame from this global and not from its params, so it has to be
    // set before the call.
    ReflectionFrame = reflection;
    EnvMapParams params = {0.5f, env, 1};
    ClumpEnableEnvMap(clump, &params);
    EXPECT_FLOAT_EQ(params.coefficient, 0.9f);
    EXPECT_TRUE(RpMatFXAtomicQueryEffects(clump->atomics));
    const float expected[3] = {0.5f, 0.9f, 0.9f};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(RpMatFXMaterialGetEffects(MaterialOf(clump, i)), rpMATFXEFFECTENVMAP) << i;
        EXPECT_FLOAT_EQ(RpMatFXMaterialGetEnvMapCoefficient(MaterialOf(clump, i)), expected[i]) << i;
        const RpMatFXSlot *slot = RpMatFXMaterialGetSlot(MaterialOf(clump, i), rpMATFXSLOTENV);
        EXPECT_EQ(slot->texture, env);
        EXPECT_EQ(slot->frame, reflection);
        EXPECT_EQ(slot->useFrameBufferAlpha, 1);
    }
    EXPECT_EQ(RpMatFXMaterialGetEffects(MaterialOf(clump, 3)), rpMATFXEFFECTNULL);
    EXPECT_EQ(RpMatFXMaterialGetEffects(MaterialOf(clump, 4)), rpMATFXEFFECTNULL);

    AtomicSetEnvMapCoefficient(clump->atomics, 0.25f);
    EXPECT_FLOAT_EQ(RpMatFXMaterialGetEnvMapCoefficient(MaterialOf(clump, 2)), 0.25f);
    AtomicDisableEnvMap(clump->atomics, nullptr);
    // All five are checked, so disabling must also cope with the two materials that never had an
    // effect.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(RpMatFXMaterialGetEffects(MaterialOf(clump, i)), rpMATFXEFFECTNULL);

    // without the permanent dictionary's refmap the clump still gets its effects, with no texture
    ApplyRefMap(clump, 0.3f);
    EXPECT_EQ(RpMatFXMaterialGetSlot(MaterialOf(clump, 0), rpMATFXSLOTENV)->texture, nullptr);
    EXPECT_FLOAT_EQ(RpMatFXMaterialGetEnvMapCoefficient(MaterialOf(clump, 0)), 0.3f);
    // The global is cleared before the frame is destroyed, so that later tests do not find a
    // dangling pointer in it.
    ReflectionFrame = nullptr;
    RwFrameDestroy(reflection);
    RwTextureDestroy(env);
    RpClumpDestroy(clump);
}

// The racers set their maps up every frame; a material that holds the map
// already keeps it, so each later set-up must still end as a fresh one would
// after whatever changed in between.
TEST(RenderTools, EnvMapSetUpAgainEndsAsAFreshSetUp)
{
    RpClump *clump = ClumpWithTextures({"body"});
    RpMaterial *m = MaterialOf(clump, 0);
    RwTexture *first = Named("refmap"), *second = Named("reftex");
    RwFrame *frames[2] = {RwFrameCreate(), RwFrameCreate()};
    // Compares both effect slots in full, since a set-up that keeps old state could leave
    // something behind in either. The coefficient is stored and not computed, so exact equality is
    // right.
    auto expectFresh = [&](RwTexture *texture, RwFrame *frame, float coefficient, const char *step) {
        EXPECT_EQ(RpMatFXMaterialGetEffects(m), rpMATFXEFFECTENVMAP) << step;
        const RpMatFXSlot &env = m->matfx->slots[0], &none = m->matfx->slots[1];
        EXPECT_EQ(env.type, rpMATFXSLOTENV) << step;
        EXPECT_EQ(env.texture, texture) << step;
        EXPECT_EQ(env.frame, frame) << step;
        EXPECT_EQ(env.useFrameBufferAlpha, 1) << step;
        EXPECT_EQ(env.coefficient, coefficient) << step;
        EXPECT_EQ(env.texture2, nullptr) << step;
        EXPECT_EQ(none.type, rpMATFXSLOTNONE) << step;
        EXPECT_EQ(none.texture, nullptr) << step;
        EXPECT_EQ(none.coefficient, 1.0f) << step;
    };
    // The params are built anew for each call because ClumpEnableEnvMap can raise the coefficient
    // in the struct it is given.
    auto enable = [&](RwTexture *texture, RwFrame *frame, float coefficient) {
        ReflectionFrame = frame;
        EnvMapParams params = {coefficient, texture, 1};
        ClumpEnableEnvMap(clump, &params);
    };
    // Counts are compared with these starting values, so the checks show only the references that
    // the effects take and release.
    RwInt32 firstRefs = first->refCount, secondRefs = second->refCount;

    enable(first, frames[0], 0.5f);
    expectFresh(first, frames[0], 0.5f, "first");
    // Only the coefficient changes here. The next set-up meets the same texture and frame and must
    // still bring 0.25 back to 0.5.
    AtomicSetEnvMapCoefficient(clump->atomics, 0.25f);
    enable(first, frames[0], 0.5f);
    expectFresh(first, frames[0], 0.5f, "the same again");
    // Two set-ups with one texture hold one reference, not two; a second one would keep the
    // texture alive after the clump is gone.
    EXPECT_EQ(first->refCount, firstRefs + 1);
    enable(second, frames[0], 0.5f);
    expectFresh(second, frames[0], 0.5f, "another texture");
    EXPECT_EQ(first->refCount, firstRefs);
    EXPECT_EQ(second->refCount, secondRefs + 1);
    enable(second, frames[1], 0.5f);
    expectFresh(second, frames[1], 0.5f, "another frame");
    enable(nullptr, frames[1], 0.5f);
    expectFresh(nullptr, frames[1], 0.5f, "no texture");
    EXPECT_EQ(second->refCount, secondRefs);

    // Texture, frame and coefficient all match the next set-up and only the alpha flag differs, so
    // a shortcut that left the flag out of its comparison would fail here.
    RpMatFXMaterialSetupEnvMap(m, first, frames[1], FALSE, 0.5f);
    enable(first, frames[1], 0.5f);
    expectFresh(first, frames[1], 0.5f, "frame-buffer alpha off");
    // The dual effect takes over the material and holds the second texture. Going back to the
    // environment map must release that reference, which the count after the last step confirms.
    RpMatFXMaterialSetEffects(m, rpMATFXEFFECTDUAL);
    RpMatFXMaterialSetupDualTexture(m, second, rwBLENDONE, rwBLENDONE);
    enable(first, frames[1], 0.5f);
    expectFresh(first, frames[1], 0.5f, "after a dual texture");
    // The combined effect has the same map, frame and coefficient as the set-up that follows, so
    // the kind of effect must be compared as well.
    RpMatFXMaterialSetEffects(m, rpMATFXEFFECTBUMPENVMAP);
    RpMatFXMaterialSetupEnvMap(m, first, frames[1], TRUE, 0.5f);
    enable(first, frames[1], 0.5f);
    expectFresh(first, frames[1], 0.5f, "after a bump and environment map");
    EXPECT_EQ(second->refCount, secondRefs);

    ReflectionFrame = nullptr;
    // The clump goes first: its material still points at a frame and holds the last reference to
    // the map, which the next check expects to be released.
    RpClumpDestroy(clump);
    EXPECT_EQ(first->refCount, firstRefs);
    RwFrameDestroy(frames[0]);
    RwFrameDestroy(frames[1]);
    RwTextureDestroy(first);
    RwTextureDestroy(second);
}

// A preset leaves the handlebar's texture and colour alone, lets steelrim keep its texture, and
// gives paint to body and to the untextured material. The plain colour and texture setters further
// down make no such exceptions.
TEST(RenderTools, ColourPresetsColoursTexturesAndPrelight)
{
    RpClump *clump = ClumpWithTextures({"handlebar", "steelrim", "body", nullptr});
    RwTexture *paint = Named("paint");
    RwTexture *handle = MaterialOf(clump, 0)->texture, *steel = MaterialOf(clump, 1)->texture;
    SetClumpColourPreset(clump, paint, COLOURPRESET_DARK);
    EXPECT_EQ(MaterialOf(clump, 0)->texture, handle);
    EXPECT_EQ(MaterialOf(clump, 0)->color.red, 1);
    EXPECT_EQ(MaterialOf(clump, 1)->texture, steel);
    EXPECT_EQ(MaterialOf(clump, 2)->texture, paint);
    EXPECT_EQ(MaterialOf(clump, 2)->color.red, 48);
    EXPECT_EQ(MaterialOf(clump, 3)->texture, paint);
    EXPECT_EQ(MaterialOf(clump, 3)->color.alpha, 255);
    SetClumpColourPreset(clump, paint, 7);
    EXPECT_EQ(MaterialOf(clump, 2)->color.green, 255);
    EXPECT_EQ(SetClumpColourPreset(nullptr, paint, 0), nullptr);

    RwRGBA red = {200, 0, 0, 255};
    ClumpSetMaterialColour(clump, nullptr, &red);
    // RenderWare applies material colours only to geometry with this flag, so setting the colours
    // alone would not show.
    EXPECT_TRUE(clump->atomics->geometry->flags & rpGEOMETRYMODULATEMATERIALCOLOR);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(MaterialOf(clump, i)->color.red, 200);
    ClumpSetTexture(clump, paint);
    EXPECT_EQ(MaterialOf(clump, 0)->texture, paint);

    RwRGBA lit = {10, 20, 30, 40};
    EXPECT_EQ(AtomicSetPrelitColour(clump->atomics, &lit), clump->atomics->geometry);
    EXPECT_EQ(clump->atomics->geometry->preLitLum[2].blue, 30);
    // Without the prelit flag the second call must write nothing, so blue stays at the 30 from the
    // first call.
    clump->atomics->geometry->flags &= ~(RwUInt32)rpGEOMETRYPRELIT;
    RwRGBA other = {1, 1, 1, 1};
    AtomicSetPrelitColour(clump->atomics, &other);
    EXPECT_EQ(clump->atomics->geometry->preLitLum[2].blue, 30);

    EXPECT_EQ(ClumpGetFirstAtomic(clump), clump->atomics);
    EXPECT_EQ(ClumpGetFirstGeometry(clump), clump->atomics->geometry);
    EXPECT_EQ(ClumpGetFirstMaterial(clump), MaterialOf(clump, 0));
    // The materials hold their own references to paint, so it can be released before the clump.
    RwTextureDestroy(paint);
    EXPECT_EQ(ClumpDestroyChecked(clump), clump);
    EXPECT_EQ(ClumpDestroyChecked(nullptr), nullptr);
}

TEST(RenderTools, AccessorsOnEmptyClumps)
{
    EXPECT_EQ(ClumpGetFirstAtomic(nullptr), nullptr);
    EXPECT_EQ(ClumpGetFirstMaterial(nullptr), nullptr);
    RpClump *empty = RpClumpCreate();
    EXPECT_EQ(ClumpGetFirstAtomic(empty), nullptr);
    EXPECT_EQ(ClumpGetFirstGeometry(empty), nullptr);
    EXPECT_EQ(ClumpGetFirstMaterial(empty), nullptr);   // was a fault: no atomic to look in
    RpClumpDestroy(empty);
    EXPECT_STREQ(BlendModeName(rwBLENDSRCALPHA), "rwBLENDSRCALPHA");
    EXPECT_STREQ(BlendModeName(rwBLENDSRCALPHASAT), "rwBLENDSRCALPHASAT");
    EXPECT_EQ(BlendModeName(12), nullptr);
}

TEST(RenderTools, TextureDestroyFullyEmptiesADictionaryWhileWalkingIt)
{
    RwTexDictionary *dict = RwTexDictionaryCreate();
    for (const char *name : {"a", "b", "c"}) {
        RwTexture *t = Named(name);
        RwTexDictionaryAddTexture(dict, t);
        // With two references added, a single destroy would not free the texture. The callback has
        // to release them all, which also takes the texture out of the list being walked, so the
        // walk must know the next entry before each call.
        RwTextureAddRef(t);
        RwTextureAddRef(t);
    }
    RwTexDictionaryForAllTextures(dict, TextureDestroyFully, nullptr);
    EXPECT_EQ(RwTexDictionaryCount(dict), 0);
    RwTexDictionaryDestroy(dict);
}

TEST(RenderTools, TexturePassesOn32BitTexels)
{
    // The starting alpha of 9 is no expected result, so each match proves that the pass wrote it.
    // Only exact black is keyed out: a blue of 1 is enough for 255. The grey pass gives 64 to {2,
    // 2, 2}, but {2, 2, 3} counts as a colour.
    struct Case {
        int (*pass)(RwTexture *);
        RwRGBA in;
        RwUInt8 alpha;
    } cases[] = {
        {TextureKeyBlack, {0, 0, 1, 9}, 255},      {TextureKeyBlack, {0, 0, 0, 9}, 0},
        {TextureKeyBlackGrey, {2, 2, 2, 9}, 64},   {TextureKeyBlackGrey, {2, 2, 3, 9}, 255},
        {TextureKeyBlackGrey, {0, 0, 0, 9}, 0},    {TextureKeyBlackDim, {5, 0, 0, 9}, 190},
        {TextureKeyBlackDim, {0, 0, 0, 9}, 0},
    };
    for (const Case &c : cases) {
        RwTexture *t = OnePixel(32, rwRASTERFORMAT8888, c.in);
        EXPECT_EQ(c.pass(t), 1);
        RwRGBA out = PixelOf(t);
        EXPECT_EQ(out.alpha, c.alpha) << (int)c.in.red << "," << (int)c.in.green << "," << (int)c.in.blue;
        EXPECT_EQ(out.red, c.in.red);
        RwTextureDestroy(t);
    }
    const uint8_t rgb[3] = {10, 20, 30};
    RwTexture *t = OnePixel(32, rwRASTERFORMAT8888, {1, 100, 3, 9});
    // The old green of 100 moves into alpha before the tint replaces the colour; the other order
    // would give 20.
    TextureTintRgb(t, rgb);
    RwRGBA out = PixelOf(t);
    EXPECT_EQ(out.alpha, 100);
    EXPECT_EQ(out.green, 20);
    // On 32-bit texels alpha becomes twice the old green, here 2 * 20 = 40. The next case has
    // green 0xC8, which is 200, and its double of 400 stops at 255 instead of wrapping.
    TextureTintKeepAlpha(t, rgb);   // green is 20 now
    EXPECT_EQ(PixelOf(t).alpha, 40);
    memcpy(t->raster->cpuPixels, "\x01\xC8\x03\x09", 4);
    TextureTintKeepAlpha(t, rgb);
    EXPECT_EQ(PixelOf(t).alpha, 255);
    RwTextureDestroy(t);
}

TEST(RenderTools, TexturePassesFollowTheRastersOwn16BitLayout)
{
    // red 8: below one step of 4-bit red, one step of 5-bit red
    struct Case {
        // Colours are cut to the stored bits before the black test. In 4444 a red of 8 gives 8 >>
        // 4 = 0 and is keyed out, while 17 is step 1 and reads back as 17. In 1555 the same 8
        // gives 8 >> 3 = 1 and stays. In 555 a green of 4 is lost, and alpha reads back as 255.
        RwInt32 format;
        RwRGBA in;
        RwRGBA out;
    } cases[] = {
        {rwRASTERFORMAT4444, {0, 0, 0, 255}, {0, 0, 0, 0}},       // texel 0xF000 keys to 0
        {rwRASTERFORMAT4444, {8, 0, 0, 0}, {0, 0, 0, 0}},
        {rwRASTERFORMAT4444, {17, 0, 0, 0}, {17, 0, 0, 255}},
        {rwRASTERFORMAT1555, {8, 0, 0, 0}, {8, 0, 0, 255}},
        {rwRASTERFORMAT565, {0, 0, 0, 255}, {0, 0, 0, 255}},      // no alpha bits to clear
        {rwRASTERFORMAT555, {0, 4, 0, 255}, {0, 0, 0, 255}},
    };
    for (const Case &c : cases) {
        RwTexture *t = OnePixel(16, c.format, c.in);
        // A placeholder native copy with the dirty mark cleared. The pass must drop the copy and
        // set the mark, or the old pixels would still be used.
        t->raster->nativeLevels = (RwUInt8 *)RwMalloc(4);
        t->raster->nativeLevelsSize = 4;
        t->raster->dirty = 0;
        EXPECT_EQ(TextureKeyBlack(t), 1);
        RwRGBA out = PixelOf(t);
        EXPECT_EQ(memcmp(&out, &c.out, 4), 0) << std::hex << c.format << ": " << std::dec << (int)out.red << ","
                                              << (int)out.green << "," << (int)out.blue << "," << (int)out.alpha;
        EXPECT_EQ(t->raster->nativeLevels, nullptr);
        EXPECT_TRUE(t->raster->dirty);
        RwTextureDestroy(t);
    }
    // dim sets the two top alpha bits; tints write the top bits of the colour
    RwTexture *t = OnePixel(16, rwRASTERFORMAT4444, {255, 0, 0, 17});
    // Alpha 17 is step 1 of 15, binary 0001. Setting the two top bits gives 1101, which is 13, and
    // 13 * 17 = 221 when widened to eight bits.
    TextureKeyBlackDim(t);
    EXPECT_EQ(PixelOf(t).alpha, 13 * 17);
    const uint8_t rgb[3] = {0x35, 0xF0, 0x0F};
    // The top four bits of the tint are 3, 15 and 0, which widen to 51, 255 and 0. Alpha ends at
    // 255 although green was 0, so the doubling used on 32-bit texels does not apply here.
    TextureTintKeepAlpha(t, rgb);
    RwRGBA out = PixelOf(t);
    EXPECT_EQ(out.red, 3 * 17);
    EXPECT_EQ(out.green, 255);
    EXPECT_EQ(out.blue, 0);
    EXPECT_EQ(out.alpha, 255);
    RwTextureDestroy(t);
    t = OnePixel(16, rwRASTERFORMAT4444, {0, 0, 0, 0});
    TextureTintRgb(t, rgb);
    EXPECT_EQ(PixelOf(t).green, 0);   // a zero texel stays zero
    RwTextureDestroy(t);
    // an 8-bit raster is left alone
    t = OnePixel(8, rwRASTERFORMAT8888, {0, 0, 0, 77});
    // The result is 1 even when nothing was changed, so it does not tell whether the pixels were
    // touched.
    EXPECT_EQ(TextureKeyBlack(t), 1);
    EXPECT_EQ(PixelOf(t).alpha, 77);
    RwTextureDestroy(t);
}

TEST(RenderTools, PaletteTint)
{
    const uint8_t rgb[3] = {9, 8, 7};
    for (RwInt32 depth : {16, 32}) {
        RwTexture *t = OnePixel(depth, rwRASTERFORMAT8888, {1, 2, 3, 4});
        // Rasters of these depths have no palette to tint, and 0 reports that.
        EXPECT_EQ(TexturePaletteTint(t, rgb), 0) << depth;   // 2^32 colours no longer overflow
        RwTextureDestroy(t);
    }
    RwRaster *r = RwRasterCreate(2, 1, 8, rwRASTERTYPETEXTURE | rwRASTERFORMATPAL8 | rwRASTERFORMAT8888);
    // Palette entries take four bytes, so entry 3 starts at byte 12. The second pixel is pointed
    // at it below, while its expanded colour in cpuPixels is not yet updated.
    memcpy(r->palette + 4 * 3, "\x50\x10\x20\x30", 4);
    r->paletteIndices[1] = 3;
    RwTexture *t = RwTextureCreate(r);
    EXPECT_EQ(TexturePaletteTint(t, rgb), 1);
    // The tint replaces the colour and moves the entry's old red, 0x50, into alpha.
    EXPECT_EQ(memcmp(r->palette + 4 * 3, "\x09\x08\x07\x50", 4), 0);
    // The expanded second pixel must follow the palette, or the two stored forms of the image
    // would disagree.
    EXPECT_EQ(memcmp(r->cpuPixels + 4, "\x09\x08\x07\x50", 4), 0);
    RwTextureDestroy(t);
}

TEST(RenderTools, RgbToHsvAndLerp)
{
    // Hue is a fraction of a full turn: green lies at 1/3, blue at 2/3 and magenta at 5/6. Greys
    // have no hue and give -1 with saturation 0; black does too, although its maximum of 0 cannot
    // serve as a divisor.
    struct Case {
        float rgb[3];
        float hsv[3];
    } cases[] = {
        {{1, 0, 0}, {0, 1, 1}},       {{0.5f, 0.5f, 0.5f}, {-1, 0, 0.5f}}, {{0, 1, 0}, {1.0f / 3, 1, 1}},
        {{0, 0, 1}, {2.0f / 3, 1, 1}}, {{1, 0, 1}, {5.0f / 6, 1, 1}},        {{0, 0, 0}, {-1, 0, 0}},
    };
    for (const Case &c : cases) {
        float hsv[3];
        RgbToHsv(c.rgb, hsv);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(hsv[k], c.hsv[k], 0.002f) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2] << " [" << k << "]";
    }
    RwV3d a = {0, 10, -4}, b = {2, 20, 4}, out;
    // The result goes to out, whose address is also returned. For z, -4 + 0.25 * (4 - -4) = -2.
    EXPECT_EQ(VectorLerp(&out, &a, &b, 0.25f), &out);
    EXPECT_FLOAT_EQ(out.x, 0.5f);
    EXPECT_FLOAT_EQ(out.y, 12.5f);
    EXPECT_FLOAT_EQ(out.z, -2.0f);
}

namespace {

// Kept at namespace scope because the backend calls a plain function that has no argument for a
// test's own data. Both vectors are only appended to, so they hold the two lines one after the
// other.
std::vector<RwIm2DVertex> drawnVertices;
std::vector<RwUInt16> drawnIndices;
int CaptureIm2D(RwInt32 primType, const RwIm2DVertex *v, RwInt32 n, const RwUInt16 *indices, RwInt32 numIndices)
{
    EXPECT_EQ(primType, rwPRIMTYPETRILIST);
    // The states are checked during the draw because Draw2DLine sets others before it returns.
    EXPECT_EQ(KitRenderStatesCurrent()->zTest, 0);
    EXPECT_EQ(KitRenderStatesCurrent()->shadeMode, rwSHADEMODEFLAT);
    EXPECT_EQ(KitRenderStatesCurrent()->textureRaster, nullptr);
    drawnVertices.insert(drawnVertices.end(), v, v + n);
    drawnIndices.insert(drawnIndices.end(), indices, indices + numIndices);
    return 1;
}

} // namespace

TEST(RenderTools, ScreenLinesAreOnePixelBands)
{
    // A copy of the null backend with one entry replaced, so the other calls still go to the null
    // backend. It lives on the stack and must be deselected before the test ends, hence ahead of
    // the ASSERT, which can return early.
    KitBackend capture = KitNullBackend;
    capture.im2d = CaptureIm2D;
    KitBackendSelect(&capture);
    KitRenderStatesReset();
    // Depth writing is turned off first to show that Draw2DLine leaves it on: it ends with fixed
    // states and does not restore the caller's.
    RwRenderStateSet(rwRENDERSTATEZWRITEENABLE, (void *)0);
    Draw2DLine(10, 20, 50, 80);
    Draw2DLine(5, 5, 5, 30);
    KitBackendSelect(&KitNullBackend);
    ASSERT_EQ(drawnVertices.size(), 8u);
    // The first line differs in x, so it becomes a level band from x 10 to 50 at y 20 to 21, and
    // its end y of 80 plays no part. The second has equal x values and becomes an upright band
    // from x 5 to 6.
    const float corners[8][2] = {{10, 20}, {50, 20}, {10, 21}, {50, 21}, {5, 5}, {6, 5}, {5, 30}, {6, 30}};
    for (int i = 0; i < 8; i++) {
        EXPECT_FLOAT_EQ(drawnVertices[i].x, corners[i][0]) << i;
        EXPECT_FLOAT_EQ(drawnVertices[i].y, corners[i][1]) << i;
        EXPECT_EQ(drawnVertices[i].emissiveColor, 0xFFFFFFFFu);
        EXPECT_EQ(drawnVertices[i].z, 0.0f);
    }
    // The two triangles share the diagonal from corner 0 to corner 3 and wind in opposite
    // directions, so both are visible only with culling off.
    const RwUInt16 indices[6] = {0, 1, 3, 0, 2, 3};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(drawnIndices[i], indices[i]);
    EXPECT_EQ(KitRenderStatesCurrent()->zTest, 1);
    EXPECT_EQ(KitRenderStatesCurrent()->zWrite, 1);
    EXPECT_EQ(KitRenderStatesCurrent()->shadeMode, rwSHADEMODEGOURAUD);
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLNONE);
    KitRenderStatesReset();
}
