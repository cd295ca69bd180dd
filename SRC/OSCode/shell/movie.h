// movie.h -- the logo movies played at start-up.
#ifndef MOVIE_H
#define MOVIE_H

int PlayCutscene(const char *path);
void CutsceneStop(void);

#endif
