// plat.h -- the game's one door to the operating system.
// Game and kit code include this and nothing of SDL or the OS.
#ifndef PLAT_H
#define PLAT_H

#include "plat_sys.h"
#include "plat_window.h"
#include "plat_files.h"
#include "plat_registry.h"
#include "plat_dialog.h"
#include "plat_image.h"
#include "plat_input.h"
#include "plat_display.h"
#include "plat_process.h"
#include "plat_labels.h"
#include "plat_audio.h"
#include "plat_movie.h"

#endif
