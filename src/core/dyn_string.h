#pragma once
// The program's own heap text with a stored length. The text is a plain heap
// block (malloc/free) ending in a zero byte and is never null while the
// string lives. A null text argument counts as the empty text.

#include <cstdint>

class DynString {
public:
    DynString(const char* text = nullptr);
    DynString(const DynString& other); // as initCopy
    DynString(DynString&& other) noexcept;
    DynString& operator=(const DynString& other);
    ~DynString();

    // Decimal text of a value ("%d").
    static DynString fromInt(int32_t value);

    // Copy of other's text, measured by its terminator.
    void initCopy(const DynString& other);
    void assign(const char* text);
    // Assigns from a string passed by value and frees the temporary's text.
    void assignTemp(DynString temporary);
    // Exactly n bytes plus a terminator; length n.
    void assignBytes(const void* bytes, int32_t n);
    void append(const char* text);
    void appendHex32(uint32_t value); // eight lowercase digits
    void prependBackslash();
    void clear();

    // Reads the counted text form: a signed 32-bit little-endian length and
    // that many bytes. Returns the bytes consumed (length + 4) with *ok 1, or
    // 0 with *ok 0 when the buffer is null, shorter than 4 bytes or shorter
    // than the length; a negative length also clears the string. Never reads
    // outside buffer[0..size). ok may be null.
    int32_t readFromBuffer(const void* buffer, int64_t size, uint8_t* ok);

    char* text = nullptr;
    int32_t length = 0;
};
