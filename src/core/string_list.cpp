/*
 * Converts a list of heap-allocated DynStrings to and from one flat block of bytes, and frees
 * them. Writing puts out the count, the header, every length and then the string bytes, and
 * reading takes them back in that order, so both sides and the size formula must change together.
 * The writer does no bounds check: its caller sizes the buffer from the same, unchanged list.
 */
#include "core/string_list.h"

#include "core/byte_reader.h"

#include <cstring>
#include <vector>

StringList::~StringList() {
    clear();
}

void StringList::clear() {
    // Each item is nulled after its delete, so no node holds a dangling pointer when items.clear()
    // runs.
    for (ListNode* node = items.head->next; node != items.tail; node = node->next) {
        delete static_cast<DynString*>(node->item);
        node->item = nullptr;
    }
    items.clear();
}

void StringList::append(const char* text) {
    items.append(new DynString(text));
}

DynString* StringList::at(int32_t index) {
    return static_cast<DynString*>(items.itemAt(index));
}

int64_t StringList::serializedSize() {
    // Two strings of 3 and 5 bytes take 20 + 8 + 8 = 36 bytes.
    int64_t size = 20 + 4 * static_cast<int64_t>(items.count);
    for (ListNode* node = items.head->next; node != items.tail; node = node->next)
        size += static_cast<DynString*>(node->item)->length;
    return size;
}

static uint8_t* put_i32(uint8_t* out, int32_t value) {
    store_le32(out, static_cast<uint32_t>(value));
    return out + 4;
}

int64_t StringList::serialize(void* out) {
    uint8_t* p = static_cast<uint8_t*>(out);
    p = put_i32(p, items.count);
    for (int32_t value : header)
        p = put_i32(p, value);
    // Both passes move the list's current position, so a caller stepping through items must set it
    // again afterwards.
    items.first();
    for (int32_t i = 0; i < items.count; ++i, items.next())
        p = put_i32(p, static_cast<DynString*>(items.current())->length);
    items.first();
    for (int32_t i = 0; i < items.count; ++i, items.next()) {
        const DynString* s = static_cast<DynString*>(items.current());
        std::memcpy(p, s->text, static_cast<size_t>(s->length));
        p += s->length;
    }
    return p - static_cast<uint8_t*>(out);
}

bool StringList::deserialize(const void* buffer, int64_t size) {
    clear();
    if (!buffer || size < 4) return false;
    ByteReader in(buffer, static_cast<size_t>(size));
    int32_t count = in.i32();
    // In 64 bits: a huge count cannot wrap the table size below the data.
    if (count < 0 || size < 20 + 4 * static_cast<int64_t>(count)) return false;
    // The header is overwritten before the strings are checked, and clear() does not restore it
    // after a failure.
    for (int32_t& value : header)
        value = in.i32();
    std::vector<int32_t> lengths(static_cast<size_t>(count));
    for (int32_t& length : lengths)
        length = in.i32();
    if (!in.ok()) return false;
    for (int32_t length : lengths) {
        // The sign is tested before the cast, which would turn -1 into a huge unsigned length.
        if (length < 0 || !in.need(static_cast<uint64_t>(length))) {
            clear();
            return false;
        }
        DynString* s = new DynString;
        s->assignBytes(in.cursor(), length);
        in.skip(static_cast<uint64_t>(length));
        items.append(s);
    }
    return true;
}
