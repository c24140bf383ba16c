/*
 * Cleans and appends play log lines, moves the chat log to UTF-8 and opens log files on the
 * desktop. A play log line passes through play_log_clean, then the Latin-1 conversion, and reaches
 * debug.log only after the play log itself was written. The chat log conversion looks at the first
 * three bytes, so running it again on a converted log changes nothing.
 */
#include "host/web/play_log_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/atomic_file.h"
#include "core/charset.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/settings.h"
#include "core/system.h"
#include "platform/file_sync.h"
#include "platform/folders.h"

std::recursive_mutex g_playLogLock;
std::string g_playLogPath;

void play_log_set_paths() {
    g_playLogPath = static_path("/playlog.txt");
    const std::string folder = static_path("/resultlogs");
    // A path that would not fit with its closing zero leaves the folder name empty; cut short, it
    // would name a different folder.
    if (folder.size() >= PATH_BUFFER) {
        g_resultLogsFolder[0] = 0;
        return;
    }
    std::snprintf(g_resultLogsFolder, PATH_BUFFER, "%s", folder.c_str());
    std::error_code ec;
    // With the error code the call does not throw; a failure to create the folder is ignored here.
    std::filesystem::create_directories(folder, ec);
}

std::string play_log_clean(const char* text, bool keepLineFeeds) {
    std::string out;
    if (!text) return out;
    for (const char* p = text; *p; ++p) {
        // As a signed char, letters from 0x80 up would be negative and fall to the control byte
        // test below.
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\n' && keepLineFeeds) {
            out += '\n';
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        out += static_cast<char>(c);
    }
    return out;
}

void playlog_write_line(const char* text) {
    if (!g_settings || !g_settings->PlayLogFile) return;
    // Covers a first line written before anyone has set the paths.
    if (g_playLogPath.empty()) play_log_set_paths();
    std::string line = play_log_clean(text, true);
    // The conversion works in place, so it gets a writable copy closed with a zero.
    std::vector<char> latin(line.begin(), line.end());
    latin.push_back(0);
    charset_game_to_latin1(latin.data());
    FILE* file = file_open(g_playLogPath.c_str(), "at");
    if (!file) return;
    std::fprintf(file, "%s\n", latin.data());
    file_close(file);
    debug_log_line(latin.data());
}

namespace {

constexpr unsigned char BYTE_ORDER_MARK[3] = {0xEF, 0xBB, 0xBF};

bool write_new_chat_log(const std::string& path, bool withNote) {
    // The mark holds no zero byte to end it, so its length is given.
    std::string text(reinterpret_cast<const char*>(BYTE_ORDER_MARK), 3);
    if (withNote) {
        const std::string dashes(70, '-');
        text += dashes;
        text += "\r\nNote: This is a new chat-log with utf-8 character ecoding.\r\nOld chat-log "
                "with ANSI character encoding is copied to chatlog_ANSI.txt\r\n";
        text += dashes;
        text += "\r\n\r\n";
    }
    return atomic_write_file(path.c_str(), text.data(), text.size()) == 0;
}

} // namespace

void chatlog_convert_to_utf8() {
    const std::string path = static_path("/chatlog.txt");
    if (!platform::is_regular_file(path)) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) return; // a folder or a device: left alone
        write_new_chat_log(path, false);
        return;
    }
    unsigned char head[3] = {};
    FILE* file = file_open(path.c_str(), "rb");
    if (!file) return;
    const size_t got = std::fread(head, 1, sizeof head, file);
    file_close(file);
    // A log shorter than three bytes, even an empty one, cannot hold the mark and is converted as
    // an old one.
    if (got == 3 && std::memcmp(head, BYTE_ORDER_MARK, 3) == 0) return;
    // The old log keeps its bytes under the new name; an existing
    // chatlog_ANSI.txt is never replaced.
    const std::string aside = static_path("/chatlog_ANSI.txt");
    // The old log has to be kept under its second name before the new file takes its place; when
    // that fails, chatlog.txt stays as it was.
    if (!platform::file_link_new(path.c_str(), aside.c_str())) return;
    write_new_chat_log(path, true);
}

bool open_log_file_with_system(int index) {
    static const char* const names[] = {"/chatlog.txt", "/playlog.txt", "/autohost.ini",
                                        "/autoscript.txt"};
    if (index < 0 || index > 3) index = 0;
    const std::string path = static_path(names[index]);
    // Only a regular file is handed to the desktop, so a folder of that name also gives false.
    if (!platform::is_regular_file(path)) return false;
    return open_in_browser(path.c_str());
}
