/*
 * Turns a ProfileSettings into one flat blob and back, field by field in the same order, so a
 * change to one function needs the same change in the other. Only the server name varies in
 * length. Writing checks the buffer size before touching the buffer; reading fills a working copy
 * and hands it over only when everything fitted.
 */
#include "core/profile_settings.h"

#include <cstring>

#include "core/byte_reader.h"

namespace {

// The fields after the server name: port, two log flags, priority, lures
// byte, two host flags, wait time, two more flags.
constexpr int32_t kTailSize = 19;
// The field before the server name: its 2-byte length.
constexpr int32_t kNameFieldOffset = 19;

} // namespace

int32_t profile_settings_write(const ProfileSettings& s, void* buffer, int32_t bufferSize) {
    const char* name = s.serverNameHidden ? PROFILE_SETTINGS_HIDDEN_SERVER_NAME : s.serverName;
    size_t nameLength = strnlen(name, PROFILE_SETTINGS_MAX_SERVER_NAME);
    // A name of 3 characters gives a field of 6 bytes and a blob of 38 + 6 = 44.
    int32_t fieldLength = static_cast<int32_t>(nameLength) + 3; // length bytes and terminator
    int32_t total = PROFILE_SETTINGS_FIXED_SIZE + fieldLength;
    if (!buffer) return total;
    if (bufferSize < total) return -1;

    ByteWriter out;
    // This total must equal the bytes written below: 19 up to the name field, fieldLength for that
    // field and 19 after it. The reader takes it as its limit.
    out.i32(total);
    out.i32(PROFILE_SETTINGS_VERSION);
    out.i32(s.soundVolume);
    out.u8(s.musicEnabled);
    out.u8(s.sfxEnabled);
    out.u8(s.iceWindowSnowing);
    out.i32(s.language);
    out.u16(static_cast<uint16_t>(fieldLength));
    out.bytes(name, nameLength);
    out.u8(0);
    out.i32(s.serverPort);
    out.u8(s.chatLogFile);
    out.u8(s.playLogFile);
    out.i32(s.gamePriority);
    out.u8(s.multiPlayerRandomLures);
    out.u8(s.alwaysOnTop);
    out.u8(s.automaticHost);
    out.i32(s.automaticHostWaitTime);
    out.u8(s.automaticClientSelect);
    out.u8(s.cheatDetectAutoBan);
    std::memcpy(buffer, out.data().data(), out.size());
    return total;
}

bool profile_settings_read(const void* blob, int32_t size, ProfileSettings* out) {
    if (!blob || !out || size < 4) return false;
    ByteReader head(blob, static_cast<size_t>(size));
    int32_t total = head.i32();
    if (total < PROFILE_SETTINGS_FIXED_SIZE || total > size) return false;

    // Everything is read inside the blob's own total size.
    ByteReader in(blob, static_cast<size_t>(total));
    // Starting from the caller's values keeps serverNameHidden, which no blob field sets, and
    // leaves out unchanged on each early return.
    ProfileSettings s = *out;
    in.skip(8); // total size, version
    s.soundVolume = in.i32();
    s.musicEnabled = in.u8();
    s.sfxEnabled = in.u8();
    s.iceWindowSnowing = in.u8();
    s.language = in.i32();
    uint16_t fieldLength = in.u16();
    if (!in.ok() || fieldLength < 3) return false;
    // With a total of 50 the name field may take at most 50 - 19 - 19 = 12 bytes. This must hold
    // before memchr below, which reads the text directly and not through the reader.
    if (static_cast<int64_t>(kNameFieldOffset) + fieldLength + kTailSize > total) return false;
    const char* text = reinterpret_cast<const char*>(in.cursor());
    size_t textBytes = fieldLength - 2u;
    const void* terminator = std::memchr(text, 0, textBytes);
    if (!terminator) return false;
    size_t nameLength = static_cast<const char*>(terminator) - text;
    if (nameLength > PROFILE_SETTINGS_MAX_SERVER_NAME)
        nameLength = PROFILE_SETTINGS_MAX_SERVER_NAME;
    std::memcpy(s.serverName, text, nameLength);
    s.serverName[nameLength] = 0;
    // The step follows the stated field length, not the name found, so bytes after the terminator
    // or cut from a long name do not shift the later fields.
    in.skip(textBytes);
    s.serverPort = in.i32();
    s.chatLogFile = in.u8();
    s.playLogFile = in.u8();
    s.gamePriority = in.i32();
    s.multiPlayerRandomLures = in.u8();
    s.alwaysOnTop = in.u8();
    s.automaticHost = in.u8();
    s.automaticHostWaitTime = in.i32();
    s.automaticClientSelect = in.u8();
    s.cheatDetectAutoBan = in.u8();
    if (!in.ok()) return false;
    *out = s;
    return true;
}
