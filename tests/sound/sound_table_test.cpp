// The sound table and the installation's sound files: every slot names a file
// that exists with that exact spelling, opens as its kind at 44.1 kHz, and is
// long enough for the way the table plays it (cross-fades, restart frames,
// the weighing loop's random start, seamless plain loops).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "core/byte_reader.h"
#include "sound/sound_table.h"

namespace fs = std::filesystem;

namespace {

// Checks the sound table in two stages: first the rows and the slots filled from them, then the
// audio files the rows name. The table tests compare fixed expectations with sound_table_row,
// sound_table_rows and the filled slots, and open no files. For the file tests, a shared fixture
// decodes each row's file once into a SoundInfo keyed by slot id, and the tests then read only
// those results. A decoding problem is kept as text in SoundInfo::error, so one bad file does not
// stop the others from being read. The timing tests convert the table's milliseconds to frames at
// 44.1 kHz and weigh them against the decoded lengths.
constexpr int kRate = 44100;

// Slots that the game plays looped: the ambience and drilling loops of the
// lake's sound kinds, the cup's bass loop and the music.
const std::set<int> kLoopedIds = {23, 24, 25, 28, 50, 90, 91, 92, 93, 94};

// The lake emitters start the weighing loop at a random frame below this,
// fading it in over this time.
constexpr int64_t kWeighingRandomStartRange = 9481500;
// In frames this is 1500 * 44100 / 1000 = 66150.
constexpr int kWeighingFadeInMs = 1500;

// A streamed one-shot copy is freed up to two ring halves (two seconds) after
// its data has ended.
constexpr int kCopyLingerMs = 2000;

// The slots decoded into the WAV cache at start-up.
const int kCachedIds[] = {23,  24,  50,  100, 101, 102, 103, 104, 105, 106, 107, 108,
                          109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 28};

// Multiplies before dividing, because 44100 / 1000 alone would truncate to 44. The 64-bit argument
// keeps the product from overflowing: 3000 ms gives 132300 frames.
int64_t ms_frames(int64_t ms) {
    return ms * kRate / 1000;
}

std::string lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, and a plain char holding a
    // non-ASCII byte may be negative, hence the cast to unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ends_with(const std::string& s, const std::string& suffix) {
    // The size test has to come first: for a shorter string the unsigned subtraction would wrap
    // and compare would throw.
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string base_name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searches the name and not the whole path, so a dot in a directory name cannot cut it. Only
    // the last extension goes: "sfx/Ambient/Tuuli.sfo" gives "Tuuli".
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// ---------------------------------------------------------------- the table

struct FilledTable {
    // Uninitialised until the constructor runs, so sound_table_fill has to write null for unused
    // ids as well. The object owns the slots; a copy would pass the same pointers to
    // sound_table_free a second time.
    SoundSlot* slots[SOUND_SLOT_COUNT];
    FilledTable() { sound_table_fill(slots); }
    ~FilledTable() { sound_table_free(slots); }
};

TEST(SoundTable, FillCreatesExactlyTheUsedIdsInOrder) {
    FilledTable t;
    int used = 0;
    for (int id = 0; id < SOUND_SLOT_COUNT; ++id) {
        const SoundTableRow* row = sound_table_row(id);
        // A slot must exist exactly where a row does. The assertion ends the test on a mismatch,
        // so the slot is never dereferenced below when it is null.
        ASSERT_EQ(t.slots[id] != nullptr, row != nullptr) << "id " << id;
        if (!row) continue;
        ++used;
        SCOPED_TRACE(row->fileName);
        EXPECT_EQ(t.slots[id]->fileName, row->fileName);
        EXPECT_EQ(t.slots[id]->volume, row->volume);
        EXPECT_EQ(t.slots[id]->fileKind, row->fileKind);
        EXPECT_EQ(t.slots[id]->playType, row->playType);
        EXPECT_EQ(t.slots[id]->fadeOutMs, row->fadeOutMs);
        EXPECT_EQ(t.slots[id]->fadeInMs, row->fadeInMs);
        EXPECT_EQ(t.slots[id]->crossFadeAt, row->crossFadeAt);
        EXPECT_EQ(t.slots[id]->restartFrame, row->restartFrame);
    }
    EXPECT_EQ(used, 219);
    // Counting by id and taking the size of the row list must agree. A duplicate id in the list
    // would make the list longer than the count by id.
    EXPECT_EQ(sound_table_rows().size(), 219u);
    EXPECT_EQ(t.slots[0]->fileName, "sfx/Menu/glag.sfx");
    EXPECT_EQ(t.slots[0]->volume, 0.6);
    EXPECT_EQ(t.slots[0]->fileKind, SOUND_FILE_WAV);
    EXPECT_EQ(t.slots[2], nullptr);
    // Reading index 999 requires SOUND_SLOT_COUNT to be at least 1000.
    EXPECT_EQ(t.slots[999], nullptr);
}

TEST(SoundTable, FreeEmptiesEverySlot) {
    SoundSlot* slots[SOUND_SLOT_COUNT];
    sound_table_fill(slots);
    sound_table_free(slots);
    // Freeing has to null the caller's array too, so no stale pointer is left behind in it.
    EXPECT_TRUE(std::all_of(slots, slots + SOUND_SLOT_COUNT, [](SoundSlot* s) { return !s; }));
}

TEST(SoundSlot, SetStoresEveryColumnInItsPlace) {
    // The values passed to set differ from one another, so two swapped columns cannot go
    // unnoticed.
    SoundSlot s;
    // The arguments come in another order than the columns: restart frame
    // before play type, fade-out before fade-in.
    s.set("sfx/x.sfo", 0.25, 1, 1234, 2, 3000, 100, 0.5);
    EXPECT_EQ(s.fileName, "sfx/x.sfo");
    EXPECT_EQ(s.volume, 0.25);
    EXPECT_EQ(s.fileKind, 1);
    EXPECT_EQ(s.restartFrame, 1234);
    EXPECT_EQ(s.playType, 2);
    EXPECT_EQ(s.fadeOutMs, 3000);
    EXPECT_EQ(s.fadeInMs, 100);
    EXPECT_EQ(s.crossFadeAt, 0.5);

    // Reuses the slot that set has just filled, which shows that setDefaults overwrites the old
    // values of the other columns and does not rely on a fresh object.
    s.setDefaults("sfx/y.sfx", 0);
    EXPECT_EQ(s.fileName, "sfx/y.sfx");
    EXPECT_EQ(s.volume, 1.0);
    EXPECT_EQ(s.fileKind, 0);
    EXPECT_EQ(s.playType, 0);
    EXPECT_EQ(s.fadeOutMs, 2000);
    EXPECT_EQ(s.fadeInMs, 2000);
    EXPECT_EQ(s.crossFadeAt, 0.995);
    EXPECT_EQ(s.restartFrame, 0);
}

TEST(SoundTable, SpecialRowsCarryTheirColumnsAndOthersTheDefaults) {
    struct Special {
        int id;
        const char* file;
        double volume;
        int kind, playType, fadeOut, fadeIn;
        double crossFadeAt;
        int restart;
    };
    // The rows that depart from the default playing columns. A new row with its own play type,
    // fades, cross-fade point or restart frame must be added here, or the second loop below fails
    // on it.
    const Special specials[] = {
        {23, "sfx/Ambient/Tuuli.sfo", 1.0, 1, 2, 3000, 100, 0.916, 132000},
        {24, "sfx/Ambient/Tuuli2.sfo", 0.6, 1, 2, 1100, 100, 0.85, 0},
        {25, "sfx/Human/ambient/Punnitus.sfo", 1.0, 1, 2, 3000, 1000, 0.916, 0},
        {28, "sfx/Ambient/bassloop.sfo", 0.9, 1, 1, 0, 0, 0.0, 0},
        {50, "sfx/Effects/KairausPlain.sfo", 0.8, 1, 2, 3000, 1000, 0.816, 308700},
        {90, "sfx/Music/VTMenu.mus", 1.0, 1, 2, 5000, 50, 0.96462072, 0},
    };
    std::set<int> specialIds;
    for (const Special& e : specials) {
        SCOPED_TRACE(e.file);
        specialIds.insert(e.id);
        const SoundTableRow* r = sound_table_row(e.id);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->fileName, e.file);
        // Doubles are compared exactly here and for crossFadeAt. That works while the table holds
        // the same literals as doubles; a trip through float would change a value such as 0.916.
        EXPECT_EQ(r->volume, e.volume);
        EXPECT_EQ(r->fileKind, e.kind);
        EXPECT_EQ(r->playType, e.playType);
        EXPECT_EQ(r->fadeOutMs, e.fadeOut);
        EXPECT_EQ(r->fadeInMs, e.fadeIn);
        EXPECT_EQ(r->crossFadeAt, e.crossFadeAt);
        EXPECT_EQ(r->restartFrame, e.restart);
    }
    // Volume and file kind are left out because they vary among ordinary rows too: slot 0 plays at
    // 0.6 and slot 1 at 1.0.
    for (const SoundTableRow& r : sound_table_rows()) {
        if (specialIds.count(r.id)) continue;
        SCOPED_TRACE(r.fileName);
        EXPECT_EQ(r.playType, 0);
        EXPECT_EQ(r.restartFrame, 0);
        EXPECT_EQ(r.fadeOutMs, 2000);
        EXPECT_EQ(r.fadeInMs, 2000);
        EXPECT_EQ(r.crossFadeAt, 0.995);
    }
}

TEST(SoundTable, GroupEdgesAndVolumeExceptions) {
    struct Row {
        int id;
        const char* file;
        double volume;
    };
    // Samples the first and last ids of runs of slots, plus rows whose volume differs from their
    // neighbours'. For example 320, 321 and 325 have 0.85, 1.0 and 0.8, so a row shifted by one
    // place shows up as a wrong name or volume.
    const Row rows[] = {
        {1, "sfx/Menu/click.sfx", 1.0},
        {20, "sfx/Ambient/laukaus.sfx", 1.0},
        {21, "sfx/Ambient/koira2.sfx", 0.7},
        {27, "sfx/Ambient/kuikka.sfo", 1.0},
        {51, "sfx/Effects/NostoPlain.sfx", 0.7},
        {52, "sfx/Effects/Pohja.sfx", 0.8},
        {59, "sfx/Effects/vetrki_veteen_06.sfx", 0.8},
        {73, "sfx/Effects/kuiva_askel4.sfx", 0.6},
        {94, "sfx/Music/VTMenu3.mus", 1.0},
        {100, "sfx/Human/ambient/aivastus_01.sfo", 0.8},
        {113, "sfx/Human/ambient/vetoketju_01.sfo", 0.5},
        {119, "sfx/Human/ambient/tarra_02.sfo", 0.5},
        {120, "sfx/Human/ambient/siika.sfo", 0.8},
        {135, "sfx/Human/talk/ss1/Huumonen_tietaa_paikat.sfo", 0.8},
        {141, "sfx/Human/talk/ss1/nalka_jai.sfo", 1.0},
        {146, "sfx/Human/talk/ss1/fish/Kiiski_tuli_01.sfo", 0.75},
        {153, "sfx/Human/talk/ss1/potunkeitto.sfo", 0.8},
        {160, "sfx/Human/talk/ss2/aurinko_sais_paistaa.sfo", 0.8},
        {194, "sfx/Human/talk/ss2/fish/taa_mikaan_hauki_oo.sfo", 0.8},
        {210, "sfx/Human/talk/ss3/haluukko_hernekeittoo.sfo", 0.8},
        {236, "sfx/Human/talk/ss3/fish/oho.sfo", 0.8},
        {250, "sfx/Human/talk/ss4/eilen_tuli_hauki.sfo", 0.8},
        {269, "sfx/Human/talk/ss4/fish/Nykii_02.sfo", 0.8},
        {280, "sfx/Human/talk/ss5/elo.sfo", 0.8},
        {308, "sfx/Human/talk/ss5/fish/kiinni_01.sfo", 0.8},
        {320, "sfx/Human/talk/ss6/180_ahventa.sfo", 0.85},
        {321, "sfx/Human/talk/ss6/elakelaiset.sfo", 1.0},
        {325, "sfx/Human/talk/ss6/kahviavaillevalmis.sfo", 0.8},
        {328, "sfx/Human/talk/ss6/kasi_kay.sfo", 0.9},
        {350, "sfx/Human/talk/ss6/toukan_vaihtoa.sfo", 0.9},
        {353, "sfx/Human/talk/ss6/yskintaa.sfo", 1.0},
    };
    for (const Row& e : rows) {
        SCOPED_TRACE(e.file);
        const SoundTableRow* r = sound_table_row(e.id);
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->fileName, e.file);
        EXPECT_EQ(r->volume, e.volume);
    }
    // These ids border the used runs, such as 19 before 20 and 354 after 353. A run that grew or
    // slid by one would fill one of them.
    for (int unused : {2, 19, 29, 49, 53, 60, 74, 95, 121, 154, 195, 237, 270, 309, 354})
        EXPECT_EQ(sound_table_row(unused), nullptr) << "id " << unused;
}

TEST(SoundTable, KindFollowsTheExtensionAndPathsAreUsable) {
    for (const SoundTableRow& r : sound_table_rows()) {
        const std::string name = r.fileName;
        SCOPED_TRACE(name);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(name.rfind("sfx/", 0), 0u);
        EXPECT_EQ(name.find('\\'), std::string::npos);
        EXPECT_LE(name.size(), 255u);
        EXPECT_GT(r.volume, 0.0);
        EXPECT_LE(r.volume, 1.0);
        if (ends_with(name, ".sfx"))
            EXPECT_EQ(r.fileKind, SOUND_FILE_WAV);
        else if (ends_with(name, ".sfo") || ends_with(name, ".mus"))
            EXPECT_EQ(r.fileKind, SOUND_FILE_OGG);
        else
            ADD_FAILURE() << "unknown extension";
    }
}

TEST(SoundTable, PathsDifferEvenIgnoringCase) {
    // Content paths are matched case-insensitively, so two names that differ
    // only in case would be one file.
    std::map<std::string, int> seen;
    for (const SoundTableRow& r : sound_table_rows()) {
        // emplace leaves an existing entry alone, so on a clash the iterator still points at the
        // earlier row and the message can name its id.
        auto [it, fresh] = seen.emplace(lower(r.fileName), r.id);
        EXPECT_TRUE(fresh) << r.fileName << " clashes with id " << it->second;
    }
}

TEST(SoundTable, CachedSlotsAreOggWithDistinctCacheNames) {
    std::set<std::string> names;
    for (int id : kCachedIds) {
        const SoundTableRow* r = sound_table_row(id);
        ASSERT_NE(r, nullptr) << "id " << id;
        SCOPED_TRACE(r->fileName);
        EXPECT_EQ(r->fileKind, SOUND_FILE_OGG);
        // The cache name drops the directory, so cached files need distinct base names even across
        // folders. Slot 23 becomes "_tuuli.sfx"; lower-casing makes names that differ only in case
        // count as a clash.
        EXPECT_TRUE(names.insert(lower("_" + base_name(r->fileName) + ".sfx")).second);
    }
    EXPECT_EQ(names.size(), 24u);
}

// ---------------------------------------------------------------- the files

struct SoundInfo {
    // The readers return early with this set, leaving the fields they had not reached at zero and
    // the edge vectors empty.
    std::string error; // empty when the file opened as its kind
    int channels = 0;
    long rate = 0;
    int64_t frames = 0;        // as the header or the Ogg stream states it
    int64_t decodedFrames = 0; // as actually read
    int peak = 0;              // largest sample magnitude
    // The first and the last kEdgeFrames frames, interleaved.
    std::vector<int> head, tail;
};

// Edge length in frames, not samples: a stereo file keeps 64 values at each end. The loop test
// needs at least two frames here to measure a step.
constexpr size_t kEdgeFrames = 32;

// Collects the first and last frames of a stream of samples.
class EdgeKeeper {
public:
    // The ring is sized from info.channels, so the reader must set that to a nonzero count before
    // building the keeper; with an empty ring add would divide by zero. The SoundInfo is held by
    // reference and must outlive the keeper.
    explicit EdgeKeeper(SoundInfo& info) : info_(info), ring_(kEdgeFrames * info.channels) {}
    void add(int v) {
        if (info_.head.size() < ring_.size()) info_.head.push_back(v);
        // Overwrites the oldest sample once the ring is full, so memory stays fixed however long
        // the file is.
        ring_[count_++ % ring_.size()] = v;
    }
    // Unrolls the ring in playing order, oldest first. With a mono ring of 32 and 40 samples
    // added, i runs from 8 to 39 and reads entries 8 to 31, then 0 to 7. Call it once, after the
    // last add, since it appends to tail. A stream shorter than the ring gives a shorter tail.
    void finish() {
        const size_t n = std::min(count_, ring_.size());
        for (size_t i = count_ - n; i < count_; ++i)
            info_.tail.push_back(ring_[i % ring_.size()]);
    }

private:
    SoundInfo& info_;
    std::vector<int> ring_;
    size_t count_ = 0;
};

std::vector<uint8_t> read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Consumes four bytes on each call, so the order of the calls in read_wav is the order of the tags
// in the file. The tag must have at least four characters, which is why "fmt " carries its space.
bool tag_is(ByteReader& r, const char* tag) {
    char got[4] = {};
    return r.bytes(got, 4) && std::equal(got, got + 4, tag);
}

// Reads a canonical 44-byte-header WAV file as the game's reader takes it.
SoundInfo read_wav(const fs::path& p) {
    SoundInfo info;
    const std::vector<uint8_t> file = read_file(p);
    ByteReader r(file.data(), file.size());
    // The comma expression stores the message first and then returns info, here and in the checks
    // that follow.
    if (!tag_is(r, "RIFF")) return info.error = "no RIFF", info;
    const uint32_t riffSize = r.u32();
    if (!tag_is(r, "WAVE") || !tag_is(r, "fmt ")) return info.error = "no WAVE fmt", info;
    const uint32_t fmtSize = r.u32();
    const uint16_t tag = r.u16();
    info.channels = r.u16();
    info.rate = static_cast<long>(r.u32());
    const uint32_t bytesPerSecond = r.u32();
    const uint16_t align = r.u16(), bits = r.u16();
    // With a 16-byte fmt chunk the data tag starts at 12 + 8 + 16 = 36 and the samples at 44. An
    // extra chunk in between is refused, not skipped.
    if (!tag_is(r, "data")) return info.error = "no data chunk at 36", info;
    const uint32_t dataSize = r.u32();
    if (!r.ok()) return info.error = "short header", info;
    if (fmtSize != 16 || tag != 1 || bits != 16) return info.error = "not 16-bit PCM", info;
    // For 44.1 kHz stereo, align must be 4 and bytesPerSecond 176400. This check also guarantees a
    // nonzero align for the remainder and the division below.
    if (info.channels < 1 || info.channels > 2 || align != 2 * info.channels ||
        bytesPerSecond != static_cast<uint32_t>(info.rate) * align)
        return info.error = "inconsistent format", info;
    // The RIFF size leaves out its own 8-byte tag and size, and the data size leaves out the whole
    // 44-byte header. Trailing bytes after the samples therefore fail, as does a partial last
    // frame.
    if (riffSize != file.size() - 8 || dataSize != file.size() - 44 || dataSize % align)
        return info.error = "sizes do not match the file", info;
    info.frames = info.decodedFrames = dataSize / align;
    EdgeKeeper edges(info);
    for (int64_t i = 0; i < info.frames * info.channels; ++i) {
        const int v = r.i16();
        info.peak = std::max(info.peak, std::abs(v));
        edges.add(v);
    }
    edges.finish();
    return info;
}

SoundInfo read_ogg(const fs::path& p) {
    SoundInfo info;
    OggVorbis_File vf;
    // A failed ov_fopen leaves nothing to clear, so this return can skip ov_clear. After a
    // successful open, control has to reach the ov_clear at the end, which also closes the file.
    if (ov_fopen(p.c_str(), &vf) != 0) return info.error = "not Ogg Vorbis", info;
    const vorbis_info* vi = ov_info(&vf, -1);
    info.channels = vi->channels;
    info.rate = vi->rate;
    info.frames = ov_pcm_total(&vf, -1);
    std::vector<char> buf(65536);
    // Built only after info.channels is known, because the ring takes its size from it.
    EdgeKeeper edges(info);
    int64_t samples = 0;
    int bitstream = 0;
    for (;;) {
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. The result is a
        // byte count that may be far below the buffer size, zero at the end and negative on an
        // error or a gap in the data.
        const long n = ov_read(&vf, buf.data(), static_cast<int>(buf.size()), 0, 2, 1, &bitstream);
        if (n == 0) break;
        if (n < 0) {
            info.error = "damaged stream";
            break;
        }
        const int16_t* s = reinterpret_cast<const int16_t*>(buf.data());
        for (long i = 0; i < n / 2; ++i) {
            // Widened to int before abs, so that -32768 has a representable magnitude.
            info.peak = std::max(info.peak, std::abs(static_cast<int>(s[i])));
            edges.add(s[i]);
        }
        samples += n / 2;
    }
    edges.finish();
    // Samples are counted across channels, so 88200 stereo samples make 44100 frames. After a
    // damaged stream this covers only what was read before the error.
    info.decodedFrames = samples / info.channels;
    ov_clear(&vf);
    return info;
}

// Decodes every installed sound file once for all the file tests.
class SoundFiles : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. It asserts nothing: a missing or unreadable
    // file becomes an error text, which EveryFileOpensAsItsKindAt44100HzAndIsHeard reports under
    // the file's name.
    static void SetUpTestSuite() {
        infos_ = new std::map<int, SoundInfo>;
        for (const SoundTableRow& r : sound_table_rows()) {
            // The table's names are relative and begin with "sfx/"; an absolute name would replace
            // the game directory in this join.
            const fs::path p = fs::path(PV2_GAME_DIR) / r.fileName;
            (*infos_)[r.id] = r.fileKind == SOUND_FILE_OGG ? read_ogg(p) : read_wav(p);
        }
    }
    static void TearDownTestSuite() {
        delete infos_;
        infos_ = nullptr;
    }
    // Throws std::out_of_range for an id without a row, where operator[] would quietly add an
    // empty entry.
    static const SoundInfo& info(int id) { return infos_->at(id); }

private:
    static std::map<int, SoundInfo>* infos_;
};
std::map<int, SoundInfo>* SoundFiles::infos_ = nullptr;

TEST_F(SoundFiles, EveryFileExistsWithItsExactSpelling) {
    for (const SoundTableRow& r : sound_table_rows()) {
        SCOPED_TRACE(r.fileName);
        fs::path dir = PV2_GAME_DIR;
        // Walks the path one component at a time and compares it with the names the directory
        // lists. Simply opening the path would accept a wrong case on a case-insensitive file
        // system.
        for (const fs::path& part : fs::path(r.fileName)) {
            bool found = false;
            std::error_code ec;
            // With the error code, a directory that cannot be opened yields an empty range and not
            // an exception, so the part is reported as missing.
            for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
                if (e.path().filename() == part) found = true;
            ASSERT_TRUE(found) << part << " missing in " << dir;
            dir /= part;
        }
        EXPECT_TRUE(fs::is_regular_file(dir));
    }
}

TEST_F(SoundFiles, EveryFileOpensAsItsKindAt44100HzAndIsHeard) {
    for (const SoundTableRow& r : sound_table_rows()) {
        SCOPED_TRACE(r.fileName);
        const SoundInfo& s = info(r.id);
        ASSERT_EQ(s.error, "");
        EXPECT_EQ(s.rate, kRate);
        EXPECT_TRUE(s.channels == 1 || s.channels == 2);
        EXPECT_GT(s.frames, 0);
        // The WAV cache announces the Ogg stream's stated length: it must be
        // what decoding really gives.
        EXPECT_EQ(s.decodedFrames, s.frames);
        EXPECT_GT(s.peak, 3000) << "nearly silent";
        // The peak is a magnitude, so a sample at full scale in either direction fails, including
        // -32768 with its magnitude of 32768.
        EXPECT_LT(s.peak, 32767) << "clipped";
    }
}

TEST_F(SoundFiles, CrossFadeTracksOutlastTheirFades) {
    int checked = 0;
    for (const SoundTableRow& r : sound_table_rows()) {
        if (r.playType != SOUND_PLAY_CROSSFADE) continue;
        SCOPED_TRACE(r.fileName);
        ++checked;
        const int64_t length = info(r.id).frames;
        // Longer than two seconds, so each copy streams and its progress moves.
        EXPECT_GT(length, 2 * kRate);
        const int64_t crossFade = static_cast<int64_t>(r.crossFadeAt * static_cast<double>(length));
        // What the old copy still has to play when its successor starts.
        const int64_t tail = length - crossFade;
        // A copy restarted at or beyond the cross-fade point would have nothing to play before its
        // own successor was due.
        EXPECT_LT(r.restartFrame, crossFade);
        // A new copy reaches its own cross-fade point only after the old copy
        // has faded out and gone.
        const int64_t playedBeforeNext = crossFade - r.restartFrame;
        // For slot 23 the fade-out is 132300 frames and the restart frame 132000, so the
        // cross-fade point must be at least 264300. At 0.916 of the length, that takes a file of
        // about 288,500 frames.
        EXPECT_GE(playedBeforeNext, ms_frames(r.fadeOutMs));
        // The second bound lets the old copy run to its end, linger and be freed, with room for
        // the new copy's fade-in. For slot 23 the linger and fade-in add 88200 + 4410 frames to
        // the tail.
        EXPECT_GE(playedBeforeNext, tail + ms_frames(kCopyLingerMs) + ms_frames(r.fadeInMs));
    }
    // Guards against the loop passing because it skipped the rows; the five are slots 23, 24, 25,
    // 50 and 90.
    EXPECT_EQ(checked, 5);
}

TEST_F(SoundFiles, RestartFramesLieInsideTheirFiles) {
    for (const SoundTableRow& r : sound_table_rows()) {
        if (r.restartFrame == 0) continue;
        SCOPED_TRACE(r.fileName);
        EXPECT_TRUE(kLoopedIds.count(r.id));
        EXPECT_LT(r.restartFrame, info(r.id).frames);
    }
}

TEST_F(SoundFiles, WeighingLoopOutlastsItsRandomStart) {
    // Slot 25 is the weighing loop. Its cross-fade point must be at least 9481499 + 66150 =
    // 9547649 frames, which at 0.916 means a file of about 10.42 million frames, nearly four
    // minutes.
    const SoundTableRow* r = sound_table_row(25);
    ASSERT_NE(r, nullptr);
    const int64_t crossFade =
        static_cast<int64_t>(r->crossFadeAt * static_cast<double>(info(25).frames));
    // Even the latest random start fades in fully before the first cross-fade.
    EXPECT_GE(crossFade, kWeighingRandomStartRange - 1 + ms_frames(kWeighingFadeInMs));
}

TEST_F(SoundFiles, PlainLoopsWrapWithoutAJump) {
    for (int id : kLoopedIds) {
        const SoundTableRow* r = sound_table_row(id);
        ASSERT_NE(r, nullptr);
        // Cross-faded loops hide their seam under the fades. Slots 28 and 91 to 94 remain, where
        // the end meets the start directly.
        if (r->playType == SOUND_PLAY_CROSSFADE) continue;
        SCOPED_TRACE(r->fileName);
        const SoundInfo& s = info(id);
        const size_t ch = static_cast<size_t>(s.channels);
        // A file shorter than 32 frames stops here, before the indexing below could run past its
        // edges.
        ASSERT_EQ(s.head.size(), kEdgeFrames * ch);
        ASSERT_EQ(s.tail.size(), kEdgeFrames * ch);
        for (size_t c = 0; c < ch; ++c) {
            // The step from the last frame back to the first must look like
            // the steps around it; a seam shows as a jump far above them.
            int around = 50;
            // Starts at 1 because each step needs the frame before it. Samples are interleaved, so
            // f * ch + c stays within one channel.
            for (size_t f = 1; f < kEdgeFrames; ++f)
                around = std::max({around, std::abs(s.head[f * ch + c] - s.head[(f - 1) * ch + c]),
                                   std::abs(s.tail[f * ch + c] - s.tail[(f - 1) * ch + c])});
            const int wrap = std::abs(s.head[c] - s.tail[(kEdgeFrames - 1) * ch + c]);
            // The floor of 50 allows a wrap of up to 100 in near-silent edges, where tiny steps
            // would make the limit too strict. If the largest neighbouring step is 400, the wrap
            // may be up to 800.
            EXPECT_LE(wrap, 2 * around) << "channel " << c;
        }
    }
}

} // namespace
