// plat_files.cpp -- Windows-style content paths on a case-sensitive file system.
#include "plat_files.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum { PATH_MAX_BYTES = 1024, LINK_HOPS_MAX = 40 };

// The reason of the last failure PlatFileError reports.
static int fileError;

static int Failed(int error)
{
    fileError = error;
    return 0;
}

const char *PlatFileError(void) { return strerror(fileError ? fileError : EIO); }

static int PathExists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

// Appends "/name" (or "name" when out is empty or "/") to out. 0 when it does not fit.
static int AppendComponent(char *out, int size, const char *name, int nameLength)
{
    int length = (int)strlen(out);
    int slash = length > 0 && out[length - 1] != '/';
    if (length + slash + nameLength + 1 > size)
        return 0;
    if (slash)
        out[length++] = '/';
    memcpy(out + length, name, nameLength);
    out[length + nameLength] = 0;
    return 1;
}

// Looks in folder dir for an entry equal to name without regard to case.
static int FindFolded(const char *dir, const char *name, int nameLength, char *found, int foundSize)
{
    DIR *d = opendir(dir[0] ? dir : ".");
    if (!d)
        return 0;
    int ok = 0;
    struct dirent *entry;
    while ((entry = readdir(d)) != nullptr) {
        if ((int)strlen(entry->d_name) == nameLength && strncasecmp(entry->d_name, name, nameLength) == 0 &&
            nameLength < foundSize) {
            memcpy(found, entry->d_name, nameLength + 1);
            ok = 1;
            break;
        }
    }
    closedir(d);
    return ok;
}

int PlatResolvePath(const char *path, char *out, int size)
{
    if (!path || !out || size < 2)
        return -1;
    out[0] = 0;
    const char *p = path;
    // a drive letter names nothing here: "c:\x" is "/x"
    if (isalpha((unsigned char)p[0]) && p[1] == ':')
        p += 2;
    if (*p == '\\' || *p == '/')
        strcpy(out, "/");
    int allFound = 1;
    while (*p) {
        while (*p == '\\' || *p == '/')
            p++;
        if (!*p)
            break;
        const char *start = p;
        while (*p && *p != '\\' && *p != '/')
            p++;
        int length = (int)(p - start);
        size_t before = strlen(out);
        if (!AppendComponent(out, size, start, length))
            return -1;
        if (!allFound || (length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.'))
            continue;
        if (PathExists(out))
            continue;
        char folded[256];
        out[before] = 0;
        char dir[PATH_MAX_BYTES];
        snprintf(dir, sizeof(dir), "%s", out);
        if (FindFolded(dir, start, length, folded, sizeof(folded))) {
            if (!AppendComponent(out, size, folded, length))
                return -1;
        } else {
            AppendComponent(out, size, start, length);
            allFound = 0;
        }
    }
    if (!out[0])
        strcpy(out, ".");
    return allFound && PathExists(out) ? 1 : 0;
}

FILE *PlatFileOpen(const char *path, const char *mode)
{
    char real[PATH_MAX_BYTES];
    if (PlatResolvePath(path, real, sizeof(real)) < 0)
        return nullptr;
    return fopen(real, mode);
}

// Opens a path for reading without ever waiting: a FIFO or a device would
// hold an ordinary open (or the first read) until something writes to it, so
// the file is opened without blocking and refused unless it is a regular file.
static int OpenRegular(const char *path, struct stat *st)
{
    char real[PATH_MAX_BYTES];
    if (PlatResolvePath(path, real, sizeof(real)) < 0)
        return Failed(ENAMETOOLONG) - 1;
    int fd = open(real, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failed(errno) - 1;
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        close(fd);
        return Failed(EINVAL) - 1;
    }
    return fd;
}

// stat of what path names, through the resolver: 1, or 0 with the reason kept.
static int Examine(const char *path, struct stat *st)
{
    char real[PATH_MAX_BYTES];
    if (!path || PlatResolvePath(path, real, sizeof(real)) < 0)
        return Failed(ENAMETOOLONG);
    return stat(real, st) == 0 ? 1 : Failed(errno);
}

int PlatFileKind(const char *path)
{
    struct stat st;
    if (!Examine(path, &st))   // only a name that is not there (or a link to nothing) is missing
        return fileError == ENOENT || fileError == ENOTDIR ? PLAT_FILE_MISSING : PLAT_FILE_UNKNOWN;
    return S_ISREG(st.st_mode) ? PLAT_FILE_REGULAR : S_ISDIR(st.st_mode) ? PLAT_FILE_FOLDER : PLAT_FILE_OTHER;
}

const char *PlatFileWhat(const char *path)
{
    struct stat st;
    if (!Examine(path, &st)) {
        if (fileError == ENOENT || fileError == ENOTDIR)
            return "nothing";
        return fileError == ELOOP ? "a loop of symbolic links" : "a name that cannot be examined";
    }
    if (S_ISREG(st.st_mode))
        return "a file";
    if (S_ISDIR(st.st_mode))
        return "a folder";
    if (S_ISFIFO(st.st_mode))
        return "a FIFO";
    return S_ISSOCK(st.st_mode) ? "a socket" : "a device";
}

unsigned char *PlatFileLoad(const char *path, long maxSize, long *size)
{
    if (size)
        *size = 0;
    struct stat st;
    int fd = OpenRegular(path, &st);
    if (fd < 0)
        return nullptr;
    unsigned char *buffer = nullptr;
    long length = (long)st.st_size;
    if (length < 0 || length > maxSize)
        Failed(EFBIG);
    else {
        buffer = (unsigned char *)malloc(length ? length : 1);
        long got = 0;
        while (buffer && got < length) {
            ssize_t n = read(fd, buffer + got, (size_t)(length - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                Failed(n < 0 ? errno : EIO);
                break;
            }
            got += n;
        }
        if (!buffer)
            Failed(ENOMEM);
        if (buffer && got != length) {
            free(buffer);
            buffer = nullptr;
        }
    }
    close(fd);
    if (buffer && size)
        *size = length;
    return buffer;
}

FILE *PlatFileOpenRegular(const char *path)
{
    struct stat st;
    int fd = OpenRegular(path, &st);
    if (fd < 0)
        return nullptr;
    FILE *f = fdopen(fd, "rb");
    if (!f)
        close(fd);
    return f;
}

void PlatFileFree(unsigned char *buffer) { free(buffer); }

int PlatFileExists(const char *path)
{
    char real[PATH_MAX_BYTES];
    return PlatResolvePath(path, real, sizeof(real)) == 1;
}

int PlatFileDelete(const char *path)
{
    char real[PATH_MAX_BYTES];
    if (PlatResolvePath(path, real, sizeof(real)) != 1)
        return 0;
    return unlink(real) == 0;
}

int PlatFileRename(const char *from, const char *to)
{
    char realFrom[PATH_MAX_BYTES], realTo[PATH_MAX_BYTES];
    if (PlatResolvePath(from, realFrom, sizeof(realFrom)) != 1 || PlatResolvePath(to, realTo, sizeof(realTo)) < 0)
        return 0;
    return rename(realFrom, realTo) == 0;
}

int PlatMakeDirectory(const char *path)
{
    char real[PATH_MAX_BYTES];
    if (PlatResolvePath(path, real, sizeof(real)) < 0)
        return 0;
    // create each missing folder along the way
    for (char *s = real + 1; *s; s++) {
        if (*s == '/') {
            *s = 0;
            mkdir(real, 0755);
            *s = '/';
        }
    }
    return mkdir(real, 0755) == 0 || errno == EEXIST;
}

const char *PlatStartDirectory(void)
{
    static char start[PATH_MAX_BYTES];
    if (!start[0] && !getcwd(start, sizeof(start)))
        strcpy(start, ".");
    return start;
}

int PlatSetCurrentDirectory(const char *path)
{
    char real[PATH_MAX_BYTES];
    if (PlatResolvePath(path, real, sizeof(real)) != 1)
        return 0;
    PlatStartDirectory();   // remembered before it changes
    return chdir(real) == 0;
}

static int WriteAll(int fd, const char *bytes, long size)
{
    while (size > 0) {
        ssize_t written = write(fd, bytes, (size_t)size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return 0;
        bytes += written;
        size -= written;
    }
    return 1;
}

enum { STALE_TEMPORARY_SECONDS = 5 };

// What a temporary's name holds between the file's name and mkstemp's six
// letters or digits: ".name.tarnwick-part-XXXXXX". No player names a file so,
// so only the writer's own leftovers are ever taken for them.
static const char temporaryMark[] = ".tarnwick-part-";
enum { TEMPORARY_MARK_BYTES = sizeof(temporaryMark) - 1, TEMPORARY_LETTERS = 6 };

// Removes the temporaries an earlier write of the file named name in folder
// left behind (a program killed between writing and renaming): ".name",
// the writer's mark and six letters or digits, as mkstemp makes them. A writer
// holds a lock on its temporary while it writes, so only one whose writer is
// gone (its lock free) and that is some seconds old is taken.
static void RemoveStaleTemporaries(const char *folder, const char *name)
{
    DIR *dir = opendir(folder[0] ? folder : ".");
    if (!dir)
        return;
    size_t nameLength = strlen(name);
    size_t markAt = 1 + nameLength, lettersAt = markAt + TEMPORARY_MARK_BYTES;
    time_t now = time(nullptr);
    struct dirent *entry;
    while ((entry = readdir(dir)) != nullptr) {
        const char *e = entry->d_name;
        if (strlen(e) != lettersAt + TEMPORARY_LETTERS || e[0] != '.' || strncmp(e + 1, name, nameLength) != 0 ||
            memcmp(e + markAt, temporaryMark, TEMPORARY_MARK_BYTES) != 0)
            continue;
        int ours = 1;
        for (int k = 0; k < TEMPORARY_LETTERS; k++)
            ours &= isalnum((unsigned char)e[lettersAt + k]) != 0;
        char temporary[PATH_MAX_BYTES];
        int n = snprintf(temporary, sizeof(temporary), "%s%s", folder, e);
        struct stat st;
        if (!ours || n < 0 || n >= (int)sizeof(temporary) || lstat(temporary, &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_mtime > now - STALE_TEMPORARY_SECONDS)
            continue;
        int fd = open(temporary, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(temporary);
        close(fd);
    }
    closedir(dir);
}

// The files this program wrote, as each stood once in place: one that is
// still so (the same file, not changed since) holds none of a player's bytes.
// The newest WRITTEN_FILES_KEPT are remembered.
enum { WRITTEN_FILES_KEPT = 16 };
struct WrittenFile {
    dev_t device;
    ino_t inode;
    off_t size;
    struct timespec modified, changed;
};
static WrittenFile writtenFiles[WRITTEN_FILES_KEPT];
static int writtenFileCount, writtenFileNext;

static void RememberWritten(const char *path)
{
    struct stat st;
    if (lstat(path, &st) != 0)
        return;
    writtenFiles[writtenFileNext] = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    writtenFileNext = (writtenFileNext + 1) % WRITTEN_FILES_KEPT;
    if (writtenFileCount < WRITTEN_FILES_KEPT)
        writtenFileCount++;
}

static int SameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

static int WrittenHere(const struct stat *st)
{
    for (int i = 0; i < writtenFileCount; i++) {
        const WrittenFile *w = &writtenFiles[i];
        if (w->device == st->st_dev && w->inode == st->st_ino && w->size == st->st_size &&
            SameTime(w->modified, st->st_mtim) && SameTime(w->changed, st->st_ctim))
            return 1;
    }
    return 0;
}

// Follows a chain of symbolic links from path to the name it ends at, into
// target: path itself when it is no link, the end of a link to nothing (the
// file is made there). 0 (with the reason kept) for a loop or a name that
// cannot be examined.
static int FollowLinks(const char *path, char *target, int size)
{
    if (snprintf(target, size, "%s", path) >= size)
        return Failed(ENAMETOOLONG);
    for (int hops = 0;; hops++) {
        struct stat st;
        if (lstat(target, &st) != 0)
            return errno == ENOENT ? 1 : Failed(errno);
        if (!S_ISLNK(st.st_mode))
            return 1;
        if (hops == LINK_HOPS_MAX)
            return Failed(ELOOP);
        char link[PATH_MAX_BYTES];
        ssize_t n = readlink(target, link, sizeof(link) - 1);
        if (n < 0)
            return Failed(errno);
        if (n == (ssize_t)sizeof(link) - 1)
            return Failed(ENAMETOOLONG);
        link[n] = 0;
        // a relative link is read from the folder that holds it
        char *slash = strrchr(target, '/');
        if (link[0] == '/' || !slash) {
            if (snprintf(target, size, "%s", link) >= size)
                return Failed(ENAMETOOLONG);
        } else {
            slash[1] = 0;
            if (strlen(target) + (size_t)n + 1 > (size_t)size)
                return Failed(ENAMETOOLONG);
            strcat(target, link);
        }
    }
}

// Gives the file at target a second name, target followed by suffix (a copy
// kept before goes), into kept. 1 when it has one, or when there is nothing
// to keep: no file, or one this program wrote (a copy kept before, perhaps
// a moment ago, then stays as it is).
static int KeepOldFile(const char *target, const char *suffix, char *kept, int keptSize)
{
    struct stat st;
    if (lstat(target, &st) != 0)
        return errno == ENOENT ? 1 : Failed(errno);
    if (!S_ISREG(st.st_mode))
        return Failed(EINVAL);   // only a file's bytes are kept
    if (WrittenHere(&st))
        return 1;
    char keep[PATH_MAX_BYTES + 16];
    if (snprintf(keep, sizeof(keep), "%s%s", target, suffix) >= (int)sizeof(keep))
        return Failed(ENAMETOOLONG);
    struct stat old;
    if (lstat(keep, &old) == 0 && !S_ISDIR(old.st_mode))
        unlink(keep);
    // a second link costs nothing and leaves the file in its place until the
    // new one takes it; where the file system has no links, a rename
    if (link(target, keep) != 0 && rename(target, keep) != 0)
        return Failed(errno);
    if (kept && keptSize > 0)
        snprintf(kept, keptSize, "%s", keep);
    return 1;
}

int PlatFileWriteName(const char *path, char *out, int size)
{
    char resolved[PATH_MAX_BYTES];
    if (!path || !out || size <= 0)
        return Failed(EINVAL);
    out[0] = 0;
    if (PlatResolvePath(path, resolved, sizeof(resolved)) < 0)
        return Failed(ENAMETOOLONG);
    if (!FollowLinks(resolved, out, size))
        return 0;
    return strcmp(out, resolved) == 0 ? 1 : 2;
}

int PlatFileWriteWholeKeeping(const char *path, const void *data, long size, const char *keepSuffix, char *kept,
                              int keptSize)
{
    if (kept && keptSize > 0)
        kept[0] = 0;
    char resolved[PATH_MAX_BYTES], real[PATH_MAX_BYTES];
    if (!path || size < 0 || (!data && size))
        return Failed(EINVAL);
    if (PlatResolvePath(path, resolved, sizeof(resolved)) < 0)
        return Failed(ENAMETOOLONG);
    if (!FollowLinks(resolved, real, sizeof(real)))
        return 0;
    const char *slash = strrchr(real, '/');
    int folderLength = slash ? (int)(slash - real) + 1 : 0;
    if (!real[folderLength])
        return Failed(EISDIR);   // names a folder
    // ".name.tarnwick-part-XXXXXX" beside the file: mkstemp makes the name unique
    char temporary[PATH_MAX_BYTES + 32];
    int n = snprintf(temporary, sizeof(temporary), "%.*s.%s%sXXXXXX", folderLength, real, real + folderLength,
                     temporaryMark);
    if (n < 0 || n >= (int)sizeof(temporary))
        return Failed(ENAMETOOLONG);
    char folderPart[PATH_MAX_BYTES];
    snprintf(folderPart, sizeof(folderPart), "%.*s", folderLength, real);
    RemoveStaleTemporaries(folderPart, real + folderLength);
    int fd = mkstemp(temporary);
    if (fd < 0)
        return Failed(errno);
    flock(fd, LOCK_EX);   // ours while it is written: never taken as stale
    // the new file keeps the permissions of an old one this program can read;
    // one written in place of a file it could not read (or of none) gets the
    // usual ones, so that what it writes can be read back
    struct stat st;
    mode_t mask = umask(0);
    umask(mask);
    int readable = stat(real, &st) == 0 && faccessat(AT_FDCWD, real, R_OK, AT_EACCESS) == 0;
    fchmod(fd, readable ? (st.st_mode & 07777) : (0666 & ~mask));
    int ok = WriteAll(fd, (const char *)data, size) && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        error = errno;
        ok = 0;
    }
    if (ok && keepSuffix && !KeepOldFile(real, keepSuffix, kept, keptSize)) {
        error = fileError;
        ok = 0;
    }
    if (ok && rename(temporary, real) != 0) {
        error = errno;
        ok = 0;
    }
    if (!ok) {
        unlink(temporary);
        return Failed(error ? error : EIO);
    }
    RememberWritten(real);
    // the rename itself reaches the disk with its folder
    char folder[PATH_MAX_BYTES];
    snprintf(folder, sizeof(folder), "%.*s", folderLength ? folderLength : 1, folderLength ? real : ".");
    int dirFd = open(folder, O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return 1;
}

int PlatFileWriteWhole(const char *path, const void *data, long size)
{
    return PlatFileWriteWholeKeeping(path, data, size, nullptr, nullptr, 0);
}

static int IsSeparator(char c) { return c == '/' || c == '\\'; }

int PlatPathJoin(char *out, int size, const char *dir, const char *name)
{
    if (!out || size <= 0)
        return 0;
    if (!dir)
        dir = "";
    if (!name)
        name = "";
    size_t dirLength = strlen(dir), nameLength = strlen(name);
    int slash = dirLength && nameLength && !IsSeparator(dir[dirLength - 1]) && !IsSeparator(name[0]);
    if (dirLength + slash + nameLength + 1 > (size_t)size) {
        out[0] = 0;
        return 0;
    }
    memmove(out, dir, dirLength);
    if (slash)
        out[dirLength] = '/';
    memcpy(out + dirLength + slash, name, nameLength + 1);
    return 1;
}
