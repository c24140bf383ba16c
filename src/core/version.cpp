/*
 * Answers build questions by searching the version text for the words of a null-ended list. Case
 * counts, so each spelling needs its own word.
 */
#include "core/version.h"

#include <cstring>

namespace {
bool version_contains_any(const char* const* words) {
    for (; *words; ++words)
        if (std::strstr(PV_VERSION_TEXT, *words)) return true;
    return false;
}
} // namespace

bool is_beta_version() {
    static const char* const words[] = {"beta", "Beta", "BETA", nullptr};
    return version_contains_any(words);
}

bool is_christmas_version() {
    static const char* const words[] = {"christ", "joulu", "Christ", "Joulu", nullptr};
    return version_contains_any(words);
}
