/*
 * Tests the container format of data files and lake files: a text header, a chain of entries (name
 * in angle brackets, four-byte length, data, four-byte checksum) and a checksum over the whole
 * file. FileBuilder assembles such files independently of the writer, valid or damaged, and
 * DataFileTest saves them in a folder of its own. They are then read by name, from a file or from
 * memory, or in order through DataFile. Two kinds exist with different checksum rules, and the
 * header tells which applies unless the caller forces one. The writer tests go the other way and
 * compare its bytes with the builder's.
 */
#include "core/data_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Numbers are stored with the lowest byte first: 5 becomes 05 00 00 00. Building it by shifts
// keeps the files the same on a machine with another byte order.
void put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Builds files byte by byte, independent of the writer, so damaged forms
// can be made: any length, any stored checksum, any header.
struct FileBuilder {
    // The data file header is 25 + 27 = 52 bytes, which must match DATAFILE_HEADER_SIZE. The lake
    // file header is only 40 bytes long, so its first entry starts earlier.
    explicit FileBuilder(int kind = DATAFILE_KIND_DATAFILE) : kind(kind) {
        const char* head = kind == DATAFILE_KIND_LAKEFILE
                               ? "Pro Vetrki lakefile\nCopyright test lake\n"
                               : "Pro Vetrki datafile v002\nMade by Pro Vetrki 2 tools\n";
        bytes = bytes_of(head);
    }
    // Writes a sound entry: the true length and the checksum by the rule of this builder's kind.
    // Damaged entries go through raw instead.
    FileBuilder& entry(const std::string& name, const Bytes& data) {
        return raw(name, static_cast<int32_t>(data.size()), data,
                   datafile_checksum(data.data(), static_cast<int64_t>(data.size()), kind));
    }
    // Length and checksum are written as given and may contradict the data; a negative length is
    // stored as its two's complement bits.
    FileBuilder& raw(const std::string& name, int32_t length, const Bytes& data,
                     uint32_t checksum) {
        bytes.push_back('<');
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back('>');
        put32(bytes, static_cast<uint32_t>(length));
        bytes.insert(bytes.end(), data.begin(), data.end());
        put32(bytes, checksum);
        return *this;
    }
    // Works on a copy, so the builder can still take more entries afterwards. The checksum covers
    // everything before it, header and entry checksums included.
    Bytes finished() const {
        Bytes out = bytes;
        put32(out, datafile_checksum(bytes.data(), static_cast<int64_t>(bytes.size()), kind));
        return out;
    }
    int kind;
    Bytes bytes;
};

// Gives each test a fresh folder, removed again with all its contents, so tests can reuse file
// names without seeing each other's files.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/pv2_datafile_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Points the data and home folders at the temporary one, so that code looking them up does
        // not touch the user's own files. The variables stay set after the test.
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string save(const std::string& name, const Bytes& content) const {
        std::string p = path(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is returned.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        return p;
    }
    // A missing file reads as empty, so callers compare the content and not just that the call
    // worked.
    static Bytes load(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path dir;
};

// --- Checksums ---

TEST(DataFileChecksum, RulesGiveKnownValues) {
    const Bytes abc = bytes_of("abc");
    // Inverted at positions 0 and 2 these count as 0 and the other two as -1 each, which adds up
    // to -2, or FFFFFFFE.
    const Bytes ff4(4, 0xFF);
    // Positions 0 to 23 set the low 24 bits one by one, 00FFFFFF; position 24 shifts by 0 again
    // and clears bit 0.
    Bytes ones25(25, 0x5B); // 0x5B ^ 0x5A == 1 at every position
    struct Case {
        const char* what;
        const Bytes& data;
        int kind;
        uint32_t expected;
    } cases[] = {
        {"kind 2 of abc", abc, DATAFILE_KIND_DATAFILE, 0xAFu},
        {"kind 1 of abc", abc, DATAFILE_KIND_LAKEFILE, static_cast<uint32_t>(-100)},
        {"unknown kind", abc, 7, 0u},
        {"kind 1 inverts even positions", ff4, DATAFILE_KIND_LAKEFILE, 0xFFFFFFFEu},
        // Shifts run 0..23 and wrap: position 24 lands on bit 0 again.
        {"kind 2 shift wraps at 24", ones25, DATAFILE_KIND_DATAFILE, 0x00FFFFFEu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(datafile_checksum(c.data.data(), static_cast<int64_t>(c.data.size()), c.kind),
                  c.expected);
    }
    EXPECT_EQ(datafile_checksum_kind2(abc.data(), 3), 0xAFu);
}

// Both rules depend on the position of a byte, so the running index has to be carried between
// pieces along with the sum. Split 1 changes odd and even for kind 1, and 23, 24 and 25 lie around
// the shift wrap of kind 2.
TEST(DataFileChecksum, RunningUpdateInPiecesEqualsWhole) {
    Bytes data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37 + 11);
    for (int kind : {DATAFILE_KIND_LAKEFILE, DATAFILE_KIND_DATAFILE}) {
        for (size_t split : {size_t{1}, size_t{23}, size_t{24}, size_t{25}, size_t{299}}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " split " << split);
            uint32_t sum = 0;
            int64_t index = 0;
            datafile_checksum_update(data.data(), static_cast<int64_t>(split), &sum, &index, kind);
            datafile_checksum_update(data.data() + split, static_cast<int64_t>(data.size() - split),
                                     &sum, &index, kind);
            EXPECT_EQ(index, 300);
            EXPECT_EQ(sum, datafile_checksum(data.data(), 300, kind));
        }
    }
}

// --- Writing ---

TEST_F(DataFileTest, WriterLaysOutHeaderEntriesAndFileChecksum) {
    const Bytes data = bytes_of("hello");
    DataFile out;
    ASSERT_EQ(out.create(path("a.dat").c_str()), 0);
    ASSERT_EQ(out.writeEntry("AB", data.data(), 5), 0);
    // The position after header and entry is 52 + 17 = 69; finish adds the four bytes of the file
    // checksum, which makes 73.
    EXPECT_EQ(out.index(), DATAFILE_HEADER_SIZE + 1 + 2 + 1 + 4 + 5 + 4);
    ASSERT_EQ(out.finish(), 0);
    EXPECT_FALSE(out.isOpen());

    Bytes expected = FileBuilder().entry("AB", data).finished();
    Bytes written = load(path("a.dat"));
    EXPECT_EQ(written, expected);
    ASSERT_EQ(written.size(), 73u);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 25), "Pro Vetrki datafile v002\n");
    EXPECT_EQ(written[51], '\n');
    // The first tag has to start right behind the header, with no bracket inside the header text.
    EXPECT_EQ(std::find(written.begin(), written.begin() + 52, '<'), written.begin() + 52);
    EXPECT_EQ(datafile_header_kind(path("a.dat").c_str()), DATAFILE_KIND_DATAFILE);
    EXPECT_EQ(datafile_verify_checksum(path("a.dat").c_str()), 0);
}

// A refused entry must leave no bytes behind. That is why the file goes on being used after the
// failures and is read back and verified at the end. Brackets are refused in names because they
// delimit the name in the file, and null data is fine only with length 0.
TEST_F(DataFileTest, WriterRefusesBadNamesLengthsAndMissingFile) {
    const std::string longest(DATAFILE_MAX_NAME, 'n');
    const std::string tooLong(DATAFILE_MAX_NAME + 1, 'n');
    const uint8_t byte = 1;
    // Writing or finishing before create has succeeded is refused, and so is writing after finish.
    DataFile notCreated;
    EXPECT_EQ(notCreated.writeEntry("A", &byte, 1), -1);
    EXPECT_EQ(notCreated.finish(), -1);

    DataFile out;
    ASSERT_EQ(out.create(path("w.dat").c_str()), 0);
    struct Case {
        const char* name;
        const void* data;
        int32_t length;
        int expected;
    } cases[] = {
        {"", &byte, 1, -1},    {nullptr, &byte, 1, -1},        {tooLong.c_str(), &byte, 1, -1},
        {"a<b", &byte, 1, -1}, {"a>b", &byte, 1, -1},          {"A", &byte, -1, -1},
        {"A", nullptr, 1, -1}, {longest.c_str(), &byte, 1, 0}, {"EMPTY", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(out.writeEntry(c.name, c.data, c.length), c.expected);
    }
    ASSERT_EQ(out.finish(), 0);
    EXPECT_EQ(out.writeEntry("A", &byte, 1), -1);

    int status = -1;
    // This entry comes after several refused ones, so stray bytes from those could break the chain
    // before it is reached.
    EXPECT_EQ(datafile_read_entry(path("w.dat").c_str(), longest.c_str(), &status), Bytes{1});
    EXPECT_EQ(status, DATAFILE_OK);
    EXPECT_EQ(datafile_verify_checksum(path("w.dat").c_str()), 0);
}

// Each way to start or extend a file has to report a missing folder by itself, since the appending
// functions take the path anew in every call.
TEST_F(DataFileTest, CreateFailsWhereNoFileCanBeMade) {
    DataFile out;
    EXPECT_EQ(out.create(path("no/such/folder/x.dat").c_str()), -1);
    EXPECT_FALSE(out.isOpen());
    DataFileWriterState state;
    EXPECT_EQ(datafile_write_header(&state, path("no/such/x.dat").c_str()), -1);
    EXPECT_EQ(datafile_append_entry(&state, path("no/such/x.dat").c_str(), "A", "x", 1), -1);
    EXPECT_EQ(datafile_append_checksum(0, path("no/such/x.dat").c_str()), -1);
}

TEST_F(DataFileTest, FinishReportsAWriteThatDidNotReachTheFile) {
    // A file-size limit makes the kernel refuse the bytes past it, as a full disk would.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going past the limit raises SIGXFSZ, which by default ends the process. Ignored, the write
    // fails with an error that the writer can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again later without special rights. The
    // 52-byte header still fits in 1000 bytes, so create succeeds, but the 4000 bytes of data do
    // not.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    Bytes big(4000, 7);
    DataFile out;
    int created = out.create(path("full.dat").c_str());
    int entry = out.writeEntry("BIG", big.data(), static_cast<int32_t>(big.size()));
    int finished = out.finish();

    // The limit and the signal setting hold for the whole process, so both are put back before the
    // checks; a failed check or a later test must not run under them.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(created, 0);
    // Buffered output may hide the failure from writeEntry, so either call may be the first to
    // notice. finish must report it in every case, as the last chance for the caller to learn that
    // the file is incomplete.
    EXPECT_TRUE(entry == -1 || finished == -1);
    EXPECT_EQ(finished, -1);
}

// The appending functions get the path in each call and carry the running checksum in the state.
// The order is fixed: the header starts the state, each entry extends it, and the checksum goes
// last.
TEST_F(DataFileTest, AppendingWritersMakeTheSameBytesAsTheOpenWriter) {
    const Bytes one = bytes_of("first entry");
    const Bytes two(600, 0x3C); // data full of "<" bytes
    DataFile out;
    ASSERT_EQ(out.create(path("open.dat").c_str()), 0);
    ASSERT_EQ(out.writeEntry("ONE", one.data(), static_cast<int32_t>(one.size())), 0);
    ASSERT_EQ(out.writeEntry("TWO", two.data(), static_cast<int32_t>(two.size())), 0);
    ASSERT_EQ(out.finish(), 0);

    DataFileWriterState state;
    const std::string p = path("appended.dat");
    ASSERT_EQ(datafile_write_header(&state, p.c_str()), 0);
    ASSERT_EQ(datafile_append_entry(&state, p.c_str(), "ONE", one.data(),
                                    static_cast<int32_t>(one.size())),
              0);
    ASSERT_EQ(datafile_append_entry(&state, p.c_str(), "TWO", two.data(),
                                    static_cast<int32_t>(two.size())),
              0);
    // The state's sum covers header and entries only. Were anything appended after this call, the
    // stored checksum would no longer match the file.
    ASSERT_EQ(datafile_append_checksum(state.checksum, p.c_str()), 0);

    EXPECT_EQ(load(p), load(path("open.dat")));
    EXPECT_EQ(datafile_verify_checksum(p.c_str()), 0);
}

// --- Header kinds ---

TEST_F(DataFileTest, HeaderKindIsDecidedByTheFirst24Bytes) {
    struct Case {
        const char* name;
        std::string content;
        int expected;
    } cases[] = {
        {"data file", "Pro Vetrki datafile v002\nanything", DATAFILE_KIND_DATAFILE},
        {"exactly 24", "Pro Vetrki datafile v002", DATAFILE_KIND_DATAFILE},
        {"lake file", "Pro Vetrki lakefile\nCopyright", DATAFILE_KIND_LAKEFILE},
        {"other version", "Pro Vetrki datafile v003\n", DATAFILE_KIND_UNKNOWN},
        {"lake file without Copy", "Pro Vetrki lakefile\nXopy", DATAFILE_KIND_UNKNOWN},
        {"23 bytes", "Pro Vetrki datafile v00", DATAFILE_KIND_UNKNOWN},
        {"empty", "", DATAFILE_KIND_UNKNOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(datafile_header_kind(save("k.dat", bytes_of(c.content)).c_str()), c.expected);
    }
    EXPECT_EQ(datafile_header_kind(path("missing.dat").c_str()), DATAFILE_KIND_UNKNOWN);
}

// Without a given kind the header picks the checksum rule, for the lookup as well as for
// sequential reading. A kind passed by the caller overrides it, even where it contradicts the
// header.
TEST_F(DataFileTest, OldLakeFilesReadByTheirOwnChecksumRule) {
    const Bytes map = bytes_of("depth map bytes");
    const std::string p = save("old.ves", FileBuilder(DATAFILE_KIND_LAKEFILE)
                                              .entry("VISUAL_MAP", map)
                                              .entry("DATA1", bytes_of("x"))
                                              .finished());
    EXPECT_EQ(datafile_header_kind(p.c_str()), DATAFILE_KIND_LAKEFILE);
    EXPECT_EQ(datafile_verify_checksum(p.c_str()), 0);

    int status = -1;
    EXPECT_EQ(datafile_read_entry(p.c_str(), "VISUAL_MAP", &status), map);
    EXPECT_EQ(status, DATAFILE_OK);
    // Read as kind 2 the same bytes fail the entry check but still come back.
    EXPECT_EQ(datafile_read_entry(p.c_str(), "VISUAL_MAP", &status, 0, DATAFILE_KIND_DATAFILE),
              map);
    EXPECT_EQ(status, DATAFILE_BAD_CHECKSUM);

    DataFile in;
    ASSERT_TRUE(in.openRead(p.c_str()));
    EXPECT_EQ(in.kind(), DATAFILE_KIND_LAKEFILE);
    char name[40];
    EXPECT_EQ(in.readNextEntry(name, sizeof name, &status), map);
    EXPECT_EQ(status, DATAFILE_OK);
}

// --- Finding entries ---

TEST_F(DataFileTest, LookupWalksTheEntryChainAndTakesTheFirstExactName) {
    // "X" holds bytes that look like an ABC entry; data is never scanned for tags.
    Bytes decoy = bytes_of("<ABC>");
    // Completes a believable entry: tag, length 3, three bytes and a checksum. A plain search for
    // the tag would stop here, before the real ABC, and return these bytes.
    put32(decoy, 3);
    Bytes decoyTail = bytes_of("bad");
    decoy.insert(decoy.end(), decoyTail.begin(), decoyTail.end());
    put32(decoy, 0);
    const std::string p = save("chain.dat", FileBuilder()
                                                .entry("AB", bytes_of("ab"))
                                                .entry("X", decoy)
                                                .entry("ABC", bytes_of("abc"))
                                                .entry("ABC", bytes_of("second abc"))
                                                .entry("ABCD", bytes_of("abcd"))
                                                .finished());
    struct Case {
        const char* name;
        std::string data;
        int status;
    } cases[] = {
        {"AB", "ab", DATAFILE_OK},      {"ABC", "abc", DATAFILE_OK},
        {"ABCD", "abcd", DATAFILE_OK},  {"A", "", DATAFILE_NOT_FOUND},
        {"BC", "", DATAFILE_NOT_FOUND}, {"abc", "", DATAFILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        EXPECT_EQ(datafile_read_entry(p.c_str(), c.name, &status), bytes_of(c.data));
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(DataFileTest, StartOffsetSkipsEarlierEntries) {
    FileBuilder b;
    b.entry("SAME", bytes_of("first"));
    // The size before the second entry is added is the offset of its opening bracket, a proper
    // place to begin the walk.
    const int64_t second = static_cast<int64_t>(b.bytes.size());
    b.entry("SAME", bytes_of("second"));
    const std::string p = save("offset.dat", b.finished());
    int status = -1;
    EXPECT_EQ(datafile_read_entry(p.c_str(), "SAME", &status, second), bytes_of("second"));
    EXPECT_EQ(status, DATAFILE_OK);
    // A negative offset starts at the beginning, and one past the end finds nothing and is not an
    // error of its own.
    EXPECT_EQ(datafile_read_entry(p.c_str(), "SAME", &status, -5), bytes_of("first"));
    EXPECT_EQ(datafile_read_entry(p.c_str(), "SAME", &status, 1 << 20), Bytes{});
    EXPECT_EQ(status, DATAFILE_NOT_FOUND);
}

// With a kind given, the walk begins at the first bracket whatever precedes it. The foreign header
// here is 23 bytes long, so the start cannot be taken from the fixed header size. No file checksum
// follows, and the lookup does not need one.
TEST_F(DataFileTest, GivenKindSkipsTheHeaderCheck) {
    Bytes content = bytes_of("no known header at all\n");
    Bytes body = FileBuilder().entry("E", bytes_of("data")).bytes;
    content.insert(content.end(), body.begin() + DATAFILE_HEADER_SIZE, body.end());
    const std::string p = save("nohead.dat", content);
    int status = -1;
    EXPECT_TRUE(datafile_read_entry(p.c_str(), "E", &status).empty());
    EXPECT_EQ(status, DATAFILE_UNKNOWN_KIND);
    EXPECT_EQ(datafile_read_entry(p.c_str(), "E", &status, 0, DATAFILE_KIND_DATAFILE),
              bytes_of("data"));
    EXPECT_EQ(status, DATAFILE_OK);
}

// Every read status of the lookup, over good and damaged files.
TEST_F(DataFileTest, LookupReportsEveryStatus) {
    const Bytes data = bytes_of("payload");
    const uint32_t good = datafile_checksum_kind2(data.data(), 7);
    const Bytes valid = FileBuilder().entry("BEFORE", bytes_of("b")).entry("E", data).finished();
    Bytes truncatedData = valid;
    // Takes off the file checksum, the entry checksum and three of the seven data bytes. The
    // stored length still says 7, so the read has to fail and not return the four bytes that are
    // left.
    truncatedData.resize(valid.size() - 4 - 4 - 3); // cut inside E's data
    Bytes truncatedLength = FileBuilder().entry("BEFORE", bytes_of("b")).bytes;
    // Only two of the four length bytes are there. Cut like this, the wanted entry gives a read
    // error; an entry that is merely skipped, as in the next file, ends the walk with not found.
    truncatedLength.insert(truncatedLength.end(), {'<', 'E', '>', 7, 0});
    Bytes truncatedSkippedLength = FileBuilder().bytes;
    truncatedSkippedLength.insert(truncatedSkippedLength.end(), {'<', 'Q', '>', 7, 0});

    // Only a bad checksum returns data together with an error status, which leaves the choice to
    // the caller; all other failures return nothing. A length must leave room for the entry's own
    // checksum: behind E's length there are 7 + 4 + 4 = 15 bytes, so 12 + 4 is one too many. A
    // negative length in an earlier entry would lead the walk backwards, and a huge one could
    // overflow the position, so both end it.
    struct Case {
        const char* what;
        Bytes content; // empty: no file at all
        const char* name;
        int status;
        bool hasData;
    } cases[] = {
        {"ok", valid, "E", DATAFILE_OK, true},
        {"no file", {}, "E", DATAFILE_CANNOT_OPEN, false},
        {"unknown header", bytes_of("Not a data file, not at all <E>"), "E", DATAFILE_UNKNOWN_KIND,
         false},
        {"shorter than a header", bytes_of("Pro Vetrki"), "E", DATAFILE_UNKNOWN_KIND, false},
        {"empty name", valid, "", DATAFILE_NOT_FOUND, false},
        {"200-character name", valid, nullptr, DATAFILE_NOT_FOUND, false},
        {"no such entry", valid, "F", DATAFILE_NOT_FOUND, false},
        {"zero length", FileBuilder().raw("E", 0, {}, 0).finished(), "E", DATAFILE_READ_ERROR,
         false},
        {"negative length", FileBuilder().raw("E", -8, data, good).finished(), "E",
         DATAFILE_READ_ERROR, false},
        {"huge length", FileBuilder().raw("E", 0x7FFFFFFF, data, good).finished(), "E",
         DATAFILE_READ_ERROR, false},
        {"length one past the end", FileBuilder().raw("E", 12, data, good).finished(), "E",
         DATAFILE_READ_ERROR, false},
        {"negative length of an earlier entry",
         FileBuilder().raw("BEFORE", -20, bytes_of("b"), 0).entry("E", data).finished(), "E",
         DATAFILE_READ_ERROR, false},
        {"huge length of an earlier entry",
         FileBuilder().raw("BEFORE", 0x7FFFFFF0, bytes_of("b"), 0).entry("E", data).finished(), "E",
         DATAFILE_READ_ERROR, false},
        {"cut inside the data", truncatedData, "E", DATAFILE_READ_ERROR, false},
        {"cut inside the length", truncatedLength, "E", DATAFILE_READ_ERROR, false},
        {"cut inside a skipped length", truncatedSkippedLength, "E", DATAFILE_NOT_FOUND, false},
        {"bad entry checksum", FileBuilder().raw("E", 7, data, good ^ 1).finished(), "E",
         DATAFILE_BAD_CHECKSUM, true},
    };
    // One character more than a name may have; the cases with a null name use this one.
    const std::string longName(200, 'E');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string p = path("missing.dat");
        if (!c.content.empty()) p = save("case.dat", c.content);
        int status = -1;
        Bytes got = datafile_read_entry(p.c_str(), c.name ? c.name : longName.c_str(), &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(got, c.hasData ? data : Bytes{});
        // There are no bytes to hand to the memory reader when the case is about a missing file.
        if (c.content.empty()) continue;
        // The same file read whole into memory gives the same answer.
        status = -1;
        got = datafile_read_entry_memory(c.content.data(), c.content.size(),
                                         c.name ? c.name : longName.c_str(), &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(got, c.hasData ? data : Bytes{});
    }
}

// --- Whole-file checksum ---

TEST_F(DataFileTest, VerifyChecksumCatchesDamageAnywhere) {
    const Bytes valid = FileBuilder().entry("A", bytes_of("alpha")).entry("B", {}).finished();
    Bytes lastChanged = valid;
    lastChanged.back() ^= 0x10;
    Bytes dataChanged = valid;
    // Behind the header come three bytes of tag and four of length, so the data starts at offset 7
    // and this changes its second byte.
    dataChanged[DATAFILE_HEADER_SIZE + 8] ^= 0x01; // inside A's data
    Bytes headerOnly = FileBuilder().finished();
    Bytes kind1Rule = FileBuilder(DATAFILE_KIND_LAKEFILE).entry("A", bytes_of("a")).bytes;
    // Everything but the rule is right: the sum is computed by kind 2 and stored in a file whose
    // header says kind 1.
    put32(kind1Rule,
          datafile_checksum_kind2(kind1Rule.data(), static_cast<int64_t>(kind1Rule.size())));
    struct Case {
        const char* what;
        Bytes content;
        int expected;
    } cases[] = {
        {"valid", valid, 0},
        {"header only", headerOnly, 0},
        {"last four bytes changed", lastChanged, -1},
        {"data byte changed", dataChanged, -1},
        {"lake file summed by the wrong rule", kind1Rule, -1},
        {"unknown kind", bytes_of("Something else entirely, 40 bytes long.."), -1},
        {"empty", {}, -1},
        {"three bytes", bytes_of("Pro"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(datafile_verify_checksum(save("v.dat", c.content).c_str()), c.expected);
    }
    EXPECT_EQ(datafile_verify_checksum(path("missing.dat").c_str()), -1);

    // Only the file checksum was touched: the entries still read cleanly.
    const std::string p = save("last.dat", lastChanged);
    int status = -1;
    EXPECT_EQ(datafile_read_entry(p.c_str(), "A", &status), bytes_of("alpha"));
    EXPECT_EQ(status, DATAFILE_OK);
}

// --- Sequential reading, from a file and from memory ---

class DataFileSequential : public DataFileTest, public ::testing::WithParamInterface<bool> {
protected:
    // Opens content from a file or, with the parameter set, from memory.
    bool open(DataFile& in, const Bytes& content, int startMode = -1) {
        // Kept in the fixture so that the bytes live as long as the test does; the caller may pass
        // a temporary, which is gone after the call.
        held = content;
        if (GetParam()) return in.openMemory(held.data(), held.size(), startMode);
        return in.openRead(save("seq.dat", held).c_str(), startMode);
    }
    struct Read {
        std::string name;
        Bytes data;
        int status;
    };
    // The result ends with the read that found nothing more, so it holds one element more than the
    // entries read.
    static std::vector<Read> readAll(DataFile& in, size_t bufferSize = 40) {
        std::vector<Read> out;
        // Bounds the loop, so a reader that never reports the end fails the test and does not hang
        // it.
        for (int guard = 0; guard < 100; ++guard) {
            std::vector<char> name(bufferSize + 1, '#');
            Read r;
            r.data = in.readNextEntry(name.data(), bufferSize, &r.status);
            r.name = name.data();
            out.push_back(r);
            if (r.status == DATAFILE_NOT_FOUND) break;
        }
        return out;
    }
    Bytes held;
};

TEST_P(DataFileSequential, EntriesComeBackInFileOrderThenNoMore) {
    // Choose data that makes the file checksum contain a "<", which must not
    // be taken for the start of another entry.
    Bytes content, last;
    // The position of a byte decides its shift in the checksum, so both the number and the padding
    // vary the sum. The search stops at the first file whose four checksum bytes include 0x3C, the
    // code of the bracket.
    for (int salt = 0; salt < 100000; ++salt) {
        // The padding moves the salt across the 24 shift positions.
        last = bytes_of("third");
        last.insert(last.end(), static_cast<size_t>(salt % 24), 'p');
        put32(last, static_cast<uint32_t>(salt));
        content = FileBuilder()
                      .entry("first", bytes_of("1"))
                      .entry("Second", Bytes(70, '<'))
                      .entry("third", last)
                      .finished();
        if (std::find(content.end() - 4, content.end(), '<') != content.end()) break;
    }
    // Without this the test could pass on a file that lacks the case it is meant for.
    ASSERT_NE(std::find(content.end() - 4, content.end(), '<'), content.end());

    DataFile in;
    ASSERT_TRUE(open(in, content));
    EXPECT_EQ(in.kind(), DATAFILE_KIND_DATAFILE);
    std::vector<Read> got = readAll(in);
    // Three entries and the final not found. The brackets filling the second entry's data must not
    // have produced entries of their own.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].name, "first");
    EXPECT_EQ(got[0].data, bytes_of("1"));
    EXPECT_EQ(got[1].name, "Second");
    EXPECT_EQ(got[1].data, Bytes(70, '<'));
    EXPECT_EQ(got[2].name, "third");
    EXPECT_EQ(got[2].data, last);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(got[i].status, DATAFILE_OK);
    EXPECT_EQ(got[3].status, DATAFILE_NOT_FOUND);
    EXPECT_TRUE(got[3].data.empty());
    EXPECT_EQ(got[3].name, "");

    int status = -1;
    // A caller that does not want the name may pass null with size 0, and reading on after the end
    // keeps giving not found.
    EXPECT_TRUE(in.readNextEntry(nullptr, 0, &status).empty());
    EXPECT_EQ(status, DATAFILE_NOT_FOUND);
}

TEST_P(DataFileSequential, NamesAreCutToTheBuffer) {
    DataFile in;
    ASSERT_TRUE(open(in, FileBuilder().entry("ABCDEFGH", bytes_of("x")).finished()));
    std::vector<Read> got = readAll(in, 4);
    ASSERT_GE(got.size(), 1u);
    // A buffer of 4 holds three characters and the terminator; the cut affects only the name and
    // not the data or the status.
    EXPECT_EQ(got[0].name, "ABC");
    EXPECT_EQ(got[0].status, DATAFILE_OK);
}

// Reading goes on after damage as long as the length still tells where the next entry starts, as
// with a bad checksum or a length of 0. A negative or huge length leaves no such place: it gives
// one read error and then the end, though an intact B follows.
TEST_P(DataFileSequential, DamagedEntriesReportTheirStatus) {
    const Bytes data = bytes_of("payload");
    const uint32_t good = datafile_checksum_kind2(data.data(), 7);
    // A name one character over the limit ends the reading at once, without an error and without
    // reaching B; the longest allowed one still reads.
    const std::string longTag(DATAFILE_MAX_NAME + 1, 'L');
    const std::string longestTag(DATAFILE_MAX_NAME, 'L');
    struct Case {
        const char* what;
        Bytes content;
        std::vector<int> statuses; // in reading order, ending with 3
    } cases[] = {
        {"bad checksum keeps the data and goes on",
         FileBuilder().raw("A", 7, data, good + 1).entry("B", data).finished(),
         {DATAFILE_BAD_CHECKSUM, DATAFILE_OK, DATAFILE_NOT_FOUND}},
        {"empty entry is an error, the next one still reads",
         FileBuilder().raw("A", 0, {}, 0).entry("B", data).finished(),
         {DATAFILE_READ_ERROR, DATAFILE_OK, DATAFILE_NOT_FOUND}},
        {"negative length ends the reading",
         FileBuilder().raw("A", -60, data, good).entry("B", data).finished(),
         {DATAFILE_READ_ERROR, DATAFILE_NOT_FOUND}},
        {"huge length ends the reading",
         FileBuilder().raw("A", 0x7FFFFFFF, data, good).entry("B", data).finished(),
         {DATAFILE_READ_ERROR, DATAFILE_NOT_FOUND}},
        {"199-character name reads",
         FileBuilder().entry(longestTag, data).finished(),
         {DATAFILE_OK, DATAFILE_NOT_FOUND}},
        {"tag longer than 200 characters ends the reading",
         FileBuilder().entry(longTag, data).entry("B", data).finished(),
         {DATAFILE_NOT_FOUND}},
        {"cut inside the length",
         [] {
             Bytes b = FileBuilder().bytes;
             b.insert(b.end(), {'<', 'A', '>', 1, 0});
             return b;
         }(),
         {DATAFILE_READ_ERROR, DATAFILE_NOT_FOUND}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataFile in;
        ASSERT_TRUE(open(in, c.content));
        std::vector<Read> got = readAll(in);
        std::vector<int> statuses;
        for (const Read& r : got) {
            statuses.push_back(r.status);
            // Data comes back only with a good or a bad checksum. The other statuses must leave it
            // empty, so that a partial read is never mistaken for an entry.
            if (r.status != DATAFILE_OK && r.status != DATAFILE_BAD_CHECKSUM)
                EXPECT_TRUE(r.data.empty());
            else
                EXPECT_EQ(r.data, data);
        }
        EXPECT_EQ(statuses, c.statuses);
    }
}

// Start mode -1 lets the header decide, and opening fails if it is unknown. The modes 0 and 5 used
// here skip that and take the file as kind 2, whatever it says.
TEST_P(DataFileSequential, StartModeDecidesTheKind) {
    const Bytes entries = FileBuilder().entry("A", bytes_of("x")).bytes;
    Bytes unknown = bytes_of("Unknown header, 52 bytes in all, no tags inside!!!\n\n");
    unknown.insert(unknown.end(), entries.begin() + DATAFILE_HEADER_SIZE, entries.end());
    // Stands where the file checksum belongs and is not the right sum; opening and reading entries
    // do not look at it.
    put32(unknown, 0);

    DataFile in;
    EXPECT_FALSE(open(in, unknown, -1));
    EXPECT_FALSE(in.isOpen());
    ASSERT_TRUE(open(in, unknown, 0));
    EXPECT_EQ(in.kind(), DATAFILE_KIND_DATAFILE);
    EXPECT_EQ(in.startMode(), 0);
    int status = -1;
    EXPECT_EQ(in.readNextEntry(nullptr, 0, &status), bytes_of("x"));
    EXPECT_EQ(status, DATAFILE_OK);

    // A lake file read with a forced start mode is checked by the kind-2 rule.
    ASSERT_TRUE(
        open(in, FileBuilder(DATAFILE_KIND_LAKEFILE).entry("A", bytes_of("x")).finished(), 5));
    in.readNextEntry(nullptr, 0, &status);
    EXPECT_EQ(status, DATAFILE_BAD_CHECKSUM);

    in.close();
    // Closing also forgets the forced mode, so it does not carry over into the next open.
    EXPECT_EQ(in.startMode(), -1);
    EXPECT_FALSE(in.isOpen());
}

// The generator appends a word in place of the default index, so a failing test shows which reader
// it ran.
INSTANTIATE_TEST_SUITE_P(FileAndMemory, DataFileSequential, ::testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Memory" : "File";
                         });

// Bytes in memory are scanned for tags in one piece, a file in pieces of a
// buffer: over damaged files made of stray brackets, names around the
// 199-character limit (across the pieces' edges too), cut tags and good
// entries, both find the same entries with the same statuses, by name and
// in order.
TEST_F(DataFileTest, MemoryAndFileScansAgreeOnDamagedFiles) {
    // The seed is fixed, and the standard defines the sequence of this engine, so a failing file
    // number can be run again. The remainder is used in pick because library distributions may
    // differ between platforms.
    std::mt19937 random(33);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    // Two names sit at and just below the limit of 199, so the lookups also aim at the long tags
    // generated below.
    const std::string names[] = {"A", "B", "INFO", std::string(198, 'N'), std::string(199, 'N')};
    for (int file = 0; file < 400; ++file) {
        SCOPED_TRACE(file);
        FileBuilder b;
        // From 5 to 44 pieces per file. Two of the five choices add a sound entry, so that there
        // is often something to find between the damage.
        for (int piece = 5 + pick(40); piece > 0; --piece) {
            switch (pick(5)) {
            case 0:
            case 1: {
                // At least one byte, because an entry of length 0 gives a read error and would not
                // be a sound one.
                Bytes data(1 + pick(40));
                for (uint8_t& byte : data)
                    byte = static_cast<uint8_t>(random());
                b.entry(names[pick(3)], data);
                break;
            }
            case 2: // a name at, below or over the limit
                // Lengths run from 196 to 202, that is up to three characters over the limit. The
                // entry is otherwise correct, so only its name decides whether it is read.
                b.entry(std::string(196 + pick(7), 'N'), bytes_of("x"));
                break;
            case 3: // stray bytes, brackets among them
                // Opening brackets are common, about two in seven, and closing ones rare, about
                // one in a thousand. Most tags begun here thus stay open for long stretches, while
                // a few turn into accidental entries with random lengths.
                for (int i = pick(400); i > 0; --i)
                    b.bytes.push_back(pick(1000) == 0 ? '>' : "<<ABx N"[pick(7)]);
                break;
            default: // a tag that is never closed
                b.bytes.push_back('<');
                // 150 to 249 characters, so the scan sometimes passes the name limit within this
                // piece and sometimes only in the next one.
                b.bytes.insert(b.bytes.end(), 150 + pick(100), 'N');
                break;
            }
        }
        // About a third of the files lack the final checksum, so the last entry may end right at
        // the end of the file.
        const Bytes content = pick(3) ? b.finished() : b.bytes;
        const std::string p = save("scan.dat", content);
        for (const std::string& name : names) {
            // The expected result is not known for random damage, so the two readers are only
            // compared with each other.
            int fromFile = -1, fromMemory = -1;
            const Bytes a = datafile_read_entry(p.c_str(), name.c_str(), &fromFile);
            const Bytes m = datafile_read_entry_memory(content.data(), content.size(), name.c_str(),
                                                       &fromMemory);
            EXPECT_EQ(fromMemory, fromFile) << name;
            EXPECT_EQ(m, a) << name;
        }
        DataFile onDisk, inMemory;
        ASSERT_TRUE(onDisk.openRead(p.c_str()));
        ASSERT_TRUE(inMemory.openMemory(content.data(), content.size()));
        for (int guard = 0; guard < 100; ++guard) {
            char fileName[256] = {}, memoryName[256] = {};
            int fileStatus = -1, memoryStatus = -1;
            const Bytes a = onDisk.readNextEntry(fileName, sizeof fileName, &fileStatus);
            const Bytes m = inMemory.readNextEntry(memoryName, sizeof memoryName, &memoryStatus);
            // Once the statuses differ the readers no longer stand at the same entry, so comparing
            // further reads would say nothing; the test stops there.
            ASSERT_EQ(memoryStatus, fileStatus) << guard;
            EXPECT_STREQ(memoryName, fileName);
            EXPECT_EQ(m, a);
            if (fileStatus == DATAFILE_NOT_FOUND) break;
        }
    }
}

// A new object, a failed open and a file open for writing all give the same status. Being open is
// not enough: the file must be open for reading.
TEST_F(DataFileTest, SequentialReadingNeedsAnOpenFile) {
    DataFile in;
    int status = -1;
    EXPECT_TRUE(in.readNextEntry(nullptr, 0, &status).empty());
    EXPECT_EQ(status, DATAFILE_NOT_OPEN);

    EXPECT_FALSE(in.openRead(path("missing.dat").c_str()));
    in.readNextEntry(nullptr, 0, &status);
    EXPECT_EQ(status, DATAFILE_NOT_OPEN);

    ASSERT_EQ(in.create(path("writing.dat").c_str()), 0);
    in.readNextEntry(nullptr, 0, &status);
    EXPECT_EQ(status, DATAFILE_NOT_OPEN);
}

// --- Other helpers ---

TEST_F(DataFileTest, WriteWholeFileReplacesTheOldContent) {
    const std::string p = save("whole.bin", bytes_of("old content"));
    const Bytes fresh = bytes_of("new");
    // The new content is shorter than the old, so leftover bytes of the old would show in the
    // comparison below.
    EXPECT_EQ(write_whole_file(fresh.data(), 3, p.c_str()), 0);
    EXPECT_EQ(load(p), fresh);
    // Null is accepted with length 0 and empties the file, while a negative length is refused.
    EXPECT_EQ(write_whole_file(nullptr, 0, p.c_str()), 0);
    EXPECT_TRUE(load(p).empty());
    EXPECT_EQ(write_whole_file(fresh.data(), -1, p.c_str()), -1);
    EXPECT_EQ(write_whole_file(fresh.data(), 3, path("no/folder/x").c_str()), -1);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The bytes are turned round first and the key is applied to the new order: for abcd, d xor 1
// gives e, c xor 2 gives a, b xor 1 gives c and a xor 2 gives c. The key starts over when it is
// used up, and a key longer than the text is used only in part.
TEST(DataFileScramble, ReverseAndXorReversesThenXorsWithTheRepeatingKey) {
    struct Case {
        std::string input, key, expected;
    } cases[] = {
        {"abcd", "\x01\x02", "eacc"}, // dcba xor 1,2,1,2
        {"abc", "", "cba"},
        {"x", "\x20\x20\x20", "X"},
        {"", "k", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // A copy, since the function works in place and the table's text is still needed for the
        // trace.
        std::string buf = c.input;
        reverse_and_xor(buf.data(), static_cast<int64_t>(buf.size()), c.key.data(),
                        static_cast<int64_t>(c.key.size()));
        EXPECT_EQ(buf, c.expected);
    }
}

} // namespace

namespace {

// The fuzz seeds are only useful while their valid files stay valid.
TEST(DataFileSeeds, ValidSeedsOfBothKindsPassEveryCheck) {
    // PV2_SOURCE_DIR has to be defined by the build as a string literal, so that the seeds are
    // found from whatever folder the tests run in.
    const std::string folder = std::string(PV2_SOURCE_DIR) + "/fuzz/corpus/data_file/";
    struct Case {
        const char* file;
        int kind;
        const char* entry;
    } cases[] = {
        {"valid_datafile.dat", DATAFILE_KIND_DATAFILE, "GAMEDATA_TEAMINFO"},
        {"valid_lakefile.ves", DATAFILE_KIND_LAKEFILE, "VISUAL_MAP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string p = folder + c.file;
        EXPECT_EQ(datafile_header_kind(p.c_str()), c.kind);
        EXPECT_EQ(datafile_verify_checksum(p.c_str()), 0);
        int status = -1;
        // The entry has to be found as well, because a file can pass the whole-file checksum and
        // still lack the entry a seed is meant to lead to.
        EXPECT_FALSE(datafile_read_entry(p.c_str(), c.entry, &status).empty());
        EXPECT_EQ(status, DATAFILE_OK);
    }
    EXPECT_EQ(datafile_verify_checksum((folder + "bad_file_checksum.dat").c_str()), -1);
}

} // namespace
