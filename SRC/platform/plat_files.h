// plat_files.h -- content files by Windows-style paths.
// "c:\Data\Foo.TXD" style paths are turned into Linux paths: backslashes become
// slashes, a drive letter is dropped, and a component that does not exist with
// its exact name is matched without regard to letter case. Whole files are
// written through a temporary file and a rename (through a symbolic link to
// the file it names); paths are joined by one joiner.
#ifndef PLAT_FILES_H
#define PLAT_FILES_H

#include <stdio.h>

// Resolves a path into out (size bytes). Returns 1 when the resolved path
// exists, 0 when it does not (out then holds the best guess, with the
// components found so far in their real case), -1 when it does not fit.
int PlatResolvePath(const char *path, char *out, int size);
// fopen through the resolver. Null on failure.
FILE *PlatFileOpen(const char *path, const char *mode);
// Reads a whole file into a new buffer (free with PlatFileFree). Returns the
// buffer and its size, or null. maxSize bounds what is accepted. Only a
// regular file is read, and the open never waits (a FIFO gives null at once).
unsigned char *PlatFileLoad(const char *path, long maxSize, long *size);
// A regular file opened for reading ("rb") without waiting, as PlatFileLoad
// opens it; null for anything else.
FILE *PlatFileOpenRegular(const char *path);
enum {
    PLAT_FILE_MISSING = 0,
    PLAT_FILE_REGULAR = 1,
    PLAT_FILE_OTHER = 2,
    PLAT_FILE_FOLDER = 3,
    PLAT_FILE_UNKNOWN = 4,
};
// What a path names: nothing (no such name, or a link to nothing), a regular
// file, a folder, something else (a FIFO, a device, a socket), or a name that
// cannot be examined for another reason (a loop of symbolic links, a folder
// that may not be searched, a read error): PlatFileError then says why.
int PlatFileKind(const char *path);
// What a path names, for a log line: "nothing", "a file", "a folder",
// "a FIFO", "a device", "a socket", "a loop of symbolic links" or "a name
// that cannot be examined".
const char *PlatFileWhat(const char *path);
// Why the last PlatFileKind, PlatFileLoad or whole-file write failed.
const char *PlatFileError(void);
void PlatFileFree(unsigned char *buffer);
int PlatFileExists(const char *path);
int PlatFileDelete(const char *path);
int PlatFileRename(const char *from, const char *to);
int PlatMakeDirectory(const char *path);
int PlatSetCurrentDirectory(const char *path);
// The folder the program was started in (taken before the first change of the
// current folder), ending without a '/'.
const char *PlatStartDirectory(void);

// Writes size bytes as the whole file at path: into a new temporary file with
// a unique name in the same folder (so two programs writing into one folder
// never meet), flushed to the disk, then renamed over path. The old file
// stays as it was unless the new one is complete. A path that is a symbolic
// link is followed to the file it names (a player file kept in a synced
// folder), and that file is replaced the same way, beside itself; a loop of
// links, or a name that cannot be examined, is refused. Temporaries of the
// same file that an earlier, killed write left behind are removed first:
// only the writer's own, whose names (".name.tarnwick-part-" and six letters
// or digits) no player would choose. The new file keeps the permissions of
// the old one when this program can read that, else it gets the usual ones
// (0666 under the umask). Returns 1 or 0 (PlatFileError says why).
int PlatFileWriteWhole(const char *path, const void *data, long size);
// The name a whole-file write of path writes: path resolved, and through its
// symbolic links to the file they name. 1 (the name itself), 2 (a link: out
// names the file it leads to), or 0 (a loop, a name that cannot be examined:
// PlatFileError says why).
int PlatFileWriteName(const char *path, char *out, int size);
// The same write, keeping the file it replaces (when there is one) as the
// file's name followed by keepSuffix, which replaces any copy kept before:
// the old file takes that name as a second link or by a rename, so every
// byte is kept and none is copied. A file this program itself wrote, and no
// one changed since, holds nothing to keep: it is replaced without being
// kept, and a copy kept before stays. kept (keptSize bytes, may be null)
// receives the kept file's path, or "" when there was no file to keep.
// When the old file cannot be kept nothing is written: 0.
int PlatFileWriteWholeKeeping(const char *path, const void *data, long size, const char *keepSuffix, char *kept,
                              int keptSize);

// out = dir followed by name, with a '/' between them when neither dir ends
// nor name starts with a separator ('/' or '\\'); an empty dir gives name.
// out may be dir, not name. Returns 1, or 0 (out empty) when it does not fit
// in size bytes.
int PlatPathJoin(char *out, int size, const char *dir, const char *name);

#endif
