#pragma once
// Bounded little-endian reading and writing of binary forms. Every binary
// format and network message goes through these: a read past the end fails
// the whole parse instead of touching memory outside the buffer.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A 32-bit little-endian word stored into, or loaded from, four bytes that
// the caller has already bounded (a fixed header field, a patched count).
inline void store_le32(void* out, uint32_t v) {
    uint8_t* b = static_cast<uint8_t*>(out);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t load_le32(const void* in) {
    const uint8_t* b = static_cast<const uint8_t*>(in);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

class ByteReader {
public:
    ByteReader(const void* data, size_t size)
        : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}

    bool ok() const { return ok_; }
    size_t position() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
    const uint8_t* cursor() const { return data_ + pos_; }

    // True when n more bytes are there; otherwise the reader fails.
    bool need(uint64_t n) {
        if (!ok_ || n > size_ - pos_) {
            ok_ = false;
            return false;
        }
        return true;
    }
    bool skip(uint64_t n) {
        if (!need(n)) return false;
        pos_ += static_cast<size_t>(n);
        return true;
    }
    bool seek(size_t pos) {
        if (!ok_ || pos > size_) return ok_ = false;
        pos_ = pos;
        return true;
    }

    uint8_t u8() { return need(1) ? data_[pos_++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(le(2)); }
    uint32_t u32() { return static_cast<uint32_t>(le(4)); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint64_t u64() { return le(8); }
    float f32() {
        uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    double f64() {
        uint64_t bits = u64();
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    // Copies n bytes out; fails without writing when they are not there.
    bool bytes(void* out, uint64_t n) {
        if (!need(n)) return false;
        if (n) std::memcpy(out, data_ + pos_, static_cast<size_t>(n));
        pos_ += static_cast<size_t>(n);
        return true;
    }
    // A 32-bit signed length followed by that many bytes.
    bool countedText(std::string& out) {
        int32_t n = i32();
        if (!ok_ || n < 0 || !need(static_cast<uint64_t>(n))) return ok_ = false;
        out.assign(reinterpret_cast<const char*>(data_ + pos_), static_cast<size_t>(n));
        pos_ += static_cast<size_t>(n);
        return true;
    }

private:
    uint64_t le(int n) {
        if (!need(static_cast<uint64_t>(n))) return 0;
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += static_cast<size_t>(n);
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

class ByteWriter {
public:
    std::vector<uint8_t>& data() { return buf_; }
    const std::vector<uint8_t>& data() const { return buf_; }
    size_t size() const { return buf_.size(); }

    void u8(uint8_t v) { buf_.push_back(v); }
    void u16(uint16_t v) { le(v, 2); }
    void u32(uint32_t v) { le(v, 4); }
    void i32(int32_t v) { le(static_cast<uint32_t>(v), 4); }
    void u64(uint64_t v) { le(v, 8); }
    void f32(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(bits);
    }
    void f64(double f) {
        uint64_t bits;
        std::memcpy(&bits, &f, 8);
        u64(bits);
    }
    void bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        buf_.insert(buf_.end(), b, b + n);
    }
    void countedText(const std::string& s) {
        i32(static_cast<int32_t>(s.size()));
        bytes(s.data(), s.size());
    }

private:
    void le(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            buf_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> buf_;
};
