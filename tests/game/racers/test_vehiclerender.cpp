// A racer drawn into a view under the null renderer: which parts each view
// shows, the colour modes and reflections, the lights and tint given back,
// the night route's light pools, the place a racer holds for its icon, the
// silhouette camera's placing, and FrameLookAt.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <vector>

#include "scene3d.h"

#include "course/course.h"
#include "course/positions.h"
#include "kit.h"
#include "kitbackend.h"
#include "kitsample.h"
#include "racers/antmodels.h"
#include "base/racers.h"
#include "racers/shadows.h"
#include "racers/vehiclerender.h"
#include "racers/views.h"
#include "base/gamestate.h"
#include "base/input.h"
#include "base/misc.h"
#include "base/rendertools.h"

namespace {

// Racer 0's kart: seven box parts, each with a textured material, on its own
// frames; its ant rides it.
struct KartRender : ::testing::Test {
    // Indices 0 to 3 are the wheels, 4 the chassis, 5 the creature and 6 the wing; the tests pick
    // parts by these numbers, so the order in SetUp must stay.
    RpAtomic *parts[7] = {};
    // One texture shared by the seven parts, which is why TearDown destroys it once and after the
    // atomics that use it.
    RwTexture *skin = nullptr;
    Vehicle *kart = &Vehicles[0];

    void SetUp() override
    {
        KitBackendSelect(&KitNullBackend);
        // Vehicles, Ants, Views and the course are globals shared with other tests, so they are
        // reset before the fixture fills in its own kart.
        RacersClearState();
        CourseClearState();
        memset(Views, 0, sizeof(Views));
        memset(ControlRecords, 0, sizeof(ControlRecords));
        MainState = MAIN_RUNNING;
        FullScreenMenuShown = PlayerCount = 0;
        GorgeNightRoute = 0;
        skin = KitSampleChecker("body", 4, Rgba(200, 100, 50), Rgba(50, 100, 200));
        RwRGBA white[6];
        for (RwRGBA &c : white)
            c = Rgba(255, 255, 255);
        for (RpAtomic *&part : parts)
            part = MakeAtomic(MakeBox(0.2f, white, skin), {0, 0, 0});
        for (int k = 0; k < 4; k++)
            kart->wheelParts[k].atomic = parts[k];
        kart->chassisAtomic = parts[4];
        kart->creaturePart.atomic = parts[5];
        kart->creaturePart.attached = 1;
        kart->wingAtomic = parts[6];
        // The root frame is the chassis atomic's own frame, not an extra one: moving rootFrame
        // moves the chassis, and there is no separate frame to destroy.
        kart->rootFrame = RpAtomicGetFrame(parts[4]);
        // Type 2 is the plain case: in an ordinary chase view it draws each of its parts.
        kart->vehicleType = 2;
        kart->vehicleClass = 128.0f;
        kart->viewVisibility[0] = 1;
        // Without a rider marked as in the vehicle, the kart is left undrawn, which the end of the
        // first test checks.
        Ants[0].inVehicle = 1;
        Views[0].followedRacer = 0;
    }
    void TearDown() override
    {
        for (RpAtomic *part : parts)
            DestroyAtomic(part);
        RwTextureDestroy(skin);
        RacersClearState();
        GorgeNightRoute = 0;
        memset(GorgeFireflyFrames, 0, sizeof(GorgeFireflyFrames));
    }
    // The switches as a string: wheels 0-3, chassis, creature, wing, kart shadow.
    std::string Shown()
    {
        std::string s;
        // A nonzero switch counts as on, so the string does not depend on the exact value the
        // renderer stores.
        for (const VehicleWheelPart &w : kart->wheelParts)
            s += w.draw ? '1' : '0';
        s += kart->chassisDraw ? '1' : '0';
        s += kart->creaturePart.draw ? '1' : '0';
        s += kart->wingDraw ? '1' : '0';
        s += kart->chassisShadow.enabled ? '1' : '0';
        return s;
    }
    // Returns a reference into the live material, so each read shows what the latest VehicleRender
    // left there; only the first material is looked at.
    const RwRGBA &Colour(RpAtomic *atomic) { return atomic->geometry->matList.materials[0]->color; }
};

TEST_F(KartRender, EachViewShowsThePartsItShould)
{
    struct Row {
        const char *what;
        int type, mode, reverse, visible, resetState, resetFrame, ghost, tintAlpha, lineUp;
        // Written in the order of Shown(): 11001110 means wheels 0 and 1, chassis, creature and
        // wing drawn, with wheels 2 and 3 and the shadow off.
        const char *shown;
    } rows[] = {
        {"chase view", 2, 0, 0, 1, 0, 0, 0, 0, 0, "11111111"},
        {"off screen", 2, 0, 0, 0, 0, 0, 0, 0, 0, "00000000"},
        {"off screen in the line-up", 2, 0, 0, 0, 0, 0, 0, 0, 1, "11111111"},
        {"driver view", 2, 2, 0, 1, 0, 0, 0, 0, 0, "11001000"},
        {"driver view looking back", 2, 2, 1, 1, 0, 0, 0, 0, 0, "11111111"},
        {"driver view, type 4", 4, 2, 0, 1, 0, 0, 0, 0, 0, "11001110"},
        {"driver view, type 5", 5, 2, 0, 1, 0, 0, 0, 0, 0, "11001100"},
        {"mode 3", 2, 3, 0, 1, 0, 0, 0, 0, 0, "00000000"},
        {"type 7: the insect's wing only", 7, 0, 0, 1, 0, 0, 0, 0, 0, "00000011"},
        {"type 12: creature and wing", 12, 0, 0, 1, 0, 0, 0, 0, 0, "00000111"},
        {"type 21: no wing", 21, 0, 0, 1, 0, 0, 0, 0, 0, "11111101"},
        {"vanishing", 2, 0, 0, 1, 1, 16, 0, 0, 0, "00000000"},
        {"vanishing, early", 2, 0, 0, 1, 1, 15, 0, 0, 0, "11111111"},
        {"reappearing", 2, 0, 0, 1, 2, 16, 0, 0, 0, "00000000"},
        {"reappeared", 2, 0, 0, 1, 2, 17, 0, 0, 0, "11111111"},
        {"ghost without alpha", 2, 0, 0, 1, 0, 0, 1, 0, 0, "00000000"},
        {"ghost", 2, 0, 0, 1, 0, 0, 1, 128, 0, "11111111"},
        {"silhouette (no shadow)", 2, 0, 0, 1, 0, 0, 2, 0, 0, "11111111"},
    };
    // The rows share one kart, so each pass writes every field that a row can vary; a column added
    // to Row must be written here too, or its value leaks into later rows.
    for (const Row &row : rows) {
        kart->vehicleType = (uint8_t)row.type;
        Views[0].mode = row.mode;
        ControlRecords[0].reverseCamera = (uint8_t)row.reverse;
        kart->viewVisibility[0] = row.visible;
        kart->resetState = row.resetState;
        // The rows sit on both sides of the limits: in state 1 the kart still shows at frame 15
        // and is gone at 16, and in state 2 it is hidden at 16 and back at 17.
        kart->resetFrame = row.resetFrame;
        kart->ghostFlag = row.ghost;
        // Only the alpha byte matters to these rows: a ghost with alpha 0 draws nothing, while
        // alpha 128 draws the full set.
        kart->tint[3] = (uint8_t)row.tintAlpha;
        MainState = row.lineUp ? MAIN_LINE_UP : MAIN_RUNNING;
        VehicleRender(kart, 0, 0);
        EXPECT_EQ(Shown(), row.shown) << row.what;
    }
    // an ant on foot leaves its kart undrawn
    Ants[0].inVehicle = 0;
    // Back to the values of the chase view row, which shows everything, so the ant being on foot
    // is the only cause left for an empty result.
    kart->vehicleType = 2;
    Views[0].mode = 0;
    kart->ghostFlag = 0;
    kart->resetState = 0;
    MainState = MAIN_RUNNING;
    // Static storage starts zeroed, so ready is 0 without being set.
    static AntModel model;
    Ants[0].model = &model;
    VehicleRender(kart, 0, 0);
    EXPECT_EQ(Shown(), "00000000");
    EXPECT_EQ(model.ready, 0);   // a model whose set-up failed is never switched on
    Ants[0].model = nullptr;
}

TEST_F(KartRender, ColourModesAndTheCallsGiveBackLightsAndTint)
{
    RpWorld *world = KitSampleWorld(8);
    CurrentCourse->world = world;
    RpLight *light = RpLightCreate(rpLIGHTAMBIENT);
    RwRGBAReal lightColour = {0.8f, 0.6f, 0.4f, 1.0f};
    RpLightSetColor(light, &lightColour);
    // If each slot were saved and changed in turn, the second save would take the already changed
    // colour, and restoring in slot order would leave the light altered.
    CurrentCourse->lights[1] = CurrentCourse->lights[2] = light;   // one light in two slots
    RacerShade[0] = 0.5f;

    VehicleRender(kart, 0, 0);   // normal: white, the translucent wing
    EXPECT_EQ(Colour(parts[4]).alpha, 255);
    EXPECT_EQ(Colour(parts[4]).red, 255);
    EXPECT_EQ(Colour(parts[6]).alpha, 96);
    EXPECT_TRUE(parts[6]->geometry->flags & rpGEOMETRYTEXTURED);
    // Compared exactly: a colour scaled down and then scaled back up with a rounding error would
    // fail here.
    EXPECT_EQ(RpLightGetColor(light)->red, 0.8f);

    kart->ghostFlag = 1;   // ghost: the tint at half alpha
    // The four bytes are red, green, blue and alpha, so the checks below expect red 0x10, blue
    // 0x30 and, from 0x80, a wing alpha of 128.
    memcpy(kart->tint, "\x10\x20\x30\x80", 4);
    VehicleRender(kart, 0, 0);
    EXPECT_EQ(Colour(parts[4]).red, 0x10);
    EXPECT_EQ(Colour(parts[4]).blue, 0x30);
    EXPECT_EQ(Colour(parts[6]).alpha, 128);

    kart->ghostFlag = 2;   // silhouette: black, the wheels and wing untextured
    // The tint from the ghost step is still set, so a red of 0 also shows that the silhouette
    // ignores it.
    VehicleRender(kart, 0, 0);
    EXPECT_EQ(Colour(parts[4]).red, 0);
    EXPECT_EQ(Colour(parts[0]).alpha, 255);
    EXPECT_FALSE(parts[0]->geometry->flags & rpGEOMETRYTEXTURED);
    EXPECT_TRUE(parts[4]->geometry->flags & rpGEOMETRYTEXTURED);

    // blinking: grey by the frame count at half alpha, the tint given back
    kart->ghostFlag = 0;
    kart->resetGraceSeconds = 2.0f;
    AnimFrameCount = 37;   // 37 mod 32 = 5: grey 80
    VehicleRender(kart, 0, 0);
    EXPECT_EQ(Colour(parts[4]).red, 80);
    EXPECT_EQ(Colour(parts[4]).alpha, 128);
    EXPECT_EQ(memcmp(kart->tint, "\x10\x20\x30\x80", 4), 0);
    // 58 mod 32 is 26, and 31 - 26 = 5, the same step as before and so the same grey of 80.
    // Folding with 32 - 26 would give 6 and a different grey.
    AnimFrameCount = 58;   // 26: folded to 5 again
    VehicleRender(kart, 0, 0);
    EXPECT_EQ(Colour(parts[4]).red, 80);
    kart->resetGraceSeconds = 0.5f;   // below 1: normal colours
    VehicleRender(kart, 0, 0);
    EXPECT_EQ(Colour(parts[4]).red, 255);

    kart->resetGraceSeconds = 0.0f;
    kart->resetState = 10;   // fading in
    // While fading in, alpha follows the reset frame and stops at 255. Cutting 300 down to a byte
    // would give 44 instead, which is why a frame above 255 is tried before 40.
    kart->resetFrame = 300;
    VehicleRender(kart, 0, 0);
    EXPECT_EQ(Colour(parts[4]).alpha, 255);
    kart->resetFrame = 40;
    VehicleRender(kart, 0, 0);
    EXPECT_EQ(Colour(parts[4]).alpha, 40);
    EXPECT_EQ(RpLightGetColor(light)->green, 0.6f);

    // The course record outlives this test, so both slots and the world pointer are cleared before
    // what they point at is destroyed.
    CurrentCourse->lights[1] = CurrentCourse->lights[2] = nullptr;
    CurrentCourse->world = nullptr;
    RpLightDestroy(light);
    RpWorldDestroy(world);
}

TEST_F(KartRender, ReflectionsFollowTheVehicleType)
{
    RwTexDictionary *saved = PermTexDictionary;
    PermTexDictionary = RwTexDictionaryCreate();
    // Two differently named textures in two dictionaries let the type 7 check below tell which one
    // was taken.
    RwTexDictionaryAddTexture(PermTexDictionary, KitSampleChecker("refmap", 4, Rgba(9, 9, 9), Rgba(9, 9, 9)));
    kart->textureDictionary = RwTexDictionaryCreate();
    RwTexDictionaryAddTexture(kart->textureDictionary, KitSampleChecker("reftex", 4, Rgba(9, 9, 9), Rgba(9, 9, 9)));
    auto reflects = [&](RpAtomic *a) { return RpMatFXMaterialGetEffects(a->geometry->matList.materials[0]) == rpMATFXEFFECTENVMAP; };
    struct Row {
        int type;
        // The body column stands for the chassis and the creature together; one wheel stands for
        // the four.
        int wing, body, wheels;
    } rows[] = {{2, 0, 1, 1}, {1, 0, 0, 1}, {19, 0, 1, 0}, {5, 1, 1, 1}, {7, 1, 1, 1}, {11, 0, 0, 0}};
    for (const Row &row : rows) {
        // Effects stay on the materials between rows, so they are cleared first and each row sees
        // only what its own type switches on.
        for (RpAtomic *part : parts)
            AtomicDisableEnvMap(part, nullptr);
        kart->vehicleType = (uint8_t)row.type;
        VehicleEnableEnvMaps(0);
        EXPECT_EQ(reflects(parts[6]), row.wing) << row.type;
        EXPECT_EQ(reflects(parts[4]), row.body) << row.type;
        EXPECT_EQ(reflects(parts[5]), row.body) << row.type;
        EXPECT_EQ(reflects(parts[0]), row.wheels) << row.type;
        if (row.type == 7) {
            const RpMatFXSlot *slot = RpMatFXMaterialGetSlot(parts[6]->geometry->matList.materials[0], rpMATFXSLOTENV);
            // Type 7's wing takes its map from the kart's own dictionary, not the shared refmap.
            ASSERT_NE(slot, nullptr);
            EXPECT_STREQ(RwTextureGetName(slot->texture), "reftex");
        }
    }
    kart->vehicleType = 2;
    VehicleDisableEnvMaps(0);
    EXPECT_FALSE(reflects(parts[4]));
    RwTexDictionaryDestroy(kart->textureDictionary);
    kart->textureDictionary = nullptr;
    RwTexDictionaryDestroy(PermTexDictionary);
    PermTexDictionary = saved;
}

TEST_F(KartRender, OnTheNightRouteTheFireflyLightsThePoolInsteadOfTheShadow)
{
    RpWorld *world = KitSampleWorld(2000);
    CurrentCourse->world = world;
    RwV3d p = {5.3f, 0.9f, 2.6f};
    RwFrameTranslate(kart->rootFrame, &p, rwCOMBINEREPLACE);
    RwTexture *pool = KitSampleChecker("pool", 4, Rgba(9, 9, 9), Rgba(9, 9, 9));
    GorgeFireflyShadows[0].texture = pool;
    RwFrame *firefly = RwFrameCreate();
    // The firefly hangs at the same point as the kart, so both have the same ground beneath them.
    RwFrameTranslate(firefly, &p, rwCOMBINEREPLACE);
    GorgeFireflyFrames[0] = firefly;
    GorgeNightRoute = 1;
    // A marker value: if it is still 42 after drawing, the kart's shadow probe did not run; by day
    // the probe replaces it with a real distance below 6.
    kart->chassisShadow.groundDistance = 42.0f;
    VehicleRender(kart, 0, 0);
    EXPECT_GT(GorgeFireflyShadows[0].count, 0);
    EXPECT_EQ(kart->chassisShadow.groundDistance, 42.0f);   // the kart's own probe waits
    GorgeNightRoute = 0;
    VehicleRender(kart, 0, 0);
    EXPECT_LT(kart->chassisShadow.groundDistance, 6.0f);
    // The global frame pointer and the shadow record are cleared before the frame and texture they
    // refer to are destroyed.
    GorgeFireflyFrames[0] = nullptr;
    GorgeFireflyShadows[0] = ShadowRecord();
    RwFrameDestroy(firefly);
    RwTextureDestroy(pool);
    CurrentCourse->world = nullptr;
    RpWorldDestroy(world);
}

// Racers asked of the script, and its answer: racer 3 only.
std::vector<int> asked;
int LitIsRacer3(int racer)
{
    // Keeps the order of the questions as well as the racers, since the test compares the whole
    // vector.
    asked.push_back(racer);
    return racer == 3;
}

TEST_F(KartRender, OnTheGorgesNightRouteRacer0IsLitAndTheScriptAnswersForTheOthers)
{
    CarShadingHooks saved = CarShading;
    CarShading.carIsLit = LitIsRacer3;
    asked.clear();
    CurrentCourse->courseId = 7;
    for (int r = 0; r < 4; r++) {
        Ants[r].inVehicle = 1;
        // 9 is neither lit nor unlit, so an entry the first case failed to write would show.
        GorgeCarLit[r] = 9;
    }
    const struct {
        int route;
        std::vector<int> asked;
        // On route 0, racer 0 is lit although the script is not asked about it, and racer 3
        // because LitIsRacer3 says so.
        int lit[4];
    } cases[] = {
        {0, {1, 2, 3}, {1, 0, 0, 1}},
        {1, {}, {0, 0, 0, 0}},   // by day nothing is asked and nothing lit
    };
    for (const auto &c : cases) {
        CurrentCourse->route = c.route;
        asked.clear();
        // The same kart record is drawn under each racer number, so the results depend on the
        // number passed and not on the vehicle.
        for (int r = 0; r < 4; r++)
            VehicleRender(kart, r, 0);
        EXPECT_EQ(asked, c.asked) << c.route;
        for (int r = 0; r < 4; r++)
            EXPECT_EQ(GorgeCarLit[r], c.lit[r]) << c.route << " racer " << r;
    }
    // the gorge's own answer (as the game registers it): no other car is lit
    CarShading = saved;
    // The last case left the route at 1, where nothing is lit, so it has to be set back.
    CurrentCourse->route = 0;
    for (int r = 0; r < 4; r++) {
        VehicleRender(kart, r, 0);
        EXPECT_EQ(GorgeCarLit[r], r == 0) << r;
    }
    CurrentCourse->courseId = 0;
    memset(GorgeCarLit, 0, sizeof(GorgeCarLit));
}

TEST(RacePositions, PlacesCountTheRacersStrictlyAheadAndTheIconSkipsTheUnplaced)
{
    RacersClearState();
    CourseClearState();
    RacerCount = 4;
    PlayerCount = 1;
    GameType = 11;
    RaceCountdownTicks = 0;
    // Progress is a hundred per lap plus the percentage, so racer 0 stands at 1 x 100 + 20 = 120.
    const float laps[4] = {1, 0, 1, 1}, share[4] = {20, 80, 40, 20};
    for (int i = 0; i < 4; i++) {
        Vehicles[i].trackState.laps = (int32_t)laps[i];
        Vehicles[i].trackState.lapPercent = share[i];
        // Must not be 0: a racer on polygon 0 counts as unplaced, as checked further down.
        Vehicles[i].trackState.currentPolygon = 3;
        Ants[i].inVehicle = 1;
    }
    // 120, 80, 140, 120: the tied pair shares second place
    const int expected[4] = {1, 3, 0, 1};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(VehicleRacePosition(&Vehicles[i]), expected[i]) << i;
        EXPECT_EQ(RacerPosition(&Ants[i]), expected[i]) << i;
    }
    GameType = 10;   // a time trial compares the first two only
    // Racer 0 at 120 beats racer 1 at 80 and is first; racer 2 at 140 is not compared.
    EXPECT_EQ(VehicleRacePosition(&Vehicles[0]), 0);
    GameType = 11;
    // From here each check spoils a different racer in one way, so each -1 has a single cause.
    // Racer 0 is left sound for the countdown check.
    Vehicles[2].trackState.finished = 1;
    EXPECT_EQ(RacerPosition(&Ants[2]), -1);
    Vehicles[3].trackState.currentPolygon = 0;
    EXPECT_EQ(RacerPosition(&Ants[3]), -1);
    Vehicles[1].trackState.laps = -1;
    EXPECT_EQ(RacerPosition(&Ants[1]), -1);
    RaceCountdownTicks = 100;
    EXPECT_EQ(RacerPosition(&Ants[0]), -1);
    RaceCountdownTicks = 0;
    // several players: a finished racer keeps the place it finished in
    PlayerCount = 2;
    Vehicles[0].trackState.finished = 0;
    // Asked while racer 0 is still running, so the place it should keep is 1: only racer 2, at
    // 140, is ahead, as racer 1 has dropped below zero.
    EXPECT_EQ(VehicleRacePosition(&Vehicles[0]), 1);
    Vehicles[0].trackState.finished = 1;
    Vehicles[1].trackState.laps = 9;
    EXPECT_EQ(VehicleRacePosition(&Vehicles[0]), 1);
    PlayerCount = 1;
    // With one player the place is counted afresh: racer 1, now at 980, and racer 2 are ahead,
    // giving 2.
    EXPECT_EQ(VehicleRacePosition(&Vehicles[0]), 2);
    RacersClearState();
}

TEST(FrameLookAt, TurnsARootFrameToItsTargetWithAnUprightOrthonormalMatrix)
{
    RwFrame *frame = RwFrameCreate();
    // From (1, 2, 3) to (4, 2, 7) is (3, 0, 4), of length 5, so at becomes (0.6, 0, 0.8). The up
    // given is neither unit nor square to that, so the matrix is orthonormal only if up is
    // rebuilt.
    RwV3d from = {1, 2, 3}, target = {4, 2, 7}, up = {0.3f, 1, 0};
    RwFrameTranslate(frame, &from, rwCOMBINEREPLACE);
    ASSERT_TRUE(FrameLookAt(frame, &target, &up));
    const RwMatrix *m = RwFrameGetMatrix(frame);
    EXPECT_NEAR(m->at.x, 0.6f, 1e-5f);
    EXPECT_NEAR(m->at.z, 0.8f, 1e-5f);
    EXPECT_NEAR(RwV3dDotProduct(&m->right, &m->up), 0.0f, 1e-5f);
    EXPECT_NEAR(RwV3dDotProduct(&m->right, &m->at), 0.0f, 1e-5f);
    EXPECT_NEAR(RwV3dLength(&m->right), 1.0f, 1e-5f);
    EXPECT_NEAR(RwV3dLength(&m->up), 1.0f, 1e-5f);
    // The rebuilt up still leans with the one given; its y comes to about 0.972.
    EXPECT_GT(m->up.y, 0.9f);
    EXPECT_NEAR(m->right.x, 0.8f / sqrtf(1.0576f), 1e-5f);   // right = up x at (0.8, -0.24, -0.6), made unit
    EXPECT_EQ(m->pos.x, 1.0f);
    // looking straight along up, or at its own position, the frame stays
    RwMatrix before = *m;
    RwV3d above = {1, 9, 3};
    RwV3d straightUp = {0, 1, 0};
    // The target differs from the frame's position only in y, so the direction is parallel to up,
    // their cross product is zero and no right axis can be made.
    EXPECT_FALSE(FrameLookAt(frame, &above, &straightUp));
    // A target at the frame's own position gives a direction of zero length, which cannot be made
    // unit.
    EXPECT_FALSE(FrameLookAt(frame, &from, &up));
    EXPECT_EQ(memcmp(&before.at, &RwFrameGetMatrix(frame)->at, sizeof(RwV3d)), 0);
    // a frame with a parent is not turned
    RwFrame *child = RwFrameCreate();
    RwFrameAddChild(frame, child);
    EXPECT_FALSE(FrameLookAt(child, &target, &up));
    // Unlinked first, so the parent holds no pointer to the child when that is destroyed.
    RwFrameRemoveChild(child);
    RwFrameDestroy(child);
    RwFrameDestroy(frame);
}

TEST(PortraitCamera, MadeOnceOverTheAntLookingDownAndTiltedAndDestroyed)
{
    KitBackendSelect(&KitNullBackend);
    RacersClearState();
    ASSERT_TRUE(PortraitCameraCreate());
    RwCamera *camera = PortraitCamera;
    ASSERT_TRUE(PortraitCameraCreate());
    // The second call reports success but keeps the existing camera, so calling it again does not
    // replace one in use.
    EXPECT_EQ(PortraitCamera, camera);
    ASSERT_NE(PortraitTexture, nullptr);
    EXPECT_EQ(RwTextureGetRaster(PortraitTexture)->width, 256);

    static AntModel model;
    model.rootFrame = RwFrameCreate();
    RwV3d at = {10, 1, 20};
    RwFrameTranslate(model.rootFrame, &at, rwCOMBINEREPLACE);
    Ants[0].model = &model;
    PortraitCameraPosition(0);   // on foot: 1.5 up, turned 30 degrees
    const RwMatrix *m = RwFrameGetLTM(RwCameraGetFrame(PortraitCamera));
    // The offset of 1.5 splits into 1.5 x sin 30 = 0.75 back along x and 1.5 x cos 30 = 1.299 up,
    // putting the camera at (9.25, 2.299, 20).
    EXPECT_NEAR(m->pos.x, 10.0f - 1.5f * 0.5f, 1e-4f);
    EXPECT_NEAR(m->pos.y, 1.0f + 1.5f * 0.8660254f, 1e-4f);
    EXPECT_NEAR(m->pos.z, 20.0f, 1e-4f);
    // Going 1.5 along (0.5, -0.866, 0) from there leads back to (10, 1, 20), so the ant lies in
    // the middle of the view.
    EXPECT_NEAR(m->at.x, 0.5f, 1e-4f);
    EXPECT_NEAR(m->at.y, -0.8660254f, 1e-4f);
    EXPECT_NEAR(m->up.z, 1.0f, 1e-4f);
    EXPECT_EQ(PortraitCamera->viewWindow.x, 1.0f);
    // In a parallel projection the ant's size in the picture does not depend on the camera's
    // distance.
    EXPECT_EQ(PortraitCamera->projection, rwPARALLEL);
    PortraitCameraDestroy();
    EXPECT_EQ(PortraitCamera, nullptr);
    EXPECT_EQ(PortraitTexture, nullptr);
    PortraitCameraDestroy();   // twice is harmless
    RwFrameDestroy(model.rootFrame);
    RacersClearState();
}

}  // namespace
