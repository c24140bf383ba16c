/*
 * Walks the seven text ranges in id order and stores a new TextRecord for each non-null text under
 * its language.
 */
#include <initializer_list>

#include "core/text_table.h"
#include "texts/text_content.h"

int TextTable::fillTexts() {
    for (const TextContentRange* range :
         {&g_texts_0000_0279, &g_texts_0280_0599, &g_texts_0600_0800, &g_texts_0801_1005,
          &g_texts_1006_1279, &g_texts_1280_1501, &g_texts_1502_1519}) {
        for (size_t i = 0; i < range->count; ++i) {
            const TextContentRow& row = range->rows[i];
            for (int lang = 0; lang < TEXT_LANGUAGES; ++lang) {
                if (row.text[lang]) store(lang, new TextRecord(row.id, row.text[lang]));
            }
        }
    }
    // The table's fixed size, not a tally of the records stored.
    return TEXT_COUNT;
}
