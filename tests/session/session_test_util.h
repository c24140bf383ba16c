#pragma once
// Small fixtures of the session tests: catches with a fixed wall-clock date,
// a debug.log that a test can read back, and the text table.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/debug_log.h"
#include "core/text_table.h"
#include "people/pussi.h"

// A fish caught on 2025-12-24 at 13:59.
inline void add_fish(pussi& bag, int32_t species, int32_t weight, uint32_t clock,
                     bool counted = true, CatchPosition position = {0, 0, 200},
                     int32_t lureGroup = 0, int32_t lureIndex = 0, int32_t baitItem = 0,
                     int32_t rodSlot = 0, double gameHour = 12.0, int32_t flag = 0) {
    bag.add_entry(species, weight, 3, 15, position, lureGroup, lureIndex, baitItem, 50, rodSlot, -1,
                  clock, flag, counted, 2025, 12, 24, 13, 59, gameHour);
}

// debug.log goes to a file of the test's own while the capture lives.
class LogCapture {
public:
    LogCapture() {
        char name[] = "/tmp/pv2_session_log_XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path_ = name;
        saved_ = g_logPath;
        g_logPath = path_;
    }
    ~LogCapture() {
        g_logPath = saved_;
        std::remove(path_.c_str());
    }
    // The log's text with its CRLF line ends made plain.
    std::string text() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string t = s.str();
        std::string out;
        for (size_t i = 0; i < t.size(); ++i)
            if (!(t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n')) out += t[i];
        return out;
    }

private:
    std::string path_;
    std::string saved_;
};

// The text table in English while the fixture lives.
class TextTableFixture {
public:
    TextTableFixture() {
        text_table_create();
        g_textTable->language = LANG_ENGLISH;
    }
    ~TextTableFixture() { text_table_free(); }
};
