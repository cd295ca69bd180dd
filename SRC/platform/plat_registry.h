// plat_registry.h -- the settings store shared with the launcher.
// A text file in the style of a .reg export: "[KEY\PATH]" lines, then
// "name"="text" (REG_SZ) or "name"=dword:0000002a (REG_DWORD) values.
// Its path is TARNWICK_REGISTRY, else $XDG_CONFIG_HOME/tarnwick/registry.reg
// (~/.config/tarnwick/registry.reg). Key names compare without case.
// Each key is written once with each of its values once (a key given in
// several sections, or a value given twice, is merged: the later value wins).
// Lines longer than PLAT_REG_LINE_MAX characters and malformed lines (an
// unclosed quote, no '=', a bad dword) are skipped whole with a line on
// standard error; a value whose line would not fit is refused. A rewrite
// keeps every line the store did not understand (those, comments, values
// outside any key) byte for byte, after the values of the key it stood under.
// The file is read once, and again only when it has changed on disk; a name
// that is not a regular file, or that cannot be examined (a loop of symbolic
// links) or read, is never written (nor opened, unless it is a file). A file
// larger than any store (64 MB) is not read: the next write keeps it whole
// beside the new store as its name followed by ".bad". A store that is a
// symbolic link is written through to the file it names.
#ifndef PLAT_REGISTRY_H
#define PLAT_REGISTRY_H

enum { PLAT_REG_NONE = 0, PLAT_REG_SZ = 1, PLAT_REG_DWORD = 4 };
enum { PLAT_REG_LINE_MAX = 2047 };

// The file the store lives in.
const char *PlatRegistryPath(void);
// 1 when the key exists.
int PlatRegKeyExists(const char *key);
// Creates a key (and its file when needed). Returns 1 or 0.
int PlatRegCreateKey(const char *key);
// Reads a value: returns its type (PLAT_REG_SZ or PLAT_REG_DWORD) or
// PLAT_REG_NONE when the key or value is missing. Strings are cut to fit size.
int PlatRegRead(const char *key, const char *name, char *text, int size, unsigned *dword);
// Writes a value, creating key and file. Returns 1, or 0 when it cannot be
// stored or the file could not be read whole (nothing is then written).
int PlatRegWriteString(const char *key, const char *name, const char *text);
int PlatRegWriteDword(const char *key, const char *name, unsigned value);

// For tests: how many times the file has been read in this run, and how many
// entries its lookups have compared.
int PlatRegistryReads(void);
long PlatRegistryProbes(void);

#endif
