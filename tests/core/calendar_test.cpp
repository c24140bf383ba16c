/*
 * Pins the text id season_month_name picks: months 0 to 2 give 1151 to 1153, months 3, 4 and 7
 * give 1139 plus the month, while 8 and -1 give 1142.
 */
#include "core/calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text_table.h"

namespace {

TEST(SeasonMonthName, MonthsMapToTheirTexts) {
    TextTable table;
    for (int id = 1142; id <= 1153; ++id)
        table.store(LANG_ENGLISH, new TextRecord(id, ("text" + std::to_string(id)).c_str()));
    table.language = LANG_ENGLISH;
    TextTable* saved = g_textTable;
    g_textTable = &table;
    struct Case {
        int month;
        const char* text;
    } cases[] = {{0, "text1151"}, {1, "text1152"}, {2, "text1153"}, {3, "text1142"},
                 {4, "text1143"}, {7, "text1146"}, {8, "text1142"}, {-1, "text1142"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        EXPECT_STREQ(season_month_name(c.month), c.text);
    }
    // The table is local, so the global must not keep pointing at it.
    g_textTable = saved;
}

} // namespace
