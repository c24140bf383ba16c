// What every stream reader promises through the SndStream interface, checked
// on both readers, and the format check they share.
#include "sound/snd_stream.h"

#include <gtest/gtest.h>

#include <memory>

#include "sound/ogg_sound_read.h"
#include "sound/wave_sound_read.h"
#include "sound_fixtures.h"

namespace {

// A kind gives the typed tests three things: the Reader type, file() and damaged(). Testing
// another reader takes a kind with the same three and an entry in ReaderKinds.
struct WaveKind {
    using Reader = CWaveSoundRead;
    // Two valid files of different lengths, and one that does not open.
    static std::string file(int variant) {
        WaveLayout layout;
        // The lengths differ so that a test can tell by size which of the two files is open.
        layout.data = counting_bytes(variant == 0 ? 4000 : 2400);
        return wave_bytes(layout);
    }
    // A plain WAVE header takes 44 bytes, so 30 end inside it.
    static std::string damaged() { return file(0).substr(0, 30); }
};

struct OggKind {
    using Reader = COggSoundRead;
    // With 4-byte stereo frames the two files decode to 12000 and 7200 bytes.
    static std::string file(int variant) { return ogg_sine(2, 22050, variant == 0 ? 3000 : 1800); }
    // The first page of a Vorbis stream takes 58 bytes: 27 of header, 1 segment entry and a
    // 30-byte packet. A cut at 60 keeps the identification header but loses the other two.
    static std::string damaged() { return file(0).substr(0, 60); }
};

// The base class depends on the template parameter, so the tests reach its members through this->
// and the reader type through TestFixture.
template <class Kind> class SndStreamContract : public SoundFileTest {
protected:
    using Reader = typename Kind::Reader;
};

using ReaderKinds = ::testing::Types<WaveKind, OggKind>;
TYPED_TEST_SUITE(SndStreamContract, ReaderKinds);

TYPED_TEST(SndStreamContract, ClosedReaderRefusesReadsSeeksAndRewinds) {
    std::string valid = this->put("valid", TypeParam::file(0));
    std::string damaged = this->put("damaged", TypeParam::damaged());
    typename TestFixture::Reader reader;
    uint32_t size = 0;
    char buffer[64];
    // Closed after construction, after a failed open and after close.
    for (int step = 0; step < 3; ++step) {
        // One reader passes through all the steps, so state left behind by the failed open would
        // show up in the next one.
        SCOPED_TRACE(step);
        if (step == 1) {
            EXPECT_NE(reader.open(damaged.c_str(), &size), 0);
        }
        if (step == 2) {
            ASSERT_EQ(reader.open(valid.c_str(), &size), 0);
            EXPECT_TRUE(reader.isOpen());
            EXPECT_EQ(reader.close(), 0);
        }
        EXPECT_FALSE(reader.isOpen());
        // The count starts at a value no read here could return, to show that a refused read
        // clears it.
        uint32_t got = 77;
        EXPECT_NE(reader.read(sizeof buffer, buffer, &got), 0);
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(reader.seek(0), E_FAIL);
        EXPECT_NE(reader.rewind(), 0);
    }
}

TYPED_TEST(SndStreamContract, MissingFileFailsWithoutLogging) {
    typename TestFixture::Reader reader;
    uint32_t size = 99;
    std::string missing = this->home.path + "/no_such_sound";
    EXPECT_NE(reader.open(missing.c_str(), &size), 0);
    EXPECT_FALSE(reader.isOpen());
    // A missing file is reported by the result alone, unlike a file that exists but has the wrong
    // format.
    EXPECT_EQ(this->log(), "");
}

TYPED_TEST(SndStreamContract, ReadsToTheReportedSizeAndRewindRepeatsTheBytes) {
    std::string path = this->put("sound", TypeParam::file(0));
    typename TestFixture::Reader reader;
    uint32_t size = 0;
    ASSERT_EQ(reader.open(path.c_str(), &size), 0);
    ASSERT_NE(reader.waveFormat(), nullptr);
    // The size is a whole number of frames, so dividing it by the block align loses nothing.
    EXPECT_EQ(size % reader.waveFormat()->nBlockAlign, 0u);

    ReadOutcome first = read_to_end(reader, 1000);
    EXPECT_EQ(first.result, 0);
    EXPECT_FALSE(first.overrun);
    EXPECT_EQ(first.bytes.size(), size);
    // Once at the end, reading stays at the end.
    uint32_t got = 5;
    // Four bytes are one whole stereo frame of the Ogg file. A smaller request would yield 0 bytes
    // there even before the end and prove nothing.
    char byte[4];
    EXPECT_EQ(reader.read(sizeof byte, byte, &got), 0);
    EXPECT_EQ(got, 0u);

    ASSERT_EQ(reader.rewind(), 0);
    // The second pass asks for 4096 bytes at a time instead of 1000, so the bytes must not depend
    // on the request size either.
    ReadOutcome again = read_to_end(reader, 4096);
    EXPECT_EQ(again.bytes, first.bytes);
}

TYPED_TEST(SndStreamContract, SeekToTheEndDeliversNothingAndOneFrameFurtherFails) {
    std::string path = this->put("sound", TypeParam::file(0));
    typename TestFixture::Reader reader;
    uint32_t size = 0;
    ASSERT_EQ(reader.open(path.c_str(), &size), 0);
    const uint32_t frames = size / reader.waveFormat()->nBlockAlign;
    char buffer[400];
    uint32_t got = 0;
    // Moves off the start first; otherwise a failed seek that went back to frame 0 would go
    // unnoticed.
    ASSERT_EQ(reader.read(sizeof buffer, buffer, &got), 0);
    ASSERT_EQ(got, sizeof buffer);

    EXPECT_EQ(reader.seek(frames + 1), E_FAIL);
    // Read as a signed number this is -1, which would slip past a check against the upper end
    // alone.
    EXPECT_EQ(reader.seek(0xFFFFFFFFu), E_FAIL);
    // A failed seek leaves the stream where it was.
    ReadOutcome rest = read_to_end(reader, 1000);
    // For the Ogg file 12000 - 400 = 11600 bytes must remain.
    EXPECT_EQ(rest.bytes.size(), size - sizeof buffer);

    EXPECT_EQ(reader.seek(frames), 0);
    EXPECT_EQ(reader.read(sizeof buffer, buffer, &got), 0);
    EXPECT_EQ(got, 0u);
}

TYPED_TEST(SndStreamContract, OpeningAgainSwitchesToTheNewFile) {
    std::string first = this->put("first", TypeParam::file(0));
    std::string second = this->put("second", TypeParam::file(1));
    typename TestFixture::Reader reader;
    uint32_t size1 = 0, size2 = 0;
    ASSERT_EQ(reader.open(first.c_str(), &size1), 0);
    // Counted with one file open, so the equal count after the second open shows that the first
    // file was let go without a call to close().
    const int fdsWithOne = open_fd_count();
    ASSERT_EQ(reader.open(second.c_str(), &size2), 0);
    EXPECT_NE(size1, size2);
    EXPECT_EQ(open_fd_count(), fdsWithOne);
    EXPECT_EQ(read_to_end(reader, 1000).bytes.size(), size2);
}

TYPED_TEST(SndStreamContract, NoFileStaysOpenAfterFailureCloseOrDestruction) {
    std::string valid = this->put("valid", TypeParam::file(0));
    std::string damaged = this->put("damaged", TypeParam::damaged());
    std::string text = this->put("text", "just some words, no sound\n");
    // The baseline is taken after the files are written and before any reader exists; the later
    // counts are relative to it.
    const int before = open_fd_count();
    uint32_t size = 0;
    {
        typename TestFixture::Reader reader;
        EXPECT_NE(reader.open(damaged.c_str(), &size), 0);
        EXPECT_NE(reader.open(text.c_str(), &size), 0);
        EXPECT_EQ(open_fd_count(), before);
        ASSERT_EQ(reader.open(valid.c_str(), &size), 0);
        // An open reader holds exactly one descriptor.
        EXPECT_EQ(open_fd_count(), before + 1);
        reader.close();
        EXPECT_EQ(open_fd_count(), before);
    }
    std::unique_ptr<SndStream> owned = std::make_unique<typename TestFixture::Reader>();
    ASSERT_EQ(owned->open(valid.c_str(), &size), 0);
    EXPECT_EQ(open_fd_count(), before + 1);
    owned.reset(); // the destructor through the base closes the file
    EXPECT_EQ(open_fd_count(), before);
}

TEST(SndFormat, OnlyFormatsTheBuffersCanPlayArePlayable) {
    // Each refused row is otherwise consistent, so that one property decides: three 16-bit
    // channels do have 6-byte frames, as do two of 24 bits. The two rows around
    // SND_STREAM_MAX_RATE show that the limit itself is still allowed.
    struct Case {
        const char* name;
        uint16_t channels, bits, blockAlign;
        uint32_t rate;
        bool playable;
    } cases[] = {
        {"mono 8-bit", 1, 8, 1, 11025, true},
        {"stereo 16-bit", 2, 16, 4, 44100, true},
        {"highest rate", 2, 16, 4, SND_STREAM_MAX_RATE, true},
        {"zero channels", 0, 16, 2, 22050, false},
        {"three channels", 3, 16, 6, 22050, false},
        {"24-bit", 2, 24, 6, 22050, false},
        {"12-bit", 1, 12, 2, 22050, false},
        {"zero block align", 2, 16, 0, 22050, false},
        {"zero rate", 2, 16, 4, 0, false},
        {"rate too high", 2, 16, 4, SND_STREAM_MAX_RATE + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The byte rate is derived from the row's rate and block align, so it never contradicts
        // them.
        WAVEFORMATEX format{WAVE_FORMAT_PCM, c.channels, c.rate, c.rate * c.blockAlign,
                            c.blockAlign,    c.bits,     0};
        EXPECT_EQ(snd_format_playable(format), c.playable);
    }
}

} // namespace
