// Fuzzes the profile settings blob reader. Besides crashes it traps on broken
// promises: a refused blob must leave the record as it was, and an accepted
// one must hold a terminated server name and write back to a blob that reads
// to the same record.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/profile_settings.h"

namespace {

bool same(const ProfileSettings& a, const ProfileSettings& b) {
    return a.soundVolume == b.soundVolume && a.musicEnabled == b.musicEnabled &&
           a.sfxEnabled == b.sfxEnabled && a.iceWindowSnowing == b.iceWindowSnowing &&
           a.language == b.language && std::strcmp(a.serverName, b.serverName) == 0 &&
           a.serverNameHidden == b.serverNameHidden && a.serverPort == b.serverPort &&
           a.chatLogFile == b.chatLogFile && a.playLogFile == b.playLogFile &&
           a.gamePriority == b.gamePriority &&
           a.multiPlayerRandomLures == b.multiPlayerRandomLures && a.alwaysOnTop == b.alwaysOnTop &&
           a.automaticHost == b.automaticHost &&
           a.automaticHostWaitTime == b.automaticHostWaitTime &&
           a.automaticClientSelect == b.automaticClientSelect &&
           a.cheatDetectAutoBan == b.cheatDetectAutoBan;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    // A copy of exactly the input's size, so a read past it is seen by the
    // sanitizers.
    std::vector<uint8_t> blob(data, data + size);
    const ProfileSettings before;
    ProfileSettings read;
    const bool ok = profile_settings_read(blob.empty() ? nullptr : blob.data(),
                                          static_cast<int32_t>(size), &read);
    if (!ok) {
        if (!same(read, before)) std::abort();
        return 0;
    }
    if (std::memchr(read.serverName, 0, sizeof read.serverName) == nullptr) std::abort();
    const int32_t n = profile_settings_write(read, nullptr, 0);
    std::vector<uint8_t> out(static_cast<size_t>(n));
    if (profile_settings_write(read, out.data(), n) != n) std::abort();
    ProfileSettings again;
    if (!profile_settings_read(out.data(), n, &again) || !same(again, read)) std::abort();
    return 0;
}
