// soundcontrol.cpp -- the sound service: listeners, the music fades, the
// ambience loop, the menu sounds, the spot-effect service, and the engine and
// spot level rules.
#include "soundcontrol.h"

#include "gamestate.h"
#include "misc.h"
#include "sound.h"

#include "racers.h"
#include "viewdata.h"

#include "kit.h"

#include <math.h>
#include <string.h>

// Turns camera positions, racer speeds and the menu and race states into calls on the sound layer.
// SoundListenerUpdate copies the cameras into ListenerPositions and ListenerDirections, and both
// level rules measure sources against them, so it has to run for the levels to follow the view. A
// spot effect takes two steps: a trigger only fills a slot, and SpotEffectsUpdate later starts,
// levels and stops the sound as RaceSoundState moves. Music and ambience are tied through
// MusicLevel, which MusicFadeStep moves and which must be zero for AmbienceLoopUpdate to let its
// loop be heard. Menu sounds wait in MenuSoundCue until StateSoundUpdate plays them.
int32_t EffectsVolume = 127;
int32_t MusicVolume = 127;
int32_t MenuSoundCue;
int32_t AmbienceSilenced;
float ListenerPositions[LISTENER_COUNT][3];
float ListenerDirections[LISTENER_COUNT][3];
// Zeroed slots read as mode 0, which is SPOT_ONCE and not idle, so the tables must go through
// ResetSpotEffectSlots before they are served. SpotEffectsUpdate does that on leaving state 0.
SpotEffectSlot GlobalSpotEffects[SPOT_EFFECT_SLOTS];
SpotEffectSlot CourseSpotEffects[SPOT_EFFECT_SLOTS];
int32_t SpotEffectsState;
int32_t MusicState;
int32_t MusicTrackIndex = 3;
int32_t MusicLevel;
int32_t MusicFade;
int32_t MenuSwooshState;
int32_t AmbienceFirstCall = 1;
int32_t CollisionSoundArmed[8] = {1, 1, 1, 1, 1, 1, 1, 1};
int32_t HitSoundDone[8];

const char MusicTracks[MUSIC_TRACK_COUNT][MUSIC_TRACK_NAME_BYTES] = {
    "CDAUDIO\\PRES1.WAV",  "CDAUDIO\\PRES2.WAV",  "CDAUDIO\\GAMEOVER.WAV", "CDAUDIO\\CHASE2.WAV",
    "CDAUDIO\\CHASE4.WAV", "CDAUDIO\\CHASE6.WAV", "CDAUDIO\\CHASE8.WAV",   "CDAUDIO\\CHASE9.WAV",
    "CDAUDIO\\CHASE11.WAV", "CDAUDIO\\CHASE12.WAV", "CDAUDIO\\CHASE7.WAV",
};

static int32_t ambienceHandle;
// Positions given to a loop that has no emitter in reach. They are ordinary points: the loop is
// silent only while the listener is more than 32 units from them.
static const float farAway[3] = {100.0f, 100.0f, 100.0f};
static const float veryFarAway[3] = {1000.0f, 1000.0f, 1000.0f};

// Every slot idle and standing for the sound of its number in its table's
// bank, so a slot a loop was never asked for starts and stops its own sound.
static void ResetSpotEffectSlots(void)
{
    for (int i = 0; i < SPOT_EFFECT_SLOTS; i++) {
        SpotEffectSlot *tables[2] = {&CourseSpotEffects[i], &GlobalSpotEffects[i]};
        for (SpotEffectSlot *slot : tables) {
            memset(slot, 0, sizeof(*slot));
            slot->voice = slot->soundIndex = i;
            slot->bank = slot == &CourseSpotEffects[i] ? SOUND_BANK_COURSE : SOUND_BANK_GLOBAL;
            slot->pitchCode = 42;
            // Must follow the memset, because the zero it leaves in mode means SPOT_ONCE and would
            // play every slot's sound once.
            slot->mode = SPOT_IDLE;
        }
    }
}

// Resets variables only and stops no voice, so sounds still playing have to be stopped separately.
void SoundControlClearState(void)
{
    EffectsVolume = MusicVolume = 127;
    MenuSoundCue = AmbienceSilenced = 0;
    memset(ListenerPositions, 0, sizeof(ListenerPositions));
    memset(ListenerDirections, 0, sizeof(ListenerDirections));
    ResetSpotEffectSlots();
    SpotEffectsState = MusicState = MusicFade = MenuSwooshState = 0;
    MusicTrackIndex = 3;
    MusicLevel = 0;
    // Makes the next AmbienceLoopUpdate start the loop again instead of only setting its levels.
    AmbienceFirstCall = 1;
    ambienceHandle = 0;
    for (int32_t &armed : CollisionSoundArmed)
        armed = 1;
}

static int InRange(int value, int low, int high) { return value >= low && value <= high; }

// The clamps come before the cast because converting a float outside the int range, or one that is
// not a number, is undefined. The shift rounds towards minus infinity: 300 with shift 7 gives 2,
// while -1 gives -1, not 0.
int SoundTruncShift(float value, int shift)
{
    if (!(value == value))
        return 0;
    if (value > 2.0e9f)
        value = 2.0e9f;
    if (value < -2.0e9f)
        value = -2.0e9f;
    return (int)value >> shift;
}

static float Distance(const float *a, const float *b)
{
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return sqrtf(dx * dx + dy * dy + dz * dz);
}

static int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// ---------------------------------------------------------------- the level rules

// Beyond 32 units a sound is silenced at its base rate (0); nearer than 1 counts as 1.
static int AudibleDistance(float *d, int bank, int index)
{
    // Written as a negated test so that a distance that is not a number is silenced too.
    if (!(*d <= 32.0f)) {
        SoundSetParams(bank, index, 42, 0, 0, 0);
        return 0;
    }
    // Writes back through the pointer, so the caller's falloff also works with at least 1.
    if (*d < 1.0f)
        *d = 1.0f;
    return 1;
}

// The near line gives 1.026 at distance 1, slightly above full level, which is why the callers
// clamp afterwards. The far line has dropped to about 0.0001 at 32, so the cut-off in
// AudibleDistance is not heard as a step.
float SoundDistanceFactor(float d)
{
    float k = d <= 5.0f ? (115.6f - 13.0f * d) / 100.0f : (78.6f - 2.456f * d) / 100.0f;
    return k < 0.0f ? 0.0f : k;
}

void SoundSideSplit(const float *listener, const float *direction, const float *source, int level, int *left,
                    int *right, float *front)
{
    // the horizontal direction from the source to the listener; none when straight above or below (centred)
    float nx = listener[0] - source[0], nz = listener[2] - source[2];
    float length = sqrtf(nx * nx + nz * nz);
    if (length > 0.0f) {
        nx /= length;
        nz /= length;
    } else {
        nx = nz = 0.0f;
    }
    // s is the sideways part and f the part along the view. Facing +z, a source at greater x gives
    // s > 0 and keeps the left side at full level. With level 100 and s = 0.5 the right side gets
    // 50; at s = 1 it gets 0. A zero direction gives s = 0 and both sides full.
    float s = nz * direction[0] - nx * direction[2];
    float f = nx * direction[0] + nz * direction[2];
    if (s > 0.0f) {
        *left = level;
        *right = (int)((1.0f - s) * (float)level);
    } else {
        *left = (int)((1.0f + s) * (float)level);
        *right = level;
    }
    // The vector runs from source to listener, so the front component is -1 for a source straight
    // ahead and 1 for one straight behind.
    if (front)
        *front = f;
}

void RacerSoundPosition(int racer, float out[3])
{
    // An index out of range leaves the origin in out, so callers that care must check the racer
    // first.
    out[0] = out[1] = out[2] = 0.0f;
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    const RwMatrix *pose = InRange(GameType, 10, 49) ? VehicleCurrentPose(&Vehicles[racer]) : AntCurrentPose(&Ants[racer]);
    out[0] = pose->pos.x;
    out[1] = pose->pos.y;
    out[2] = pose->pos.z;
}

// The caller chooses which game types read the kart's speed, and all others read the ant's. The
// engine rule passes 10..49, the spot rule 10..29.
static float RacerSpeed(int racer, int kartTypesLow, int kartTypesHigh)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return 0.0f;
    return InRange(GameType, kartTypesLow, kartTypesHigh) ? Vehicles[racer].speed : Ants[racer].speed;
}

// Builds the levels in a fixed order: side split, distance factor, idle rule, rear level,
// game-type cuts, then the clamp to 0..EffectsVolume. The pitch is worked out alongside, and a
// non-zero pitchOverride replaces it at the very end without changing the levels already derived
// from the speed.
void EngineSoundSetParams(int racer, int index, int bank, int engineMode, int pitchOverride)
{
    if (racer < 0 || racer >= RACER_COUNT_MAX)
        return;
    int E = EffectsVolume;
    // With one player everything is heard from listener 0. Otherwise each racer's engine is heard
    // from the listener of its own number.
    int listener = PlayerCount == 1 ? 0 : racer;
    float source[3];
    RacerSoundPosition(racer, source);
    float d = Distance(ListenerPositions[listener], source);
    if (!AudibleDistance(&d, bank, index))
        return;
    int left, right;
    float front;
    SoundSideSplit(ListenerPositions[listener], ListenerDirections[listener], source, E, &left, &right, &front);
    float k = SoundDistanceFactor(d);
    left = (int)((float)left * k);
    right = (int)((float)right * k);
    float speed = RacerSpeed(racer, 10, 49);
    // Speed 1920 gives 15 + 25 = 40, the code up to which the idle rule below lowers the level.
    int p = SoundTruncShift(speed, 7) + 25;
    int type = Vehicles[racer].vehicleType;
    if (engineMode) {
        if (p < 35)
            p = 35;
        // Slow engines are turned down by 10 for each code below 40, so by 50 at the floor of 35,
        // but not below half the effects volume. With a volume of 127, a level of 100 at code 35
        // would fall to 50 and is held at 63.
        if (p <= 40) {
            left -= 10 * (40 - p);
            right -= 10 * (40 - p);
            if (left < (E >> 1))
                left = E >> 1;
            if (right < (E >> 1))
                right = E >> 1;
        }
        if (p == 35 && InRange(type, 5, 8) && Vehicles[racer].speed == 0.0f)
            left = right = 0;
    }
    int rear;
    // Racer 0 gets its rear level in plain distance steps. For the others it is strongest when the
    // source is to the side and fades out linearly by 32 units. With E = 127, front = 0.75 and d =
    // 16, it is 31 * 4 = 124, then halved to 62.
    if (racer == 0) {
        rear = d < 1.3f ? E : d < 2.5f ? E >> 1 : d < 10.0f ? E >> 2 : 0;
    } else {
        rear = (int)((1.0f - fabsf(front)) * (float)E) * 4;
        if (rear > E)
            rear = E;
        rear = (int)((float)rear * (32.0f - d) / 32.0f);
    }
    if (InRange(GameType, 50, 69)) {
        left >>= 1;
        right >>= 1;
    }
    // Needed at the top as well as the bottom, because the distance factor exceeds 1 close up: 127
    // * 1.026 would give 130.
    left = Clamp(left, 0, E);
    right = Clamp(right, 0, E);
    rear = Clamp(rear, 0, E);
    if (racer == 1 && (GameType == 10 || GameType == 30 || GameType == 50 || GameType == 70))
        left = right = rear = 0;
    // Squeezes the pitch range of these vehicle types: codes 35..47 all become 40 and 48..63
    // become 41.
    if (InRange(type, 6, 8))
        p = (p >> 4) + 38;
    if (pitchOverride)
        p = pitchOverride;
    SoundSetParams(bank, index, p, left, right, rear);
}

// Levels a sound at a fixed point from the nearest listener. The rear level is always 0, and an
// open menu silences the sound without stopping it, so a loop comes back when the menu closes.
void SpotSoundSetParams(const float *position, int index, int speedRule, int bank, int pitchCode, int racer)
{
    int E = EffectsVolume;
    int listener = 0;
    float d;
    if (PlayerCount == 1) {
        d = Distance(ListenerPositions[0], position);
    } else {
        // The best distance is kept as a whole number, so of two listeners within the same unit
        // the earlier one wins: after 7.8 is stored as 7, a listener at 7.2 is not taken. If no
        // listener is nearer than 1000, d stays 1000 and the sound is silenced.
        int best = 1000;
        for (int p = 0; p < PlayerCount && p < LISTENER_COUNT; p++) {
            float distance = Distance(ListenerPositions[p], position);
            if (distance < (float)best) {
                best = (int)distance;
                listener = p;
            }
        }
        d = (float)best;
    }
    if (!AudibleDistance(&d, bank, index))
        return;
    int left, right;
    SoundSideSplit(ListenerPositions[listener], ListenerDirections[listener], position, E, &left, &right, nullptr);
    float k = InRange(GameType, 50, 69) ? (32.0f - d) / 32.0f : SoundDistanceFactor(d);
    left = (int)((float)left * k);
    right = (int)((float)right * k);
    if (speedRule == 1 && racer >= 0 && racer < RACER_COUNT_MAX) {
        // Speed sets the loudness: a standing racer loses 127 and is silent, while speed 6400
        // gives 50 and so loses 77.
        int q = Clamp(127 - SoundTruncShift(RacerSpeed(racer, 10, 29), 7), 0, 127);
        left -= q;
        right -= q;
        // Fast slipping adds to the level even at low speed: a slipSpeed of 400 adds 50. It
        // applies only while the racer's CollisionSoundArmed is 1.
        if (InRange(GameType, 10, 29) && Vehicles[racer].slipSpeed > 200.0f && CollisionSoundArmed[racer] == 1) {
            int rise = SoundTruncShift(Vehicles[racer].slipSpeed, 3);
            left += rise;
            right += rise;
        }
        if (InRange(GameType, 70, 89)) {
            float turn = (float)E * 0.3f * Ants[racer].angularSpeed;
            // Shift 0 uses SoundTruncShift only for its clamp, so an extreme turn rate cannot
            // overflow the conversion to int.
            left = SoundTruncShift((float)left + turn, 0);
            right = SoundTruncShift((float)right + turn, 0);
        }
    }
    left = Clamp(left, 0, E);
    right = Clamp(right, 0, E);
    if (MenuState != 0)
        left = right = 0;
    SoundSetParams(bank, index, pitchCode, left, right, 0);
}

// ---------------------------------------------------------------- listeners, ambience, menus

void SoundListenerUpdate(void)
{
    for (int p = 0; p < PlayerCount && p < VIEW_COUNT_MAX; p++) {
        ViewData &view = Views[p];
        // Without a camera or matrix the last direction is kept, while the position below is still
        // refreshed.
        if (view.camera) {
            RwFrame *frame = RwCameraGetFrame(view.camera);
            const RwMatrix *m = frame ? RwFrameGetMatrix(frame) : nullptr;
            if (m) {
                // a copy of the forward axis, flattened; straight up or down leaves no direction
                float x = m->at.x, z = m->at.z;
                float length = sqrtf(x * x + z * z);
                ListenerDirections[p][0] = length > 0.0f ? x / length : 0.0f;
                ListenerDirections[p][1] = 0.0f;
                ListenerDirections[p][2] = length > 0.0f ? z / length : 0.0f;
            }
        }
        ListenerPositions[p][0] = view.position.x;
        ListenerPositions[p][1] = view.position.y;
        ListenerPositions[p][2] = view.position.z;
    }
}

void AmbienceLoopUpdate(void)
{
    // The loop sits 40 below the music volume, 87 for 127, and is silent at 40 or less. It is
    // muted by level and keeps running, so it returns without a restart.
    int level = MusicLevel == 0 ? MusicVolume - 40 : 0;
    if (level < 0 || AmbienceSilenced)
        level = 0;
    if (AmbienceFirstCall) {
        AmbienceFirstCall = 0;
        ambienceHandle = SoundPlay(SOUND_BANK_GLOBAL, 20, 1, level, level, level, 42);
    } else {
        SoundSetParams(SOUND_BANK_GLOBAL, ambienceHandle, 42, level, level, level);
    }
}

void StateSoundUpdate(void)
{
    int l7 = EffectsVolume * 7 / 10, l6 = EffectsVolume * 6 / 10;
    // The swoosh plays once on the way in and once on the way out: state 0 to 1 to 2 when
    // MenuState is 2, then 2 to 3 to 0 when it is 4. A waiting cue is dropped so that it does not
    // sound on top of it.
    if (MenuState == 2 && MenuSwooshState == 0) {
        MenuSoundCue = 0;
        MenuSwooshState = 1;
    } else if (MenuState == 4 && MenuSwooshState == 2) {
        MenuSoundCue = 0;
        MenuSwooshState = 3;
    }
    if (MenuSwooshState == 1 || MenuSwooshState == 3) {
        SoundPlay(SOUND_BANK_GLOBAL, 1, 0, l7, l7, l7, 52);
        MenuSwooshState = MenuSwooshState == 1 ? 2 : 0;
    }
    int side = l7 <= 1 ? 0 : 1;
    switch (MenuSoundCue) {
    case 1:
    case 2: SoundPlay(SOUND_BANK_GLOBAL, 0, 0, l7, l7, l7, 52); break;
    case 3: SoundPlay(SOUND_BANK_GLOBAL, 0, 0, l7, side, 0, 52); break;
    case 4: SoundPlay(SOUND_BANK_GLOBAL, 0, 0, side, l7, 0, 52); break;
    case 5: SoundPlay(SOUND_BANK_GLOBAL, 2, 0, l6, l6, l6, 42); break;
    case 6: SoundPlay(SOUND_BANK_GLOBAL, 2, 0, l6, l6, l6, 32); break;
    case 7:
        // Clearing the swoosh state skips the way-out swoosh and lets the next menu opening play
        // its own.
        SoundPlay(SOUND_BANK_GLOBAL, 2, 0, l6, l6, l6, 42);
        MenuSwooshState = 0;
        break;
    default: return;   // other values are left alone
    }
    MenuSoundCue = 0;
}

// ---------------------------------------------------------------- music

void MusicFadeStep(void)
{
    // Reaching the target clears MusicFade. From then on only the decay below works on the level,
    // 20 to 19 to 18 and so on down to 0, until a fade is requested again.
    if (MusicFade == 2) {
        MusicLevel += 4;
        if (MusicLevel >= MusicVolume) {
            MusicLevel = MusicVolume;
            MusicFade = 0;
        }
    } else if (MusicFade == 3) {
        MusicLevel -= 4;
        if (MusicLevel <= MusicVolume >> 2) {
            MusicLevel = MusicVolume >> 2;
            MusicFade = 0;
        }
    }
    // Whole numbers, so a level left to decay reaches silence. In whole
    // numbers the rise of 4 a frame and this decay of 3 % meet at 97 (from 96
    // the rise gives 100 and the decay 97; from 97, 101 and 97 again), so
    // with no menu open a music volume of about 100 or more settles at level
    // 97, not at 97 % of the volume (123 for 127): the level would have to
    // reach the volume before the decay to get there. A quieter volume is
    // reached and held at 97 % of it. The steps stay as they are; only the
    // loudest settings play quieter than 97 % of them would (level 97 plays
    // at -4.5 dB, 123 at -0.6 dB).
    MusicLevel = MusicLevel * 97 / 100;
    MusicSetVolume(MusicLevel, MusicLevel);
}

// ---------------------------------------------------------------- spot effects

int SpotEffectTriggerEx(const float *position, int index, int mode, int bank, int pitchCode)
{
    if (index < 0 || index >= SPOT_EFFECT_SLOTS || !position) {
        DebugPrintf("SOUND ERROR: spot effect %d is outside the tables\n", index);
        return -1;
    }
    SpotEffectSlot &slot = (bank == SOUND_BANK_COURSE ? CourseSpotEffects : GlobalSpotEffects)[index];
    memcpy(slot.position, position, sizeof(slot.position));
    slot.mode = mode;
    slot.soundIndex = index;
    slot.bank = bank;
    slot.pitchCode = pitchCode;
    // This is the same number SoundPlay returns for the sound, so asking again for a running loop
    // only moves it and changes its pitch, without losing its handle.
    slot.voice = index;
    return index;
}

int SpotEffectTrigger(const float *position, int index, int mode, int bank)
{
    return SpotEffectTriggerEx(position, index, mode, bank, 42);
}

// Serves one slot in state 2. A loop is only levelled here, not started, so it must have been
// requested before SpotEffectsUpdate enters that state.
static void ServeSlot(SpotEffectSlot &slot, int course)
{
    if (slot.mode == SPOT_ONCE) {
        // Started at level 0 and levelled right after, so it is not heard at a wrong level first.
        // Going idle at once keeps it from starting again on the next call, and also means the
        // stop below does not cut it off.
        slot.voice = SoundPlay(slot.bank, slot.soundIndex, 0, 0, 0, 0, 42);
        SpotSoundSetParams(slot.position, slot.voice, 0, slot.bank, slot.pitchCode, 0);
        slot.mode = SPOT_IDLE;
    } else if (slot.mode == SPOT_LOOP) {
        SpotSoundSetParams(slot.position, slot.voice, 0, slot.bank, slot.pitchCode, 0);
    } else if (slot.mode == SPOT_SILENT_LOOP && !course) {
        SoundSetParams(slot.bank, slot.voice, 0, 0, 0, 0);
    }
    if (RaceSoundState == 0 && slot.mode != SPOT_IDLE) {
        SoundStop(slot.bank, slot.voice);
        slot.mode = SPOT_IDLE;
    }
}

// Runs as three states. State 0 waits for RaceSoundState 1 and wipes the slots, so requests made
// earlier are lost. State 1 collects requests until RaceSoundState is 2, then starts the loops.
// State 2 serves the slots on every call. RaceSoundState 0 stops the slots that are not idle and
// leads back to state 0.
void SpotEffectsUpdate(void)
{
    if (SpotEffectsState == 0) {
        if (MainState == MAIN_RUNNING && RaceSoundState == 1) {
            DebugPrintf("resetting the spot effects structures\n");
            ResetSpotEffectSlots();
            SpotEffectsState = 1;
        }
    } else if (SpotEffectsState == 1) {
        if (MainState == MAIN_RUNNING && RaceSoundState == 2) {
            for (int i = 0; i < SPOT_EFFECT_SLOTS; i++) {
                SpotEffectSlot &c = CourseSpotEffects[i];
                if (c.mode == SPOT_LOOP) {
                    c.voice = SoundPlay(c.bank, c.soundIndex, 1, 0, 0, 0, 42);
                    DebugPrintf("Starting course Looping %d Effect On Channel %d\n", c.soundIndex, c.voice);
                }
                SpotEffectSlot &g = GlobalSpotEffects[i];
                if (g.mode == SPOT_LOOP || g.mode == SPOT_SILENT_LOOP) {
                    g.voice = SoundPlay(g.bank, g.soundIndex, 1, 0, 0, 0, 42);
                    DebugPrintf("Starting global Looping %d Effect On Channel %d\n", g.soundIndex, g.voice);
                }
            }
            SpotEffectsState = 2;
        } else if (RaceSoundState == 0) {
            // One index runs over both tables: 0..63 are the course slots and 64..127 the global
            // ones, so 64 is global slot 0.
            for (int i = 0; i < 2 * SPOT_EFFECT_SLOTS; i++) {
                SpotEffectSlot &slot = i < SPOT_EFFECT_SLOTS ? CourseSpotEffects[i] : GlobalSpotEffects[i - SPOT_EFFECT_SLOTS];
                if (slot.mode != SPOT_IDLE) {
                    SoundStop(slot.bank, slot.voice);
                    slot.mode = SPOT_IDLE;
                }
            }
            SpotEffectsState = 0;
        }
    } else if (SpotEffectsState == 2) {
        for (int i = 0; i < SPOT_EFFECT_SLOTS; i++) {
            ServeSlot(CourseSpotEffects[i], 1);
            ServeSlot(GlobalSpotEffects[i], 0);
        }
        if (RaceSoundState == 0)
            SpotEffectsState = 0;
    }
}

// ---------------------------------------------------------------- course-script helpers

void SoundNearestStart(SoundNearest *search)
{
    // Only candidates nearer than 32 units can be taken, the same reach as AudibleDistance.
    search->best = 32;
    search->takes = 0;
    search->nearest = search->second = nullptr;
}

// The second is the previous best, not the second nearest: points at 10, 5 and 7 leave 5 as
// nearest and 10 as second, while 5 then 10 leaves no second at all. The search keeps pointers, so
// the points must outlive it. With several listeners one point can be taken twice and fill both
// places.
void SoundNearestTry(SoundNearest *search, const float *point)
{
    int listeners = PlayerCount == 1 ? 1 : PlayerCount;
    for (int p = 0; p < listeners && p < LISTENER_COUNT; p++) {
        float d = Distance(ListenerPositions[p], point);
        if ((float)search->best > d) {
            search->second = search->nearest;
            search->nearest = point;
            search->takes++;
            search->best = (int)d;
        }
    }
}

// Requests slots 12 and 13 even when nothing is near, so that both are marked as loops when
// SpotEffectsUpdate starts them and can be heard later as the listener approaches.
void EmitterListSoundUpdate(const float (*points)[3], int count)
{
    if (PlayerCount != 1 && InRange(GameType, 70, 89))
        return;
    SoundNearest search;
    SoundNearestStart(&search);
    for (int i = 0; i < count; i++)
        SoundNearestTry(&search, points[i]);
    if (MenuState != 0 || RaceOver)
        search.nearest = farAway;
    // More than one take guarantees that second is set; a null position would be refused by the
    // trigger.
    if (search.takes > 1) {
        SpotEffectTriggerEx(search.nearest, 12, SPOT_LOOP, SOUND_BANK_COURSE, 46);
        SpotEffectTriggerEx(search.second, 13, SPOT_LOOP, SOUND_BANK_COURSE, 48);
    } else {
        SpotEffectTriggerEx(search.takes == 1 ? search.nearest : farAway, 12, SPOT_LOOP, SOUND_BANK_COURSE, 46);
        SpotEffectTriggerEx(farAway, 13, SPOT_LOOP, SOUND_BANK_COURSE, 48);
    }
}

void EmitterArraySoundUpdate(const float (*centres)[3], int count)
{
    SoundNearest search;
    SoundNearestStart(&search);
    for (int i = 0; i < count; i++)
        SoundNearestTry(&search, centres[i]);
    // Each take raises the pitch by one code, so three takes play at 45. Until RaceSoundState is 2
    // the loop is parked far away, which still marks the slot to be started.
    if (search.takes >= 1 && RaceSoundState == 2)
        SpotEffectTriggerEx(search.nearest, 25, SPOT_LOOP, SOUND_BANK_GLOBAL, 42 + search.takes);
    else
        SpotEffectTrigger(veryFarAway, 25, SPOT_LOOP, SOUND_BANK_GLOBAL);
}

void EmitterRefListSoundUpdate(const float *const *centres, int count)
{
    SoundNearest search;
    SoundNearestStart(&search);
    for (int i = 0; i < count; i++)
        if (centres[i])
            SoundNearestTry(&search, centres[i]);
    SpotEffectTrigger(search.takes >= 1 ? search.nearest : veryFarAway, 25, SPOT_LOOP, SOUND_BANK_GLOBAL);
}

void SpotEffectAtNearer(const float *a, const float *b)
{
    // Measures from listener 0 whatever the number of players; at equal distances a is used.
    float da = Distance(ListenerPositions[0], a), db = Distance(ListenerPositions[0], b);
    SpotEffectTrigger(da > db ? b : a, 14, SPOT_LOOP, SOUND_BANK_COURSE);
}
