/*
 * Reads named blocks out of lake files, decodes them into texts, start areas, map frames and game
 * types, and builds the sorted list of lakes from them. A path in the game's character set is
 * turned into a disk path, the block is read with a status, and a parser bounded by the block's
 * length takes it apart. Russian and Ukrainian texts come from built-in rows found by the lake's
 * Finnish name. The list scan can run as a task that fills g_lakeList with no lock taken here, so
 * the list should be used once the task has ended.
 */
#include "lake/lake_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/byte_reader.h"
#include "core/charset.h"
#include "core/data_file.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/random.h"
#include "core/text_table.h"
#include "core/text_utils.h"
#include "core/thread_task.h"
#include "lake/fish_species.h"
#include "platform/folders.h"

const int32_t g_defaultDepthTable[DEPTH_TABLE_SIZE] = {
    0, 30, 60, 130, 160, 200, 250, 300, 350, 400, 500, 700, 900, 1000, 1500, 2000, 2500};

// The list owns its LakeListEntry items: lake_list_scan adds them and lake_list_free_items deletes
// them.
List g_lakeList;
// The extra byte is for the terminator. text_copy_cut is given the size without it,
// lake_block_text and utf8_into the size with it.
char g_lakeDescription[LAKE_DESCRIPTION_SIZE + 1] = {};

namespace {

// Lakes that offer game types 26 and 27, in Latin-1.
const char* const kSpecialTypeLakes[] = {
    "Siika-valkeinen", "Iso-S\xf6imi",   "Niemisj\xe4rvet",    "Rautupuro",  "Vuolasniva",
    "Hossalaislammet", "Muddusj\xe4rvi", "R\xe4v\xe4j\xe4rvi", "Siikakoski", "Harjukankaan monttu",
};

// Latin-1 to the game set for the built-in list: the six Finnish letters
// become their game codes, game codes are kept, other high bytes a blank.
std::string special_name_to_game(const char* latin1) {
    std::string out;
    for (const char* p = latin1; *p; ++p) {
        // Without the cast, high letters would be negative where char is signed, and none of the
        // cases below would match.
        const uint8_t c = static_cast<uint8_t>(*p);
        uint8_t g = c;
        switch (c) {
        case 0xE4:
            g = 0x84;
            break;
        case 0xE5:
            g = 0x86;
            break;
        case 0xC4:
            g = 0x8E;
            break;
        case 0xC5:
            g = 0x8F;
            break;
        case 0xF6:
            g = 0x94;
            break;
        case 0xD6:
            g = 0x99;
            break;
        case 0x84:
        case 0x86:
        case 0x8E:
        case 0x8F:
        case 0x94:
        case 0x99:
            break;
        default:
            if (c > 0x7F) g = ' ';
        }
        out += static_cast<char>(g);
    }
    return out;
}

// ASCII-only case folding, as the list's order has it.
int compare_ignore_case(const char* a, const char* b) {
    // Bytes are compared unsigned, so game letters above 127 sort after ASCII and are not folded.
    // A shorter name comes before a longer one that starts with it, as its terminator is 0.
    for (;; ++a, ++b) {
        int ca = static_cast<uint8_t>(*a), cb = static_cast<uint8_t>(*b);
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        if (ca != cb || ca == 0) return ca - cb;
    }
}

void add_progress(ThreadTask* task, double* sum, double step) {
    *sum += step;
    // The exact sum stays with the caller and the task gets its whole part. Summing the cut values
    // would lose the fractions: three steps of 0.4 show 1, not 0.
    if (task) task->progress = static_cast<double>(static_cast<int64_t>(*sum));
}

} // namespace

// The converted text is allocated for the caller, so it is freed here after use. If the conversion
// gives null, the empty path is resolved instead.
std::string lake_disk_path(const char* path) {
    char* utf8 = charset_game_to_utf8(path);
    std::string out = resolve_content_path(utf8 ? utf8 : "");
    std::free(utf8);
    return out;
}

std::vector<uint8_t> lake_file_read_block(const char* path, const char* name, int* status) {
    return datafile_read_entry(lake_disk_path(path ? path : "").c_str(), name, status);
}

// Turns to the second block name if the first returned no data. A block that came back with a bad
// checksum counts as returned, so it is not replaced, and status then tells of the damage. The
// status pointer must not be null.
std::vector<uint8_t> lake_file_read_info_block(const char* path, int* status) {
    std::vector<uint8_t> data = lake_file_read_block(path, lake_block::INFO, status);
    if (lake_block_returned(*status)) return data;
    return lake_file_read_block(path, lake_block::INFO_V2, status);
}

// Reads one zero-ended text and moves pos behind it. A text too long for out is cut, but pos still
// passes the whole of it, so the next text starts in the right place: with size 3, "Iso" is stored
// as "Is" and pos moves by 4. At the end of the block out becomes empty, which is why callers that
// want to keep defaults test pos first.
void lake_block_text(const uint8_t* data, size_t length, size_t* pos, char* out, size_t size) {
    size_t n = 0;
    size_t p = *pos;
    while (p < length && data[p] != 0) {
        if (n + 1 < size) out[n++] = static_cast<char>(data[p]);
        ++p;
    }
    if (size) out[n] = '\0';
    *pos = p < length ? p + 1 : length;
}

void lake_info_block_parse(const uint8_t* data, size_t length, LakeInfoBlock* out) {
    size_t pos = 0;
    // Texts the block does not reach keep their defaults.
    for (char* text : {out->version, out->date, out->third, out->identity})
        if (pos < length) lake_block_text(data, length, &pos, text, LAKE_TEXT_SIZE);
    ++pos; // the byte this program does not use
    // The count is a signed byte: 0xFF reads as -1 and is clamped to 0. A block that ends before
    // it gives no start places.
    const int32_t places = pos < length ? static_cast<int8_t>(data[pos]) : 0;
    out->startPlaces = std::clamp<int32_t>(places, 0, LAKE_MAX_START_PLACES);
}

// Languages other than Finnish get the English texts. Call it before lake_strings_parse, which
// leaves alone the fields its block does not reach. The texts are already in the game's character
// set.
void lake_strings_defaults(LakeStrings* out, int language) {
    const bool fi = language == LANG_FINNISH;
    std::snprintf(out->name, sizeof out->name, "%s", fi ? "Nimet\x94n" : "No name");
    std::snprintf(out->secondName, sizeof out->secondName, " - ");
    std::snprintf(out->description, sizeof out->description, "%s",
                  fi ? "Ei kuvausta" : "No descripion");
    for (int i = 0; i < LAKE_MAX_START_PLACES; ++i) {
        if (fi)
            std::snprintf(out->startPlace[i], LAKE_TEXT_SIZE, "%s %d", "Aloituspaikka", i + 1);
        else
            std::snprintf(out->startPlace[i], LAKE_TEXT_SIZE, "Start place %d", i + 1);
    }
}

// The block holds the name, second name and description, then one text for each start place. The
// description and start place names are converted from Latin-1; the two names keep their bytes as
// stored.
void lake_strings_parse(const uint8_t* data, size_t length, int32_t startPlaces, LakeStrings* out) {
    size_t pos = 0;
    if (pos < length) lake_block_text(data, length, &pos, out->name, sizeof out->name);
    if (pos < length) lake_block_text(data, length, &pos, out->secondName, sizeof out->secondName);
    if (pos < length)
        lake_block_text(data, length, &pos, out->description, sizeof out->description);
    charset_latin1_to_game(out->description);
    const int32_t n = std::clamp<int32_t>(startPlaces, 0, LAKE_MAX_START_PLACES);
    for (int32_t i = 0; i < n && pos < length; ++i) {
        lake_block_text(data, length, &pos, out->startPlace[i], LAKE_TEXT_SIZE);
        charset_latin1_to_game(out->startPlace[i]);
    }
}

// One leading v is skipped: "v1.25" gives 1.25. Reading stops at the first character that does not
// fit, so "1.2b" gives 1.2, and a text without a number gives 0. from_chars ignores the locale, so
// the decimal sign is a point everywhere.
double lake_version_number(const char* text) {
    if (!text) return 0.0;
    if (*text == 'v' || *text == 'V') ++text;
    double value = 0.0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// Takes apart a count followed by records, each with its size in front. Reading stops at the first
// record that does not fit, and those before it are still returned, so a block cut short in its
// second record gives one. A negative count gives none.
std::vector<std::vector<uint8_t>> lake_block_records(const uint8_t* data, size_t length) {
    std::vector<std::vector<uint8_t>> records;
    ByteReader in(data, length);
    const int32_t count = in.i32();
    for (int32_t i = 0; in.ok() && i < count; ++i) {
        const int32_t size = in.i32();
        // The sign must be tested before the cast, as -1 would turn into a huge unsigned size.
        if (!in.ok() || size < 0 || !in.need(static_cast<uint64_t>(size))) break;
        records.emplace_back(in.cursor(), in.cursor() + size);
        in.skip(static_cast<uint64_t>(size));
    }
    return records;
}

// Builds the layout that lake_block_records reads. Records of 2 and 0 bytes give 4 + (4 + 2) + (4
// + 0) = 14 bytes.
std::vector<uint8_t> lake_block_encode_records(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out(4);
    store_le32(out.data(), static_cast<uint32_t>(records.size()));
    for (const std::vector<uint8_t>& r : records) {
        // The place is kept as an index because resize may move the buffer and leave a pointer
        // dangling.
        const size_t at = out.size();
        out.resize(at + 4);
        store_le32(out.data() + at, static_cast<uint32_t>(r.size()));
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

// ---- game types ----

void game_types_resolve_defaults(uint8_t types[GAME_TYPE_COUNT]) {
    // Values that the block has set are kept. Unset types 0 to 6, 24, 25, 28 and 29 become 1 and
    // types 7 to 23 become 0. Types 26 and 27 stay unset, and so would numbers from 30 up.
    for (int j = 0; j < GAME_TYPE_COUNT; ++j) {
        if (types[j] != GAME_TYPE_UNSET) continue;
        if (j <= 6 || j == 24 || j == 25 || j == 28 || j == 29)
            types[j] = 1;
        else if (j <= 23)
            types[j] = 0;
    }
}

// The built-in names are converted first because displayName is expected in the game's character
// set. Upper and lower case make no difference.
bool lake_offers_special_types(const char* displayName) {
    for (const char* name : kSpecialTypeLakes)
        if (text_equals_ignore_case(special_name_to_game(name).c_str(), displayName)) return true;
    return false;
}

// Marks the types as unset, lays the block over them, then fills the gaps, so a short block leaves
// the remaining types to the defaults. If the block cannot be read, the result is the defaults
// alone, without the two rules at the end.
void lake_file_game_types(const char* path, const char* displayName, uint8_t out[GAME_TYPE_COUNT]) {
    std::memset(out, GAME_TYPE_UNSET, GAME_TYPE_COUNT);
    int status = 0;
    const std::vector<uint8_t> block = lake_file_read_block(path, lake_block::GAMETYPES, &status);
    const bool read = status == DATAFILE_OK;
    if (read) std::memcpy(out, block.data(), std::min<size_t>(block.size(), GAME_TYPE_COUNT));
    game_types_resolve_defaults(out);
    if (!read) return;
    // These rules come after the block and the defaults because they override both: a listed lake
    // offers 26 and 27 whatever its block says, and type 11 brings type 12 with it.
    if (lake_offers_special_types(displayName)) out[26] = out[27] = 1;
    if (out[11] == 1) out[12] = 1;
}

// Wider than game_type_is_night_game: types 24 and 25 may be played at night without being night
// games themselves.
bool game_type_allowed_at_night(int32_t type) {
    return type == 11 || type == 12 || type == 24 || type == 25;
}

bool game_type_is_night_game(int32_t type) {
    return type == 11 || type == 12;
}

// ---- single facts ----

namespace {

// Lake files up to this size are read once, whole, by the readers that take
// several blocks of one file; larger ones are read block by block.
constexpr int64_t WHOLE_LAKE_FILE_BYTES = 1 << 20;

// The blocks of one lake file: read from the file one by one, or, for the
// readers that take several, from the whole file read once. Either way the
// same blocks and statuses.
class LakeBlocks {
public:
    // If the whole file cannot be read, or is over the limit, whole_ stays false and read goes to
    // the file block by block. The path is kept for that case.
    LakeBlocks(const char* path, bool readWhole) : path_(path ? path : "") {
        if (readWhole)
            whole_ = file_read_all(lake_disk_path(path_.c_str()).c_str(), WHOLE_LAKE_FILE_BYTES,
                                   &bytes_);
    }
    std::vector<uint8_t> read(const char* name, int* status) const {
        if (whole_) return datafile_read_entry_memory(bytes_.data(), bytes_.size(), name, status);
        return lake_file_read_block(path_.c_str(), name, status);
    }

private:
    std::string path_;
    std::vector<uint8_t> bytes_;
    bool whole_ = false;
};

// A damaged block still counts as a name, "- - -", so the lake can be shown. False means that no
// block was returned, and out is then untouched. max leaves out the terminator, so out needs max +
// 1 bytes.
bool finnish_name_of(const LakeBlocks& file, char* out, size_t max) {
    int status = 0;
    const std::vector<uint8_t> block = file.read(lake_block::STRINGS_FI, &status);
    if (!lake_block_returned(status)) return false;
    if (status == DATAFILE_BAD_CHECKSUM) {
        text_copy_cut(out, "- - -", max);
        return true;
    }
    size_t pos = 0;
    lake_block_text(block.data(), block.size(), &pos, out, max + 1);
    return true;
}

StartAreaList start_areas_of(const LakeBlocks& file) {
    StartAreaList areas;
    int status = 0;
    const std::vector<uint8_t> block = file.read(lake_block::START_AREAS, &status);
    // A block that is absent or damaged gives an empty list, which callers see as no start places.
    if (status != DATAFILE_OK) return areas;
    if (!start_areas_parse(block.data(), block.size(), &areas)) return areas;
    // Pairing puts the two areas of a place side by side; lake_file_start_area_names counts on
    // this when it takes area 2 * i for place i.
    start_areas_pair(areas);
    return areas;
}

bool visual_map_info_of(const LakeBlocks& file, VisualMapInfo* out) {
    int status = 0;
    const std::vector<uint8_t> block = file.read(lake_block::VISUAL_MAP_INFO, &status);
    // The block is nine 32-bit numbers, 9 * 4 = 36 bytes: a leading number that must be 1, then
    // the eight fields. On failure out is left as it was.
    if (status != DATAFILE_OK || block.size() < 36) return false;
    ByteReader in(block.data(), block.size());
    if (in.i32() != 1) return false;
    int32_t v[8];
    for (int32_t& value : v)
        value = in.i32();
    *out = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    return true;
}

} // namespace

bool lake_file_finnish_name(const char* path, char* out, size_t max) {
    return finnish_name_of(LakeBlocks(path, false), out, max);
}

StartAreaList lake_file_start_areas(const char* path) {
    return start_areas_of(LakeBlocks(path, false));
}

// Counts places, not areas: two areas make one place.
int32_t lake_file_count_start_areas(const char* path) {
    return start_place_count(lake_file_start_areas(path));
}

bool lake_file_visual_map_info(const char* path, VisualMapInfo* out) {
    return visual_map_info_of(LakeBlocks(path, false), out);
}

namespace {

// Russian and Ukrainian take the built-in row of the lake's Finnish name.
const BuiltinLakeTexts* builtin_row(const LakeBlocks& file, int language) {
    // In other languages the file's own strings are used, so null here is a normal result and not
    // a failure.
    if (language != LANG_RUSSIAN && language != LANG_UKRAINIAN) return nullptr;
    char finnish[LAKE_TEXT_SIZE] = {};
    if (!finnish_name_of(file, finnish, LAKE_TEXT_SIZE - 1)) return nullptr;
    return builtin_lake_texts_lookup(language, finnish);
}

// The cut is made before the conversion, so the limit counts UTF-8 bytes and not letters: a
// Cyrillic letter takes two. size includes the terminator and must be at least 1.
void utf8_into(const char* utf8, char* out, size_t size) {
    text_copy_cut(out, utf8, size - 1);
    charset_utf8_to_game(out, false, false, nullptr);
}

} // namespace

// Appends a new StartPlaceName for each start place, with its name and its point on the map
// picture, and returns their number. The records are allocated here and go over to the list. A
// language out of range returns 0 and leaves the list alone.
int32_t lake_file_start_area_names(const char* path, List* out, int language) {
    const LakeBlocks file(path, true);
    const StartAreaList areas = start_areas_of(file);
    const int32_t places = start_place_count(areas);
    VisualMapInfo frame;
    visual_map_info_of(file, &frame);
    if (language < LANG_FINNISH || language > LANG_UKRAINIAN) return 0;

    int status = 0;
    const char* block = language == LANG_FINNISH ? lake_block::STRINGS_FI : lake_block::STRINGS_EN;
    const std::vector<uint8_t> strings = file.read(block, &status);
    const bool have = status == DATAFILE_OK;
    size_t pos = 0;
    char skipped[LAKE_DESCRIPTION_SIZE];
    // The name, second name and description come before the start place names. They are read just
    // to bring pos to the first of those; a cut in the buffer does no harm, as pos moves past the
    // full text.
    for (int i = 0; have && i < 3; ++i)
        lake_block_text(strings.data(), strings.size(), &pos, skipped, sizeof skipped);
    const BuiltinLakeTexts* row = builtin_row(file, language);

    for (int32_t i = 0; i < places; ++i) {
        StartPlaceName* record = new StartPlaceName;
        if (have) {
            lake_block_text(strings.data(), strings.size(), &pos, record->name, LAKE_TEXT_SIZE);
            charset_latin1_to_game(record->name);
        }
        // The built-in row has names for three places. It replaces what the file gave, and later
        // places keep the file's text.
        if (row && i < 3) utf8_into(row->startArea[i], record->name, LAKE_TEXT_SIZE);

        // Two areas belong to a place, so place 2 starts at index 4. The first of the pair stands
        // for the place on the map.
        const StartArea& a = areas[static_cast<size_t>(i) * 2];
        // The widths are 64-bit because the difference of two 32-bit coordinates may not fit in 32
        // bits. The test below keeps out empty or reversed frames, which would divide by zero or
        // mirror the point.
        const int64_t ww = static_cast<int64_t>(frame.worldXMax) - frame.worldXMin;
        const int64_t wh = static_cast<int64_t>(frame.worldYMax) - frame.worldYMin;
        if (ww > 0 && wh > 0 && frame.mapWidth > 0 && frame.mapHeight > 0) {
            int32_t cx, cy;
            start_area_centre(a, &cx, &cy);
            // A centre outside the frame is moved to its edge, so the mark stays on the map
            // picture.
            cx = std::clamp(cx, frame.worldXMin, frame.worldXMax);
            cy = std::clamp(cy, frame.worldYMin, frame.worldYMax);
            // Scales the world position to the picture and rounds it. With world x from 0 to 1000,
            // cx = 250, mapX = 10 and mapWidth = 200, the mark is at 10 + 0.25 * 200 = 60.
            record->x = static_cast<int32_t>(
                frame.mapX + static_cast<double>(cx - frame.worldXMin) / ww * frame.mapWidth + 0.5);
            record->y = static_cast<int32_t>(
                frame.mapY + static_cast<double>(cy - frame.worldYMin) / wh * frame.mapHeight +
                0.5);
        }
        out->append(record);
    }
    return places;
}

// Fills g_lakeDescription for the lake at g_selectedLakePath. False means a language out of range
// or no strings block, and the earlier description then stays. A damaged block gives "- - -" and
// true.
bool lake_info_read_texts(int language) {
    if (language < LANG_FINNISH || language > LANG_UKRAINIAN) return false;
    const LakeBlocks file(g_selectedLakePath.c_str(), true);
    int status = 0;
    const char* block = language == LANG_FINNISH ? lake_block::STRINGS_FI : lake_block::STRINGS_EN;
    const std::vector<uint8_t> strings = file.read(block, &status);
    if (!lake_block_returned(status)) return false;
    if (status != DATAFILE_OK) {
        text_copy_cut(g_lakeDescription, "- - -", LAKE_DESCRIPTION_SIZE);
        return true;
    }
    size_t pos = 0;
    char skipped[LAKE_TEXT_SIZE];
    // The name and second name are passed over; the description is the third text of the block.
    lake_block_text(strings.data(), strings.size(), &pos, skipped, sizeof skipped);
    lake_block_text(strings.data(), strings.size(), &pos, skipped, sizeof skipped);
    lake_block_text(strings.data(), strings.size(), &pos, g_lakeDescription,
                    LAKE_DESCRIPTION_SIZE + 1);
    charset_latin1_to_game(g_lakeDescription);
    // The built-in description goes last because it replaces the English text read above.
    if (const BuiltinLakeTexts* row = builtin_row(file, language))
        utf8_into(row->description, g_lakeDescription, LAKE_DESCRIPTION_SIZE + 1);
    return true;
}

// ---- the lake list ----

namespace {

bool is_lake_file_name(const std::string& name) {
    // At least one character must stand before the ending, so a file called just ".ves" is not a
    // lake.
    if (name.size() < 5) return false;
    return text_equals_ignore_case(name.c_str() + name.size() - 4, ".ves");
}

std::vector<std::string> lake_file_names() {
    std::vector<platform::FolderEntry> entries;
    std::vector<std::string> names;
    // A folder that cannot be listed gives no names, the same as an empty one. The names are in
    // UTF-8 as on the disk, in the order of the folder; insert_sorted does the ordering later.
    if (!platform::list_folder(resolve_content_path(lakes_path().c_str()), entries)) return names;
    for (const platform::FolderEntry& e : entries)
        if (!e.isFolder && is_lake_file_name(e.name)) names.push_back(e.name);
    return names;
}

// The argument is the list pointer that lake_list_start_scan packed into an integer.
int32_t scan_task_body(ThreadTask* task) {
    return lake_list_scan(reinterpret_cast<List*>(task->arg(0)), LAKE_LIST_SCAN_SPAN, task);
}

// Takes over the entry: it goes into the list or is deleted here, so the caller must not touch it
// afterwards. The list must already be in order, as the walk stops at the first greater name: B
// into A, C is inserted at index 1.
void insert_sorted(List* list, LakeListEntry* entry) {
    int32_t index = 0;
    for (list->first(); index < list->count; list->next(), ++index) {
        const auto* other = static_cast<const LakeListEntry*>(list->current());
        const int order = compare_ignore_case(other->displayName, entry->displayName);
        // The first file with a name wins. Names that differ just in ASCII case count as the same
        // lake.
        if (order == 0) {
            delete entry;
            return;
        }
        if (order > 0) {
            list->insertAt(index, entry);
            return;
        }
    }
    list->append(entry);
}

} // namespace

// Counts by file name alone, so the number can be higher than that of the lakes the scan puts in
// the list.
int32_t lake_folder_count_files() {
    return static_cast<int32_t>(lake_file_names().size());
}

// Adds the lakes of the folder to the list and returns its full count, entries from before
// included. The list is not emptied first: on a second scan, lakes already there are dropped as
// duplicates and keep their old data. The task may be null.
int32_t lake_list_scan(List* list, int32_t span, ThreadTask* task) {
    const std::vector<std::string> names = lake_file_names();
    // No files: no steps (a step over zero files would be a division by zero).
    const double step = names.empty() ? 0.0 : static_cast<double>(span) / (3.0 * names.size());
    double sum = 0.0;
    if (task) task->progress = 0.0;
    for (const std::string& diskName : names) {
        char gameName[LAKE_TEXT_SIZE];
        // The readers below expect paths in the game's character set, and lake_disk_path turns
        // them back into UTF-8 for the disk.
        utf8_into(diskName.c_str(), gameName, sizeof gameName);
        const std::string path = std::string("lakes\\") + gameName;
        if (!lake_file_accepted(path.c_str())) {
            add_progress(task, &sum, 3 * step);
            continue;
        }
        add_progress(task, &sum, step);
        int status = 0;
        const std::vector<uint8_t> info = lake_file_read_info_block(path.c_str(), &status);
        // Unlike the Finnish name, the info block must be whole: a bad checksum leaves the lake
        // out too.
        if (status != DATAFILE_OK) {
            // A lake that cannot be offered is said with its file, not
            // quietly left out of the list.
            char line[LOG_LINE_SIZE];
            std::snprintf(line, sizeof line,
                          "Lake file left out of the lake list, its info block cannot be read "
                          "(status %d): %s",
                          status, resolve_content_path(path.c_str()).c_str());
            debug_log_line(line);
            add_progress(task, &sum, 2 * step);
            continue;
        }
        LakeInfoBlock infoBlock;
        lake_info_block_parse(info.data(), info.size(), &infoBlock);
        auto* entry = new LakeListEntry;
        text_copy_cut(entry->fileName, gameName, LAKE_TEXT_SIZE - 1);
        if (!lake_file_finnish_name(path.c_str(), entry->displayName, LAKE_TEXT_SIZE - 1))
            entry->displayName[0] = '\0';
        entry->startPlaceCount = infoBlock.startPlaces;
        entry->version = lake_version_number(infoBlock.version);
        add_progress(task, &sum, step);
        // The display name has to be filled in by now, because it decides on types 26 and 27.
        lake_file_game_types(path.c_str(), entry->displayName, entry->gameTypes);
        add_progress(task, &sum, step);
        // This must be the last use of the entry, since insert_sorted may delete it.
        insert_sorted(list, entry);
    }
    return list->count;
}

ThreadTask* lake_list_start_scan() {
    ThreadTask* task =
        ThreadTask::initWithArg(scan_task_body, reinterpret_cast<intptr_t>(&g_lakeList));
    task->start();
    return task;
}

// Gives the built-in name in the current language, or the Finnish name itself where there is no
// row or the row's name is empty. Without a text table the language counts as Finnish.
std::string lake_shown_name(const char* finnishName) {
    const std::string finnish = finnishName ? finnishName : "";
    const int language = g_textTable ? g_textTable->language : LANG_FINNISH;
    const BuiltinLakeTexts* row = builtin_lake_texts_lookup(language, finnish.c_str());
    if (!row || !row->name || !row->name[0]) return finnish;
    std::string shown = row->name;
    charset_utf8_to_game(shown.data(), false, false, nullptr);
    // The conversion works in place, and letters of several UTF-8 bytes become shorter, so the
    // string is cut at the new terminator to drop the old tail.
    shown.resize(std::strlen(shown.c_str()));
    return shown;
}

LakeListEntry* lake_list_find(const char* displayName) {
    if (!displayName) return nullptr;
    for (int32_t i = 0; i < g_lakeList.count; ++i) {
        auto* entry = static_cast<LakeListEntry*>(g_lakeList.itemAt(i));
        // The match is exact, case included, unlike in the sorting. The entry still belongs to the
        // list, so the pointer is good until lake_list_free_items.
        if (std::strcmp(entry->displayName, displayName) == 0) return entry;
    }
    return nullptr;
}

// Picks one type at random among those that the lake offers and the caller allows. With a null
// entry or no such type it returns false and leaves outType as it was; outType itself may be null.
bool lake_list_random_game_type(const LakeListEntry* entry, const uint8_t allowed[GAME_TYPE_COUNT],
                                int32_t* outType) {
    if (!entry) return false;
    const bool special = lake_offers_special_types(entry->displayName);
    int32_t candidates[GAME_TYPE_COUNT];
    int32_t n = 0;
    for (int32_t j = 0; j < GAME_TYPE_COUNT; ++j) {
        // The name is tested again because lake_file_game_types leaves 26 and 27 unset when the
        // game types block could not be read.
        const bool offered = entry->gameTypes[j] == 1 || ((j == 26 || j == 27) && special);
        if (offered && allowed[j] == 1) candidates[n++] = j;
    }
    // Must come before the draw, as there would be nothing to pick from.
    if (n == 0) return false;
    const int32_t pick = candidates[random_int(n)];
    if (outType) *outType = pick;
    return true;
}

// Entries are popped before they are deleted, so the list does not hold a dangling pointer.
// Pointers obtained from lake_list_find are invalid afterwards.
void lake_list_free_items() {
    while (g_lakeList.count > 0)
        delete static_cast<LakeListEntry*>(g_lakeList.popBack());
}

const char* species_name(int32_t species) {
    return get_text(fish_species_text_id(species));
}

// Gives the Finnish name whatever language is in use, and an empty text while no text table is
// loaded.
const char* species_name_finnish(int32_t species) {
    if (!g_textTable) return "";
    return g_textTable->getTextIn(LANG_FINNISH, fish_species_text_id(species));
}

// A lake file may be used when it is there as a regular file and can be read.
// This installation keeps no table of refused lakes, so every such file is
// accepted; what it holds is judged by the block readers.
bool lake_file_accepted(const char* path) {
    // A null or empty path is refused before the disk is asked, as it would otherwise resolve to
    // some folder instead of a lake.
    return path && *path && file_exists(lake_disk_path(path).c_str());
}
