/*
 * Turns the fish and competition records into one tab-separated UTF-8 text with CRLF line ends and
 * writes it to a file. exportText has exportTextOf build the whole text in memory first, and only
 * then hands it to the atomic write. The text opens with a section over all lakes and goes on with
 * one section per lake in name order, each with best lists by species and then by competition
 * length. One RecordsExportText travels through these calls, carrying the language and collecting
 * the output. Names and table texts are in the game character set, so they pass through utf8()
 * before they are joined to the output.
 */
#include "records/records_export.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/atomic_file.h"
#include "core/charset.h"
#include "core/debug_log.h"
#include "core/tackle_texts.h"
#include "core/text_table.h"
#include "records/race_results_source.h"
#include "records/records.h"
#include "records/records_lists.h"

namespace {

constexpr int32_t SPECIES_FIRST_TEXT = 1008;
constexpr int32_t TEXT_FISH_BY_SPECIES = 1118, TEXT_BY_TOTAL_WEIGHT = 1119, TEXT_BY_LOCATION = 1120;
constexpr int32_t TEXT_GAME_LENGTH = 1107, TEXT_TIME_OF_DAY = 1113, TEXT_PCS = 1111;
constexpr int32_t TEXT_SINGLE_PLAYER = 1115, TEXT_NETWORK_GAME = 1116, TEXT_GUEST = 1117;
// The FIRST constants are the ids for value 0, while TEXT_PRECIPITATION_BEFORE lies one below its
// first text because precipitation counts from 1. Wind directions 0 to 7 thus take 1125 to 1132,
// just below the calm text.
constexpr int32_t TEXT_WIND_FIRST = 1125, TEXT_CALM = 1133, TEXT_PRECIPITATION_BEFORE = 1134;
constexpr int32_t TEXT_CLOUD_FIRST = 1139, TEXT_METRES_PER_SECOND = 1444;
constexpr int BEST_LIST = 20;

// Collects the items between the head and tail nodes, which hold no entry themselves. The vector
// only borrows the pointers, so it must not be used after an entry is deleted.
std::vector<Entry*> entries_of(List* list) {
    std::vector<Entry*> v;
    for (ListNode* n = list->head->next; n != list->tail; n = n->next)
        v.push_back(static_cast<Entry*>(n->item));
    return v;
}

// The sort is stable: entries of equal value keep their list order, which also settles who gets
// the last place of a best list. T must be the real type of every entry, as the casts are
// unchecked.
template <class T> void sort_largest_first(std::vector<Entry*>& v) {
    std::stable_sort(v.begin(), v.end(), [](Entry* a, Entry* b) {
        return static_cast<T*>(a)->sortValue() > static_cast<T*>(b)->sortValue();
    });
}

// A text of the game character set as UTF-8.
std::string utf8(const char* gameText) {
    // Null, empty and unconvertible text all end as an empty string, so callers can join the
    // result without a check. The converter's buffer belongs to this function and is freed once
    // copied.
    if (!gameText || !*gameText) return {};
    char* converted = charset_game_to_utf8(gameText);
    if (!converted) return {};
    std::string s(converted);
    free(converted);
    return s;
}

std::string format(const char* form, ...) {
    char buffer[512];
    va_list args;
    va_start(args, form);
    int n = vsnprintf(buffer, sizeof buffer, form, args);
    va_end(args);
    if (n < 0) return {};
    // vsnprintf returns the length the full text would have had, which can exceed the buffer. The
    // limit keeps the copy inside it, so longer results are cut to 511 bytes.
    return std::string(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

int fold(uint8_t c) {
    return records_fold_letter(c);
}

// Orders names by their folded letters, byte by byte. It expects names still in the game character
// set; the casts to uint8_t keep bytes above 127 from turning negative where char is signed.
bool name_before(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return fold(static_cast<uint8_t>(x)) < fold(static_cast<uint8_t>(y));
    });
}

} // namespace

// Gives an empty string when there is no text table or no such text, so the result is never null.
const char* RecordsExportText::text(int32_t id) const {
    if (!g_textTable) return "";
    const char* t = g_textTable->getTextIn(language, id);
    return t ? t : "";
}

// Expects plain "\n" line ends and widens each to CRLF; text that already holds "\r\n" would get a
// second "\r".
void RecordsExportText::put(const std::string& utf8Text) {
    for (char c : utf8Text) {
        if (c == '\n')
            out += "\r\n";
        else
            out += c;
    }
}

void RecordsExportText::putText(int32_t id) {
    put(utf8(text(id)));
}

void RecordsExportText::putGame(const char* gameText) {
    put(utf8(gameText));
}

void RecordsExportText::separator() {
    put(std::string(111, '-') + "\n");
}

void RecordsExportText::tab() {
    out += '\t';
}

void RecordsExportText::lineEnd() {
    out += "\r\n";
}

// Species count from 1: species 1 is text 1008 and species 32 is text 1039. Any other number asks
// for text 0.
std::string RecordsExportText::speciesName(int32_t species) const {
    return utf8(text(species >= 1 && species <= 32 ? SPECIES_FIRST_TEXT + species - 1 : 0));
}

std::string RecordsExportText::realDate(const RecordDateTime& d) const {
    return format("%02d.%02d.%d ", d.day, d.month, d.year) + utf8(text(TEXT_TIME_OF_DAY)) +
           format(" %d:%02d", d.hour, d.minute);
}

// Game dates carry no year. exportRaceLine appends the end time to this, giving for example a
// start of 6:05 followed by " - 8:05".
std::string RecordsExportText::gameDate(const RecordDateTime& d) const {
    return format("%02d.%02d. ", d.day, d.month) + utf8(text(TEXT_TIME_OF_DAY)) +
           format(" %d:%02d", d.hour, d.minute);
}

std::string RecordsExportText::sky(int32_t cloudiness, int32_t precipitation) const {
    // Precipitation is named only under cloudiness 0. Cloudiness 0 with precipitation 3 gives text
    // 1137, 0 with 0 gives 1139, and 2 with 3 gives 1141, the precipitation being left out. Values
    // outside the known ranges give "-".
    if (cloudiness != 0 || precipitation == 0) {
        if (cloudiness < 0 || cloudiness > 2) return "-";
        return utf8(text(TEXT_CLOUD_FIRST + cloudiness));
    }
    if (precipitation < 1 || precipitation > 4) return "-";
    return utf8(text(TEXT_PRECIPITATION_BEFORE + precipitation));
}

// Only degrees above zero need the added plus; a negative number brings its own sign and zero has
// none.
std::string RecordsExportText::temperature(int32_t degrees) const {
    return format(degrees > 0 ? "+%d" : "%d", degrees);
}

std::string RecordsExportText::wind(int32_t direction, int32_t speed) const {
    // Without wind the direction is left out altogether. Otherwise direction 3 at speed 5 gives
    // text 1128, ", 5 " and the unit.
    if (speed == 0) return utf8(text(TEXT_CALM));
    std::string word = direction >= 0 && direction <= 7 ? utf8(text(TEXT_WIND_FIRST + direction))
                                                        : std::string("-");
    return word + format(", %d ", speed) + utf8(text(TEXT_METRES_PER_SECOND));
}

std::string RecordsExportText::gameType(int32_t networkRole) const {
    return utf8(text(networkRole != 0 ? TEXT_NETWORK_GAME : TEXT_SINGLE_PLAYER));
}

// These thirteen headings stand in the order of the columns in exportFishLine; a column added or
// moved in one must be changed in the other as well.
void records_export_fish_header(RecordsExportText& out) {
    static const int32_t columns[] = {1096, 1092, 1097, 1098, 1099, 1100, 1101,
                                      1102, 1103, 1104, 1105, 1106, 1114};
    for (size_t n = 0; n < std::size(columns); ++n) {
        if (n) out.tab();
        out.putText(columns[n]);
    }
    out.lineEnd();
}

// The headings match the thirteen columns of exportRaceLine, including the empty fifth one. Here a
// tab follows every heading, the last one too, while the record lines have tabs only between
// columns.
void records_export_race_header(RecordsExportText& out) {
    // 0 is the empty column.
    static const int32_t columns[] = {1107, 1108, 1097, 1109, 0,    1112, 1102,
                                      1103, 1104, 1105, 1106, 1114, 1110};
    for (int32_t id : columns) {
        if (id) out.putText(id);
        out.tab();
    }
    out.lineEnd();
}

std::string Records::exportPlayerName(int32_t nameId, const RecordsExportText& out) {
    NameEntry* n = findName(nameId);
    if (!n) return "?";
    std::string name = utf8(n->name.c_str());
    // The profile check is a hook that may be unset; then no name is marked as a guest.
    if (g_recordsGameSource.localProfileExists &&
        !g_recordsGameSource.localProfileExists(n->profileId))
        name += " (" + utf8(out.text(TEXT_GUEST)) + ")";
    return name;
}

std::string Records::exportLakeName(int32_t lakeId) {
    LakeEntry* l = findLake(lakeId);
    return l ? utf8(l->name.c_str()) : std::string();
}

void Records::exportFishLine(RecordsExportText& out, FishEntry* f) {
    const std::string columns[] = {
        out.speciesName(f->species),
        format("%d g", f->weight()),
        exportLakeName(f->lake),
        utf8(out.text(rod_name_text_id(f->rod))),
        utf8(out.text(lure_name_text_id(f->lureGroup, f->lureIndex))),
        utf8(out.text(bait_name_text_id(f->bait))),
        out.realDate(f->realDate),
        out.gameDate(f->gameTime),
        exportPlayerName(f->name, out),
        out.sky(f->cloudiness, f->precipitation),
        out.temperature(f->temperature),
        out.wind(f->windDirection, f->windSpeed),
        out.gameType(f->networkRole),
    };
    for (size_t n = 0; n < std::size(columns); ++n) {
        if (n) out.tab();
        out.put(columns[n]);
    }
    out.lineEnd();
}

void Records::exportRaceLine(RecordsExportText& out, RaceEntry* r) {
    std::string species;
    // Lists the species caught as name, count and weight, such as "(3" plus the pieces text plus "
    // 2400g)", separated by commas. The second bound keeps the index inside the arrays, and a
    // weight of 0 is left out.
    for (int32_t s = 1; s <= 32 && s < RECORD_SPECIES_COUNT; ++s) {
        int32_t count = r->speciesCounts[s];
        if (count <= 0) continue;
        if (!species.empty()) species += ", ";
        species += out.speciesName(s) + format("(%d", count) + utf8(out.text(TEXT_PCS));
        if (r->speciesWeight[s] != 0) species += format(" %dg", r->speciesWeight[s]);
        species += ")";
    }
    // Game lengths are in seconds, so 5400 is printed as "90 min". The empty string fills the
    // column that has no heading.
    const std::string columns[] = {
        format("%d min", r->gameLength / 60),
        format("%d g", r->total()),
        exportLakeName(r->lake),
        format("%d", r->fishCount),
        std::string(),
        out.realDate(r->realDate),
        out.gameDate(r->gameStart) + format(" - %d:%02d", r->gameEnd.hour, r->gameEnd.minute),
        exportPlayerName(r->name, out),
        out.sky(r->cloudiness, r->precipitation),
        out.temperature(r->temperature),
        out.wind(r->windDirection, r->windSpeed),
        out.gameType(r->networkRole),
        species,
    };
    for (size_t n = 0; n < std::size(columns); ++n) {
        if (n) out.tab();
        out.put(columns[n]);
    }
    out.lineEnd();
}

std::string Records::exportTextOf(int language) {
    RecordsExportText out;
    out.language = language;

    std::vector<LakeEntry*> lakeList;
    for (Entry* e : entries_of(&lakes))
        lakeList.push_back(static_cast<LakeEntry*>(e));
    std::stable_sort(lakeList.begin(), lakeList.end(),
                     [](LakeEntry* a, LakeEntry* b) { return name_before(a->name, b->name); });

    // The filter narrows the list it is given, so it works on a separate list and races stays
    // whole.
    List lengths;
    lengths.initCopy(&races);
    records_filter_entries(&lengths, RECORDS_FILTER_BEST_PER_LENGTH, 0);
    std::vector<int32_t> gameLengths;
    for (Entry* e : entries_of(&lengths))
        gameLengths.push_back(static_cast<RaceEntry*>(e)->gameLength);
    // unique drops only equal neighbours, hence the sort before it. It also puts the shortest
    // competitions first in every section.
    std::sort(gameLengths.begin(), gameLengths.end());
    gameLengths.erase(std::unique(gameLengths.begin(), gameLengths.end()), gameLengths.end());

    // Round -1 is the section over all lakes, the later rounds are the sorted lakes. The size is
    // cast to int because -1 compared with an unsigned size would become a huge number and the
    // loop would never start.
    for (int j = -1; j < static_cast<int>(lakeList.size()); ++j) {
        const LakeEntry* lakeOfSection = j >= 0 ? lakeList[static_cast<size_t>(j)] : nullptr;
        if (!lakeOfSection) {
            out.separator();
            out.putText(TEXT_FISH_BY_SPECIES);
            out.lineEnd();
            out.separator();
            out.lineEnd();
            out.lineEnd();
            records_export_fish_header(out);
            out.separator();
        } else {
            for (int n = 0; n < 5; ++n)
                out.lineEnd();
            out.separator();
            out.put(utf8(out.text(TEXT_BY_LOCATION)) + ": " + utf8(lakeOfSection->name.c_str()));
            out.lineEnd();
            out.separator();
            out.lineEnd();
            out.lineEnd();
        }

        for (int32_t species = 1; species <= 32; ++species) {
            List found;
            records_collect_fish_by_species(&fish, &found, species);
            if (lakeOfSection)
                records_filter_entries(&found, RECORDS_FILTER_LAKE_ID, lakeOfSection->id);
            std::vector<Entry*> list = entries_of(&found);
            // A species without fish in this section gets no heading either.
            if (list.empty()) continue;
            sort_largest_first<FishEntry>(list);
            out.put("*************\n" + out.speciesName(species) + "\n*************\n");
            for (size_t n = 0; n < list.size() && n < BEST_LIST; ++n)
                exportFishLine(out, static_cast<FishEntry*>(list[n]));
            out.separator();
        }

        // The competition title and column headings appear once, in the section over all lakes; in
        // a lake's section the competitions follow its fish directly.
        if (!lakeOfSection) {
            for (int n = 0; n < 5; ++n)
                out.lineEnd();
            out.separator();
            out.putText(TEXT_BY_TOTAL_WEIGHT);
            out.lineEnd();
            out.separator();
            out.lineEnd();
            out.lineEnd();
            records_export_race_header(out);
            out.separator();
        }

        for (int32_t length : gameLengths) {
            // Team competitions are kept in memory only and never read from a
            // file, so an export after a load has none to list.
            List found;
            // Each round starts again from all competitions, since the two filters narrow the list
            // one after the other. The lengths were gathered over all lakes, so a lake may well
            // have none of a given length and is then skipped.
            found.initCopy(&races);
            records_filter_entries(&found, RECORDS_FILTER_GAME_LENGTH, length);
            if (lakeOfSection)
                records_filter_entries(&found, RECORDS_FILTER_LAKE_ID, lakeOfSection->id);
            std::vector<Entry*> list = entries_of(&found);
            if (list.empty()) continue;
            sort_largest_first<RaceEntry>(list);
            out.put("****************************\n" + utf8(out.text(TEXT_GAME_LENGTH)) +
                    format(" %d min", length / 60) + "\n****************************\n");
            for (size_t n = 0; n < list.size() && n < BEST_LIST; ++n)
                exportRaceLine(out, static_cast<RaceEntry*>(list[n]));
            out.separator();
        }
    }
    return out.out;
}

bool Records::exportText(const char* path, int language) {
    // A null or empty path is refused before the costly building of the text.
    if (!path || !*path) return false;
    const std::string text = exportTextOf(language);
    if (atomic_write_file(path, text.data(), text.size()) != 0) {
        debug_log_text_text("The records could not be written as text: ", path);
        return false;
    }
    return true;
}
