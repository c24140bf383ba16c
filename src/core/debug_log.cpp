#include "core/debug_log.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <vector>

#include "core/atomic_file.h"
#include "core/debug_log_limits.h"
#include "core/folders.h"
#include "core/system.h"
#include "core/version.h"
#include "platform/crash.h"

std::string g_logPath;
std::string g_crashDumpPath;
std::string g_crashLogPaths[3];
std::recursive_mutex g_logLock;
char g_logLine[LOG_LINE_SIZE];
uint8_t g_lastRunFishErrors = 0;
std::atomic<uint8_t> g_fishErrorsThisRun{0};
std::string g_crashReportFile;
bool g_crashApologyPending = false;
bool g_lastRunCrashed = false;

namespace {

constexpr char CLOSED_CLEANLY[] = "Application closed succesfully.";
constexpr char CLOSED_WITH_FISH_ERRORS[] = "Application closed. Fish errors detected.";
// The closing lines as they lie at the end of the file: text and CRLF.
constexpr long CLEAN_TAIL = sizeof CLOSED_CLEANLY - 1 + 2;               // 33
constexpr long FISH_ERROR_TAIL = sizeof CLOSED_WITH_FISH_ERRORS - 1 + 2; // 43

// Formats one line into g_logLine (under the lock) and writes it. A cut line
// keeps its line end, so the next line still starts on its own.
void write_formatted(const char* format, ...) {
    std::lock_guard<std::recursive_mutex> lock(g_logLock);
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(g_logLine, LOG_LINE_SIZE, format, args);
    va_end(args);
    if (n < 0) return;
    if (n >= LOG_LINE_SIZE) {
        g_logLine[LOG_LINE_SIZE - 2] = '\n';
        g_logLine[LOG_LINE_SIZE - 1] = '\0';
    }
    debug_log_write(g_logLine);
}

// Callers sometimes format into g_logLine themselves and pass it on; the
// writers format into the same buffer, so such a text is copied first.
std::string own_copy(const char* text) {
    return text ? text : "";
}

// Copies the bytes of from into to, opened with outMode ("wb" replaces, "ab"
// appends). True when every byte was read and written; *copied (may be null)
// tells whether any byte was read.
bool copy_contents(const std::string& from, const std::string& to, const char* outMode,
                   bool* copied = nullptr) {
    if (copied) *copied = false;
    FILE* in = file_open(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = file_open(to.c_str(), outMode);
    if (!out) {
        file_close(in);
        return false;
    }
    char buffer[16384];
    bool ok = true;
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        if (copied) *copied = true;
        if (std::fwrite(buffer, 1, n, out) != n) ok = false;
    }
    if (std::ferror(in)) ok = false;
    file_close(in);
    if (file_close(out) != 0) ok = false;
    return ok;
}

bool memory_contains(const char* data, size_t size, const char* word, bool ignoreCase) {
    size_t w = std::strlen(word);
    for (size_t i = 0; i + w <= size; ++i) {
        bool same =
            ignoreCase ? strncasecmp(data + i, word, w) == 0 : std::memcmp(data + i, word, w) == 0;
        if (same) return true;
    }
    return false;
}

// Past the first few lines of one form (the same text but for its numbers)
// in a second, lines are held back and counted; the count goes out with the
// next line of the form written, or when the second has passed.
struct RepeatedForm {
    std::string form;
    std::string lastHeld;   // the last text held back, as it came
    uint32_t writtenAt = 0; // when its second began
    int32_t written = 0;    // lines written in that second
    int32_t held = 0;
};
constexpr size_t REPEATED_FORMS = 16;

// Lines of the form of the line just before them (a flood of one line): one
// is written a second, the rest are counted; the count goes out with the
// first line of the run written after the second, or, with the last line
// held, when another line comes or the log closes.
struct RepeatRun {
    std::string form;       // the form of the last line that came
    std::string lastHeld;   // the last text held back, as it came
    uint32_t writtenAt = 0; // when the run's last line written came
    int32_t held = 0;
};

// What the log holds back and counts.
struct Folding {
    std::vector<RepeatedForm> forms;
    RepeatRun run;
};

// The size of the log after the last append, -1 before any.
long g_loggedSize = -1;

// The folding of the log at foldingPath; a log moved elsewhere, or removed
// or cut since the last line, starts afresh: a repeat is one within a file.
// On the heap for good, so that lines written at exit still find it.
Folding& folding_of_log() {
    static auto* folding = new Folding();
    static auto* foldingPath = new std::string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(g_logPath, ec);
    if (*foldingPath != g_logPath || ec || static_cast<long>(size) < g_loggedSize) {
        *folding = Folding();
        *foldingPath = g_logPath;
    }
    return *folding;
}

// The text with each number written as '#'; a number inside a dotted
// address or version stays, so lines about two addresses are two forms.
std::string form_of(const char* text) {
    std::string out;
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n;) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < n && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        const bool dotted = (i > 0 && text[i - 1] == '.') || (end < n && text[end] == '.');
        if (dotted)
            out.append(text + i, end - i);
        else
            out += '#';
        i = end;
    }
    return out;
}

// The text with the count of lines held back before its line end.
std::string with_count(const std::string& text, int32_t held) {
    if (held <= 0) return text;
    std::string line = text;
    const bool lineEnd = !line.empty() && line.back() == '\n';
    if (lineEnd) line.pop_back();
    line += " (" + std::to_string(held) + " more like it held back)";
    if (lineEnd) line += '\n';
    return line;
}

// Keeps the header lines and the newest half of a log grown past its
// limit, with a line telling that older lines went.
void trim_log(const std::string& path) {
    FILE* in = file_open(path.c_str(), "rb");
    if (!in) return;
    std::string all;
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0 &&
           all.size() <= static_cast<size_t>(DEBUG_LOG_MAX_BYTES) * 2)
        all.append(buffer, got);
    file_close(in);
    size_t head = 0;
    for (int line = 0; line < 3 && head < all.size() && head < 1024; ++line) {
        const size_t end = all.find('\n', head);
        if (end == std::string::npos) break;
        head = end + 1;
    }
    size_t tail = all.size() > DEBUG_LOG_KEPT_BYTES ? all.size() - DEBUG_LOG_KEPT_BYTES : 0;
    tail = std::max(tail, head);
    const size_t lineStart = all.find('\n', tail > 0 ? tail - 1 : 0);
    tail = lineStart == std::string::npos ? all.size() : lineStart + 1;
    const std::string kept = all.substr(0, head) +
                             "(older lines of this run were left out to keep the log small)\r\n" +
                             all.substr(std::min(tail, all.size()));
    atomic_write_file(path.c_str(), kept.data(), kept.size());
}

// Appends text as it is; a log past its limit loses its oldest part.
void append_to_log(const std::string& text) {
    FILE* f = file_open(g_logPath.c_str(), "at");
    if (!f) return;
    std::fputs(text.c_str(), f);
    long size = std::ftell(f);
    file_close(f);
    if (size > DEBUG_LOG_MAX_BYTES) {
        trim_log(g_logPath);
        std::error_code ec;
        size = static_cast<long>(std::filesystem::file_size(g_logPath, ec));
    }
    g_loggedSize = size;
}

// Lines held back of a run or a form: the last of them goes out with the
// count of the rest.
template <typename Held> void write_held(const Held& h) {
    if (h.held > 0) append_to_log(with_count(h.lastHeld, h.held - 1));
}

} // namespace

void debug_log_write(const char* text) {
    if (!text) return;
    std::lock_guard<std::recursive_mutex> lock(g_logLock);
    if (g_logPath.empty()) return;
    const uint32_t now = millisecond_clock();
    Folding& folding = folding_of_log();
    std::vector<RepeatedForm>& forms = folding.forms;
    RepeatRun& run = folding.run;
    const std::string form = form_of(text);
    if (form == run.form) {
        if (now - run.writtenAt < DEBUG_LOG_REPEAT_MS) {
            ++run.held;
            run.lastHeld = text;
            return;
        }
        append_to_log(with_count(text, run.held));
        run.held = 0;
        run.writtenAt = now;
        return;
    }
    // Another line ends the run: the last line held goes out with the count
    // of the rest, just before it.
    write_held(run);
    run = RepeatRun();
    run.form = form;
    run.writtenAt = now;
    // Lines of a form between others (a heading and its details) are held
    // back only past the first few of a second, so a heading keeps its
    // details.
    auto it = std::find_if(forms.begin(), forms.end(),
                           [&](const RepeatedForm& r) { return r.form == form; });
    // Other forms whose second has passed with lines held back: the last of
    // them goes out now with the count of the rest.
    const RepeatedForm* current = it == forms.end() ? nullptr : &*it;
    for (RepeatedForm& r : forms)
        if (&r != current && r.held > 0 && now - r.writtenAt >= DEBUG_LOG_REPEAT_MS) {
            write_held(r);
            r.held = 0;
            r.written = 1;
            r.writtenAt = now;
        }
    if (it != forms.end() && now - it->writtenAt < DEBUG_LOG_REPEAT_MS) {
        if (it->written < DEBUG_LOG_REPEATS_WRITTEN) {
            ++it->written;
            append_to_log(text);
            return;
        }
        ++it->held;
        it->lastHeld = text;
        return;
    }
    if (it == forms.end()) {
        if (forms.size() >= REPEATED_FORMS) {
            // The form written longest ago makes room (its lines held back,
            // if any, go out now).
            it = std::min_element(forms.begin(), forms.end(),
                                  [&](const RepeatedForm& a, const RepeatedForm& b) {
                                      return now - a.writtenAt > now - b.writtenAt;
                                  });
            write_held(*it);
            *it = RepeatedForm();
        } else {
            it = forms.insert(forms.end(), RepeatedForm());
        }
        it->form = form;
    }
    append_to_log(with_count(text, it->held));
    it->held = 0;
    it->written = 1;
    it->writtenAt = now;
}

void debug_log_line(const char* text) {
    write_formatted("%s\n", own_copy(text).c_str());
}

void debug_log_text_int(const char* text, int number) {
    write_formatted("%s %d\n", own_copy(text).c_str(), number);
}

void debug_log_text_text(const char* first, const char* second) {
    write_formatted("%s%s\n", own_copy(first).c_str(), own_copy(second).c_str());
}

void debug_log_three_ints(int a, int b, int c) {
    write_formatted("(%d, %d, %d)\n", a, b, c);
}

FILE* debug_log_open_locked() {
    g_logLock.lock();
    FILE* f = g_logPath.empty() ? nullptr : file_open(g_logPath.c_str(), "at");
    if (!f) g_logLock.unlock();
    return f;
}

void debug_log_close_locked(FILE* file) {
    if (!file) return;
    file_close(file);
    g_logLock.unlock();
}

void debug_log_init_paths() {
    std::lock_guard<std::recursive_mutex> lock(g_logLock);
    g_logPath = logs_path("\\debug.log");
    g_crashDumpPath = logs_path("\\crash.dmp");
    g_crashLogPaths[0] = logs_path("\\debug_crash1.log");
    g_crashLogPaths[1] = logs_path("\\debug_crash2.log");
    g_crashLogPaths[2] = logs_path("\\debug_crash3.log");
    platform::crash_set_files(g_logPath.c_str(), g_crashDumpPath.c_str());
}

bool debug_log_last_run_crashed(bool* crashFlag) {
    if (crashFlag) *crashFlag = false;
    g_lastRunFishErrors = 0;
    if (FILE* f = file_open(g_logPath.c_str(), "rt")) {
        if (std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) >= FISH_ERROR_TAIL + 1 &&
            std::fseek(f, -FISH_ERROR_TAIL, SEEK_END) == 0) {
            char line[48];
            if (std::fgets(line, sizeof line, f) &&
                std::strncmp(line, CLOSED_WITH_FISH_ERRORS, sizeof CLOSED_WITH_FISH_ERRORS - 1) ==
                    0)
                g_lastRunFishErrors = 1;
        }
        file_close(f);
    }

    FILE* f = file_open(g_logPath.c_str(), "rb");
    if (!f) return false;
    bool unclean = true;
    long size = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    if (size > CLEAN_TAIL) {
        char tail[100];
        if (std::fseek(f, -CLEAN_TAIL, SEEK_END) == 0 &&
            std::fread(tail, 1, CLEAN_TAIL, f) == static_cast<size_t>(CLEAN_TAIL) &&
            memory_contains(tail, CLEAN_TAIL, CLOSED_CLEANLY, false))
            unclean = false;
        if (unclean && size > 100 && std::fseek(f, -100, SEEK_END) == 0 &&
            std::fread(tail, 1, 100, f) == 100 && memory_contains(tail, 100, "Exception:", true) &&
            crashFlag)
            *crashFlag = true;
    }
    file_close(f);
    return unclean;
}

void debug_log_rotate_after_crash() {
    bool crashFlag = false;
    if (!debug_log_last_run_crashed(&crashFlag)) return;
    copy_contents(g_crashLogPaths[1], g_crashLogPaths[2], "wb");
    copy_contents(g_crashLogPaths[0], g_crashLogPaths[1], "wb");
    copy_contents(g_logPath, g_crashLogPaths[0], "wb");
    // Whether the dump came along decides the report and the apology box.
    bool dumpAppended = false;
    copy_contents(g_crashDumpPath, g_crashLogPaths[0], "ab", &dumpAppended);
    std::remove(g_crashDumpPath.c_str());
    if (dumpAppended || crashFlag || g_lastRunFishErrors) g_crashReportFile = g_crashLogPaths[0];
    if (dumpAppended || crashFlag) g_crashApologyPending = g_lastRunCrashed = true;
}

void debug_log_write_header() {
    std::lock_guard<std::recursive_mutex> lock(g_logLock);
    if (!g_logPath.empty()) std::remove(g_logPath.c_str());
    folding_of_log() = Folding();
    debug_log_line("Pro vetrki 2 debug log");
    std::string version = std::string("Game version: ") + PV_VERSION_TEXT;
    debug_log_text_text(version.c_str(), " (DX7)");
    debug_log_line("----------------------------");
}

void debug_log_write_closing_line() {
    std::lock_guard<std::recursive_mutex> lock(g_logLock);
    Folding& folding = folding_of_log();
    if (!g_logPath.empty()) {
        write_held(folding.run);
        for (const RepeatedForm& r : folding.forms)
            write_held(r);
    }
    folding = Folding();
    debug_log_line(g_fishErrorsThisRun ? CLOSED_WITH_FISH_ERRORS : CLOSED_CLEANLY);
}

void crash_exception_filter_install() {
    platform::crash_install();
    std::lock_guard<std::recursive_mutex> lock(g_logLock);
    if (!g_logPath.empty()) platform::crash_set_files(g_logPath.c_str(), g_crashDumpPath.c_str());
}

void crt_invalid_parameter_handler() {
    debug_log_line("Invalid CRT parameter detected. Exception generated.");
    std::raise(SIGSEGV);
    std::_Exit(255); // only when the signal was ignored
}

int write_crash_dump() {
    return platform::crash_write_dump();
}

const char* crash_apology_title() {
    return "Virhe/Error";
}

const char* crash_apology_text() {
    // Game character set: 0x84 is a-umlaut, 0x8E A-umlaut, 0x94 o-umlaut.
    return "Pro Vetriss\x84 tapahtui virhe, pahoittelut. Mik\x84li haluat auttaa, k\x84ynnist\x84 "
           "peli uudelleen ja vastaa KYLL\x8E kysymykseen l\x84hetet\x84\x84nk\x94 automaattinen "
           "bugiraportti. Kiitos!\n\n"
           "Pro Vetrki encountered an error, sorry. If you want to help us, restart the game and "
           "answer YES to a question about sending an automatic bug report. Thank you!";
}

int crash_apology_show() {
    if (!g_crashApologyPending) return 0;
    g_crashApologyPending = false;
    return message_box_text(crash_apology_text(), crash_apology_title(),
                            MB_OK | MB_ICONINFORMATION);
}
