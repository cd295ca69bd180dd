// fuzz_menuscript.cpp -- libFuzzer target: arbitrary bytes as the words of a
// menu script, in a buffer of exactly that many words: the walker, the shape
// check and the finders must stay inside it and always end.
#include "frontend/menutable.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<uint32_t> words(size / 4);
    if (!words.empty())
        memcpy(words.data(), data, words.size() * 4);
    MenuScript script = {words.empty() ? nullptr : words.data(), (int32_t)words.size()};
    MenuToken t;
    int32_t at = 0, steps = 0;
    while (MenuWalkNext(&script, &at, &t) == 1) {
        if (t.at < 0 || t.operandCount < 0 || t.at + 1 + t.operandCount > script.count || at <= t.at)
            abort();
        if (++steps > script.count)
            abort();   // every step moves on
    }
    char why[64];
    MenuScriptCheck(&script, why, sizeof(why));
    for (int n = 0; n < 14; n++) {
        uint32_t *action = MenuFindAction(&script, n);
        if (action && (action < words.data() || action + 2 > words.data() + words.size()))
            abort();
    }
    MenuFindItemText(&script);
    MenuFindChoices(&script, &t);
    return 0;
}
