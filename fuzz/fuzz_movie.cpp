// fuzz_movie.cpp -- libFuzzer target: arbitrary bytes as a movie file, opened,
// played to its end on a clock of 1/60 s steps, each new frame converted and
// the sound taken a step at a time.
#include "plat_movie.h"

#include <stdint.h>
#include <stdlib.h>

enum { PICTURE_WIDTH = 80, PICTURE_HEIGHT = 60, MOST_STEPS = 1200, SOUND_STEP_FRAMES = 735 };

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PlatMovie *movie = PlatMovieOpenMemory(data, (long)size);
    if (!movie)
        return 0;
    int width = 0, height = 0;
    PlatMovieSize(movie, &width, &height);
    if (width <= 0 || height <= 0 || width > PLAT_MOVIE_MAX_SIDE || height > PLAT_MOVIE_MAX_SIDE)
        abort();
    static unsigned char picture[PICTURE_WIDTH * PICTURE_HEIGHT * 4];
    static int16_t sound[2 * SOUND_STEP_FRAMES];
    for (int step = 0; step < MOST_STEPS; step++) {
        double seconds = step / 60.0;
        int frames = PlatMovieSound(movie, sound, SOUND_STEP_FRAMES);
        if (frames < 0 || frames > SOUND_STEP_FRAMES)
            abort();
        if (PlatMovieAdvance(movie, seconds))
            PlatMoviePicture(movie, picture, PICTURE_WIDTH, PICTURE_HEIGHT, PICTURE_WIDTH * 4);
        if (PlatMovieEnded(movie, seconds))
            break;
        if (PlatMovieTimeToNext(movie, seconds) < 0.0)
            abort();
    }
    PlatMovieClose(movie);
    return 0;
}
