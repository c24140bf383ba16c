#pragma once
// Helpers for the WAV cache tests: the cache file an Ogg file should give,
// built here from the decoded stream, damaged variants of a good cache file,
// and an Ogg file that announces more frames than it holds.

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sound/ogg_sound_read.h"
#include "sound_fixtures.h"

// Every PCM byte the Ogg reader delivers from the file.
inline std::string decoded_ogg(const std::string& path) {
    COggSoundRead reader;
    uint32_t size = 0;
    if (reader.open(path.c_str(), &size) != 0) return {};
    return read_to_end(reader, 65536).bytes;
}

// The canonical RIFF/WAVE file of an Ogg file: its header spelled out field by
// field from the reader's channels, rate and size, then the decoded PCM.
inline std::string expected_cache_file(const std::string& oggPath) {
    COggSoundRead reader;
    uint32_t size = 0;
    if (reader.open(oggPath.c_str(), &size) != 0) return {};
    const uint32_t channels = reader.waveFormat()->nChannels;
    const uint32_t rate = reader.waveFormat()->nSamplesPerSec;
    ByteWriter w;
    w.bytes("RIFF", 4);
    w.u32(size + 36);
    w.bytes("WAVEfmt ", 8);
    w.u32(16);
    w.u16(1);
    w.u16(static_cast<uint16_t>(channels));
    w.u32(rate);
    w.u32(rate * channels * 2);
    w.u16(static_cast<uint16_t>(channels * 2));
    w.u16(16);
    w.bytes("data", 4);
    w.u32(size);
    std::string out(w.data().begin(), w.data().end());
    return out + read_to_end(reader, 65536).bytes;
}

// The names of the files in a folder (none when it does not exist).
inline std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    return names;
}

// The Ogg file with its last page's granule position raised by extraFrames:
// the stream then announces more frames than it decodes to. The file needs
// more than one audio page (the length is told from the first and the last).
inline std::string ogg_claiming_more(std::string bytes, uint64_t extraFrames) {
    std::vector<OggPageSpan> pages = ogg_pages(bytes);
    if (pages.empty()) return bytes;
    const OggPageSpan last = pages.back();
    uint64_t granule = 0;
    for (int i = 0; i < 8; ++i)
        granule |= uint64_t(static_cast<uint8_t>(bytes[last.offset + 6 + i])) << (8 * i);
    granule += extraFrames;
    for (int i = 0; i < 8; ++i)
        bytes[last.offset + 6 + i] = static_cast<char>(granule >> (8 * i));
    ogg_mend_checksum(bytes, last);
    return bytes;
}

// A good cache file (stereo, 16 bits, at least a few hundred data bytes)
// damaged in one way; none of these may be taken for the good file.
struct DamagedCache {
    const char* name;
    std::function<std::string(const std::string&)> damage;
};

inline std::string with_u16(std::string s, size_t at, uint16_t v) {
    s[at] = static_cast<char>(v);
    s[at + 1] = static_cast<char>(v >> 8);
    return s;
}

inline std::string with_u32(std::string s, size_t at, uint32_t v) {
    put_u32(s, at, v);
    return s;
}

inline uint32_t u32_at(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return v;
}

inline std::vector<DamagedCache> damaged_caches() {
    using S = const std::string&;
    return {
        {"empty", [](S) { return std::string(); }},
        {"truncated header", [](S g) { return g.substr(0, 20); }},
        {"header only", [](S g) { return g.substr(0, 44); }},
        {"truncated data", [](S g) { return g.substr(0, g.size() - 100); }},
        {"trailing bytes", [](S g) { return g + std::string(16, '\0'); }},
        {"wrong RIFF tag", [](S g) { return "RIFX" + g.substr(4); }},
        {"wrong WAVE tag", [](S g) { return g.substr(0, 8) + "WAVF" + g.substr(12); }},
        {"wrong fmt id", [](S g) { return g.substr(0, 12) + "junk" + g.substr(16); }},
        {"wrong data id", [](S g) { return g.substr(0, 36) + "DATA" + g.substr(40); }},
        {"wrong RIFF size", [](S g) { return with_u32(g, 4, u32_at(g, 4) + 2); }},
        {"wrong format size", [](S g) { return with_u32(g, 16, 18); }},
        // A consistent file of another length than the Ogg stream's.
        {"larger data size",
         [](S g) {
             return with_u32(with_u32(g, 4, u32_at(g, 4) + 4), 40, u32_at(g, 40) + 4) +
                    std::string(4, '\0');
         }},
        {"smaller data size",
         [](S g) {
             return with_u32(with_u32(g, 4, u32_at(g, 4) - 4), 40, u32_at(g, 40) - 4)
                 .substr(0, g.size() - 4);
         }},
        // Consistent files of the same length in another format.
        {"mono format",
         [](S g) { return with_u16(with_u16(with_u32(g, 28, u32_at(g, 28) / 2), 32, 2), 22, 1); }},
        {"other rate", [](S g) { return with_u32(with_u32(g, 24, 22050), 28, 22050 * 4); }},
        {"8 bits", [](S g) { return with_u16(g, 34, 8); }},
        {"not PCM", [](S g) { return with_u16(g, 20, 3); }},
    };
}

// Modification time and inode of a file: a file that was written again has
// another inode (the new content is renamed in) or a newer time.
struct FileStamp {
    ino_t inode = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

inline FileStamp file_stamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Sets a file's modification time far into the past.
inline void make_old(const std::string& path) {
    struct timespec times[2] = {{978307200, 0}, {978307200, 0}}; // 2001-01-01
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}
