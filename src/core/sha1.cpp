#include "core/sha1.h"

#include "platform/text_file.h"

#include "core/dyn_string.h"

#include <cstdio>
#include <cstring>

namespace {

const uint32_t kInitial[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};

uint32_t rol(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

} // namespace

SHA1::SHA1() {
    reset();
}

SHA1::~SHA1() = default;

void SHA1::reset() {
    std::memcpy(h_, kInitial, sizeof h_);
    lengthLow_ = 0;
    lengthHigh_ = 0;
    std::memset(block_, 0, sizeof block_);
    blockUsed_ = 0;
    computed_ = false;
    corrupted_ = false;
    text_[0] = '\0';
}

void SHA1::addBytes(const void* data, size_t length) {
    if (length == 0) return;
    if (computed_ || corrupted_ || !data) {
        corrupted_ = true;
        return;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (length > 0) {
        size_t n = 64 - static_cast<size_t>(blockUsed_);
        if (n > length) n = length;
        std::memcpy(block_ + blockUsed_, p, n);
        blockUsed_ += static_cast<int>(n);
        p += n;
        length -= n;

        // The bit length is a 64-bit count kept as two halves.
        uint64_t bits = (static_cast<uint64_t>(lengthHigh_) << 32 | lengthLow_);
        uint64_t added = static_cast<uint64_t>(n) * 8;
        if (bits + added < bits) {
            corrupted_ = true;
            return;
        }
        bits += added;
        lengthLow_ = static_cast<uint32_t>(bits);
        lengthHigh_ = static_cast<uint32_t>(bits >> 32);

        if (blockUsed_ == 64) {
            compressBlock();
            blockUsed_ = 0;
        }
    }
}

void SHA1::compressBlock() {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = static_cast<uint32_t>(block_[4 * t]) << 24 |
               static_cast<uint32_t>(block_[4 * t + 1]) << 16 |
               static_cast<uint32_t>(block_[4 * t + 2]) << 8 | block_[4 * t + 3];
    for (int t = 16; t < 80; ++t)
        w[t] = rol(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        uint32_t temp = rol(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = rol(b, 30);
        b = a;
        a = temp;
    }
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
}

void SHA1::padFinalBlock() {
    block_[blockUsed_++] = 0x80;
    if (blockUsed_ > 56) {
        // No room for the length: finish this block and pad a fresh one.
        std::memset(block_ + blockUsed_, 0, 64 - static_cast<size_t>(blockUsed_));
        compressBlock();
        blockUsed_ = 0;
    }
    std::memset(block_ + blockUsed_, 0, 56 - static_cast<size_t>(blockUsed_));
    const uint32_t halves[2] = {lengthHigh_, lengthLow_};
    for (int i = 0; i < 8; ++i)
        block_[56 + i] = static_cast<uint8_t>(halves[i / 4] >> (8 * (3 - i % 4)));
    compressBlock();
    blockUsed_ = 0;
    std::memset(block_, 0, sizeof block_);
}

bool SHA1::finish(uint32_t words[5]) {
    if (corrupted_) return false;
    if (!computed_) {
        padFinalBlock();
        computed_ = true;
    }
    if (words) std::memcpy(words, h_, sizeof h_);
    return true;
}

const char* SHA1::hexDigestOfText(const char* text) {
    reset();
    if (text) addBytes(text, std::strlen(text));
    uint32_t words[5];
    if (!finish(words)) {
        text_[0] = '\0';
        return text_;
    }
    for (int i = 0; i < 5; ++i)
        std::snprintf(text_ + 8 * i, 9, "%08x", words[i]);
    return text_;
}

bool file_sha1_hex(const char* path, DynString& out) {
    out.clear();
    if (!path) return false;
    FILE* f = platform::binary_file_open(path, "rb");
    if (!f) return false;
    bool ok = false;
    if (fseeko(f, 0, SEEK_END) == 0) {
        off_t size = ftello(f);
        if (size > 0 && fseeko(f, 0, SEEK_SET) == 0) {
            // Read in pieces rather than whole: the digest is the same and a
            // large file costs no large allocation.
            SHA1 sha;
            uint8_t buf[16384];
            off_t left = size;
            while (left > 0) {
                size_t want =
                    left < static_cast<off_t>(sizeof buf) ? static_cast<size_t>(left) : sizeof buf;
                if (std::fread(buf, 1, want, f) != want) break;
                sha.addBytes(buf, want);
                left -= static_cast<off_t>(want);
            }
            uint32_t words[5];
            if (left == 0 && sha.finish(words)) {
                for (uint32_t w : words)
                    out.appendHex32(w);
                ok = true;
            }
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}
