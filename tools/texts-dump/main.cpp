// Prints every record of the filled text table as "id<TAB>language<TAB>text",
// in UTF-8 as stored, each line break written as a backslash.
#include <cstdio>

#include "core/text_table.h"

int main() {
    TextTable table;
    table.fillTexts();
    for (int lang = 0; lang < TEXT_LANGUAGES; ++lang) {
        for (int id = 0; id < TEXT_COUNT; ++id) {
            const TextRecord* rec = table.record(lang, id);
            if (!rec) continue;
            std::printf("%d\t%d\t", id, lang);
            for (const char* p = rec->text; *p; ++p)
                std::putchar(*p == '\n' ? '\\' : *p);
            std::putchar('\n');
        }
    }
    return 0;
}
