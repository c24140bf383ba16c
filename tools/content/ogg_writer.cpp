/*
 * Encodes interleaved float samples to Ogg Vorbis in memory, then passes the finished bytes to
 * atomic_write_file in one call. ogg_vorbis_write sets up a VorbisEncoder, emits the three header
 * packets, then feeds the samples in chunks, draining finished pages after each. Its early returns
 * leave the release of library state to the VorbisEncoder destructor.
 */
#include "ogg_writer.h"

#include <cstdio>
#include <cstring>

#include <vorbis/vorbisenc.h>

#include "core/atomic_file.h"

namespace {

void append_page(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Owns the encoder state for one file.
struct VorbisEncoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Each flag is set once its init calls are done, so the destructor clears only state that was
    // set up.
    bool dspReady = false;
    bool streamReady = false;

    VorbisEncoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    // Tears down in reverse order of set-up: block and dsp refer to info, so info goes last.
    ~VorbisEncoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    // Moves every finished block into pages.
    void drain(std::vector<unsigned char>& out) {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // A page comes out only when enough data has gathered; the rest waits in the
                // stream for a later call or the final flush.
                while (ogg_stream_pageout(&stream, &page) != 0)
                    append_page(out, page);
            }
        }
    }
};

} // namespace

int ogg_vorbis_write(const std::filesystem::path& path, const std::vector<float>& samples,
                     int channels, int sampleRate, float quality, uint32_t serial) {
    // channels is tested first because the modulo would divide by zero. An empty vector passes.
    if (channels < 1 || sampleRate < 1 || samples.size() % channels != 0) return -1;
    VorbisEncoder enc;
    if (vorbis_encode_init_vbr(&enc.info, channels, sampleRate, quality) != 0) return -1;
    if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) return -1;
    vorbis_block_init(&enc.dsp, &enc.block);
    enc.dspReady = true;
    if (ogg_stream_init(&enc.stream, static_cast<int>(serial)) != 0) return -1;
    enc.streamReady = true;

    std::vector<unsigned char> out;
    out.reserve(samples.size() / 4 + 8192);
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&enc.stream, &id);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &codebooks);
    ogg_page page;
    // The audio starts on a fresh page, as decoders expect.
    while (ogg_stream_flush(&enc.stream, &page) != 0)
        append_page(out, page);

    const size_t frames = samples.size() / channels;
    constexpr size_t kChunk = 4096;
    for (size_t at = 0; at < frames; at += kChunk) {
        // 10000 frames go in as 4096, 4096 and 1808.
        const size_t n = frames - at < kChunk ? frames - at : kChunk;
        float** buf = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buf[c][i] = samples[(at + i) * channels + c];
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
        enc.drain(out);
    }
    // Zero frames marks the end of input, so the encoder gives up the blocks it still holds; the
    // drain must follow.
    vorbis_analysis_wrote(&enc.dsp, 0);
    enc.drain(out);
    // Forces out the last, partly filled page.
    while (ogg_stream_flush(&enc.stream, &page) != 0)
        append_page(out, page);

    return atomic_write_file(path.c_str(), out.data(), out.size());
}
