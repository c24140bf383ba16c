// The Ogg Vorbis reader: format and size from the stream, decoded PCM that
// matches what was encoded, seeking and rewinding, and damaged files that are
// refused or end their reads instead of hanging.
#include "sound/ogg_sound_read.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "sound_fixtures.h"

namespace {

class OggSoundRead : public SoundFileTest {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with a reader that has
    // never been opened.
    COggSoundRead reader;
};

// Joins byte pairs with the low byte first: 0x34, 0x12 becomes 0x1234. An odd byte at the end is
// dropped by the division.
std::vector<int16_t> as_samples(const std::string& bytes) {
    std::vector<int16_t> out(bytes.size() / 2);
    // Without the uint8_t casts a low byte of 0x80 or more would be sign-extended and overwrite
    // the high byte with ones.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                      static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return out;
}

// Energy of the difference over energy of the signal.
double relative_error(const std::vector<int16_t>& got, const std::vector<int16_t>& want) {
    // Only the common prefix is compared, so a caller has to check the lengths itself. Got {110,
    // 100} against want {100, 100} gives 100 / 20000 = 0.005.
    double err = 0, sig = 0;
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) {
        // Two samples can differ by 65535, whose square does not fit a 32-bit int, so the sums run
        // in double.
        double d = double(got[i]) - want[i];
        err += d * d;
        sig += double(want[i]) * want[i];
    }
    // An empty or silent reference gives 1.0, so it cannot pass as a perfect match.
    return sig > 0 ? err / sig : 1.0;
}

// Sets the page number of every page from the given one on to skip one number
// more than before, so each of them starts after a gap.
std::string with_gaps_from_page(std::string bytes, size_t firstGap) {
    std::vector<OggPageSpan> pages = ogg_pages(bytes);
    for (size_t i = firstGap; i < pages.size(); ++i) {
        // Bytes 18 to 21 of an Ogg page hold its sequence number. With firstGap 3, pages 3, 4 and
        // 5 become 4, 6 and 8, so one number is missing before each of them.
        put_u32(bytes, pages[i].offset + 18, static_cast<uint32_t>(i + (i - firstGap) + 1));
        // The page checksum covers the number too. With a stale one libogg would discard the page
        // instead of reporting a gap before it.
        ogg_mend_checksum(bytes, pages[i]);
    }
    return bytes;
}

// The header pages of a real stream, then pages that each hold one packet
// that is not audio and each follow a gap: a long run of holes with no
// samples between them.
std::string ogg_run_of_holes(int pageCount) {
    std::string valid = ogg_sine(1, 22050, 4000);
    std::vector<OggPageSpan> pages = ogg_pages(valid);
    std::string out;
    size_t headerPages = 0;
    for (const OggPageSpan& p : pages) {
        uint64_t granule = 0;
        // The granule position is eight bytes at offset 6 of the page. It is copied out because
        // the page can start at any address.
        std::memcpy(&granule, valid.data() + p.offset + 6, 8);
        // Vorbis header pages carry granule position 0, so the first other value marks the end of
        // the headers.
        if (granule != 0) break;
        out += valid.substr(p.offset, p.size);
        ++headerPages;
    }
    ogg_stream_state os;
    ogg_stream_init(&os, 4711);
    for (int i = 0; i < pageCount; ++i) {
        // A set lowest bit in the first byte marks a Vorbis packet as not audio, so 0x01 yields no
        // samples.
        unsigned char body[] = {0x01, 0x02, 0x03};
        // Packet numbers start at 3 because the three Vorbis headers are 0 to 2. The granule
        // position grows by 1024 a packet, so the stream claims a length although nothing in it
        // decodes; the last packet also ends the stream.
        ogg_packet packet{body, sizeof body, 0, i == pageCount - 1, (i + 1) * 1024, i + 3};
        ogg_stream_packetin(&os, &packet);
        ogg_page page;
        // Flushing after each packet forces it out on a page of its own; otherwise libogg would
        // gather many small packets on one page.
        while (ogg_stream_flush(&os, &page)) {
            size_t at = out.size();
            append_page(out, page);
            // libogg flags the first page of a fresh stream state as a beginning, but the copied
            // header pages already contain one.
            out[at + 5] &= ~0x02; // not the start of a stream
            // With two header pages, numbered 0 and 1, these pages get 3, 5, 7 and so on, which
            // leaves a gap before each.
            put_u32(out, at + 18, static_cast<uint32_t>(headerPages + 2 * i + 1));
            ogg_mend_checksum(out, {at, out.size() - at});
        }
    }
    ogg_stream_clear(&os);
    return out;
}

// The expected values follow from 16-bit samples: stereo at 44100 Hz has 4-byte frames and 44100 *
// 4 = 176400 bytes per second. The last case is a sound of a single frame, 2 bytes long.
TEST_F(OggSoundRead, FormatAndSizeFollowTheStream) {
    struct Case {
        int channels, rate, frames;
        uint16_t blockAlign;
        uint32_t bytesPerSecond;
    } cases[] = {
        {1, 22050, 5000, 2, 44100},
        {2, 44100, 7000, 4, 176400},
        {1, 8000, 1, 2, 16000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.rate << " Hz");
        std::string path = put("sound.sfo", ogg_sine(c.channels, c.rate, c.frames));
        uint32_t size = 0;
        ASSERT_EQ(reader.open(path.c_str(), &size), 0);
        EXPECT_EQ(size, uint32_t(c.frames) * c.channels * 2);
        const WAVEFORMATEX* f = reader.waveFormat();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->wFormatTag, 1);
        EXPECT_EQ(f->nChannels, c.channels);
        EXPECT_EQ(f->nSamplesPerSec, uint32_t(c.rate));
        EXPECT_EQ(f->wBitsPerSample, 16);
        EXPECT_EQ(f->nBlockAlign, c.blockAlign);
        EXPECT_EQ(f->nAvgBytesPerSec, c.bytesPerSecond);
        EXPECT_EQ(f->cbSize, 0);
        EXPECT_EQ(reader.close(), 0);
        EXPECT_FALSE(reader.isOpen());
        // The format is gone once the reader is closed, so it has to be looked at before close().
        EXPECT_EQ(reader.waveFormat(), nullptr);
    }
}

TEST_F(OggSoundRead, DecodesTheEncodedSineInOrderAndToItsLength) {
    const int frames = 22050; // half a second of stereo
    std::vector<int16_t> pcm = sine_pcm(2, 44100, frames);
    std::string path = put("sine.sfo", encode_ogg(pcm, 2, 44100));
    uint32_t size = 0;
    ASSERT_EQ(reader.open(path.c_str(), &size), 0);
    ASSERT_EQ(size, uint32_t(frames) * 4);
    // One request fills as far as it can: a whole second takes one read.
    ReadOutcome all = read_to_end(reader, 176400);
    EXPECT_EQ(all.result, 0);
    EXPECT_EQ(all.reads, 1);
    // relative_error() ignores missing samples, so the length has to be settled before the
    // comparison.
    ASSERT_EQ(all.bytes.size(), size);
    std::vector<int16_t> got = as_samples(all.bytes);
    // Vorbis is lossy, so the samples are compared by energy instead of one by one: the error may
    // reach 1% of the signal.
    EXPECT_LT(relative_error(got, pcm), 0.01);
    // The same samples with the channels swapped are far off: the order is right.
    std::vector<int16_t> swapped(pcm.size());
    for (size_t i = 0; i + 1 < pcm.size(); i += 2)
        swapped[i] = pcm[i + 1], swapped[i + 1] = pcm[i];
    EXPECT_GT(relative_error(got, swapped), 0.5);
}

TEST_F(OggSoundRead, SeekAndRewindLandOnTheSameSamplesAsReadingThrough) {
    std::string path = put("sine.sfo", ogg_sine(2, 22050, 20000));
    uint32_t size = 0;
    ASSERT_EQ(reader.open(path.c_str(), &size), 0);
    const std::string whole = read_to_end(reader, 8192).bytes;
    ASSERT_EQ(whole.size(), size);
    std::vector<char> buffer(4000);
    uint32_t got = 0;
    // The order makes the reader go both backward and forward. From frame 19000, byte 76000 of
    // 80000, exactly the 4000 requested bytes are left.
    for (uint32_t frame : {12345u, 100u, 0u, 19000u}) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(reader.seek(frame), 0);
        ASSERT_EQ(reader.read(4000, buffer.data(), &got), 0);
        ASSERT_EQ(got, std::min<uint32_t>(4000, size - frame * 4));
        EXPECT_EQ(std::string(buffer.data(), got), whole.substr(frame * 4, got));
    }
    ASSERT_EQ(reader.rewind(), 0);
    // The rewind starts from the end of the last read, and the other request size shows that the
    // bytes do not depend on how they are asked for.
    EXPECT_EQ(read_to_end(reader, 3000).bytes, whole);
}

TEST_F(OggSoundRead, NotOggLogsTheMessageAndThePathOnTwoLines) {
    std::string path = put("text.sfo", "this is a text file, not a sound\n");
    uint32_t size = 7;
    EXPECT_EQ(reader.open(path.c_str(), &size), -1);
    EXPECT_FALSE(reader.isOpen());
    // The whole log is compared, so a second message for the same refusal would fail too.
    EXPECT_EQ(log(), "File not an ogg-format:\r\n" + path + "\r\n");
}

TEST_F(OggSoundRead, RequestsThatAreNotWholeFramesEndInsteadOfHanging) {
    std::string path = put("sine.sfo", ogg_sine(2, 22050, 3000));
    ASSERT_EQ(reader.open(path.c_str(), nullptr), 0);
    std::vector<char> buffer(2000);
    uint32_t got = 0;
    // A stereo frame takes 4 bytes, so a request for 1001 is cut to 250 frames, and one for 3
    // delivers nothing yet succeeds.
    EXPECT_EQ(reader.read(1001, buffer.data(), &got), 0);
    EXPECT_EQ(got, 1000u);
    EXPECT_EQ(reader.read(3, buffer.data(), &got), 0);
    EXPECT_EQ(got, 0u);
    // Nothing was lost: the stream goes on from frame 250.
    EXPECT_EQ(read_to_end(reader, 1002).bytes.size(), 12000u - 1000u);
}

TEST_F(OggSoundRead, FailedRewindClosesTheReaderAndLaterReadsFail) {
    std::string path = put("sine.sfo", ogg_sine(1, 22050, 3000));
    ASSERT_EQ(reader.open(path.c_str(), nullptr), 0);
    std::vector<char> buffer(1000);
    uint32_t got = 0;
    ASSERT_EQ(reader.read(1000, buffer.data(), &got), 0);

    // The file is replaced while the reader has it open. The rewind has to notice, since it checks
    // the file anew.
    put("sine.sfo", "the sound was replaced by text\n");
    EXPECT_EQ(reader.rewind(), -1);
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(log(), "File not an ogg-format:\r\n" + path + "\r\n");
    // A nonzero start value shows that the failing read itself sets the count to 0.
    got = 5;
    EXPECT_NE(reader.read(1000, buffer.data(), &got), 0);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(reader.seek(0), E_FAIL);

    // A file that went missing, or changed its format, fails the rewind as well.
    std::string second = put("second.sfo", ogg_sine(1, 22050, 3000));
    // A reader that merely moved back in its open file would survive the removal on a POSIX
    // system. The stereo file is valid in itself, but no longer matches the mono format reported
    // at open.
    for (bool remove : {true, false}) {
        SCOPED_TRACE(remove ? "missing" : "other format");
        ASSERT_EQ(reader.open(second.c_str(), nullptr), 0);
        if (remove)
            std::remove(second.c_str());
        else
            put("second.sfo", ogg_sine(2, 22050, 3000));
        EXPECT_EQ(reader.rewind(), -1);
        EXPECT_FALSE(reader.isOpen());
        EXPECT_NE(reader.read(1000, buffer.data(), &got), 0);
        // Restores the mono file, without which the open of the second pass would fail after the
        // removal.
        put("second.sfo", ogg_sine(1, 22050, 3000));
    }
}

TEST_F(OggSoundRead, HolesInTheDataAreSkippedAndDecodingGoesOn) {
    std::string valid = ogg_sine(1, 44100, 88200, 4711, 4);
    ASSERT_GE(ogg_pages(valid).size(), 10u);
    // Pages 0 to 2 keep their numbers; from page 3 on every page follows a gap. The check for ten
    // pages ensures that several do.
    std::string path = put("gaps.sfo", with_gaps_from_page(valid, 3));
    uint32_t size = 0;
    ASSERT_EQ(reader.open(path.c_str(), &size), 0);
    ReadOutcome all = read_to_end(reader, 4096);
    EXPECT_EQ(all.result, 0);
    EXPECT_FALSE(all.overrun);
    // Most of the sound survives the gaps; nothing past its size comes out.
    EXPECT_GT(all.bytes.size(), size / 2);
    EXPECT_LE(all.bytes.size(), size);
}

TEST_F(OggSoundRead, LongRunOfHolesEndsTheReadWithAnError) {
    // Three times the retry limit, with no audio between the holes that could end the run.
    std::string path = put("holes.sfo", ogg_run_of_holes(3 * OGG_READ_HOLE_RETRIES));
    uint32_t size = 0;
    ASSERT_EQ(reader.open(path.c_str(), &size), 0);
    ASSERT_GT(size, 0u);
    std::vector<char> buffer(4096);
    uint32_t got = 5;
    EXPECT_EQ(reader.read(4096, buffer.data(), &got), -1);
    EXPECT_EQ(got, 0u);
}

TEST_F(OggSoundRead, ChainedLinksPlayOnUntilOneOfAnotherFormat) {
    std::string mono1 = ogg_sine(1, 22050, 1000, 1);
    std::string mono2 = ogg_sine(1, 22050, 700, 2);
    std::string stereo = ogg_sine(2, 22050, 500, 3);
    std::string mono3 = ogg_sine(1, 22050, 900, 4);
    std::string path = put("chain.sfo", mono1 + mono2 + stereo + mono3);
    uint32_t size = 0;
    ASSERT_EQ(reader.open(path.c_str(), &size), 0);
    // The size counts the links up to the first of another format: 1700 mono frames, 3400 bytes.
    // The last link is mono again but lies behind the stereo one, so it does not count.
    EXPECT_EQ(size, (1000u + 700u) * 2);
    ReadOutcome all = read_to_end(reader, 1000);
    EXPECT_EQ(all.result, 0);
    EXPECT_EQ(all.bytes.size(), size);
    EXPECT_EQ(reader.seek(1700), 0);
    EXPECT_EQ(read_to_end(reader, 1000).bytes.size(), 0u);
    EXPECT_EQ(reader.seek(1701), E_FAIL);
}

TEST_F(OggSoundRead, DamagedFilesAreRefusedOrReadToAnEnd) {
    const std::string valid = ogg_sine(2, 22050, 6000, 4711, 2);
    std::vector<OggPageSpan> pages = ogg_pages(valid);
    // The case that cuts the audio uses pages[size / 2 + 1]: index 2 with three pages, but past
    // the end with two.
    ASSERT_GE(pages.size(), 3u);
    auto zero_rate = [&] {
        std::string b = valid;
        // The packet starts after the 27-byte page header and the segment table, whose length is
        // in byte 26. The sample rate is at byte 12 of the identification header, so with one
        // segment it is at 27 + 1 + 12 = 40.
        put_u32(b, pages[0].offset + 27 + b[pages[0].offset + 26] + 12, 0);
        ogg_mend_checksum(b, pages[0]);
        return b;
    };
    // The identification header says 6 channels, the setup header still 2.
    auto patched_channels = [&] {
        std::string b = valid;
        // The channel count is the single byte just before the sample rate. With the checksum
        // mended, the page is accepted and the contradiction reaches the decoder.
        b[pages[0].offset + 27 + b[pages[0].offset + 26] + 11] = 6;
        ogg_mend_checksum(b, pages[0]);
        return b;
    };
    // Inverts up to 64 bytes and leaves the checksum stale on purpose, so that libogg rejects the
    // page.
    auto flipped = [&](size_t at) {
        std::string b = valid;
        for (size_t i = at; i < at + 64 && i < b.size(); ++i)
            b[i] = static_cast<char>(~b[i]);
        return b;
    };
    // The last page claims 2^31 frames, far more than the file could hold.
    auto huge_granule = [&] {
        std::string b = valid;
        // The 64-bit granule position is written as two halves, low one first. At 4 bytes a frame,
        // 2^31 frames would be 2^33 bytes, more than a 32-bit size can express.
        put_u32(b, pages.back().offset + 6, 0x80000000u);
        put_u32(b, pages.back().offset + 10, 0);
        ogg_mend_checksum(b, pages.back());
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
        bool logs;
    } cases[] = {
        {"granule beyond the file", huge_granule(), false, true},
        {"empty", "", false, true},
        {"cut in the first page", valid.substr(0, 20), false, true},
        {"cut in the headers", valid.substr(0, pages[1].offset + 10), false, true},
        {"zero rate", zero_rate(), false, true},
        {"three channels", ogg_sine(3, 22050, 2000), false, true},
        {"channel count patched", patched_channels(), false, true},
        {"garbage", std::string(3000, '\x5a'), false, true},
        {"cut in the audio", valid.substr(0, pages[pages.size() / 2 + 1].offset + 10), true, false},
        {"damaged audio page", flipped(pages[pages.size() / 2].offset + 40), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = put("damaged.sfo", c.bytes);
        // The log is removed before each case, so that a message from an earlier one is not taken
        // for this one's.
        std::remove(g_logPath.c_str());
        uint32_t size = 0;
        int result = reader.open(path.c_str(), &size);
        EXPECT_EQ(log().empty(), !c.logs);
        // A refused file is said with its name.
        if (c.logs && !c.opens) {
            EXPECT_NE(log().find(path), std::string::npos) << log();
        }
        if (!c.opens) {
            EXPECT_EQ(result, -1);
            EXPECT_FALSE(reader.isOpen());
            continue;
        }
        ASSERT_EQ(result, 0);
        ReadOutcome all = read_to_end(reader, 4096);
        EXPECT_FALSE(all.overrun);
        // Damage may cost samples but must not add any, and what is intact still has to be heard.
        EXPECT_LE(all.bytes.size(), size);
        EXPECT_GT(all.bytes.size(), 0u);
        reader.close();
    }
}

} // namespace
