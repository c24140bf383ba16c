#pragma once
// Lake files: one tagged data file per lake ("lakes/<name>.ves") whose blocks
// hold the lake's texts, start places, maps, object positions and fish data.
// The program only reads them. Here: the block layouts that several readers
// share, the small readers that take single facts out of a lake file without
// building a lake, the lake list and its scan, and the game-type rules.
//
// Texts in blocks are NUL-terminated 8-bit texts; descriptions and start-place
// names go through charset_latin1_to_game, names are used as stored. Every
// text is parsed inside its block: a text without a terminator ends at the
// block's end. Lake paths are in the game character set; the readers open the
// file under its UTF-8 name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/list.h"
#include "lake/start_area.h"

class ThreadTask;

constexpr int32_t LAKE_TEXT_SIZE = 100; // 99 characters and the terminator
constexpr int32_t LAKE_DESCRIPTION_SIZE = 4000;
constexpr int32_t LAKE_MAX_START_PLACES = 50;
constexpr int32_t GAME_TYPE_COUNT = 100;
constexpr uint8_t GAME_TYPE_UNSET = 99;
constexpr int32_t DEPTH_TABLE_SIZE = 17;
constexpr int32_t VISUAL_PICTURE_MIN_BLOCK = 128; // a picture block of this size or less holds none
// The scan's share of a lake-check screen's progress.
constexpr int32_t LAKE_LIST_SCAN_SPAN = 99;

// Key texts of the scrambled fish blocks (22 and 19 characters).
constexpr const char LAKE_DATA1_KEY[] = "Ahven kiiski ja hauki!";
constexpr const char LAKE_DATA2_KEY[] = "Syottopaikat jaalla";
static_assert(sizeof(LAKE_DATA1_KEY) - 1 == 22 && sizeof(LAKE_DATA2_KEY) - 1 == 19);

extern const int32_t g_defaultDepthTable[DEPTH_TABLE_SIZE];

// The frame of a lake's map picture: picture origin and size (pixels), world
// rectangle (lake units).
struct VisualMapInfo {
    int32_t mapX = 0, mapY = 0, mapWidth = 1, mapHeight = 1;
    int32_t worldXMin = 0, worldYMin = 0, worldXMax = 10, worldYMax = 10;
};

// "INFOBLOCK" / "INFOBLOCK_V2": four texts, a byte not used, a signed byte of
// start places.
struct LakeInfoBlock {
    char version[LAKE_TEXT_SIZE] = "V0.1";
    char date[LAKE_TEXT_SIZE] = "1.1.2000";
    char third[LAKE_TEXT_SIZE] = " - ";
    char identity[LAKE_TEXT_SIZE] = "Nimet\x94n";
    int32_t startPlaces = 0; // 0..50 once parsed
};

// "STRINGINFO_FI" / "STRINGINFO_EN": name, second name, description, one
// name per start place.
struct LakeStrings {
    char name[LAKE_TEXT_SIZE] = {};
    char secondName[LAKE_TEXT_SIZE] = {};
    char description[LAKE_DESCRIPTION_SIZE] = {};
    char startPlace[LAKE_MAX_START_PLACES][LAKE_TEXT_SIZE] = {};
};

// Lake file block names.
namespace lake_block {
constexpr const char* INFO = "INFOBLOCK";
constexpr const char* INFO_V2 = "INFOBLOCK_V2";
constexpr const char* DEPTH_TABLE = "DEPTH_TABLE";
constexpr const char* TYPEMAP = "TYPEMAP";
constexpr const char* DEPTHMAP = "DEPTHMAP";
constexpr const char* VIRTUAL_DEPTHMAP = "VIRTUAL_DEPTHMAP";
constexpr const char* OBJECT_POSITIONS = "OBJECT_POSITIONS";
constexpr const char* GAMETYPES = "GAMETYPES";
constexpr const char* STRINGS_FI = "STRINGINFO_FI";
constexpr const char* STRINGS_EN = "STRINGINFO_EN";
constexpr const char* START_AREAS = "START_AREAS";
constexpr const char* SAVE_COUNTER = "SAVE_COUNTER";
constexpr const char* POWERLINES = "POWERLINES";
constexpr const char* VISUAL_MAP_INFO = "VISUAL_MAP_INFO";
constexpr const char* VISUAL_MAP = "VISUAL_MAP";
constexpr const char* VISUAL_DEPTH = "VISUAL_DEPTH";
constexpr const char* DATA1 = "DATA1";
constexpr const char* DATA2 = "DATA2";
} // namespace lake_block

// The file-system path (UTF-8, resolved in the installation folder) of a
// lake path in the game character set.
std::string lake_disk_path(const char* path);
// Reads a block of a lake file (path in the game character set), as
// datafile_read_entry does.
std::vector<uint8_t> lake_file_read_block(const char* path, const char* name, int* status);
// A lake file's picture entry (VISUAL_MAP, VISUAL_DEPTH) decoded into a new
// 16-bit picture of that name with the bounded PCX decoders: sides capped,
// source and target bounded, the palette only when the entry holds it. Null
// for an entry of a header or less, a refused header or another depth.
class pcx;
pcx* lake_picture_decode(const uint8_t* data, size_t size, const char* name);
// "INFOBLOCK", else "INFOBLOCK_V2".
std::vector<uint8_t> lake_file_read_info_block(const char* path, int* status);
// True when datafile_read_entry returned data (status 0 or 5).
inline bool lake_block_returned(int status) {
    return status == 0 || status == 5;
}

// One text of a block from *pos, cut to size - 1 characters; *pos moves past
// its terminator (or to the block's end).
void lake_block_text(const uint8_t* data, size_t length, size_t* pos, char* out, size_t size);

void lake_info_block_parse(const uint8_t* data, size_t length, LakeInfoBlock* out);
// Defaults of language 0 (Finnish) or 1 (English).
void lake_strings_defaults(LakeStrings* out, int language);
// Parses over the defaults; startPlaces names are read (at most 50).
void lake_strings_parse(const uint8_t* data, size_t length, int32_t startPlaces, LakeStrings* out);
// A version text as a number after one leading v or V; 0.0 when empty.
double lake_version_number(const char* text);

// Counted records "int32 count, then count times (int32 size, size bytes)";
// a record that would run past the block ends the list.
std::vector<std::vector<uint8_t>> lake_block_records(const uint8_t* data, size_t length);
std::vector<uint8_t> lake_block_encode_records(const std::vector<std::vector<uint8_t>>& records);

// Game types: resolve unset bytes by type (0..6, 24, 25, 28, 29 offered,
// 7..23 not; others stay unset).
void game_types_resolve_defaults(uint8_t types[GAME_TYPE_COUNT]);
// The display name is one of the lakes that offer types 26 and 27.
bool lake_offers_special_types(const char* displayName);
void lake_file_game_types(const char* path, const char* displayName, uint8_t out[GAME_TYPE_COUNT]);
bool game_type_allowed_at_night(int32_t type);
bool game_type_is_night_game(int32_t type);

// The acceptance rule of a lake file (the scan's and the race start's).
bool lake_file_accepted(const char* path);
bool lake_file_finnish_name(const char* path, char* out, size_t max);
int32_t lake_file_count_start_areas(const char* path);
bool lake_file_visual_map_info(const char* path, VisualMapInfo* out);
// The start-area list of a file, paired; empty when the block is missing or damaged.
StartAreaList lake_file_start_areas(const char* path);

// A start place's name and its centre on the visual map.
struct StartPlaceName {
    char name[LAKE_TEXT_SIZE] = {};
    int32_t x = 0, y = 0;
};
// Appends one heap StartPlaceName per start place to the list (the caller
// frees them with delete); the number of start places.
int32_t lake_file_start_area_names(const char* path, List* out, int language);

// The description text of the selected lake (filled by lake_info_read_texts).
extern char g_lakeDescription[LAKE_DESCRIPTION_SIZE + 1];
// The selected lake path ("lakes" joined with the file name), kept by the
// menus' lake selection (defined with the menu services).
extern std::string g_selectedLakePath;
bool lake_info_read_texts(int language);

// One lake of the lake list.
class LakeListEntry {
public:
    bool allowsNight() const { return gameTypes[11] != 0 || gameTypes[12] != 0; }

    char fileName[LAKE_TEXT_SIZE] = {};    // in the game character set
    char displayName[LAKE_TEXT_SIZE] = {}; // first text of "STRINGINFO_FI"
    uint8_t gameTypes[GAME_TYPE_COUNT] = {};
    int32_t startPlaceCount = 0;
    double version = 0.0;
};

// The program's lake list: LakeListEntry items in ascending display-name
// order (ignoring case), no two names equal ignoring case.
extern List g_lakeList;

ThreadTask* lake_list_start_scan();
int32_t lake_list_scan(List* list, int32_t span, ThreadTask* task);
int32_t lake_folder_count_files();
LakeListEntry* lake_list_find(const char* displayName);
// The name a lake is shown by in the texts' language: in the Russian and
// Ukrainian game the lake's Cyrillic name where the built-in lake texts hold
// one, otherwise its Finnish name (both in the game character set). The
// Finnish name stays the lake's identity in lists, races and records.
std::string lake_shown_name(const char* finnishName);
bool lake_list_random_game_type(const LakeListEntry* entry, const uint8_t allowed[GAME_TYPE_COUNT],
                                int32_t* outType);
// Deletes the entries of g_lakeList and empties it.
void lake_list_free_items();

// Display name of fish species 1..32 in the current language, and in Finnish.
const char* species_name(int32_t species);
const char* species_name_finnish(int32_t species);
