// Menu drawing and the interface panels through a renderer that records the
// 2D calls: the interface model's stretch, tint, texture choice and states;
// the menu script's bars, rows and bad data; the legend; the text reveal and
// highlight tables; the challenge page's rules; the name keyboard's cursor
// and typing.
#include "effects_fixture.h"
#include "intface_fixture.h"

#include "frontend/challengepage.h"
#include "frontend/challengetables.h"
#include "frontend/intface.h"
#include "frontend/menudraw.h"
#include "frontend/menus.h"
#include "frontend/minimap.h"
#include "frontend/nameentry.h"
#include "frontend/presentframe.h"
#include "frontend/trackpics.h"
#include "racers/grid.h"

#include "base/challenge.h"
#include "base/input.h"
#include "base/loaders.h"
#include "base/soundcontrol.h"
#include "frontend/present.h"
#include "base/racers.h"
#include "base/rendertools.h"
#include "course/course.h"

#include "kitsample.h"

#include <math.h>

#include <string>
#include <vector>

namespace {

struct MenuDrawTest : EffectsTest {
    void SetUp() override
    {
        EffectsTest::SetUp();
        ScreenWidth = 640;
        ScreenHeight = 480;
        ScreenScaleX = ScreenScaleY = 1.0f;
        KitRenderStatesReset();
        RwRenderStateSet(rwRENDERSTATECULLMODE, (void *)rwCULLMODECULLBACK);
        memset(&Recorded, 0, sizeof(Recorded));
    }
    void TearDown() override
    {
        for (RwTexture *&t : TrackPicTextures)
            t = nullptr;
        EffectsTest::TearDown();
    }
};

RwRGBA Colour(RwUInt32 argb)
{
    return RwRGBA{(RwUInt8)(argb >> 16), (RwUInt8)(argb >> 8), (RwUInt8)argb, (RwUInt8)(argb >> 24)};
}

TEST_F(MenuDrawTest, AModelPartIsStretchedTintedAndDrawnWithCullingOff)
{
    // vertices either side of the limits (x 20, y 16); one half-bright vertex
    std::vector<uint32_t> record = MakeInterfaceRecord(
        {{10, 10, {255, 255, 255, 255}}, {100, 10, {128, 64, 255, 128}}, {10, 30, {255, 255, 255, 255}},
         {25, 17, {255, 255, 255, 255}}},
        {{0, 1, 2}, {1, 3, 2}});
    RwRGBA colour = {200, 100, 50, 255};
    DrawInterfaceModel(record.data(), colour, 1, 300, 200, 20, -10, 16, 4, INTERFACE_TEXTURE_NONE);
    ASSERT_EQ(Recorded.calls, 1);
    EXPECT_EQ(Recorded.primType, rwPRIMTYPETRILIST);
    EXPECT_EQ(Recorded.vertexCount, 4);
    ASSERT_EQ(Recorded.indexCount, 3);
    EXPECT_EQ(Recorded.indices[0], 1);   // part 1's triangle, after part 0's
    struct {
        float x, y;
    } expected[4] = {{310, 210}, {390, 210}, {310, 234}, {320, 221}};
    // x 100 > 20 moves by -10; 25 - 10 = 15 is raised back to 20; y 17 > 16 moves by 4
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(Recorded.vertices[i].x, expected[i].x) << i;
        EXPECT_EQ(Recorded.vertices[i].y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(Recorded.vertices[i].u, expected[i].x / 64.0f);
    }
    RwRGBA half = Colour(Recorded.vertices[1].emissiveColor);
    EXPECT_EQ(half.red, 200 * 128 / 256);
    EXPECT_EQ(half.green, 100 * 64 / 256);
    EXPECT_EQ(half.blue, 50 * 255 / 256);
    EXPECT_EQ(half.alpha, 255 * 128 / 256);
    EXPECT_EQ(Recorded.states.cullMode, rwCULLMODECULLNONE);
    EXPECT_EQ(Recorded.states.zTest, 0);
    // the states are put back afterwards
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
}

TEST_F(MenuDrawTest, AnEmptyPartOrAnOversizedModelDrawsNothing)
{
    std::vector<uint32_t> square = MixedWindingSquare(10, {255, 255, 255, 255});
    testing::internal::CaptureStderr();
    DrawInterfaceModel(square.data(), {255, 255, 255, 255}, 1, 0, 0, 0, 0, 0, 0, 0);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("ERROR: This routine has been called but numtriangles == 0!!!!!!!!!\n"), std::string::npos)
        << out;
    // a vertex count beyond the drawing's room is refused, not read
    std::vector<uint32_t> big = square;
    big[0] = INTERFACE_VERTICES_MAX + 1;
    testing::internal::CaptureStderr();
    DrawInterfaceModel(big.data(), {255, 255, 255, 255}, 0, 0, 0, 0, 0, 0, 0, 0);
    out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("vertices"), std::string::npos) << out;
    DrawInterfaceModel(square.data(), {255, 255, 255, 255}, 5, 0, 0, 0, 0, 0, 0, 0);
    DrawInterfaceModel(square.data(), {255, 255, 255, 255}, -1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Recorded.calls, 0);
}

TEST_F(MenuDrawTest, TextureArgumentsPickThePanelTexturesOrAPictureAndNothingBeyond)
{
    RwTexDictionary *saved = PermTexDictionary;
    PermTexDictionary = RwTexDictionaryCreate();
    RwTexture *named[3];
    const char *names[3] = {"outer4", "ifouter", "outer3"};
    for (int i = 0; i < 3; i++) {
        named[i] = RwTextureCreate(RwRasterCreate(8, 8, 32, rwRASTERTYPETEXTURE));
        RwTextureSetName(named[i], names[i]);
        RwTexDictionaryAddTexture(PermTexDictionary, named[i]);
    }
    RwTexture *picture = RwTextureCreate(RwRasterCreate(8, 8, 32, rwRASTERTYPETEXTURE));
    TrackPicTextures[1] = picture;
    struct {
        int argument;
        RwTexture *texture;
    } cases[] = {{0, nullptr},  {1, named[0]}, {2, named[1]}, {3, named[2]}, {5, named[2]},   {99, named[2]},
                 {100, nullptr}, {101, picture}, {-1, nullptr}, {124, nullptr}, {100000, nullptr}};
    for (const auto &c : cases)
        EXPECT_EQ(InterfaceTexture(c.argument), c.texture) << c.argument;
    // a picture's coordinates run over the screen from the model's origin
    std::vector<uint32_t> square = MixedWindingSquare(64, {255, 255, 255, 255});
    TrackPicturesStale = 1;
    DrawInterfaceModel(square.data(), {255, 255, 255, 255}, 0, 100, 50, 0, 0, 0, 0, 101);
    EXPECT_EQ(TrackPicturesStale, 0);
    EXPECT_EQ(Recorded.states.textureRaster, picture->raster);
    EXPECT_FLOAT_EQ(Recorded.vertices[3].u, 64.0f / 640.0f * 3.25f * 3.25f + 0.5f);
    EXPECT_FLOAT_EQ(Recorded.vertices[3].v, 64.0f / 480.0f * 3.25f * 3.25f + 0.5f);
    DrawInterfaceModel(square.data(), {255, 255, 255, 255}, 0, 100, 50, 0, 0, 0, 0, 124);
    EXPECT_EQ(Recorded.states.textureRaster, nullptr);
    TrackPicTextures[1] = nullptr;
    RwTextureDestroy(picture);
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = saved;
}

TEST(MenuDrawTables, TextRevealFollowsTheSlideClock)
{
    struct {
        int32_t clock;
        int item;
        int32_t reveal;
    } cases[] = {{0, -1, -512}, {0, 3, -512},  {1, -1, 57},     {401, -1, 256}, {401, 0, 256},  {801, -1, 156},
                 {801, 0, 256}, {801, 1, 256}, {1201, -1, -44}, {1201, 0, 56},  {4096, -1, -1492}, {100, 2, 256 - 146}};
    for (const auto &c : cases)
        EXPECT_EQ(MenuTextReveal(c.clock, c.item), c.reveal) << c.clock << " item " << c.item;
    struct {
        int32_t clock, reveal;
    } legend[] = {{0, -512}, {1, 57}, {401, 256}, {1199, 256}, {1200, 156}, {1201, 156}, {4096, -1292}};
    for (const auto &c : legend)
        EXPECT_EQ(MenuLegendReveal(c.clock), c.reveal) << c.clock;
}

TEST(MenuDrawTables, TheHighlightPulsesOverThirtyTwoFramesOnColourOnly)
{
    struct {
        int32_t frame;
        RwUInt8 green, blue;
    } cases[] = {{0, 85, 128}, {4, 128, 192}, {8, 170, 255}, {16, 245, 255}, {32, 85, 128}, {31, 85, 128}};
    for (const auto &c : cases) {
        RwRGBA lit = MenuHighlight(MenuBarColours[0], c.frame);
        EXPECT_EQ(lit.red, 0);
        EXPECT_EQ(lit.green, c.green) << c.frame;
        EXPECT_EQ(lit.blue, c.blue) << c.frame;
        EXPECT_EQ(lit.alpha, 255);
    }
    RwRGBA halfAlpha = MenuHighlight(RwRGBA{12, 12, 12, 100}, 16);
    EXPECT_EQ(halfAlpha.alpha, 100);
    // the cycle repeats its first two colours at 6 and 7
    EXPECT_EQ(memcmp(&MenuBarColours[6], &MenuBarColours[0], 4), 0);
    EXPECT_EQ(memcmp(&MenuBarColours[7], &MenuBarColours[1], 4), 0);
    const int symbols[][2] = {{17, 1}, {18, 4}, {19, 3}, {20, 2}, {21, 5}, {0, 5}};
    for (const auto &s : symbols)
        EXPECT_EQ(MenuLegendSymbol(s[0]), s[1]);
}

// A menu script of n items, each with a bar and a text, in slot q.
struct ScriptMenu {
    std::vector<uint32_t> words;
    MenuScript script;
    ScriptMenu(uint32_t items, int blocks, uint32_t x = 118)
    {
        words = {MENUXPOS, x, MENUYPOS, 130, MENUITEMS, items};
        for (int k = 0; k < blocks; k++)
            words.insert(words.end(), {MENUITEM, MENUITEMCOLOUR, 0xFF000000u, MENUCOLOUREND, MENUTEXT, 215,
                                       MENULEFTMARK, MENUACTION, MENUGOTO, 8, MENUITEMEND});
        words.push_back(MENUEND);
        script = {words.data(), (int32_t)words.size()};
    }
};

struct MenuScriptDraw : MenuDrawTest {
    uint32_t *ebutton = nullptr;
    std::vector<uint32_t> bar;
    void SetUp() override
    {
        MenuDrawTest::SetUp();
        MenusClearState();
        ebutton = EButtonModel;
        RwRGBA white = {255, 255, 255, 255};
        bar = MakeInterfaceRecord({{0, 0, white}, {10, 0, white}, {0, 10, white}, {10, 10, white}},
                                  {{0, 1, 3}, {0, 1, 3}, {0, 1, 3}});
        EButtonModel = bar.data();
    }
    void TearDown() override
    {
        EButtonModel = ebutton;
        MenuRows[5].script = nullptr;
        MenuDrawTest::TearDown();
    }
    int Bars(ScriptMenu &menu, int highlight = 0)
    {
        MenuRows[5].script = &menu.script;
        MenuRows[5].highlight = highlight;
        for (int32_t &e : MenuRows[5].enabled)
            e = 1;
        memset(&Recorded, 0, sizeof(Recorded));
        MenuDraw(5, 1);
        return Recorded.calls;
    }
};

TEST_F(MenuScriptDraw, BarsStandWhereTheRowsAreAndStopAtNineItems)
{
    ScriptMenu four(4, 4);
    EXPECT_EQ(Bars(four), 8);   // parts 0 and 1 of each bar
    // the last bar (item 3) at (118 - 68, 130 - 24 + 3 x 37)
    EXPECT_EQ(Recorded.vertices[0].x, 50.0f);
    EXPECT_EQ(Recorded.vertices[0].y, 106.0f + 3 * 37.0f);
    RwRGBA c = Colour(Recorded.vertices[0].emissiveColor);   // part 1: the backdrop's third colour
    EXPECT_EQ(memcmp(&c, &ShownBackdropColours[2], 3), 0);
    ScriptMenu eight(8, 8);
    Bars(eight);
    EXPECT_EQ(Recorded.vertices[0].y, 106.0f + 7 * 32.0f);   // more than 7 items: 32 apart
    // nine items draw nine bars; the tenth block of a nine-item menu is not drawn
    ScriptMenu nine(9, 10);
    EXPECT_EQ(Bars(nine), 18);
    // bad data: more than nine items, an origin beyond 512
    ScriptMenu ten(10, 10), far(4, 4, 600);
    EXPECT_EQ(Bars(ten), 0);
    EXPECT_EQ(Bars(far), 0);
}

TEST_F(MenuScriptDraw, AGreyedItemStaysGreyWhenHighlighted)
{
    ScriptMenu two(2, 2);
    MenuRows[5].script = &two.script;
    MenuRows[5].highlight = 0;
    MenuRows[5].enabled[0] = 0;
    MenuRows[5].enabled[1] = 1;
    FrameCount = 16;
    memset(&Recorded, 0, sizeof(Recorded));
    // only item 0: the first two calls; record the first draw's part 0 colour
    std::vector<uint32_t> saved = bar;
    MenuDraw(5, 1);
    EXPECT_EQ(Recorded.calls, 4);
    MenuRows[5].script = nullptr;
    ScriptMenu one(1, 1);
    MenuRows[5].script = &one.script;
    memset(&Recorded, 0, sizeof(Recorded));
    MenuDraw(5, 1);
    RwRGBA grey = Colour(Recorded.vertices[0].emissiveColor);
    EXPECT_EQ(grey.red, 96 * 255 / 256);   // part 1 grey, not brightened
    EXPECT_EQ(grey.green, 96 * 255 / 256);
}

TEST_F(MenuScriptDraw, LegendKindsOutsideTheTableDrawNothingAndMeasureZero)
{
    MenuRows[5].legendWidth = 99.0f;
    for (int kind : {-1, 0, 8, 1000}) {
        MenuRows[5].legendWidth = 99.0f;
        DrawButtonLegend(kind, 5, 0, -1);
        EXPECT_EQ(MenuRows[5].legendWidth, 0.0f) << kind;
        DrawButtonLegend(kind, 5, 1, 3);
    }
    EXPECT_EQ(Recorded.calls, 0);
}

TEST_F(MenuScriptDraw, TheChallengePageDropsTheKeptGhostWhenItsTextIsDrawn)
{
    CurrentChallengeTable = CharacterChallengeTable(0);
    CurrentChallengeIndex = 0;
    const struct {
        int menu, pass, kept;
    } cases[] = {{MENU_CHALLENGE, 2, 1}, {MENU_CHALLENGE, 3, 0}, {MENU_MAIN, 3, 1}};
    for (const auto &c : cases) {
        MenuRows[5].script = &MenuTable[c.menu];
        GhostSlots[GHOST_SLOT_GHOST].active = 1;
        MenuDraw(5, c.pass);
        EXPECT_EQ(GhostSlots[GHOST_SLOT_GHOST].active, c.kept) << c.menu << " pass " << c.pass;
    }
    GhostSlots[GHOST_SLOT_GHOST].active = 0;
}

// Every 2D call's first vertex, for pages that draw many models.
std::vector<RwIm2DVertex> FirstVertices;
int RecordFirstVertex(RwInt32, const RwIm2DVertex *vertices, RwInt32 numVertices, const RwUInt16 *, RwInt32)
{
    if (numVertices > 0)
        FirstVertices.push_back(vertices[0]);
    return 1;
}

TEST_F(MenuScriptDraw, TheMultiplayerPanelsStandPerPlayerCountAndPulseUntilReady)
{
    RecordingBackend.im2d = RecordFirstVertex;
    FrameCount = 24;   // the pulse at its lowest: 191 - 64
    const int32_t ready[4] = {5, 0, 0, 2};
    memcpy(PlayerReady, ready, sizeof(ready));
    // the panel's coloured piece: its point and its colour through the white model
    struct Panel {
        float x, y;
        int red, green, blue;
    };
    auto panels = [](int players) {
        PlayerCount = players;
        FirstVertices.clear();
        DrawMultiplayerSelectPanels();
        std::vector<Panel> found;
        for (const RwIm2DVertex &v : FirstVertices) {
            RwRGBA c = Colour(v.emissiveColor);
            if (c.red || c.green || c.blue)   // the black piece and the texts left out
                if (v.x == 54.0f || v.x == 536.0f)
                    found.push_back({v.x, v.y, c.red, c.green, c.blue});
        }
        return found;
    };
    const int full = 255 * 255 / 256, low = 127 * 255 / 256, dim = 64 * 255 / 256;
    // two players: the second below the first; the ready first steady white,
    // the second's red pulsing; each panel's white piece follows its colour
    std::vector<Panel> two = panels(2);
    ASSERT_EQ(two.size(), 4u);
    EXPECT_EQ(two[0].x, 54.0f);
    EXPECT_EQ(two[0].y, 108.0f);
    EXPECT_EQ(two[0].red, full);
    EXPECT_EQ(two[0].green, full);
    EXPECT_EQ(two[2].y, 352.0f);
    EXPECT_EQ(two[2].red, low);
    EXPECT_EQ(two[2].green, dim);
    // four players: the second top right, the fourth (ready) bottom right in steady blue
    std::vector<Panel> four = panels(4);
    ASSERT_EQ(four.size(), 8u);
    const float places[4][2] = {{54, 108}, {536, 108}, {54, 352}, {536, 352}};
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(four[2 * p].x, places[p][0]) << p;
        EXPECT_EQ(four[2 * p].y, places[p][1]) << p;
    }
    EXPECT_EQ(four[4].green, low);   // player 3 green, pulsing
    EXPECT_EQ(four[6].blue, full);
    EXPECT_EQ(four[6].red, dim);
    memset(PlayerReady, 0, sizeof(PlayerReady));
    PlayerCount = 1;
}

TEST(ChallengePageRules, SlideTilesCountsAndTheGridOrder)
{
    const int slides[][2] = {{0, 0}, {100, 50}, {799, 256}, {800, 256}, {1000, 156}, {1312, 0}, {4096, 0}};
    for (const auto &s : slides)
        EXPECT_EQ(ChallengePageSlide(s[0]), s[1]) << s[0];
    ChallengeRecord r = {};
    r.rankToEnter = 1000;
    EXPECT_EQ(ChallengeTileState(&r, 1000), CHALLENGE_TILE_DEFAULT);   // equal rank is not locked
    EXPECT_EQ(ChallengeTileState(&r, 1001), CHALLENGE_TILE_LOCKED);
    r.beaten = 1;
    EXPECT_EQ(ChallengeTileState(&r, 999), CHALLENGE_TILE_BEATEN);
    const int counts[] = {8, 9, 9, 10, 10, 10};
    for (int c = 0; c < 6; c++)
        EXPECT_EQ(ShownChallengesFor(c, 1), counts[c]);
    EXPECT_EQ(ShownChallengesFor(7, 1), 8);
    EXPECT_EQ(ShownChallengesFor(-1, 1), 8);
    EXPECT_EQ(ShownChallengesFor(2, 3), 16);
    // the grid order turns within its eight entries, whatever the opponents say
    int32_t order[9] = {0, 1, 2, 3, 4, 5, 6, 7, 99};
    RotateGridOrder(order, 3, 1);
    EXPECT_EQ((std::vector<int32_t>(order, order + 4)), (std::vector<int32_t>{1, 2, 0, 3}));
    RotateGridOrder(order, 3, 0);
    EXPECT_EQ((std::vector<int32_t>(order, order + 4)), (std::vector<int32_t>{0, 1, 2, 3}));
    RotateGridOrder(order, 200, 0);
    EXPECT_EQ(order[0], 7);
    EXPECT_EQ(order[8], 99);
}

TEST(NameKeyboard, TheCursorMovesAsTheKeyboardIsLaidOut)
{
    const int moves[][3] = {{0, 11, 33},  {5, 16, 38},  {6, 17, 39},  {7, 18, 39},  {9, 20, 40},  {10, 21, 40},
                            {11, 22, 0},  {22, 33, 11}, {28, 39, 17}, {30, 39, 19}, {31, 40, 20}, {32, 40, 21},
                            {33, 0, 22},  {34, 1, 23},  {38, 5, 27},  {39, 6, 29},  {40, 9, 31}};
    for (const auto &m : moves) {
        EXPECT_EQ(NameCursorMove(m[0], NAME_MOVE_DOWN), m[1]) << "down from " << m[0];
        EXPECT_EQ(NameCursorMove(m[0], NAME_MOVE_UP), m[2]) << "up from " << m[0];
    }
    EXPECT_EQ(NameCursorMove(40, NAME_MOVE_RIGHT), 0);
    EXPECT_EQ(NameCursorMove(0, NAME_MOVE_LEFT), 40);
    EXPECT_EQ(NameCursorMove(17, NAME_MOVE_RIGHT), 18);
    // every move from every key stays on the keyboard
    for (int k = 0; k < NAME_KEYS; k++)
        for (int move = 0; move < 4; move++) {
            int to = NameCursorMove(k, move);
            EXPECT_TRUE(to >= 0 && to < NAME_KEYS) << k << " " << move;
        }
}

TEST(NameKeyboard, TypingDeletingAndTheTwelveLetterLimit)
{
    char letters[12];
    memset(letters, '-', sizeof(letters));
    const int keys[] = {0, 25, 26, 35, 36, 37, 38};
    for (int k : keys)
        EXPECT_EQ(NameEntryPress(letters, k, 0), 0);
    EXPECT_EQ(std::string(letters, 12), "AZ09 !*-----");
    NameEntryPress(letters, NAME_KEY_DELETE, 0);
    EXPECT_EQ(std::string(letters, 12), "AZ09 !------");
    for (int i = 0; i < 10; i++)
        NameEntryPress(letters, 1, 0);
    EXPECT_EQ(std::string(letters, 12), "AZ09 !BBBBBB");   // no thirteenth letter
    memset(letters, '-', sizeof(letters));
    NameEntryPress(letters, NAME_KEY_DELETE, 0);   // deleting nothing empties position 0
    EXPECT_EQ(letters[0], '-');
    testing::internal::CaptureStderr();
    EXPECT_EQ(NameEntryPress(letters, NAME_KEY_DONE, 0), 1);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("setting save name letter 0 as "), std::string::npos) << out;
    EXPECT_NE(out.find("setting save name letter 11 as "), std::string::npos) << out;
    EXPECT_EQ(out.find("setting save name letter 12"), std::string::npos) << out;
}

}   // namespace

namespace {

// The leaf border over a course world: only the leaves leaves.mts gave and
// whose clumps exist, each tinted from its table (halved in the camera plane).
TEST_F(MenuDrawTest, TheLeafBorderDrawsOnlyLoadedLeavesThatExist)
{
    RwBBox box = {{10, 10, 10}, {-10, -10, -10}};
    RpWorld *world = RpWorldCreate(&box), *savedWorld = CurrentCourse->world;
    int32_t savedState = MainState, savedCount = LeafBorderCount;
    RpClump *savedLeaves[LEAF_BORDER_LEAVES];
    memcpy(savedLeaves, LeafBorderLeaves, sizeof(savedLeaves));
    memset(LeafBorderLeaves, 0, sizeof(LeafBorderLeaves));
    RpClump *leaves[4];
    for (int i = 0; i < 4; i++) {
        leaves[i] = KitSampleClump();
        RwMatrixSetIdentity(&LeafBorderMatrices[i]);
    }
    LeafBorderMatrices[2].pos.z = -1.0f;   // behind the camera plane: full colour
    LeafBorderLeaves[0] = leaves[0];
    LeafBorderLeaves[2] = leaves[1];
    LeafBorderLeaves[3] = leaves[2];
    LeafBorderLeaves[LEAF_BORDER_LEAVES - 1] = leaves[3];
    CurrentCourse->world = nullptr;
    MainState = MAIN_RUNNING;
    EXPECT_EQ(DrawLeafBorder(1), 0);   // no world yet
    CurrentCourse->world = world;
    MainState = MAIN_LOAD;
    EXPECT_EQ(DrawLeafBorder(1), 0);   // still starting up
    MainState = MAIN_RUNNING;
    LeafBorderCount = 3;               // a short leaves.mts
    EXPECT_EQ(DrawLeafBorder(1), 2);
    RwRGBA halved = ClumpGetFirstMaterial(leaves[0])->color, whole = ClumpGetFirstMaterial(leaves[1])->color;
    EXPECT_EQ(halved.red, 2);
    EXPECT_EQ(halved.green, 80);
    EXPECT_EQ(halved.alpha, 230);
    EXPECT_EQ(whole.red, 3);           // entry 2 of the greens
    EXPECT_EQ(whole.green, 132);
    LeafBorderCount = 1000;            // never past the table
    EXPECT_EQ(DrawLeafBorder(0), 4);
    EXPECT_EQ(ClumpGetFirstMaterial(leaves[0])->color.red, 174 / 2);
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
    for (RpClump *c : leaves)
        RpClumpDestroy(c);
    memcpy(LeafBorderLeaves, savedLeaves, sizeof(savedLeaves));
    CurrentCourse->world = savedWorld;
    MainState = savedState;
    LeafBorderCount = savedCount;
    RpWorldDestroy(world);
}

}   // namespace

namespace {

struct MinimapTest : MenuDrawTest {
    int32_t savedPlayers = 0, savedRacers = 0, savedType = 0, savedMenu = 0;
    void SetUp() override
    {
        MenuDrawTest::SetUp();
        savedPlayers = PlayerCount, savedRacers = RacerCount, savedType = GameType, savedMenu = MenuState;
        PlayerCount = 1;
        RacerCount = 4;
        MenuState = 0;
        for (int n = 0; n < RACER_COUNT_MAX; n++) {
            Ants[n].inVehicle = 1;
            Vehicles[n].ghostFlag = 0;
        }
    }
    void TearDown() override
    {
        PlayerCount = savedPlayers, RacerCount = savedRacers, GameType = savedType, MenuState = savedMenu;
        Vehicles[1].ghostFlag = 0;
        MenuDrawTest::TearDown();
    }
    int Markers(void)
    {
        memset(&Recorded, 0, sizeof(Recorded));
        DrawMinimap();
        return Recorded.calls;
    }
};

TEST_F(MinimapTest, TheMapSitsBottomLeftAndEachRacerGetsAMarker)
{
    float x, y;
    MinimapCentre(&x, &y);
    EXPECT_FLOAT_EQ(x, 100.0f);
    EXPECT_FLOAT_EQ(y, 380.0f);
    ScreenWidth = 1024, ScreenHeight = 768, ScreenScaleX = ScreenScaleY = 1.6f;
    MinimapCentre(&x, &y);
    EXPECT_FLOAT_EQ(x, 121.6f);
    EXPECT_FLOAT_EQ(y, 646.4f);
    ScreenWidth = 640, ScreenHeight = 480, ScreenScaleX = ScreenScaleY = 1.0f;
    GameType = 11;
    EXPECT_EQ(Markers(), 4);   // no map texture: the markers all the same
    // drawn from the last racer to the first: racer 0 last, white, pulsing
    RwRGBA c = Colour(Recorded.vertices[0].emissiveColor);
    EXPECT_EQ(c.red, 255);
    EXPECT_EQ(c.blue, 255);
    EXPECT_EQ(Recorded.states.cullMode, rwCULLMODECULLNONE);
    EXPECT_FLOAT_EQ(Recorded.vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(Recorded.vertices[3].v, 0.25f);
    // time trials mark the player and the ghost, and a faint ghost not at all
    GameType = 10;
    EXPECT_EQ(Markers(), 2);
    Vehicles[1].ghostFlag = 1;
    Vehicles[1].tint[3] = 32;
    EXPECT_EQ(Markers(), 1);
    Vehicles[1].tint[3] = 33;
    EXPECT_EQ(Markers(), 2);
    EXPECT_EQ(KitRenderStatesCurrent()->cullMode, rwCULLMODECULLBACK);
    // players beyond the colour table take its first colour; the computer
    // drivers' orange markers are the map's own
    RwRGBA beyond = PlayerColour(5);
    EXPECT_EQ(beyond.red + beyond.green + beyond.blue, 3 * 255);
    EXPECT_EQ(PlayerColour(2).alpha, 255);
}

// One player's map turns by 270 less the heading; an ant on foot on a dark
// course (its mode word set) whose mode blend is exactly 0 turns it half round.
TEST_F(MinimapTest, TheMapTurnsWithThePlayerAndHalfRoundForADarkCourseAntAtRest)
{
    struct Row {
        int riding, mode;
        float blend, angle;
    };
    const Row rows[] = {
        {1, 1, 0.0f, 90.0f},    // riding: the vehicle's heading only
        {0, 0, 0.0f, 90.0f},    // on foot in daylight
        {0, 1, 0.0f, 270.0f},   // on foot in the dark, at rest
        {0, 1, 0.5f, 90.0f},    // on foot in the dark, moving
        {0, 1, 1.0f, 90.0f},
    };
    GameType = 11;
    const RwV3d back = {0.0f, 0.0f, -1.0f};   // heading 180
    for (const Row &row : rows) {
        Ants[0].inVehicle = row.riding;
        Ants[0].mode = row.mode;
        Ants[0].forwardBlend = row.blend;
        AntCurrentPose(&Ants[0])->at = back;
        VehicleCurrentPose(&Vehicles[0])->at = back;
        Markers();
        const float radians = row.angle * 3.14159265f / 180.0f;
        EXPECT_NEAR(MinimapMatrix.right.x, cosf(radians), 1e-4f) << row.riding << row.mode << row.blend;
        EXPECT_NEAR(MinimapMatrix.right.y, sinf(radians), 1e-4f) << row.riding << row.mode << row.blend;
        EXPECT_FLOAT_EQ(MinimapMatrix.pos.x, 100.0f);
    }
    Ants[0].mode = 0;
    Ants[0].forwardBlend = 0.0f;
}

}   // namespace

namespace {

// Player 1's presses drive the keyboard only while row q shows menu 22.
TEST_F(MenuDrawTest, TheKeyboardTakesPressesOnlyOnTheNameMenu)
{
    MenusClearState();
    NameEntryDone = 0;
    memset(ControlRecords, 0, sizeof(ControlRecords));
    memset(PreviousControlRecords, 0, sizeof(PreviousControlRecords));
    MenuRows[5].script = &MenuTable[MENU_MAIN];
    ControlRecords[0].menuLeft = 255;
    DrawSaveNameEntry(5, 1);
    EXPECT_EQ(NameEntryCursor, 0);   // another menu: nothing
    MenuRows[5].script = &MenuTable[MENU_NAME_ENTRY];
    DrawSaveNameEntry(5, 0);
    EXPECT_EQ(NameEntryCursor, 0);   // the back layer: nothing
    DrawSaveNameEntry(5, 1);
    EXPECT_EQ(NameEntryCursor, 40);  // left from 0 wraps to done
    EXPECT_EQ(MenuSoundCue, 3);
    PreviousControlRecords[0] = ControlRecords[0];
    DrawSaveNameEntry(5, 1);
    EXPECT_EQ(NameEntryCursor, 40);  // held, not pressed again
    PreviousControlRecords[0] = ControlRecords[0];
    ControlRecords[0].confirm = 255;
    testing::internal::CaptureStderr();
    DrawSaveNameEntry(5, 1);
    std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(NameEntryDone, 1);
    EXPECT_EQ(MenuSoundCue, 5);
    EXPECT_NE(out.find("setting save name letter 11 as "), std::string::npos) << out;
    NameEntryDone = 0;
    MenuRows[5].script = nullptr;
    memset(ControlRecords, 0, sizeof(ControlRecords));
    memset(PreviousControlRecords, 0, sizeof(PreviousControlRecords));
}

}   // namespace
