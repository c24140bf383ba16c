/*
 * Holds the localised texts as owned records in one flat array and serves them through a global
 * table pointer. text_table_create() fills the table, converts it and only then sets the pointer,
 * so lookups through it find converted texts. Only lastId is atomic and nothing locks, so
 * creating, storing and freeing must not overlap lookups on other threads. A returned text belongs
 * to its record and dies when that is replaced or freed.
 */
#include "core/text_table.h"

#include <cstdlib>
#include <cstring>

#include "core/charset.h"

TextTable* g_textTable = nullptr;

TextRecord::TextRecord(int id_, const char* source) : id(id_) {
    size_t n = source ? std::strlen(source) : 0;
    text = static_cast<char*>(std::malloc(n + 1));
    // The text stays null when memory runs out, and store() drops such a record.
    if (!text) return;
    for (size_t i = 0; i < n; ++i)
        text[i] = source[i] == '\\' ? '\n' : source[i];
    text[n] = '\0';
}

TextRecord::~TextRecord() {
    std::free(text);
    text = nullptr;
}

TextTable::TextTable() {
    for (TextRecord*& slot : slots_)
        slot = nullptr;
}

TextTable::~TextTable() {
    freeAll();
}

void TextTable::store(int lang, TextRecord* rec) {
    if (!rec) return;
    // The table takes ownership on every path, so a refused record is deleted and the caller must
    // not touch it again.
    if (lang < 0 || lang >= TEXT_LANGUAGES || rec->id < 0 || rec->id >= TEXT_COUNT || !rec->text) {
        delete rec;
        return;
    }
    // Language 1, id 5 lands in slot 1 * 1520 + 5 = 1525.
    TextRecord*& slot = slots_[lang * TEXT_COUNT + rec->id];
    delete slot;
    slot = rec;
}

const TextRecord* TextTable::record(int lang, int id) const {
    if (lang < 0 || lang >= TEXT_LANGUAGES || id < 0 || id >= TEXT_COUNT) return nullptr;
    return slots_[lang * TEXT_COUNT + id];
}

void TextTable::convertTexts() {
    for (TextRecord* rec : slots_) {
        // The conversion is done in place and must run once per record, since its result is no
        // longer UTF-8 input.
        if (rec) charset_utf8_to_game(rec->text, false, false, nullptr);
    }
}

const char* TextTable::getTextIn(int lang, int id) {
    const TextRecord* rec = record(lang, id);
    if (!rec) {
        // The fallback is id 0 of the same language, not another language, and lastId then holds 0
        // instead of the id asked for.
        id = 0;
        rec = record(lang, 0);
    }
    lastId.store(id, std::memory_order_relaxed);
    return rec ? rec->text : "";
}

const char* TextTable::getText(int id) {
    return getTextIn(language, id);
}

void TextTable::freeAll() {
    for (TextRecord*& slot : slots_) {
        delete slot;
        slot = nullptr;
    }
}

int (*g_textTableFiller)(TextTable* table) = nullptr;

void text_table_create() {
    if (g_textTable) return;
    TextTable* table = new TextTable();
    if (g_textTableFiller) g_textTableFiller(table);
    table->convertTexts();
    g_textTable = table;
}

void text_table_free() {
    delete g_textTable;
    g_textTable = nullptr;
}

const char* get_text(int id) {
    return g_textTable ? g_textTable->getText(id) : "";
}

const BuiltinLakeTexts* builtin_lake_texts_lookup(int lang, const char* key) {
    const BuiltinLakeTexts* rows;
    size_t count;
    if (lang == LANG_RUSSIAN) {
        rows = g_builtinLakeTextsRu;
        count = g_builtinLakeTextsRuCount;
    } else if (lang == LANG_UKRAINIAN) {
        rows = g_builtinLakeTextsUa;
        count = g_builtinLakeTextsUaCount;
    } else {
        return nullptr;
    }
    if (!key) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        // Row keys are UTF-8 while key is in the game set, so each is converted in a scratch copy
        // of at most 127 bytes and the row stays unchanged.
        char converted[128];
        std::strncpy(converted, rows[i].key, sizeof converted - 1);
        converted[sizeof converted - 1] = '\0';
        charset_utf8_to_game(converted, false, false, nullptr);
        if (std::strcmp(converted, key) == 0) return &rows[i];
    }
    return nullptr;
}
