/*
 * Turns a finished competition into a results text and into entries of the day's .txt and .json
 * logs, then reads those logs back for queries, pruning and counting. Both writers load the day's
 * file, add one entry in memory and replace the file whole, so the exact line starts they produce
 * are what the extraction code later searches for. A query checks the PIN and begin time first,
 * then walks the day files from newest to oldest and joins the extracts in time order. File access
 * runs under the recursive g_playLogLock, which lets the functions here call each other while
 * holding it.
 */
#include "host/web/result_log.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "core/atomic_file.h"
#include "core/charset.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/settings.h"
#include "host/host_secret.h"
#include "host/web/play_log_file.h"
#include "host/web/web_text.h"

namespace {

constexpr const char LUKUMAARA[] = "Lukum\x84\x84r\x84"; // "Lukumäärä" in the game set

// The attribute lets the compiler check the arguments against the pattern, as it does for printf.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, pattern);
    const int n = std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    if (n < 0) return std::string();
    // vsnprintf returns the length the full text would have needed, which can exceed the buffer.
    // Capping it at 2047 keeps the copy inside the written bytes, so longer text is cut rather
    // than read past the end.
    return std::string(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
}

const std::string& species_name(const ResultCompetition& c, int32_t species) {
    // A reference is returned, so the empty fallback must be static to outlive the call.
    static const std::string none;
    if (species < 0 || static_cast<size_t>(species) >= c.speciesNames.size()) return none;
    return c.speciesNames[static_cast<size_t>(species)];
}

std::string species_lines(const ResultCompetition& c, const ResultParticipant& p) {
    std::string out;
    // Species numbers start at 1 and run through 32 inclusive; bag has 33 slots so that the number
    // is the index, and slot 0 is left out here.
    for (int32_t s = 1; s <= RESULT_LOG_SPECIES; ++s) {
        const ResultCatch& k = p.bag[s];
        if (k.count <= 0) continue;
        out += format("     %s   %s: %d   Yhteispaino: %d   (Suurin: %d g)\n",
                      species_name(c, s).c_str(), LUKUMAARA, k.count, k.total, k.heaviest);
    }
    return out;
}

// Disqualification is tested before the zero result, so a disqualified participant with no catch
// still reads "disq". Otherwise the place is the list position, which relies on participants being
// in result order: index 0 with a catch gives "1".
std::string place_text(const ResultParticipant& p, size_t index) {
    if (p.disqualified) return "disq";
    if (p.result == 0) return "-";
    return std::to_string(index + 1);
}

// The last participant holding the biggest fish, or null.
const ResultParticipant* biggest_holder(const ResultCompetition& c) {
    const ResultParticipant* holder = nullptr;
    for (const ResultParticipant& p : c.participants)
        if (p.holdsBiggest) holder = &p;
    return holder;
}

int32_t biggest_weight(const ResultParticipant& p) {
    // biggestSpecies starts as 0, meaning none; the range check keeps it and any other bad number
    // from indexing bag.
    if (p.biggestSpecies < 1 || p.biggestSpecies > RESULT_LOG_SPECIES) return 0;
    return p.bag[p.biggestSpecies].heaviest;
}

std::string time_text(const ResultLogTime& t) {
    // Must keep the shape that resultlog_read_time accepts, because queries parse it back: day 5,
    // month 3, year 2000 at 14:07 gives "05032000;14:07". The year is not padded, so the shape
    // holds for four-digit years.
    return format("%02d%02d%d;%02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
}

// The game's start time of day: whole hours and, as "minutes", the
// fraction of the hour times 100 (09:30 reads 09:50), as the files always had.
std::string virtual_time_text(const ResultCompetition& c) {
    const double hours = std::floor(c.startHour);
    // Rounding matters because the fraction is rarely exact in binary: 9.29 leaves about 28.9999
    // after the multiplication, which truncation would turn into 28 instead of 29.
    const int32_t fraction = static_cast<int32_t>(std::lround((c.startHour - hours) * 100.0));
    return format("%02d%02d;%02d:%02d", c.gameDay, c.gameMonth, static_cast<int32_t>(hours),
                  fraction);
}

const char* kind_text(const ResultCompetition& c) {
    return c.host ? "[LAN SERVER Competition]" : "[LAN CLIENT Competition]";
}

std::string day_file(const ResultLogTime& end, const char* extension) {
    char name[64];
    // Year first and zero-padded month and day make the alphabetical order of the names their date
    // order, which listing, pruning and queries depend on.
    std::snprintf(name, sizeof name, "/resultlog_%04d_%02d_%02d.%s", end.year, end.month, end.day,
                  extension);
    char path[PATH_BUFFER];
    result_log_path(path, name);
    return path;
}

// Text-mode bytes: every line feed as CR LF.
std::string crlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Both writers call this with g_playLogLock already held. Missing settings, a switched-off play
// log or an empty folder path all turn the logs off.
bool logs_on() {
    return g_settings && g_settings->PlayLogFile && g_resultLogsFolder[0];
}

} // namespace

std::string result_participant_label(const ResultParticipant& p) {
    return p.computer ? p.name + " [COMPUTER]" : p.name;
}

std::string results_text_build(const ResultCompetition& c) {
    std::string out;
    for (size_t i = 0; i < c.participants.size(); ++i) {
        const ResultParticipant& p = c.participants[i];
        const std::string team = p.team.empty() ? "" : "[" + p.team + "] ";
        const std::string nation = p.nation.empty() ? "" : " [" + p.nation + "]";
        out += format("      %s%d. %s%s%s  %d g %s%s\n", p.local ? "*" : " ",
                      static_cast<int>(i + 1), team.c_str(), p.name.c_str(), nation.c_str(),
                      p.result, p.disqualified ? "(disq)" : "", "");
    }
    // The first local participant counts as the own one and is listed first, even when
    // disqualified. Further local participants appear among the others under their names, where
    // disqualified ones are left out.
    const ResultParticipant* own = nullptr;
    for (const ResultParticipant& p : c.participants)
        if (p.local && !own) own = &p;
    if (own) {
        out += "     Omat kalat:\n";
        out += species_lines(c, *own);
    }
    for (const ResultParticipant& p : c.participants) {
        if (&p == own || p.disqualified) continue;
        out += format("     %s:\n", p.name.c_str());
        out += species_lines(c, p);
    }
    out += "     Isoin kala:\n";
    // Every qualified holder gets a line here, while the day logs name a single holder through
    // biggest_holder.
    for (const ResultParticipant& p : c.participants) {
        if (p.disqualified || !p.holdsBiggest) continue;
        out += format("     %s  %s  %d g\n", p.name.c_str(),
                      species_name(c, p.biggestSpecies).c_str(), biggest_weight(p));
    }
    // Cutting to 59999 bytes leaves room for a terminating null within RESULT_TEXT_SIZE.
    if (out.size() >= static_cast<size_t>(RESULT_TEXT_SIZE))
        out.resize(static_cast<size_t>(RESULT_TEXT_SIZE - 1));
    return out;
}

void resultlog_write_txt(const ResultCompetition& c, const ResultLogTime& end) {
    // The lock spans reading the old file and writing the new one; otherwise two entries written
    // at once could each start from the same old bytes and one would be lost.
    std::lock_guard<std::recursive_mutex> hold(g_playLogLock);
    if (!logs_on()) return;
    // The heading line is kept apart from the rest because resultlog_extract_bytes finds a
    // competition by a line that begins with "[" and contains "Competition]".
    std::string entry = std::string(kind_text(c)) + "\n";
    std::string rest;
    rest += "Lake=" + (c.lake.empty() ? std::string("-") : c.lake) + "\n";
    rest += "Time=" + time_text(end) + "\n";
    rest += "VirtualTime=" + virtual_time_text(c) + "\n";
    // Whole minutes, rounded down: 1830 seconds are written as 30.
    rest += format("Length=%d\n", c.lengthSeconds / 60);
    rest += format("GameType=%d;%s\n", c.gameType, c.gameTypeName.c_str());
    for (size_t i = 0; i < c.participants.size(); ++i) {
        const ResultParticipant& p = c.participants[i];
        rest += format("Position=%s;%d;%s\n", place_text(p, i).c_str(), p.result,
                       result_participant_label(p).c_str());
        if (!p.team.empty()) rest += "Team=" + p.team + "\n";
        if (!p.nation.empty()) rest += "Nationality=" + p.nation + "\n";
        // A disqualified participant keeps the position, team and nationality lines but gets no
        // fish lines.
        if (p.disqualified) continue;
        for (int32_t s = 1; s <= RESULT_LOG_SPECIES; ++s) {
            const ResultCatch& k = p.bag[s];
            if (k.count > 0)
                rest += format("Fish=%s;%d;%d;%d\n", species_name(c, s).c_str(), k.count, k.total,
                               k.heaviest);
        }
    }
    if (const ResultParticipant* b = biggest_holder(c))
        rest += format("Biggest=%s;%d;%s\n", species_name(c, b->biggestSpecies).c_str(),
                       biggest_weight(*b), result_participant_label(*b).c_str());
    rest += "\n";
    // Names come from players: no control byte may start a line of its own.
    entry += web_latin1(play_log_clean(rest.c_str(), true));

    const std::string path = day_file(end, "txt");
    std::vector<uint8_t> old;
    bool opened = false;
    // A file that opens but cannot be read in full is left alone, since writing now would replace
    // the day's earlier competitions with this one. A file that did not open leaves old empty and
    // the day starts fresh.
    if (!file_read_all(path.c_str(), RESULT_LOG_READ_LIMIT, &old, &opened) && opened) return;
    std::string bytes(old.begin(), old.end());
    bytes += crlf(entry);
    atomic_write_file(path.c_str(), bytes.data(), bytes.size());
}

// Extends the day's JSON document by cutting off its closing "]}", adding a separator and the new
// competition, and closing it again. The tabs and line breaks are part of the format, because the
// extraction works on line starts and does not parse JSON.
void resultlog_write_json(const ResultCompetition& c, const ResultLogTime& end) {
    std::lock_guard<std::recursive_mutex> hold(g_playLogLock);
    if (!logs_on()) return;
    const std::string path = day_file(end, "json");
    std::vector<uint8_t> old;
    bool opened = false;
    // The limit is checked against the file before this entry is added, so the last accepted entry
    // may carry the file past it. The next write then stops here, while queries still read the
    // file up to their own larger limit.
    const bool read = file_read_all(path.c_str(), RESULT_LOG_JSON_LIMIT, &old, &opened);
    std::string bytes;
    if (!read && opened) return; // too large or unreadable: the day takes no more
    if (old.empty()) {
        bytes = crlf("{ \"Competition\": [\n");
    } else {
        // The closing bracket is looked for in the last 19 bytes only, from the end backwards, so
        // a bracket deep inside an entry is not mistaken for it. In a file ending in "]}" it is
        // the second byte from the end.
        const size_t from = old.size() > 19 ? old.size() - 19 : 0;
        size_t close = std::string::npos;
        for (size_t i = old.size(); i-- > from;)
            if (old[i] == ']') {
                close = i;
                break;
            }
        // Without a closing bracket there is no known place to insert, so the file stays
        // unchanged.
        if (close == std::string::npos) return;
        // Keeps everything before the bracket; the comma line then separates the previous
        // competition from the new one.
        bytes.assign(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(close));
        bytes += crlf("\t,\n");
    }
    // Every free text (lake, game type, labels, teams, nations, species) passes through this
    // before it is put between quotes. Numbers and the fixed kind and time texts go in directly.
    auto q = [](const std::string& text) { return web_json_latin1(text); };
    std::string e;
    // One tab before the brace marks the start of a competition for resultlog_extract_bytes.
    // Nested objects are indented by two tabs or more, so they are not counted.
    e += "\t{\n";
    e += format("\t\"Type\": \"%s\",\n", kind_text(c));
    e += "\t\"Lake\": \"" + q(c.lake) + "\",\n";
    // The tab, key and spacing must match timeKey in resultlog_extract_bytes, or begin-time
    // queries would find no time for the entry.
    e += "\t\"Time\": \"" + time_text(end) + "\",\n";
    e += "\t\"VirtualTime\": \"" + virtual_time_text(c) + "\",\n";
    e += format("\t\"Length\": %d,\n", c.lengthSeconds / 60);
    e += format("\t\"GameType\": %d,\n", c.gameType);
    e += "\t\"GameTypeStr\": \"" + q(c.gameTypeName) + "\",\n";
    e += "\t\"Player\": [\n";
    // The loop closes the array together with its last player, so an empty list has to close it
    // here.
    if (c.participants.empty()) e += "\t\t]\n";
    for (size_t i = 0; i < c.participants.size(); ++i) {
        const ResultParticipant& p = c.participants[i];
        e += "\t\t{\n";
        e += "\t\t\"Name\": \"" + q(result_participant_label(p)) + "\",\n";
        if (!p.team.empty()) e += "\t\t\"Team\": \"" + q(p.team) + "\",\n";
        if (!p.nation.empty()) e += "\t\t\"Nation\": \"" + q(p.nation) + "\",\n";
        e += "\t\t\"Placing\": \"" + place_text(p, i) + "\",\n";
        // No line end yet: whether a comma follows depends on the fish list, which disqualified
        // players do not get.
        e += format("\t\t\"Result\": %d", p.result);
        if (!p.disqualified) {
            e += ",\n\t\t\"Fish\": [";
            bool first = true;
            for (int32_t s = 1; s <= RESULT_LOG_SPECIES; ++s) {
                const ResultCatch& k = p.bag[s];
                if (k.count <= 0) continue;
                // The comma goes before each species except the first, since skipped species make
                // it unknown in advance which one is last.
                e += first ? "\n" : ",\n";
                first = false;
                e += "\t\t\t{\n";
                e += "\t\t\t\"Species\": \"" + q(species_name(c, s)) + "\",\n";
                e += format("\t\t\t\"Count\": %d,\n", k.count);
                e += format("\t\t\t\"Weight\": %d,\n", k.total);
                e += format("\t\t\t\"Biggest\": %d\n", k.heaviest);
                e += "\t\t\t}";
            }
            e += "]\n";
        } else {
            e += "\n";
        }
        e += i + 1 < c.participants.size() ? "\t\t},\n" : "\t\t}]\n";
    }
    if (const ResultParticipant* b = biggest_holder(c)) {
        // The three keys end in a colon inside the quotes, as readers of
        // these files expect.
        e += "\t,\n\t\"BiggestFish\":\n\t\t{\n";
        e += "\t\t\"Name:\": \"" + q(result_participant_label(*b)) + "\",\n";
        e += "\t\t\"Species:\": \"" + q(species_name(c, b->biggestSpecies)) + "\",\n";
        e += format("\t\t\"Weight:\": %d\n", biggest_weight(*b));
        e += "\t\t}\n";
    }
    // Nothing may follow "]}", not even a line feed: the extraction drops the closing line only
    // when the file's last line is exactly these two characters.
    e += "\t}\n]}";
    bytes += crlf(e);
    atomic_write_file(path.c_str(), bytes.data(), bytes.size());
}

std::vector<std::string> resultlog_list_files(bool json) {
    std::vector<std::string> out;
    std::lock_guard<std::recursive_mutex> hold(g_playLogLock);
    if (!g_resultLogsFolder[0]) return out;
    const std::string extension = json ? ".json" : ".txt";
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; the listing then
    // ends with whatever was gathered so far.
    for (std::filesystem::directory_iterator it(g_resultLogsFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("resultlog_", 0) != 0) continue;
        if (name.size() <= extension.size() ||
            name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
            continue;
        if (!it->is_regular_file(ec)) continue;
        out.push_back(std::string(g_resultLogsFolder) + "/" + name);
    }
    // Directory order is unspecified, so the sort is what puts the oldest day first.
    std::sort(out.begin(), out.end());
    return out;
}

void resultlog_prune(int32_t days) {
    if (days < 1) return;
    std::lock_guard<std::recursive_mutex> hold(g_playLogLock);
    for (const bool json : {true, false}) {
        std::vector<std::string> files = resultlog_list_files(json);
        // Removes from the oldest end: 10 files with days 7 delete indexes 0, 1 and 2. The sum on
        // the left avoids an unsigned subtraction that would wrap when fewer files than days
        // exist. Files are counted, not calendar days, and each kind separately.
        for (size_t i = 0; i + static_cast<size_t>(days) < files.size(); ++i) {
            std::error_code ec;
            std::filesystem::remove(files[i], ec);
        }
    }
}

int32_t resultlog_count_days() {
    std::lock_guard<std::recursive_mutex> hold(g_playLogLock);
    return static_cast<int32_t>(
        std::max(resultlog_list_files(true).size(), resultlog_list_files(false).size()));
}

// Compares character by character and stops at the first mismatch, so a short text ends at its
// null byte. What follows the 14 characters is not examined, which lets the extraction pass the
// rest of a log line. On failure out is left untouched.
bool resultlog_read_time(const char* text, ResultLogTime* out) {
    if (!text) return false;
    // Exactly DDMMYYYY;HH:MM, digits where digits belong.
    const char* form = "dddddddd;dd:dd";
    for (size_t i = 0; form[i]; ++i) {
        const char c = text[i];
        if (form[i] == 'd' ? (c < '0' || c > '9') : c != form[i]) return false;
    }
    // Offsets follow the form: the semicolon is at 8 and the colon at 11, so hours start at 9 and
    // minutes at 12.
    auto number = [&](int from, int count) {
        int v = 0;
        for (int i = 0; i < count; ++i)
            v = v * 10 + (text[from + i] - '0');
        return v;
    };
    out->day = number(0, 2);
    out->month = number(2, 2);
    out->year = number(4, 4);
    out->hour = number(9, 2);
    out->minute = number(12, 2);
    return true;
}

namespace {

bool later_than(const ResultLogTime& a, const ResultLogTime& b) {
    const int32_t ka[5] = {a.year, a.month, a.day, a.hour, a.minute};
    const int32_t kb[5] = {b.year, b.month, b.day, b.hour, b.minute};
    // The keys run from year down to minute and are passed in swapped order, asking whether b
    // comes before a. Equal times are therefore not later.
    return std::lexicographical_compare(kb, kb + 5, ka, ka + 5);
}

} // namespace

bool resultlog_extract_bytes(const std::string& bytes, bool json, int32_t count,
                             const ResultLogTime* since, ResultExtract* out) {
    *out = ResultExtract();
    // These three grow together, one element per competition found: its byte offset, its end time
    // and whether that time was readable.
    std::vector<size_t> starts;
    std::vector<ResultLogTime> times;
    std::vector<bool> timed;
    const char* timeKey = json ? "\t\"Time\": \"" : "Time=";
    const size_t timeKeyLength = std::strlen(timeKey);
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        end = end == std::string::npos ? bytes.size() : end + 1;
        // Lines are read in pieces of at most 1024 bytes, as the writer's
        // readers always did.
        const size_t length = std::min<size_t>(end - pos, 1023);
        const std::string line = bytes.substr(pos, length);
        const bool start =
            json ? line.rfind("\t{", 0) == 0
                 : line.rfind("[", 0) == 0 && line.find("Competition]") != std::string::npos;
        if (start) {
            starts.push_back(pos);
            times.emplace_back();
            timed.push_back(false);
        } else if (!starts.empty() && !timed.back() && line.rfind(timeKey, 0) == 0) {
            ResultLogTime t;
            if (resultlog_read_time(line.c_str() + timeKeyLength, &t)) {
                times.back() = t;
                timed.back() = true;
            }
        }
        pos += length;
    }
    out->inFile = static_cast<int32_t>(starts.size());
    size_t first = starts.size();
    if (since) {
        // Entries are appended as competitions end, so everything from the first later one onward
        // is returned. One without a readable time cannot be that first match.
        for (size_t i = 0; i < starts.size(); ++i)
            if (timed[i] && later_than(times[i], *since)) {
                first = i;
                break;
            }
    } else if (count > 0) {
        // With 5 competitions and a count of 2, first becomes 3. Without a begin time, a count of
        // 0 or less selects nothing.
        first = starts.size() > static_cast<size_t>(count) ? starts.size() - count : 0;
    }
    // Finding nothing is still a success; inFile then tells the caller how many were there.
    if (first >= starts.size()) return true;
    out->returned = static_cast<int32_t>(starts.size() - first);
    size_t stop = bytes.size();
    if (json) {
        // The file's closing "]}" stays out.
        const size_t lineStart = bytes.rfind('\n', stop == 0 ? 0 : stop - 1);
        const size_t last = lineStart == std::string::npos ? 0 : lineStart + 1;
        if (bytes.compare(last, std::string::npos, "]}") == 0) stop = last;
    }
    // Separator lines between the chosen competitions are part of the slice, so a JSON piece needs
    // only the outer wrapping.
    out->text = bytes.substr(starts[first], stop - starts[first]);
    return true;
}

bool resultlog_extract(const std::string& path, bool json, int32_t count,
                       const ResultLogTime* since, ResultExtract* out) {
    std::lock_guard<std::recursive_mutex> hold(g_playLogLock);
    std::vector<uint8_t> data;
    *out = ResultExtract();
    if (!file_read_all(path.c_str(), RESULT_LOG_READ_LIMIT, &data)) return false;
    return resultlog_extract_bytes(std::string(data.begin(), data.end()), json, count, since, out);
}

std::string resultlog_query(const char* pin, bool json, int32_t count, const char* since,
                            int32_t* error) {
    std::lock_guard<std::recursive_mutex> hold(g_playLogLock);
    *error = RESULT_QUERY_OK;
    const char* stored = g_settings ? g_settings->ResultLogPIN : "";
    if (!stored[0]) {
        *error = RESULT_QUERY_DISABLED;
        return "Result log is not enabled, use /resultlog [PIN] to enable it.";
    }
    // The PIN is settled before the begin time is looked at, so a caller without it learns nothing
    // from the other arguments.
    if (!pin || !pin[0] || !host_secret_equal(pin, stored)) {
        *error = RESULT_QUERY_WRONG_PIN;
        return "Incorrect result log pin code.";
    }
    ResultLogTime begin;
    const bool hasSince = since && since[0];
    if (hasSince && !resultlog_read_time(since, &begin)) {
        *error = RESULT_QUERY_BAD_TIME;
        return "ERROR: Invalid date format as begin time. (format: DDMMYYYY;HH:MM)";
    }
    count = std::clamp(count, 1, 100);
    const std::vector<std::string> files = resultlog_list_files(json);
    std::vector<std::string> pieces; // newest first
    int32_t collected = 0;
    int64_t scanned = 0;
    // Starts at the newest file, so that a stop by count, time or budget leaves out the oldest
    // days.
    for (size_t i = files.size(); i-- > 0;) {
        // One query reads a bounded number of bytes, however many days are kept.
        std::error_code ec;
        const auto size = std::filesystem::file_size(files[i], ec);
        if (ec) continue;
        scanned += static_cast<int64_t>(size);
        // The size is added before reading, so the file that would exceed the budget is not read.
        if (scanned > RESULT_LOG_QUERY_BUDGET) break;
        ResultExtract piece;
        // A begin time replaces the count altogether. Otherwise each older file is asked just for
        // the remainder: with a count of 6 and 5 found in the newest file, the next is asked for
        // 1.
        if (!resultlog_extract(files[i], json, hasSince ? 0 : count - collected,
                               hasSince ? &begin : nullptr, &piece))
            continue;
        if (!piece.text.empty()) pieces.push_back(piece.text);
        collected += piece.returned;
        if (!hasSince && collected >= count) break;
        // A file that held back some competitions contains ones not after the begin time, so the
        // older files need not be read.
        if (hasSince && piece.returned < piece.inFile) break;
    }
    std::string body;
    for (size_t i = pieces.size(); i-- > 0;) {
        // Pieces were cut before "]}" and lack a comma at the joint, so the separator line the
        // writer uses is added between days.
        if (json && !body.empty()) body += "\t,\n";
        body += pieces[i];
    }
    std::string result;
    if (json)
        result = "{ \"Competition\": [\n" + body + "]}";
    else
        result = body.empty() ? std::string("No competitions.") : body;
    result.erase(std::remove(result.begin(), result.end(), '\r'), result.end());
    return result;
}
