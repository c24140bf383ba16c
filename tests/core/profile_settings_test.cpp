/*
 * Checks that profile settings survive being written to a byte blob and read back, and that a
 * damaged blob is refused whole. The blob starts with its own total size and holds one field of
 * variable length, the server name, whose length word counts itself and the terminator. Most tests
 * build their blob with profile_settings_write; the damage tests assemble it by hand, so that the
 * stated lengths can disagree with the bytes.
 */
#include "core/profile_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/byte_reader.h"

namespace {

using Bytes = std::vector<uint8_t>;

ProfileSettings sample_settings() {
    ProfileSettings s;
    s.soundVolume = 63;
    s.musicEnabled = 0;
    s.sfxEnabled = 1;
    s.iceWindowSnowing = 0;
    s.language = 2;
    // 17 characters, a number the size checks below rely on.
    std::strcpy(s.serverName, "host.example.test");
    s.serverPort = 4711;
    s.chatLogFile = 1;
    s.playLogFile = 0;
    s.gamePriority = 3;
    s.multiPlayerRandomLures = 2;
    s.alwaysOnTop = 1;
    s.automaticHost = 1;
    s.automaticHostWaitTime = 300;
    s.automaticClientSelect = 1;
    s.cheatDetectAutoBan = 1;
    return s;
}

Bytes blob_of(const ProfileSettings& s) {
    // A null buffer asks only for the size. The second call must then fill exactly that many
    // bytes.
    int32_t size = profile_settings_write(s, nullptr, 0);
    Bytes out(static_cast<size_t>(size));
    EXPECT_EQ(profile_settings_write(s, out.data(), size), size);
    return out;
}

bool same_fields(const ProfileSettings& a, const ProfileSettings& b) {
    // Compares field by field, since bytes behind the name's terminator and padding may differ
    // between equal settings. serverNameHidden is not compared.
    return a.soundVolume == b.soundVolume && a.musicEnabled == b.musicEnabled &&
           a.sfxEnabled == b.sfxEnabled && a.iceWindowSnowing == b.iceWindowSnowing &&
           a.language == b.language && std::strcmp(a.serverName, b.serverName) == 0 &&
           a.serverPort == b.serverPort && a.chatLogFile == b.chatLogFile &&
           a.playLogFile == b.playLogFile && a.gamePriority == b.gamePriority &&
           a.multiPlayerRandomLures == b.multiPlayerRandomLures && a.alwaysOnTop == b.alwaysOnTop &&
           a.automaticHost == b.automaticHost &&
           a.automaticHostWaitTime == b.automaticHostWaitTime &&
           a.automaticClientSelect == b.automaticClientSelect &&
           a.cheatDetectAutoBan == b.cheatDetectAutoBan;
}

TEST(ProfileSettings, HiddenServerNameGivesA50ByteBlobCarrying127001) {
    ProfileSettings s = sample_settings();
    s.serverNameHidden = 1;
    Bytes blob = blob_of(s);
    ASSERT_EQ(blob.size(), 50u);

    ByteReader in(blob.data(), blob.size());
    EXPECT_EQ(in.i32(), 50);
    EXPECT_EQ(in.i32(), 1);
    EXPECT_EQ(in.i32(), 63);
    EXPECT_EQ(in.u8(), 0);
    EXPECT_EQ(in.u8(), 1);
    EXPECT_EQ(in.u8(), 0);
    EXPECT_EQ(in.i32(), 2);
    // The length word counts itself: 2 + 9 + 1 = 12.
    EXPECT_EQ(in.u16(), 12);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.cursor()), 10),
              std::string("127.0.0.1", 10)); // with its terminator
    in.skip(10);
    EXPECT_EQ(in.i32(), 4711);
    EXPECT_EQ(in.u8(), 1);
    EXPECT_EQ(in.u8(), 0);
    EXPECT_EQ(in.i32(), 3);
    EXPECT_EQ(in.u8(), 2);
    EXPECT_EQ(in.u8(), 1);
    EXPECT_EQ(in.u8(), 1);
    EXPECT_EQ(in.i32(), 300);
    EXPECT_EQ(in.u8(), 1);
    EXPECT_EQ(in.u8(), 1);
    EXPECT_TRUE(in.ok());
    // Together with ok() this shows that the reads above cover the blob exactly, with no byte left
    // over.
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(ProfileSettings, WriteReadRoundTripKeepsEveryField) {
    for (size_t nameLength : {size_t{0}, size_t{17}, size_t{PROFILE_SETTINGS_MAX_SERVER_NAME}}) {
        SCOPED_TRACE(nameLength);
        ProfileSettings s = sample_settings();
        // The terminator is set by hand because memset writes only the letters. At the greatest
        // length it takes the last place the name may use.
        std::memset(s.serverName, 'n', nameLength);
        s.serverName[nameLength] = 0;
        Bytes blob = blob_of(s);
        // The 3 extra bytes are the length word and the terminator, so an empty name gives 38 + 0
        // + 3 = 41.
        EXPECT_EQ(blob.size(), PROFILE_SETTINGS_FIXED_SIZE + nameLength + 3);

        ProfileSettings back;
        ASSERT_TRUE(profile_settings_read(blob.data(), static_cast<int32_t>(blob.size()), &back));
        EXPECT_TRUE(same_fields(back, s));
    }
}

TEST(ProfileSettings, SizeQueryAndSmallBuffers) {
    ProfileSettings s = sample_settings();
    int32_t size = profile_settings_write(s, nullptr, 0);
    EXPECT_EQ(size, PROFILE_SETTINGS_FIXED_SIZE + 17 + 3);
    // One byte too short and filled with a pattern, so the check below also catches a write that
    // stopped halfway.
    Bytes small(static_cast<size_t>(size - 1), 0xEE);
    EXPECT_EQ(profile_settings_write(s, small.data(), size - 1), -1);
    EXPECT_EQ(small, Bytes(static_cast<size_t>(size - 1), 0xEE));
}

// A blob built by hand so that every length can lie.
Bytes raw_blob(int32_t total, uint16_t fieldLength, const std::string& nameBytes, size_t tail) {
    // The bytes before the name come to 21 and an intact tail to 19, so the honest total for "abc"
    // with its terminator is 21 + 4 + 19 = 44, with a field length of 2 + 4 = 6.
    ByteWriter w;
    w.i32(total);
    w.i32(1);
    w.i32(50);
    w.u8(1);
    w.u8(1);
    w.u8(1);
    w.i32(1);
    w.u16(fieldLength);
    w.bytes(nameBytes.data(), nameBytes.size());
    for (size_t i = 0; i < tail; ++i)
        w.u8(7);
    return w.data();
}

TEST(ProfileSettings, DamagedBlobsAreRefusedAndChangeNothing) {
    // The explicit length keeps the zero byte in the string.
    const std::string name("abc\0", 4);
    struct Case {
        const char* what;
        Bytes blob;
        int32_t size; // -1: the blob's own length
    };
    // Each blob breaks one rule. In the cut-off case the total 43 matches the bytes, but the last
    // field is missing; in the one after it all 44 bytes are there and only the total says 43.
    const Case cases[] = {
        {"shorter than the size field", Bytes{1, 2, 3}, -1},
        {"total size beyond the bytes given", raw_blob(44, 6, name, 19), 43},
        {"total size below the fixed fields", raw_blob(30, 6, name, 19), -1},
        {"name field without room for a terminator", raw_blob(40, 2, "", 19), -1},
        {"name field length past the total size", raw_blob(44, 400, name, 19), -1},
        {"name without terminator", raw_blob(44, 6, "abcd", 19), -1},
        {"fields after the name cut off", raw_blob(43, 6, name, 18), -1},
        {"total size shorter than the fields inside", raw_blob(43, 6, name, 19), -1},
        {"empty", Bytes{}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so a reader that stored some fields before it found the damage would
        // be caught.
        ProfileSettings out = sample_settings();
        const ProfileSettings before = out;
        int32_t size = c.size >= 0 ? c.size : static_cast<int32_t>(c.blob.size());
        // The empty case passes a null pointer with size 0, which must be refused as well.
        EXPECT_FALSE(profile_settings_read(c.blob.empty() ? nullptr : c.blob.data(), size, &out));
        EXPECT_TRUE(same_fields(out, before));
    }
    // The same forms with honest lengths do read.
    ProfileSettings out;
    Bytes ok = raw_blob(44, 6, name, 19);
    EXPECT_TRUE(profile_settings_read(ok.data(), static_cast<int32_t>(ok.size()), &out));
    EXPECT_STREQ(out.serverName, "abc");
    // Bytes after the blob's own total size are not part of it.
    ok.resize(ok.size() + 10, 0xFF);
    // 54 bytes are given but the blob says 44, and the surplus is ignored. The opposite case, a
    // total larger than the bytes given, is refused above.
    EXPECT_TRUE(profile_settings_read(ok.data(), static_cast<int32_t>(ok.size()), &out));
}

TEST(ProfileSettings, ServerNameIsCutTo499CharactersOnReading) {
    std::string name(700, 'x');
    name.push_back('\0');
    // The name takes 701 bytes with its terminator, so the total is 38 + 701 + 2 = 741 and the
    // field length 703. Both are honest, so the long name is shortened and the blob is not
    // refused.
    Bytes blob = raw_blob(static_cast<int32_t>(38 + name.size() + 2),
                          static_cast<uint16_t>(name.size() + 2), name, 19);
    ProfileSettings out;
    ASSERT_TRUE(profile_settings_read(blob.data(), static_cast<int32_t>(blob.size()), &out));
    EXPECT_EQ(std::strlen(out.serverName), size_t{PROFILE_SETTINGS_MAX_SERVER_NAME});
}

} // namespace
