// sound.cpp -- the sound banks in the platform's voices, the start, stop and
// level rules of a sound's voice sets, and the music stream: a 128 KB ring
// refilled half by half from a WAV file's data chunk, looping without a gap.
#include "sound.h"

#include "gamestate.h"
#include "misc.h"
#include "wavfile.h"

#include "challenge.h"
#include "racers.h"

#include "plat.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Loads WAV files into numbered platform voices, starts, stops and levels them as sets of two or
// four, and streams one music track through a ring buffer. SoundInit must succeed first: it loads
// the global bank and records where its voices end, and the vehicle and course banks are placed
// from those marks. Play calls find a row by bank and index and work on the voice numbers that
// loading stored in it. Music has its own path: MusicOpenTrack leaves the file open, and
// MusicStreamService has to be called regularly to refill the ring while MusicPlaying is set.
enum {
    SOUND_PATH_BYTES = 1024,
    WAV_DATA_MAX = 64 * 1024 * 1024,   // the largest sound a voice takes
    MUSIC_RING_BYTES = 131072,
    MUSIC_HALF_BYTES = 65536,
    VOLUME_SILENT = -10000,
};

#define ROW(n, t) {n, t, -1, 0, 0, 90, 0}

// If all the named rows load, they take 90 main voices (11 type 0 rows and 8 type 2 rows at four
// each, 7 type 1 rows at two) and 44 second voices for the type 0 rows.
SoundEntry GlobalSounds[GLOBAL_SOUND_COUNT] = {
    ROW("button1", 0),  ROW("button2", 0),   ROW("button16", 0), ROW("collect5", 0), ROW("misslie_3", 0),
    ROW("smoke", 0),    ROW("engine", 0),    ROW("bugshield", 0), ROW("car-hit", 0), ROW("blaunch", 0),
    ROW("squash1", 0),  ROW("tinkle", 2),    ROW("gnatx", 2),     ROW("gnatx", 2),   ROW("jump2", 1),
    ROW("fall", 1),     ROW("win", 1),       ROW("ouch", 1),      ROW("yee", 1),     ROW("yip", 1),
    ROW("loading_loop", 1), ROW("gnatxx", 2), ROW("gnaty", 2),   ROW("gnatxx", 2),  ROW("gnaty", 2),
    ROW("crowd_2", 2),
};

// Indexed by vehicleType - 1, so the order of the rows matters; names repeat where types share a
// sound.
const SoundEntry VehicleTypeSounds[VEHICLE_TYPE_SOUND_COUNT] = {
    ROW("buzzcart", 2), ROW("buzzing-bee", 2), ROW("bee_eng2", 2), ROW("bee_eng5", 2), ROW("hopper", 2),
    ROW("spider", 2),   ROW("spider", 2),      ROW("spider", 2),   ROW("bee_eng3", 2), ROW("bee_eng4", 2),
    ROW("buzzcart", 2), ROW("buzzcart", 2),    ROW("buzzcart", 2), ROW("buzzcart", 2), ROW("bee_eng4", 2),
    ROW("buzzcart", 2), ROW("buzzcart", 2),    ROW("bee_eng4", 2), ROW("buzzcart", 2), ROW("buzzcart", 2),
    ROW("buzzcart", 2), ROW("bee_eng4", 2),    ROW("buzzcart", 2), ROW("buzzcart", 2),
};

// Copied over the racers' rows in place of engine sounds for game types 50 to 69.
const SoundEntry FootstepSounds[VEHICLE_SOUND_COUNT] = {
    ROW("footleft", 2), ROW("footright", 2), ROW("footleft2", 2), ROW("footright", 2),
    ROW("footleft2", 2), ROW("footright", 2), ROW("footleft2", 2), ROW("footright", 2),
};

// One row per racer; ReloadVehicleSounds rewrites the rows and then loads the bank again.
SoundEntry VehicleSounds[VEHICLE_SOUND_COUNT];
SoundEntry CourseSounds[COURSE_SOUND_COUNT];
SoundEntry CourseSoundRows[COURSE_SOUND_ROWS];
// Only the value 1 lets SoundSetParams change the rear voices of a four-voice sound.
int32_t SurroundSound;
int32_t MusicPlaying;
// Cut down to whole frames when a track opens, so it can be a little less than the data chunk's
// own size.
uint32_t MusicDataSize;
// Position within the data chunk, not a running total: it goes back to 0 on each loop.
uint32_t MusicBytesRead;

// Set once PlatAudioInit succeeds and cleared by SoundReleaseAll; the play, stop and music calls
// do nothing without it.
static int soundReady;
static int globalEndMain, globalEndSecond;   // where the global bank's voices end

static WavFile *musicFile;
static WavFormat *musicFormat;
static WavChunk musicRiff, musicData;
static uint8_t musicHalf[MUSIC_HALF_BYTES];

// ---------------------------------------------------------------- levels

int SoundLevelVolume(int level)
{
    // Levels run to 127, which is full volume (0); each step below takes off 15, so 100 gives -15
    // * 27 = -405. Levels 0 and 1 jump to silence, while 2 still gives -1875.
    if (level > 127)
        level = 127;
    if (level <= 1)
        return VOLUME_SILENT;
    return -15 * (127 - level);
}

// Code 42 is 22050 Hz and each step is 1000 Hz: 50 gives 30050, 21 gives 1050. Code 20 gives only
// 50, which the voice refuses.
int SoundPitchRate(int pitchCode) { return 1000 * (pitchCode - 42) + 22050; }

SoundEntry *SoundRow(int bank, int index)
{
    switch (bank) {
    case SOUND_BANK_GLOBAL:
        return index >= 0 && index < GLOBAL_SOUND_COUNT ? &GlobalSounds[index] : nullptr;
    case SOUND_BANK_VEHICLE:
        return index >= 0 && index < VEHICLE_SOUND_COUNT ? &VehicleSounds[index] : nullptr;
    case SOUND_BANK_COURSE:
        return index >= 0 && index < COURSE_SOUND_COUNT ? &CourseSounds[index] : nullptr;
    default:
        return nullptr;
    }
}

// The vehicle bank always plays its rows as four-voice sounds.
static int RowType(int bank, const SoundEntry *row) { return bank == SOUND_BANK_VEHICLE ? 2 : row->type; }
// Types 0 and 2 have two front and two rear voices, other types only the front pair. Type 0 also
// owns a second set of four, which this count leaves out.
static int SetVoiceCount(int type) { return (type == 0 || type == 2) ? 4 : 2; }

// ---------------------------------------------------------------- loading

static int JoinPath(char *out, const char *a, const char *b, const char *c, const char *d)
{
    int n = snprintf(out, SOUND_PATH_BYTES, "%s%s%s%s", a, b, c, d);
    if (n < 0 || n >= SOUND_PATH_BYTES) {
        DebugPrintf("SOUND ERROR: path too long for %s\n", c);
        return 0;
    }
    return 1;
}

// Reads the whole data chunk into memory, checks it and builds the voice from it. Returns 1 only
// when the voice was made; the failure paths close the file too.
int LoadWavIntoVoice(const char *path, int voice)
{
    WavFile *file = nullptr;
    WavFormat *format = nullptr;
    WavChunk riff, data;
    int error = WavOpenRead(path, &file, &format, &riff);
    if (!error)
        error = WavSeekData(file, &data, &riff);
    // Released before the error is looked at, so a failed load leaves the voice empty instead of
    // holding its previous sound.
    PlatVoiceRelease(voice);
    if (error) {
        // A file that cannot be opened is passed over without a message; only a file that opens
        // but does not parse is reported.
        if (error != WAV_ERROR_OPEN)
            DebugPrintf("SOUND ERROR: %s is not a sound file (%x)\n", path, error);
        WavCloseRead(file, format);
        return 0;
    }
    PlatSoundFormat pcm = {format->channels, (int)format->samplesPerSec, format->bitsPerSample};
    uint32_t size = 0;
    const char *refusal = nullptr;
    // The order of these tests matters: the format is checked before blockAlign is used as a
    // divisor, and the claimed size is held against the file before it reaches malloc. A tail that
    // is no whole frame is dropped: 1003 bytes at blockAlign 4 become 1000.
    if (format->formatTag != WAV_FORMAT_PCM || !PlatSoundFormatValid(&pcm) ||
        format->blockAlign != format->channels * format->bitsPerSample / 8)
        refusal = "a format the mixer cannot play";
    else if (data.size > WavBytesLeft(file) || data.size > WAV_DATA_MAX)
        refusal = "a data chunk larger than the file";
    else if ((size = data.size - data.size % format->blockAlign) == 0)
        refusal = "no sound";
    uint8_t *bytes = refusal ? nullptr : (uint8_t *)malloc(size);
    uint32_t got = 0;
    if (!refusal && !bytes)
        refusal = "no memory";
    else if (!refusal && (WavReadData(file, size, bytes, &data, &got) || got != size))
        refusal = "a short data chunk";
    int ok = !refusal && PlatVoiceCreate(voice, &pcm, bytes, size);
    if (refusal)
        DebugPrintf("SOUND ERROR: %s has %s\n", path, refusal);
    // Freed whether or not the voice was made; after a refusal before the allocation the pointer
    // is null, which free accepts.
    free(bytes);
    WavCloseRead(file, format);
    return ok;
}

// Loads one row into main voices n.. (and second voices m.. for type 0). 1 when its last voice loaded.
static int LoadRow(const SoundEntry *row, int type, const char *folder, int n, int m)
{
    char plain[SOUND_PATH_BYTES], companion[SOUND_PATH_BYTES];
    if (!JoinPath(plain, folder, "", row->name, ".wav") || !JoinPath(companion, folder, "", row->name, "_s.wav"))
        return 0;
    int count = SetVoiceCount(type);
    // Main sets must end below SOUND_SECOND_RANGE and second sets must lie between it and
    // SOUND_VOICES, so the two ranges cannot run into each other.
    if (n < 0 || n + count > SOUND_SECOND_RANGE || (type == 0 && (m < SOUND_SECOND_RANGE || m + 4 > SOUND_VOICES)))
        return 0;
    for (int k = 0; k < count; k++) {
        // The fourth voice plays the "_s" companion file, so a four-voice row needs both files to
        // load.
        const char *path = k == 3 ? companion : plain;
        if (!LoadWavIntoVoice(path, n + k))
            return 0;
        if (type == 0 && !LoadWavIntoVoice(path, m + k))
            return 0;
    }
    return 1;
}

// Places the rows one after another from the two cursors and returns how many loaded. A forceType
// of 0 or more overrides each row's own type. The cursors move only past rows that loaded, so the
// next row reuses the voices of a failed one.
int LoadSoundVoices(SoundEntry *rows, int count, int forceType, const char *folder, int *nextMain, int *nextSecond)
{
    int loaded = 0;
    for (int i = 0; i < count; i++) {
        SoundEntry *row = &rows[i];
        // Cleared first, so a row that is empty or fails to load is skipped by the play and stop
        // calls, which test firstVoice.
        row->firstVoice = -1;
        row->secondVoice = -1;
        if (!row->name[0])
            continue;
        int type = forceType >= 0 ? forceType : row->type;
        if (!LoadRow(row, type, folder, *nextMain, *nextSecond))
            continue;
        row->firstVoice = *nextMain;
        *nextMain += SetVoiceCount(type);
        if (type == 0) {
            row->secondVoice = *nextSecond;
            *nextSecond += 4;
        }
        loaded++;
    }
    return loaded;
}

static int BankFolder(char *out, const char *name)
{
    return JoinPath(out, DataRoot, "\\KIVO_AUDIO\\SFX\\PC\\", name, "\\WAVS\\");
}

static void LoadVehicleBank(void)
{
    char folder[SOUND_PATH_BYTES];
    // Copies of the marks, so each reload starts at the same voice and replaces the previous
    // vehicle bank. With type 2 forced, the second cursor is not used.
    int n = globalEndMain, m = globalEndSecond;
    if (BankFolder(folder, "VEHICLES"))
        LoadSoundVoices(VehicleSounds, VEHICLE_SOUND_COUNT, 2, folder, &n, &m);
}

int SoundInit(int, int)
{
    // The tables are filled before the audio starts, so they hold valid rows even when
    // PlatAudioInit fails.
    for (SoundEntry &row : VehicleSounds)
        row = VehicleTypeSounds[0];
    for (SoundEntry &slot : CourseSounds)
        slot = SoundEntry{"", 0, -1, 0, 0, 90, 0};
    if (!PlatAudioInit())
        return 0;
    soundReady = 1;
    char folder[SOUND_PATH_BYTES];
    int n = 0, m = SOUND_SECOND_RANGE;
    if (BankFolder(folder, "GLOBAL"))
        LoadSoundVoices(GlobalSounds, GLOBAL_SOUND_COUNT, -1, folder, &n, &m);
    // These marks must be set before LoadVehicleBank, which starts its voices there.
    globalEndMain = n;
    globalEndSecond = m;
    LoadVehicleBank();
    return 1;
}

void ReloadVehicleSounds(void)
{
    if (!soundReady)
        return;
    int gameType = CurrentChallengeTable ? CurrentChallengeTable[CurrentChallengeIndex].gameType : 0;
    // Game types 50 to 69 use footsteps, except during the first load, when engines are chosen
    // whatever the type. Without a challenge table the type counts as 0, which also gives engines.
    int engines = MainState == MAIN_FIRST_LOAD || gameType < 50 || gameType > 69;
    // Held to the table's size, since the count indexes VehicleSounds directly.
    int count = RacerCount < 0 ? 0 : RacerCount > VEHICLE_SOUND_COUNT ? VEHICLE_SOUND_COUNT : RacerCount;
    for (int i = 0; i < count; i++) {
        if (!engines) {
            VehicleSounds[i] = FootstepSounds[i];
            continue;
        }
        // types outside the table (26, none loaded, ...) keep the row they have
        int type = Vehicles[i].vehicleType;
        if (type >= 1 && type <= VEHICLE_TYPE_SOUND_COUNT)
            VehicleSounds[i] = VehicleTypeSounds[type - 1];
    }
    LoadVehicleBank();
}

// Sorts the course's rows into fixed slots by kind, then loads them. The slots are filled even
// when sound is off or no bank is named, though the result is then 0. Otherwise it is 1 when at
// least one slot loaded.
int SetupCourseSoundBank(const char *soundBankName)
{
    // Indexed by kind, with entry 0 unused. Kind 1 takes slots 0 to 11 in groups of four, kind 2
    // takes 12 to 14, kind 3 15 to 17, kind 4 18 and 19, kind 5 20 to 22. A slot's number
    // therefore does not depend on how many rows other kinds have.
    static const int firstSlot[6] = {0, 0, 12, 15, 18, 20};
    static const int slotCount[6] = {0, 3, 3, 3, 2, 3};
    int used[6] = {};
    for (SoundEntry &slot : CourseSounds)
        slot = SoundEntry{"", 0, -1, 0, 0, 90, 0};
    for (const SoundEntry &row : CourseSoundRows) {
        int kind = row.type;
        // Rows beyond a kind's room are dropped, which keeps the slot index inside that kind's
        // range.
        if (!row.name[0] || kind < 1 || kind > 5 || used[kind] >= slotCount[kind])
            continue;
        if (kind == 1) {
            // a group of four: the first slot a four-voice sound, the other three two-voice ones
            for (int r = 0; r < 4; r++) {
                // The second row of kind 1 has used[1] at 1 and so fills slots 4 to 7.
                SoundEntry &slot = CourseSounds[4 * used[1] + r];
                memcpy(slot.name, row.name, SOUND_NAME_BYTES);
                slot.name[SOUND_NAME_BYTES - 1] = 0;
                slot.type = r == 0 ? 2 : 3;
            }
        } else {
            SoundEntry &slot = CourseSounds[firstSlot[kind] + used[kind]];
            memcpy(slot.name, row.name, SOUND_NAME_BYTES);
            slot.name[SOUND_NAME_BYTES - 1] = 0;
            slot.type = kind == 2 ? 2 : 0;
        }
        used[kind]++;
    }
    if (!soundReady || !soundBankName)
        return 0;
    char folder[SOUND_PATH_BYTES];
    if (!BankFolder(folder, soundBankName))
        return 0;
    // the course bank starts after the room kept for the vehicle bank, so a
    // later vehicle bank with more rows never reaches the course's voices
    int n = globalEndMain + VEHICLE_BANK_VOICES, m = globalEndSecond;
    return LoadSoundVoices(CourseSounds, COURSE_SOUND_COUNT, -1, folder, &n, &m) > 0;
}

void SoundReleaseAll(void)
{
    // The stream and the voices are released before PlatAudioShutdown ends the audio they belong
    // to.
    MusicClose();
    for (int v = 0; v < SOUND_VOICES; v++)
        PlatVoiceRelease(v);
    for (SoundEntry &row : GlobalSounds)
        row.firstVoice = -1;
    for (SoundEntry &row : VehicleSounds)
        row.firstVoice = -1;
    for (SoundEntry &row : CourseSounds)
        row.firstVoice = -1;
    PlatAudioShutdown();
    soundReady = 0;
}

// ---------------------------------------------------------------- playing

static void SetVoiceLevel(int voice, int level, int panSign, int rate)
{
    PlatVoiceSetVolume(voice, SoundLevelVolume(level));
    // The pan widens with the level: 127 gives 7366 to either side, 60 gives 3480, and 0 sits in
    // the centre.
    PlatVoiceSetPan(voice, panSign * 58 * (level > 127 ? 127 : level));
    PlatVoiceSetFrequency(voice, rate);   // refused below 100 Hz: the rate stays
}

// One set of voices from v; a missing voice ends the pass.
static void SetParamsOfSet(int v, int count, int rate, int left, int right, int rear)
{
    // The order of voices in a set is front left, front right, rear left, rear right; odd ones pan
    // to the positive side.
    const int levels[4] = {left, right, rear, rear};
    for (int k = 0; k < count; k++) {
        if (!PlatVoiceExists(v + k))
            return;
        SetVoiceLevel(v + k, levels[k], (k & 1) ? 1 : -1, rate);
    }
}

void SoundSetParams(int bank, int index, int pitchCode, int leftLevel, int rightLevel, int rearLevel)
{
    SoundEntry *row = SoundRow(bank, index);
    if (!soundReady || !row || row->firstVoice < 0)
        return;
    int type = RowType(bank, row);
    int count = SetVoiceCount(type);
    if (count == 4 && SurroundSound != 1)
        count = 2;   // the rear voices keep their settings
    int rate = SoundPitchRate(pitchCode);
    // Negative levels are raised to 0 because the pan is a product of the level and would
    // otherwise change sides.
    leftLevel = leftLevel < 0 ? 0 : leftLevel;
    rightLevel = rightLevel < 0 ? 0 : rightLevel;
    rearLevel = rearLevel < 0 ? 0 : rearLevel;
    SetParamsOfSet(row->firstVoice, count, rate, leftLevel, rightLevel, rearLevel);
    // Both sets get the same settings, since SoundStart may pick either one. A copy still playing
    // changes with them.
    if (type == 0)
        SetParamsOfSet(row->secondVoice, count, rate, leftLevel, rightLevel, rearLevel);
}

static void StopSet(int v, int count)
{
    // Ends at the first idle voice, relying on SoundStart having started the set from its first
    // voice upwards.
    for (int k = 0; k < count; k++) {
        if (!PlatVoiceIsPlaying(v + k))
            return;
        PlatVoiceStop(v + k);
    }
}

// Starting a sound that already plays does nothing, except for type 0, which can overlap itself.
// That type moves to its second set when the first is busy, and when both are busy it cuts off the
// first set and restarts it.
void SoundStart(int bank, int index, int loop)
{
    SoundEntry *row = SoundRow(bank, index);
    if (!soundReady || !row || row->firstVoice < 0 || !PlatVoiceExists(row->firstVoice))
        return;
    int type = RowType(bank, row);
    int count = SetVoiceCount(type);
    int v = row->firstVoice;
    if (PlatVoiceIsPlaying(v)) {
        if (type != 0)
            return;
        v = row->secondVoice;
        if (PlatVoiceIsPlaying(v)) {
            StopSet(row->firstVoice, count);
            v = row->firstVoice;
        }
    }
    // Byte offsets into the sound, one per voice; 4 and 8 fall on whole frames for 8- and 16-bit
    // sound in mono or stereo.
    static const uint32_t startBytes[4] = {0, 4, 8, 8};
    for (int k = 0; k < count; k++) {
        if (!PlatVoiceExists(v + k) || PlatVoiceIsPlaying(v + k))
            return;
        PlatVoicePlay(v + k, startBytes[k], loop);
    }
}

int SoundPlay(int bank, int index, int loop, int leftLevel, int rightLevel, int rearLevel, int pitchCode)
{
    // Levels and pitch are set before the start, so the sound does not begin with the settings of
    // its last use. The index comes back whether or not anything played.
    SoundSetParams(bank, index, pitchCode, leftLevel, rightLevel, rearLevel);
    SoundStart(bank, index, loop);
    return index;
}

void SoundStop(int bank, int index)
{
    SoundEntry *row = SoundRow(bank, index);
    if (!soundReady || !row || row->firstVoice < 0)
        return;
    int type = RowType(bank, row);
    StopSet(row->firstVoice, SetVoiceCount(type));
    // a looping sound that started in the second set must stop too
    if (type == 0)
        StopSet(row->secondVoice, 4);
}

// ---------------------------------------------------------------- music

void MusicClose(void)
{
    // Also called with no track open, as on the first MusicOpenTrack, when the file and format
    // passed on are null.
    PlatStreamRelease();
    WavCloseRead(musicFile, musicFormat);
    musicFile = nullptr;
    musicFormat = nullptr;
    MusicPlaying = 0;
    MusicDataSize = MusicBytesRead = 0;
}

int MusicOpenTrack(const char *fileName)
{
    MusicClose();
    if (!soundReady || !fileName)
        return 0;
    char path[SOUND_PATH_BYTES];
    if (!JoinPath(path, AudioFolder, "", fileName, ""))
        return 0;
    int error = WavOpenRead(path, &musicFile, &musicFormat, &musicRiff);
    if (!error)
        error = WavSeekData(musicFile, &musicData, &musicRiff);
    if (error) {
        if (error != WAV_ERROR_OPEN)
            DebugPrintf("SOUND ERROR: %s is not a sound file (%x)\n", path, error);
        MusicClose();
        return 0;
    }
    PlatSoundFormat pcm = {musicFormat->channels, (int)musicFormat->samplesPerSec, musicFormat->bitsPerSample};
    uint32_t align = musicFormat->blockAlign;
    // The ring reports when playback reaches its start and its middle; the position in this list
    // is the number MusicStreamService asks for.
    static const uint32_t points[2] = {0, MUSIC_HALF_BYTES};
    // The stream is created last, only once the format has passed. A chunk shorter than one frame
    // is refused because it would make MusicDataSize 0, and MusicRefill would then seek back to
    // the start forever.
    if (musicFormat->formatTag != WAV_FORMAT_PCM || !PlatSoundFormatValid(&pcm) ||
        align != (uint32_t)(pcm.channels * pcm.bits / 8) || musicData.size < align ||
        !PlatStreamCreate(&pcm, MUSIC_RING_BYTES, points, 2)) {
        DebugPrintf("SOUND ERROR: %s is not a music track the mixer can play\n", path);
        MusicClose();
        return 0;
    }
    // whole frames only, so the loop back to the start stays in step
    MusicDataSize = musicData.size - musicData.size % align;
    MusicBytesRead = 0;
    return 0;
}

void MusicPlay(void)
{
    if (!soundReady)
        return;
    PlatStreamPlay();
    MusicPlaying = 1;
}

void MusicStop(void)
{
    if (!soundReady)
        return;
    PlatStreamStop();
    MusicPlaying = 0;
}

void MusicSetVolume(int leftLevel, int rightLevel)
{
    if (!soundReady || !PlatStreamExists())
        return;
    // The louder side sets the volume and the difference sets the pan: left 100 and right 80 give
    // -405 and -1160. Unlike SoundLevelVolume, level 1 is still audible here, at -1890.
    int level = leftLevel > rightLevel ? leftLevel : rightLevel;
    if (level > 127)
        level = 127;
    PlatStreamSetVolume(level <= 0 ? VOLUME_SILENT : -15 * (127 - level));
    PlatStreamSetPan(58 * (rightLevel - leftLevel));
}

// Fills one half of the ring from the data chunk, going back to its start as
// often as the half needs; a read error leaves silence and stops the music.
static void MusicRefill(uint32_t offset)
{
    uint32_t filled = 0;
    int failed = 0;
    while (filled < MUSIC_HALF_BYTES && !failed) {
        // With MusicDataSize 150000 and 131072 already read, the first pass takes the last 18928
        // bytes, the next seeks back, and the third takes 46608 from the start to complete the
        // 65536.
        if (MusicBytesRead >= MusicDataSize) {
            failed = WavSeekData(musicFile, &musicData, &musicRiff) != 0;
            MusicBytesRead = 0;
            continue;
        }
        uint32_t want = MusicDataSize - MusicBytesRead;
        if (want > MUSIC_HALF_BYTES - filled)
            want = MUSIC_HALF_BYTES - filled;
        uint32_t got = 0;
        // A read that succeeds with no bytes counts as a failure, since the loop would otherwise
        // not advance.
        failed = WavReadData(musicFile, want, musicHalf + filled, &musicData, &got) != 0 || got == 0;
        filled += got;
        MusicBytesRead += got;
    }
    if (failed) {
        // Silence is 0x80 in 8-bit PCM, whose samples are unsigned, and 0 in 16-bit.
        memset(musicHalf + filled, musicFormat->bitsPerSample == 8 ? 0x80 : 0, MUSIC_HALF_BYTES - filled);
        DebugPrintf("SOUND ERROR: the music track ends early\n");
    }
    PlatStreamWrite(offset, musicHalf, MUSIC_HALF_BYTES);
    if (failed)
        MusicStop();
}

// Each half is refilled while the other plays. For 16-bit stereo at 44100 Hz a half lasts about
// 0.37 seconds, so the calls must come more often than that or old data is heard again.
void MusicStreamService(void)
{
    if (!soundReady || !musicFile)
        return;
    // Point 0 means playback has entered the first half, so the second is free to write; point 1
    // is the reverse.
    if (PlatStreamNotified(0) && MusicPlaying)
        MusicRefill(MUSIC_HALF_BYTES);
    if (PlatStreamNotified(1) && MusicPlaying)
        MusicRefill(0);
}
