// sd_movies.cpp -- the five logo movies: tiny Motion-JPEG AVI files of one
// frame of 1/60 s each, every one a solid colour of its own (red, green, blue,
// yellow, white in playing order) with a square-wave tone of its own pitch
// (22,050 Hz PCM), so that start-up stays quick (two passes of
// the player a movie) and a screenshot taken during a movie tells which one it
// was.
#include "sampledata.h"

#include "plat.h"

#include <stdio.h>
#include <string>
#include <vector>

enum {
    SAMPLE_MOVIE_WIDTH = 64,
    SAMPLE_MOVIE_HEIGHT = 48,
    SAMPLE_MOVIE_FPS = 60,
    SAMPLE_MOVIES = 5,
    SAMPLE_MOVIE_SOUND_RATE = 22050,
};

struct SampleMovie {
    const char *path;   // under the root
    unsigned char colour[3];
};

static const SampleMovie sampleMovies[SAMPLE_MOVIES] = {
    {"\\logo\\glintQ.avi", {255, 0, 0}},     {"\\logo\\halvardQ.avi", {0, 255, 0}},
    {"\\logo\\tambQ.avi", {0, 0, 255}},      {"\\logo\\brelQ.avi", {255, 255, 0}},
    {"\\logo\\kitQ.avi", {255, 255, 255}},
};

int SampleWriteMovies(const char *root)
{
    std::vector<unsigned char> picture(SAMPLE_MOVIE_WIDTH * SAMPLE_MOVIE_HEIGHT * 4);
    std::vector<int16_t> sound(SAMPLE_MOVIE_SOUND_RATE / SAMPLE_MOVIE_FPS);
    int pitch = 0;
    for (const SampleMovie &movie : sampleMovies) {
        // a square wave of its own pitch: 220 Hz, 440 Hz, ...
        int halfPeriod = SAMPLE_MOVIE_SOUND_RATE / (2 * 220 * ++pitch);
        for (size_t i = 0; i < sound.size(); i++)
            sound[i] = (i / halfPeriod) % 2 ? -8000 : 8000;
        for (size_t i = 0; i < picture.size(); i += 4) {
            picture[i] = movie.colour[0];
            picture[i + 1] = movie.colour[1];
            picture[i + 2] = movie.colour[2];
            picture[i + 3] = 255;
        }
        char path[1024];
        snprintf(path, sizeof(path), "%s%s", root, movie.path);
        const unsigned char *frames[1] = {picture.data()};
        if (!PlatMakeDirectory((std::string(root) + "\\logo").c_str()) ||
            !PlatMovieWrite(path, SAMPLE_MOVIE_WIDTH, SAMPLE_MOVIE_HEIGHT, SAMPLE_MOVIE_FPS, 1, frames, sound.data(),
                            (int)sound.size(), SAMPLE_MOVIE_SOUND_RATE))
            return 0;
    }
    return 1;
}
