#pragma once
// A list of owned DynStrings with four header integers and a flat binary form
// carried inside network messages (integers 32-bit little-endian, signed):
//   0            count of strings
//   4            the four header integers
//   20           count lengths, one per string in list order
//   20 + 4*count the string bytes back to back, without terminators
// No magic, version or checksum: the carrying message supplies those.

#include "core/dyn_string.h"
#include "core/list.h"

#include <cstdint>

class StringList {
public:
    StringList() = default;
    ~StringList();
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    // Frees every DynString and removes all nodes; the header stays.
    void clear();
    // Appends an owned copy of a text.
    void append(const char* text);
    // The string at an index, null when out of range.
    DynString* at(int32_t index);

    // Bytes the binary form takes: 20 + 4 * count + the sum of the lengths.
    int64_t serializedSize();
    // Writes the binary form into a buffer of serializedSize() bytes and
    // returns the size written.
    int64_t serialize(void* out);
    // Rebuilds the list from size bytes of the binary form; false on a
    // malformed form, which leaves an empty list. Bytes beyond the last
    // string are ignored.
    bool deserialize(const void* buffer, int64_t size);

    List items; // items are DynString*, owned
    int32_t header[4] = {0, 0, 0, 0};
};
