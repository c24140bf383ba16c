#pragma once
// Localised texts by id: four languages of TEXT_COUNT texts each, converted
// from UTF-8 to the game character set once at start-up.

#include <atomic>
#include <cstddef>
#include <cstdint>

constexpr int TEXT_COUNT = 1520;
constexpr int TEXT_LANGUAGES = 4;
enum TextLanguage { LANG_FINNISH = 0, LANG_ENGLISH = 1, LANG_RUSSIAN = 2, LANG_UKRAINIAN = 3 };

struct TextRecord {
    TextRecord(int id, const char* text);
    ~TextRecord();
    TextRecord(const TextRecord&) = delete;
    TextRecord& operator=(const TextRecord&) = delete;

    int32_t id;
    char* text; // backslashes of the stored text are line feeds here
    int32_t spare = 0;
};

class TextTable {
public:
    TextTable();
    ~TextTable();

    // Fills every (language, id) slot that has a text; returns TEXT_COUNT.
    int fillTexts();
    void convertTexts();

    // Text of an id in the current language, falling back to id 0.
    const char* getText(int id);
    // The same lookup in a named language, whatever the current one.
    const char* getTextIn(int language, int id);
    const char* getDefaultText() { return getText(0); }
    void freeAll();

    // Stores a record in its slot, replacing any earlier one.
    void store(int language, TextRecord* record);
    const TextRecord* record(int language, int id) const;

    int32_t language = 0;
    int32_t spare = 0;
    // The id of the last lookup; any thread may look texts up.
    std::atomic<int32_t> lastId{0};

private:
    TextRecord* slots_[TEXT_LANGUAGES * TEXT_COUNT];
};

extern TextTable* g_textTable;

// The texts the table is filled with: the program level sets this to the
// texts folder's TextTable::fillTexts at start-up; unset, the table stays empty.
extern int (*g_textTableFiller)(TextTable* table);
void text_table_create();
void text_table_free();

// Shorthand for g_textTable->getText(id); an empty text when there is no table.
const char* get_text(int id);

// One row of built-in lake texts: key, display name, description, three start areas.
struct BuiltinLakeTexts {
    const char* key;
    const char* name;
    const char* description;
    const char* startArea[3];
};

extern const BuiltinLakeTexts g_builtinLakeTextsRu[];
extern const size_t g_builtinLakeTextsRuCount;
extern const BuiltinLakeTexts g_builtinLakeTextsUa[];
extern const size_t g_builtinLakeTextsUaCount;

// Russian (2) and Ukrainian (3) lake texts by lake key (in the game character set).
const BuiltinLakeTexts* builtin_lake_texts_lookup(int language, const char* key);
