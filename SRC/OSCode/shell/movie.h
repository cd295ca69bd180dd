// movie.h -- the logo movies: one movie file played over the whole window
// until it ends or a key (through the window procedure) stops it.
#ifndef MOVIE_H
#define MOVIE_H

#include <stdint.h>

extern int32_t MovieRunning;         // 1 while the wait loop of a movie runs
extern int32_t MovieFramesDecoded;   // frames the last movie decoded
extern int32_t MovieFramesShown;     // frames it showed (none without a display)

// Plays the movie file at path (mode is not read). 0 when it ran to its end,
// or could not be played at all (one debug line says why); 1 when it ended
// while MovieSkipped is set; a negative result code when the player could
// not be built (after its error box).
int32_t PlayCutscene(const char *path, int32_t mode);
// Stops the movie that plays (and its sound): its wait loop ends after the
// current pass.
void CutsceneStop(void);

// The steps of PlayCutscene.
// Builds the drawing side for a window client area of width x height: a
// camera of that size and one texture raster the frames are put into.
// 0, or the result code after the error box.
int32_t CutsceneCreateGraph(int width, int height);
// Opens the movie file; 0 (with its debug line) when it cannot be played.
int CutsceneOpenFile(const char *path);
// The wait loop: one pass decodes what is due, draws it, sleeps unless the
// movie ended, and pumps the window messages. Returns its result code.
int32_t CutsceneRun(const char *path);
// Lets go of the movie, its sound's stream voice, the texture and the camera.
void CutsceneRelease(void);
// A "PlayCutscene Error" message box with an OK button; the text is formatted
// into 512 bytes.
void CutsceneErrorBox(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
