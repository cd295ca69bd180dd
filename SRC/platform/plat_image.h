// plat_image.h -- PNG files and the kept copy of the last shown frame.
// The renderer hands each shown frame here when frames are kept (always when
// TARNWICK_SCREENSHOT=FILE.png is set); the frame is written to that file
// when the program ends, by PlatExit or by the normal return from main, or
// the frames of a list of message pumps as they are shown.
#ifndef PLAT_IMAGE_H
#define PLAT_IMAGE_H

// Writes width x height RGBA pixels, top row first, as an 8-bit RGBA PNG.
// Returns 1 or 0 (with a line on standard error).
int PlatWritePng(const char *path, const unsigned char *rgba, int width, int height);

// Decodes a PNG file held in memory into width x height RGBA pixels, top row
// first (free them with free()). Null for a damaged file, one with a chunk
// claiming more bytes than remain (refused before libpng allocates it), or
// one whose sides are above maxSide.
unsigned char *PlatReadPng(const unsigned char *data, long size, int maxSide, int *width, int *height);

// Storage for the next kept frame, width x height RGBA bytes, top row first.
// Returns null when the size is not sensible or memory is short.
unsigned char *PlatFrameStore(int width, int height);
// The last kept frame. Returns 1 with the pointer and size filled, 0 when none.
int PlatFrameGet(const unsigned char **rgba, int *width, int *height);
// 1 when the frame being shown is to be kept for a screenshot file
// (TARNWICK_SCREENSHOT; with TARNWICK_SCREENSHOT_AT=N,M,... only the frames
// shown at those message pumps).
int PlatScreenshotWanted(void);
// The kept frame is filled: a frame of TARNWICK_SCREENSHOT_AT's list is
// written now, to the screenshot file's name with "-N" before its ".png".
void PlatFrameFilled(void);
// Writes the kept frame to the screenshot file, once, when no list is set.
// Called at exit.
void PlatScreenshotWrite(void);

#endif
