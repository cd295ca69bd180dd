// plat_process.cpp -- starting programs with posix_spawn, reaping them, the
// single-instance lock and the drive list.
#include "plat_process.h"
#include "plat_sys.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <mntent.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts child programs, reaps them, holds a process-wide lock and lists mounted file systems.
// PlatProcessStart returns without waiting, so an ended child stays a zombie until PlatProcessReap
// is called. The lock lives in a static descriptor, opened so that started programs do not inherit
// it. PlatDriveList takes its entries either from a setting or from the mount table, and both ways
// fill the caller's array and probe readiness through DriveReady.
extern char **environ;

enum { PROCESS_ARGS_MAX = 64 };

int PlatProcessStart(const char *path, const char *const *args, int count, int search)
{
    // The array of 64 also holds the program's own name and the closing null, so at most 62
    // arguments fit; more are refused, not cut.
    if (!path || !path[0] || count < 0 || count > PROCESS_ARGS_MAX - 2)
        return 0;
    char *argv[PROCESS_ARGS_MAX];
    argv[0] = (char *)path;
    for (int i = 0; i < count; i++)
        argv[i + 1] = (char *)args[i];
    argv[count + 1] = nullptr;

    // the child starts with every signal at its default and none blocked,
    // whatever this process set for itself
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return 0;
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    int error = search ? posix_spawnp(&child, path, nullptr, &attributes, argv, environ)
                       : posix_spawn(&child, path, nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    // The spawn calls return their error number instead of setting errno, so the text is made from
    // that result.
    if (error != 0) {
        fprintf(stderr, "platform: %s not started: %s\n", path, strerror(error));
        return 0;
    }
    return (int)child;
}

int PlatProcessReap(void)
{
    int reaped = 0;
    int status;
    // Zero (children still running) and -1 (no children left) both end the loop. The -1 argument
    // matches any child of this process, and the exit status is dropped.
    while (waitpid(-1, &status, WNOHANG) > 0)
        reaped++;
    return reaped;
}

int PlatProgramExists(const char *path)
{
    struct stat st;
    // The regular file test matters because folders usually carry execute permission too.
    return path && path[0] && stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

const char *PlatProgramFolder(void)
{
    static char folder[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", folder, sizeof(folder) - 1);
    if (n <= 0) {
        folder[0] = 0;
        return folder;
    }
    // readlink writes no terminator; the byte held back from its size leaves room for this one.
    folder[n] = 0;
    char *slash = strrchr(folder, '/');
    // "/opt/game/run" becomes "/opt/game", while "/run" keeps its slash and becomes "/".
    if (slash)
        *(slash == folder ? slash + 1 : slash) = 0;
    return folder;
}

int PlatInstanceLock(const char *name)
{
    // Stays open until the process ends, since closing it would release the lock. The early return
    // also keeps a second call from opening the file anew and being refused by the process's own
    // lock.
    static int lockFile = -1;
    if (lockFile >= 0)
        return 1;
    char path[PATH_MAX];
    const char *runtime = getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0])
        snprintf(path, sizeof(path), "%s/%s.lock", runtime, name);
    else
        snprintf(path, sizeof(path), "/tmp/%s-%u.lock", name, (unsigned)getuid());
    // close-on-exec: a program started later must not keep the lock alive
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        fprintf(stderr, "platform: no lock file %s: %s\n", path, strerror(errno));
        return 1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno. Only a lock held elsewhere gives 0; other
        // failures let the program run unlocked.
        int held = errno == EWOULDBLOCK;
        close(fd);
        return held ? 0 : 1;
    }
    lockFile = fd;
    return 1;
}

// ---------------------------------------------------------------------------
// Drives

static void CopyText(char *to, int size, const char *from, int length)
{
    if (length >= size)
        length = size - 1;
    memcpy(to, from, length);
    to[length] = 0;
}

static int DriveReady(const char *path)
{
    struct statvfs st;
    return statvfs(path, &st) == 0;
}

// "PATH|LABEL;PATH|LABEL"
static int DrivesFromSetting(const char *setting, PlatDrive *drives, int max)
{
    int count = 0;
    const char *p = setting;
    while (*p && count < max) {
        const char *end = strchr(p, ';');
        // With "/a|Music;/b" the first entry has length 8 and its bar at 2, giving path "/a" and a
        // label of 8 - 2 - 1 = 5 characters; "/b" has no bar and so an empty label.
        int length = end ? (int)(end - p) : (int)strlen(p);
        const char *bar = (const char *)memchr(p, '|', length);
        PlatDrive *d = &drives[count];
        memset(d, 0, sizeof(*d));
        if (bar) {
            CopyText(d->path, sizeof(d->path), p, (int)(bar - p));
            CopyText(d->label, sizeof(d->label), bar + 1, length - (int)(bar - p) - 1);
        } else {
            CopyText(d->path, sizeof(d->path), p, length);
        }
        // An entry without a path is not counted, so the next one reuses its slot.
        if (d->path[0]) {
            d->ready = DriveReady(d->path);
            count++;
        }
        p += length;
        if (*p == ';')
            p++;
    }
    return count;
}

// udev writes labels with unsafe bytes as \xHH
static void DecodeLabel(const char *name, char *out, int size)
{
    int n = 0;
    for (const char *s = name; *s && n < size - 1; s++) {
        unsigned value;
        // The tests run left to right and stop at the terminator, so a cut-off escape is copied as
        // it stands. "My\x20Disk" gives "My Disk": three characters are skipped here and the
        // fourth by the loop.
        if (s[0] == '\\' && s[1] == 'x' && isxdigit((unsigned char)s[2]) && isxdigit((unsigned char)s[3]) &&
            sscanf(s + 2, "%2x", &value) == 1) {
            out[n++] = (char)value;
            s += 3;
            continue;
        }
        out[n++] = *s;
    }
    out[n] = 0;
}

static void LabelOfDevice(const char *device, char *label, int size)
{
    label[0] = 0;
    char real[PATH_MAX];
    // Both sides are resolved to real paths, because the label entries are links and the mounted
    // device may be one too. Sources that are no absolute path, such as "tmpfs", keep an empty
    // label.
    if (device[0] != '/' || !realpath(device, real))
        return;
    DIR *d = opendir("/dev/disk/by-label");
    if (!d)
        return;
    struct dirent *entry;
    while ((entry = readdir(d)) != nullptr) {
        if (entry->d_name[0] == '.')
            continue;
        char link[PATH_MAX], target[PATH_MAX];
        snprintf(link, sizeof(link), "/dev/disk/by-label/%s", entry->d_name);
        if (realpath(link, target) && strcmp(target, real) == 0) {
            DecodeLabel(entry->d_name, label, size);
            break;
        }
    }
    closedir(d);
}

int PlatDriveList(PlatDrive *drives, int max)
{
    if (!drives || max <= 0)
        return 0;
    if (max > PLAT_DRIVES_MAX)
        max = PLAT_DRIVES_MAX;
    const char *setting = PlatSetting("DRIVES");
    if (setting)
        return DrivesFromSetting(setting, drives, max);
    FILE *mounts = setmntent("/proc/self/mounts", "r");
    if (!mounts)
        return 0;
    int count = 0;
    struct mntent *m;
    while (count < max && (m = getmntent(mounts)) != nullptr) {
        PlatDrive *d = &drives[count];
        memset(d, 0, sizeof(*d));
        // A path too long for the field is passed over, as a shortened one would name a different
        // folder; the slot is used again.
        if (strlen(m->mnt_dir) >= sizeof(d->path))
            continue;
        strcpy(d->path, m->mnt_dir);
        LabelOfDevice(m->mnt_fsname, d->label, sizeof(d->label));
        d->ready = DriveReady(d->path);
        count++;
    }
    endmntent(mounts);
    return count;
}
