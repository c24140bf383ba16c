#pragma once
// Small sound files built in code for the reader tests: canonical WAV files
// with every header field settable, and Ogg Vorbis files encoded from a sine
// with libvorbisenc (the encoder is deterministic, so the same input gives the
// same bytes), plus helpers that take Ogg pages apart and mend their checksums.

#include <dirent.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../core/temp_home.h"
#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "sound/snd_stream.h"

struct WaveLayout {
    const char* riff = "RIFF";
    const char* wave = "WAVE";
    const char* fmtId = "fmt ";
    uint32_t fmtSize = 16;
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint16_t blockAlign = 4;
    const char* dataId = "data";
    uint32_t extraFmtBytes = 0; // bytes after the 16-byte body (fmtSize says so)
    int64_t declaredSize = -1;  // the header's data size; -1: the real size
    std::vector<uint8_t> data;
};

inline std::vector<uint8_t> counting_bytes(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return v;
}

inline std::string wave_bytes(const WaveLayout& s) {
    ByteWriter w;
    uint32_t size = s.declaredSize < 0 ? static_cast<uint32_t>(s.data.size())
                                       : static_cast<uint32_t>(s.declaredSize);
    w.bytes(s.riff, 4);
    w.u32(size + 36 + s.extraFmtBytes);
    w.bytes(s.wave, 4);
    w.bytes(s.fmtId, 4);
    w.u32(s.fmtSize + s.extraFmtBytes);
    w.u16(s.tag);
    w.u16(s.channels);
    w.u32(s.rate);
    w.u32(s.rate * s.blockAlign);
    w.u16(s.blockAlign);
    w.u16(s.bits);
    for (uint32_t i = 0; i < s.extraFmtBytes; ++i)
        w.u8(0);
    w.bytes(s.dataId, 4);
    w.u32(size);
    w.bytes(s.data.data(), s.data.size());
    return std::string(w.data().begin(), w.data().end());
}

// Interleaved 16-bit samples: channel c is a sine of (c + 1) x freq Hz at half
// of full scale, so a swapped or shifted channel shows.
inline std::vector<int16_t> sine_pcm(int channels, int rate, int frames, double freq = 440.0) {
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(
                std::lround(16000.0 * std::sin(2.0 * M_PI * freq * (c + 1) * i / rate)));
    return pcm;
}

inline void append_page(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

// Encodes interleaved samples as one Ogg Vorbis stream (VBR quality 0.4).
// With pagePackets above 0 every page ends after that many audio packets, so
// short sounds still have many pages to damage.
inline std::string encode_ogg(const std::vector<int16_t>& pcm, int channels, int rate,
                              int serial = 4711, int pagePackets = 0) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        return {};
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    std::string out;
    ogg_packet head, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &head, &comment, &code);
    ogg_stream_packetin(&os, &head);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page))
        append_page(out, page);

    int packets = 0;
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                if (pagePackets > 0 && ++packets % pagePackets == 0)
                    while (ogg_stream_flush(&os, &page))
                        append_page(out, page);
                while (ogg_stream_pageout(&os, &page))
                    append_page(out, page);
            }
        }
    };
    const int frames = static_cast<int>(pcm.size() / channels);
    for (int at = 0; at < frames; at += 1024) {
        int n = std::min(1024, frames - at);
        float** buffer = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = pcm[static_cast<size_t>(at + i) * channels + c] / 32768.0f;
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page))
        append_page(out, page);

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

inline std::string ogg_sine(int channels, int rate, int frames, int serial = 4711,
                            int pagePackets = 0) {
    return encode_ogg(sine_pcm(channels, rate, frames), channels, rate, serial, pagePackets);
}

// The pages of an Ogg file as byte ranges; stops at the first malformed page.
struct OggPageSpan {
    size_t offset;
    size_t size;
};

inline std::vector<OggPageSpan> ogg_pages(const std::string& bytes) {
    std::vector<OggPageSpan> pages;
    size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        size_t segments = static_cast<uint8_t>(bytes[at + 26]);
        if (at + 27 + segments > bytes.size()) break;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += static_cast<uint8_t>(bytes[at + 27 + i]);
        size_t size = 27 + segments + body;
        if (at + size > bytes.size()) break;
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}

// Recomputes the checksum of the page at span after its bytes were changed.
inline void ogg_mend_checksum(std::string& bytes, const OggPageSpan& span) {
    unsigned char* base = reinterpret_cast<unsigned char*>(&bytes[span.offset]);
    long headerLen = 27 + base[26];
    ogg_page page{base, headerLen, base + headerLen, static_cast<long>(span.size) - headerLen};
    ogg_page_checksum_set(&page);
}

inline void put_u32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// Open file descriptors of this process, to show that nothing is left open.
inline int open_fd_count() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++n;
        closedir(dir);
    }
    return n;
}

// A fresh home with the debug log in it; files are written into the home.
class SoundFileTest : public ::testing::Test {
protected:
    void SetUp() override { debug_log_init_paths(); }
    void TearDown() override { g_logPath.clear(); }
    std::string put(const std::string& name, const std::string& bytes) {
        std::string path = home.path + "/" + name;
        write_file_bytes(path, bytes);
        return path;
    }
    std::string log() const { return file_is_there(g_logPath) ? read_file_bytes(g_logPath) : ""; }
    TempHome home;
};

// Reads until the stream ends or fails, in requests of chunk bytes; every
// request must deliver something or end the stream, so the loop is bounded.
struct ReadOutcome {
    std::string bytes;
    int result = 0;       // the result of the last read
    int reads = 0;        // reads that delivered bytes
    bool overrun = false; // a read delivered more than asked, or reading never ended
};

inline ReadOutcome read_to_end(SndStream& reader, uint32_t chunk) {
    ReadOutcome out;
    std::vector<char> buffer(chunk);
    for (;;) {
        uint32_t got = 0xDEADBEEF;
        out.result = reader.read(chunk, buffer.data(), &got);
        if (got > chunk) {
            out.overrun = true;
            break;
        }
        if (got == 0 || out.result != 0) {
            out.bytes.append(buffer.data(), got);
            break;
        }
        out.bytes.append(buffer.data(), got);
        ++out.reads;
        if (out.bytes.size() > (64u << 20)) { // far more than any fixture holds
            out.overrun = true;
            break;
        }
    }
    return out;
}
