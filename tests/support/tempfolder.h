// tempfolder.h -- a new folder for temporary files where the environment's
// TMPDIR says (/tmp without one): the tests' scratch root and the benchmarks'
// sample data root are both made with it.
#ifndef TEMPFOLDER_H
#define TEMPFOLDER_H

#include <stdlib.h>

#include <string>
#include <vector>

// A new empty folder STEM-XXXXXX in $TMPDIR (/tmp when it is not set): its
// path, or "" when none could be made; pattern gets the name tried.
inline std::string MakeTempFolder(const char *stem, std::string *pattern)
{
    const char *base = getenv("TMPDIR");
    *pattern = std::string(base && *base ? base : "/tmp") + "/" + stem + "-XXXXXX";
    std::vector<char> buffer(pattern->begin(), pattern->end());
    buffer.push_back(0);
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

#endif
