#pragma once
// SHA-1 (FIPS 180-1): big-endian words, 64-byte blocks, standard padding.
// The digest is handed out as five 32-bit words or as 40 lowercase
// hexadecimal characters, the form every login, records exchange and
// integrity field sends or compares.

#include <cstddef>
#include <cstdint>

class DynString;

class SHA1 {
public:
    SHA1();
    virtual ~SHA1();

    // Back to the initial state: empty message, flags clear, text empty.
    void reset();
    // Appends message bytes. Input after the digest was finished (or after an
    // overflow of the 64-bit length) marks the object corrupted and is ignored.
    void addBytes(const void* data, size_t length);
    // Pads once and copies H0..H4 out; false when corrupted.
    bool finish(uint32_t words[5]);
    // Digest of a zero-terminated text (null counts as empty) as 40 lowercase
    // hexadecimal digits in the object's own buffer, valid until the next
    // digest on this object.
    const char* hexDigestOfText(const char* text);

    bool corrupted() const { return corrupted_; }
    const char* text() const { return text_; }

private:
    void compressBlock();
    void padFinalBlock();

    char text_[41];
    uint32_t h_[5];
    uint32_t lengthLow_; // message length in bits
    uint32_t lengthHigh_;
    uint8_t block_[64];
    int blockUsed_;
    bool computed_;
    bool corrupted_;
};

// SHA-1 of a whole file as 40 lowercase hexadecimal digits in out (emptied
// first). False, with out empty, when the file is missing, empty or cannot
// be read in full.
bool file_sha1_hex(const char* path, DynString& out);
