// plat_process.h -- other programs: starting them without waiting, reaping
// the ones that ended, the folder of the running program, a lock that lets
// only one copy of a program run, and the machine's drives.
#ifndef PLAT_PROCESS_H
#define PLAT_PROCESS_H

// Starts the program at path (searched along PATH when search is 1) with
// args[0..count) after its own name; the environment and the working folder
// are the caller's, signals start at their defaults. Does not wait. Returns
// the child's id (> 0), or 0 when the program could not be started.
int PlatProcessStart(const char *path, const char *const *args, int count, int search);
// Collects every started program that has ended, without waiting, so none is
// left as a zombie. Returns how many were collected.
int PlatProcessReap(void);
// 1 when path names an executable regular file.
int PlatProgramExists(const char *path);
// The folder the running program lies in (no trailing slash), "" when unknown.
const char *PlatProgramFolder(void);

// Takes the lock named name for the life of the process: a file in
// $XDG_RUNTIME_DIR (else /tmp, with the user id in its name) held with flock
// and closed in started programs. Returns 1 when taken (or when no lock can
// be made at all), 0 when another process holds it.
int PlatInstanceLock(const char *name);

enum { PLAT_DRIVES_MAX = 64, PLAT_DRIVE_PATH_BYTES = 512, PLAT_DRIVE_LABEL_BYTES = 64 };

struct PlatDrive {
    char path[PLAT_DRIVE_PATH_BYTES];     // where it is mounted
    char label[PLAT_DRIVE_LABEL_BYTES];   // volume label, "" when it has none
    int ready;                            // 1 when its file system answers
};

// The drives in mount order: the mounted file systems with their labels (from
// /dev/disk/by-label), or TARNWICK_DRIVES ("PATH|LABEL;PATH|LABEL") in tests.
// Returns the number filled (at most max).
int PlatDriveList(PlatDrive *drives, int max);

#endif
