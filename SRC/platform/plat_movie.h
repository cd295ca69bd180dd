// plat_movie.h -- movie files over libav: an AVI file's first video stream,
// decoded frame by frame as RGBA pictures at the times they are due, its
// sound as 44,100 Hz 16-bit stereo, and a writer of small movies for the
// sample data. Nothing above the platform sees libav.
#ifndef PLAT_MOVIE_H
#define PLAT_MOVIE_H

#include <stdint.h>

struct PlatMovie;

// Pictures wider or higher than this are refused.
enum { PLAT_MOVIE_MAX_SIDE = 4096 };

// Opens a movie file (Windows-style paths resolve as content paths) and
// decodes its first picture. Null when the file cannot be opened, is not an
// AVI file, or holds no video stream that decodes to a picture; then
// PlatMovieError() says why.
PlatMovie *PlatMovieOpen(const char *path);
// The same over bytes in memory, which must stay until the movie is closed.
PlatMovie *PlatMovieOpenMemory(const unsigned char *data, long size);
// Why the last open failed (a short text, never null).
const char *PlatMovieError(void);
void PlatMovieClose(PlatMovie *movie);

// The picture size in pixels.
void PlatMovieSize(const PlatMovie *movie, int *width, int *height);
// Moves the movie to `seconds` after its start: decodes up to the last frame
// due by then. Returns 1 when that frame is newer than the one due before, 0
// when the picture stands as it was.
int PlatMovieAdvance(PlatMovie *movie, double seconds);
// The frame due last, scaled to width x height RGBA pixels (top row first,
// stride bytes a row). Returns 1, or 0 when there is no frame yet or it
// cannot be converted (the pixels are then left as they were).
int PlatMoviePicture(PlatMovie *movie, unsigned char *rgba, int width, int height, int stride);
// 1 when the movie has ended by `seconds`: no frame is left and the last one
// has been shown for its time. A stream that stops decoding ends there.
int PlatMovieEnded(const PlatMovie *movie, double seconds);
// Seconds from `seconds` until the next frame is due or the movie ends (0
// when that is now or past).
double PlatMovieTimeToNext(const PlatMovie *movie, double seconds);
// Frames decoded so far.
int PlatMovieFramesDecoded(const PlatMovie *movie);

// 1 when the movie has a sound stream that decodes, at 1,000 to 384,000 Hz
// (else it plays silent; a rate outside those gets a line on standard error).
int PlatMovieHasSound(const PlatMovie *movie);
// Takes up to frames of the movie's sound, in order, as 44,100 Hz 16-bit
// stereo (2 x frames samples into out), reading ahead in the file as far as
// needed. Returns the frames taken: fewer when no more sound is there yet or
// the sound is over.
int PlatMovieSound(PlatMovie *movie, int16_t *out, int frames);

// Writes frameCount pictures of width x height RGBA pixels (top row first),
// fps a second, as a Motion-JPEG AVI file; with soundSamples of 16-bit mono
// sound at soundRate Hz (sound may be null) as a PCM stream beside them. The
// same pictures and sound give the same bytes. Returns 1 or 0 (with a line on
// standard error).
int PlatMovieWrite(const char *path, int width, int height, int fps, int frameCount,
                   const unsigned char *const *frames, const int16_t *sound, int soundSamples, int soundRate);

#endif
