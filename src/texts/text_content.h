#pragma once
// The text table's content: one row per id with its UTF-8 text in each
// language. A null text means the id has no text in that language (the slot
// stays empty); "" is an empty text. A backslash is the stored line-break mark.

#include <cstddef>

struct TextContentRow {
    int id;
    const char* text[4]; // Finnish, English, Russian, Ukrainian
};

struct TextContentRange {
    const TextContentRow* rows;
    size_t count;
};

extern const TextContentRange g_texts_0000_0279;
extern const TextContentRange g_texts_0280_0599;
extern const TextContentRange g_texts_0600_0800;
extern const TextContentRange g_texts_0801_1005;
extern const TextContentRange g_texts_1006_1279;
extern const TextContentRange g_texts_1280_1501;
extern const TextContentRange g_texts_1502_1519;
