// sd_movies.cpp -- the five logo movies: tiny Motion-JPEG AVI files of one
// frame each, every one a solid colour of its own (red, green, blue, yellow,
// white in playing order), so that start-up stays quick and a screenshot taken
// during a movie tells which one it was.
#include "sampledata.h"

#include "shell/engine.h"

#include "plat.h"

#include <stdio.h>
#include <string>
#include <vector>

enum { SAMPLE_MOVIE_WIDTH = 64, SAMPLE_MOVIE_HEIGHT = 48, SAMPLE_MOVIE_FPS = 30 };

int SampleWriteMovies(const char *root)
{
    static const unsigned char colours[LOGO_MOVIE_COUNT][3] = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 255, 255},
    };
    std::vector<unsigned char> picture(SAMPLE_MOVIE_WIDTH * SAMPLE_MOVIE_HEIGHT * 4);
    for (int m = 0; m < LOGO_MOVIE_COUNT; m++) {
        for (size_t i = 0; i < picture.size(); i += 4) {
            picture[i] = colours[m][0];
            picture[i + 1] = colours[m][1];
            picture[i + 2] = colours[m][2];
            picture[i + 3] = 255;
        }
        char path[1024];
        snprintf(path, sizeof(path), "%s%s", root, LogoMovies[m]);
        const unsigned char *frames[1] = {picture.data()};
        if (!PlatMakeDirectory((std::string(root) + "\\logo").c_str()) ||
            !PlatMovieWrite(path, SAMPLE_MOVIE_WIDTH, SAMPLE_MOVIE_HEIGHT, SAMPLE_MOVIE_FPS, 1, frames))
            return 0;
    }
    return 1;
}
