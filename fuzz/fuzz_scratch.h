// fuzz_scratch.h -- the one scratch folder of a fuzz run: made on first use
// under $TMPDIR (else /tmp) and removed, with all in it, when the run ends.
#ifndef FUZZ_SCRATCH_H
#define FUZZ_SCRATCH_H

#include "plat_files.h"

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

inline char *FuzzScratchRoot(void)
{
    static char folder[512];
    return folder;
}

inline int FuzzScratchRemoveEntry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

inline void FuzzScratchRemove(void) { nftw(FuzzScratchRoot(), FuzzScratchRemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

// The folder's path; aborts when it cannot be made.
inline const char *FuzzScratchFolder(void)
{
    char *folder = FuzzScratchRoot();
    if (!folder[0]) {
        const char *base = getenv("TMPDIR");
        if (!PlatPathJoin(folder, 512, base && *base ? base : "/tmp", "tarnwick-fuzz-XXXXXX") || !mkdtemp(folder))
            abort();
        atexit(FuzzScratchRemove);
    }
    return folder;
}

#endif
