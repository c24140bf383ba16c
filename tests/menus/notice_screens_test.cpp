// The records-cleared notice's path line, split around its middle.

#include <gtest/gtest.h>

#include <string>

#include "menus/info/notice_screens.h"

namespace {

TEST(RecordsClearedPath, AWidePathIsSplitAtTheFirstSeparatorAfterItsMiddle) {
    struct Case {
        const char* path;
        bool wider;
        const char* shown;
    } cases[] = {
        {"/home/a/records.txt", false, "/home/a/records.txt"},
        // 30 bytes: the "/" at 15 is the first separator from the middle on.
        {"/home/someone/x/records_en.txt", true, "/home/someone/x\\...\n...\\records_en.txt"},
        // No separator after the middle: split at the middle itself.
        {"/h/abcdefghijklmnop", true, "/h/abcdef\\...\n...\\ghijklmnop"},
        {"C:\\Users\\pelaaja\\ennatykset.txt", true,
         "C:\\Users\\pelaaja\\...\n...\\ennatykset.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(records_cleared_path_text(c.path, c.wider), c.shown);
    }
}

} // namespace
