/*
 * Keeps a heap text and its stored length in step, so each operation that replaces the block also
 * sets the length. Lengths come from the terminator except in assignBytes, which takes a count and
 * can hold zero bytes; append and prependBackslash go by the stored length, while copies go
 * through assign and stop at the first zero byte. readFromBuffer builds on assignBytes and clear.
 */
#include "core/dyn_string.h"

#include "core/byte_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// A fresh heap block holding n bytes and a terminator.
static char* copy_block(const void* bytes, size_t n) {
    char* block = static_cast<char*>(std::malloc(n + 1));
    if (n) std::memcpy(block, bytes, n);
    block[n] = 0;
    return block;
}

DynString::DynString(const char* source) {
    if (!source) source = "";
    size_t n = std::strlen(source);
    text = copy_block(source, n);
    length = static_cast<int32_t>(n);
}

DynString::DynString(const DynString& other) : DynString(other.text) {}

// Takes over the block and leaves the source a fresh empty one, so the source can still be
// appended to, copied or destroyed.
DynString::DynString(DynString&& other) noexcept : text(other.text), length(other.length) {
    other.text = copy_block("", 0);
    other.length = 0;
}

DynString& DynString::operator=(const DynString& other) {
    if (this != &other) assign(other.text);
    return *this;
}

DynString::~DynString() {
    std::free(text);
    text = nullptr;
}

DynString DynString::fromInt(int32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    return DynString(digits);
}

void DynString::initCopy(const DynString& other) {
    assign(other.text);
}

void DynString::assign(const char* source) {
    if (!source) source = "";
    size_t n = std::strlen(source);
    // Copy before freeing: the source may lie inside our own text.
    char* block = copy_block(source, n);
    std::free(text);
    text = block;
    length = static_cast<int32_t>(n);
}

void DynString::assignTemp(DynString temporary) {
    assign(temporary.text);
    std::free(temporary.text);
    // The parameter's destructor still runs on return; with null its free does nothing, where the
    // old pointer would be freed twice.
    temporary.text = nullptr;
}

void DynString::assignBytes(const void* bytes, int32_t n) {
    if (n < 0 || (!bytes && n > 0)) n = 0;
    char* block = copy_block(bytes, static_cast<size_t>(n));
    std::free(text);
    text = block;
    length = n;
}

void DynString::append(const char* source) {
    if (!source || !*source) return;
    size_t add = std::strlen(source);
    size_t old = static_cast<size_t>(length);
    char* block = static_cast<char*>(std::malloc(old + add + 1));
    // The stored length keeps zero bytes inside the old text, and add + 1 brings the source's
    // terminator along. Freeing comes last because source may point into text.
    std::memcpy(block, text, old);
    std::memcpy(block + old, source, add + 1);
    std::free(text);
    text = block;
    length = static_cast<int32_t>(old + add);
}

void DynString::appendHex32(uint32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value));
    append(digits);
}

void DynString::prependBackslash() {
    size_t old = static_cast<size_t>(length);
    char* block = static_cast<char*>(std::malloc(old + 2));
    block[0] = '\\';
    // Copies old + 1 bytes to take the terminator too: "abc" needs a block of 5 and gets length 4.
    std::memcpy(block + 1, text, old + 1);
    std::free(text);
    text = block;
    length = static_cast<int32_t>(old + 1);
}

void DynString::clear() {
    std::free(text);
    text = copy_block("", 0);
    length = 0;
}

int32_t DynString::readFromBuffer(const void* buffer, int64_t size, uint8_t* ok) {
    if (ok) *ok = 0;
    if (!buffer || size < 4) return 0;
    ByteReader in(buffer, static_cast<size_t>(size));
    int32_t n = in.i32();
    if (n < 0) {
        clear();
        return 0;
    }
    // A count larger than what is left keeps the present text, unlike a negative one.
    if (!in.need(static_cast<uint64_t>(n))) return 0;
    if (n == 0)
        clear();
    else
        assignBytes(in.cursor(), n);
    if (ok) *ok = 1;
    // The count field is included: 3 followed by "abc" consumes 7 bytes.
    return n + 4;
}
