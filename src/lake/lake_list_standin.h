#pragma once
// Stand-in for the lake list's entries until the lake list is built: what
// the menus' lake list reads of one entry.

#include <cstdint>

struct LakeListEntry {
    char displayName[100] = {};
    char fileName[100] = {};
    // Bit n set: the lake offers game type n.
    uint32_t gameTypes = 0;
};
