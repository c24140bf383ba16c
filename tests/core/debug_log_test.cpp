/*
 * Checks the debug log through the bytes it leaves on disk: line formats, locking, folding of
 * repeated lines, the size limit, and what the next start makes of a run that ended badly. The
 * fixture gives each test its own data folder and resets the global paths and flags that the log
 * functions share, so a test calls those functions directly and reads the file back. The closing
 * line links writing to rotation: a log that does not end in the clean one is moved into the crash
 * logs at the next start, so rotation must run before a new header replaces the log. The last
 * tests fork a child that really faults, and the parent reads what it left behind.
 */
#include "core/debug_log.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <regex>
#include <thread>
#include <vector>

#include "core/debug_log_limits.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/system.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "temp_home.h"

extern char** environ;

namespace {

// Compared byte for byte, so a change of version text or of the dashes has to be made both here
// and in HEADER_PATTERN, where the dots and parentheses are escaped.
const std::string HEADER = "Pro vetrki 2 debug log\r\n"
                           "Game version: v1.9.3 XP (DX7)\r\n"
                           "----------------------------\r\n";
// The header as a regular expression.
const std::string HEADER_PATTERN = "Pro vetrki 2 debug log\r\n"
                                   "Game version: v1\\.9\\.3 XP \\(DX7\\)\r\n"
                                   "-{28}\r\n";
// The spelling is part of the format: the rotation cases use the same bytes to tell a clean end,
// so correcting it on one side only would make orderly runs look unclean.
const std::string CLEAN_END = "Application closed succesfully.\r\n";
// Written in place of the clean line when fish errors were counted. The next start treats this end
// as unclean but not as a crash.
const std::string FISH_END = "Application closed. Fish errors detected.\r\n";

// A fresh data folder with the log paths built in it.
class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The TempHome member is constructed before SetUp runs, so the paths built here already
        // point into the temporary folder. The other globals outlive a single test and are put
        // back to a quiet state by hand.
        debug_log_init_paths();
        g_fishErrorsThisRun = 0;
        g_lastRunFishErrors = 0;
        g_crashReportFile.clear();
        g_crashApologyPending = false;
    }
    void TearDown() override {
        g_fishErrorsThisRun = 0;
        g_crashReportFile.clear();
        g_crashApologyPending = false;
        g_logPath.clear(); // later tests elsewhere write no log into a removed folder
    }
    // Reads the file again on every call, so a test sees what has reached the disk at that moment
    // and not what is still buffered.
    std::string log() const { return read_file_bytes(g_logPath); }
    TempHome home;
};

TEST_F(DebugLogTest, PathsLieInTheLogsFolder) {
    const std::string logs = home.root() + "/logs";
    EXPECT_EQ(g_logPath, logs + "/debug.log");
    EXPECT_EQ(g_crashDumpPath, logs + "/crash.dmp");
    EXPECT_EQ(g_crashLogPaths[0], logs + "/debug_crash1.log");
    EXPECT_EQ(g_crashLogPaths[1], logs + "/debug_crash2.log");
    EXPECT_EQ(g_crashLogPaths[2], logs + "/debug_crash3.log");
    EXPECT_TRUE(file_is_there(logs));
}

TEST_F(DebugLogTest, HeaderReplacesTheOldLogAndTheClosingLineEndsIt) {
    // Old content is put in place first to show that the header truncates the file and does not
    // append to it.
    write_file_bytes(g_logPath, "the previous run\r\n");
    debug_log_write_header();
    EXPECT_EQ(log(), HEADER);
    debug_log_write_closing_line();
    EXPECT_EQ(log(), HEADER + CLEAN_END);
    // The closing line is 31 characters and CRLF: the 33 bytes the next start reads.
    EXPECT_EQ(CLEAN_END.size(), 33u);
    EXPECT_EQ(FISH_END.size(), 43u);
}

TEST_F(DebugLogTest, FishErrorsChangeTheClosingLine) {
    debug_log_write_header();
    // The closing line is chosen from this counter at the moment it is written, so raising it
    // after the header is early enough.
    g_fishErrorsThisRun = 1;
    debug_log_write_closing_line();
    EXPECT_EQ(log(), HEADER + FISH_END);
}

TEST_F(DebugLogTest, WritersUseTheirFormatsWithCrLfLineEnds) {
    debug_log_line("Loading lake");
    // The number writer puts a space between text and number, while the two-text writer joins its
    // arguments as they are, which is why "Missing file: " brings its own space.
    debug_log_text_int("g_hWnd-handle:", -42);
    debug_log_text_text("Missing file: ", "gfx/a.pcx");
    debug_log_three_ints(1, -2, 3);
    // The raw writer adds no line end, so two calls build one line here; a bare newline in the
    // text still reaches the file as CRLF.
    debug_log_write("raw text, ");
    debug_log_write("no line end\n");
    // A null text is accepted and gives an empty line, the last CRLF expected below.
    debug_log_line(nullptr);
    EXPECT_EQ(log(), "Loading lake\r\n"
                     "g_hWnd-handle: -42\r\n"
                     "Missing file: gfx/a.pcx\r\n"
                     "(1, -2, 3)\r\n"
                     "raw text, no line end\r\n"
                     "\r\n");
}

TEST_F(DebugLogTest, LongLinesAreCutTo799CharactersAndKeepTheirLineEnd) {
    // Two texts of their own (the same line twice would be a repeat).
    std::string longText(2000, 'x'), otherText(2000, 'y');
    // The limit counts the newline: 798 letters and '\n' make 799 characters, and the newline then
    // takes two bytes in the file. In the next call the first text alone fills the line, so "tail"
    // is lost but the line end is not.
    debug_log_line(longText.c_str());
    debug_log_text_text(otherText.c_str(), "tail");
    debug_log_line("next");
    EXPECT_EQ(log(), std::string(798, 'x') + "\r\n" + std::string(798, 'y') + "\r\nnext\r\n");
}

TEST_F(DebugLogTest, TextFormattedIntoTheSharedLineBufferIsWrittenIntact) {
    {
        // The buffer is shared between threads, so the lock has to cover both the formatting and
        // the write. It is recursive, which lets the writers take it again on this thread without
        // a deadlock.
        std::lock_guard<std::recursive_mutex> lock(g_logLock);
        std::snprintf(g_logLine, LOG_LINE_SIZE, "Timers left: %d", 3);
        // The argument is the shared buffer itself. A writer that cleared or filled that buffer
        // before reading its argument would destroy the text, so this must keep working when the
        // writers change.
        debug_log_line(g_logLine);
        std::snprintf(g_logLine, LOG_LINE_SIZE, "%s %d\n", "Surfaces:", 12);
        debug_log_write(g_logLine);
    }
    EXPECT_EQ(log(), "Timers left: 3\r\nSurfaces: 12\r\n");
}

TEST_F(DebugLogTest, OpenLockedHoldsTheLockUntilClosed) {
    FILE* f = debug_log_open_locked();
    ASSERT_NE(f, nullptr);
    std::fputs("Report:\nline two\n", f);
    // The probe needs a thread of its own because a recursive mutex would let the owning thread
    // lock it again and report it as free. A successful try is undone in the same thread, as only
    // the owner may unlock, and get() waits for the answer.
    auto tryFromOtherThread = [] {
        return std::async(std::launch::async,
                          [] {
                              bool got = g_logLock.try_lock();
                              if (got) g_logLock.unlock();
                              return got;
                          })
            .get();
    };
    EXPECT_FALSE(tryFromOtherThread());
    // Closing both finishes the file and releases the lock. The text was put in with bare
    // newlines, yet the log holds CRLF afterwards.
    debug_log_close_locked(f);
    EXPECT_TRUE(tryFromOtherThread());
    EXPECT_EQ(log(), "Report:\r\nline two\r\n");
}

TEST_F(DebugLogTest, UnopenableLogLosesLinesAndLeavesTheLockFree) {
    // The parent folders do not exist, so opening fails. The line is dropped quietly, and a null
    // result from debug_log_open_locked means that the lock is not held; otherwise every other
    // thread would block at its next line.
    g_logPath = home.path + "/no/such/folder/debug.log";
    debug_log_line("lost");
    EXPECT_EQ(debug_log_open_locked(), nullptr);
    bool got = std::async(std::launch::async, [] {
                   bool ok = g_logLock.try_lock();
                   if (ok) g_logLock.unlock();
                   return ok;
               }).get();
    EXPECT_TRUE(got);
    EXPECT_FALSE(file_is_there(g_logPath));
}

// The number spelled with a letter per digit ('a' for 0): lines that differ
// only in a number would be folded as repeats.
std::string spelled(int number) {
    // Each digit is shifted onto a letter, so 12 becomes "bc" and 0 becomes "a". The number must
    // not be negative: a minus sign would not land on a letter.
    std::string out = std::to_string(number);
    for (char& c : out)
        c = static_cast<char>('a' + (c - '0'));
    return out;
}

TEST_F(DebugLogTest, ConcurrentWritersNeverMixTheirLines) {
    constexpr int THREADS = 8, LINES = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t] {
            // The thread's letter appears alone and again 60 times over, so a line pieced together
            // from two threads shows up as a block that is not uniform. Thread 2 writes "thread c
            // ccc...c " followed by the spelled line number.
            std::string text = "thread " + spelled(t) + " " + std::string(60, 'a' + t) + " ";
            for (int i = 0; i < LINES; ++i)
                debug_log_text_text(text.c_str(), spelled(i).c_str());
        });
    }
    // All writers have to finish before the file is read, or the counts below would depend on
    // timing.
    for (std::thread& th : threads)
        th.join();
    std::string all = log();
    std::regex line("thread ([a-h]) ([a-h]{60}) ([a-j]+)\r\n");
    int count = 0;
    // The search skips whatever does not match, so a damaged line shows up as a missing match in
    // the count.
    for (auto it = std::sregex_iterator(all.begin(), all.end(), line); it != std::sregex_iterator();
         ++it) {
        EXPECT_EQ((*it)[2].str(), std::string(60, (*it)[1].str()[0]));
        ++count;
    }
    EXPECT_EQ(count, THREADS * LINES);
    size_t expectedBytes = 0;
    for (int t = 0; t < THREADS; ++t)
        for (int i = 0; i < LINES; ++i)
            expectedBytes += 9 + 61 + spelled(i).size() + 2;
    EXPECT_EQ(all.size(), expectedBytes);
}

// The lines of the form in the log: written, and counted as held back.
void tally(const std::string& log, const std::string& form, int* written, int* counted) {
    *written = *counted = 0;
    // A line carrying a note stands for itself and for the lines it counts: "... 40 (39 more like
    // it held back)" adds 1 to written and 39 to counted.
    for (size_t at = log.find(form); at != std::string::npos; at = log.find(form, at + 1)) {
        ++*written;
        const size_t end = log.find("\r\n", at);
        int held = 0;
        // The search for the note starts behind the form, because a form may itself contain " (",
        // as "overload (ms) " does. A note found beyond this line's end belongs to a later line
        // and is ignored.
        const size_t note = log.find(" (", at + form.size());
        if (note < end &&
            std::sscanf(log.c_str() + note, " (%d more like it held back)", &held) == 1)
            *counted += held;
    }
}

TEST_F(DebugLogTest, ALineRepeatedWithinASecondIsCountedNotWritten) {
    // With the clock held by hand, the one-second windows depend on the advances below and not on
    // how fast the machine runs the loop.
    platform::clock_set_manual(true, platform::clock_now_us());
    for (int i = 0; i < 50; ++i) {
        // The number differs each time, yet these count as one repeating line: a trailing integer
        // does not make a line new.
        debug_log_text_int("Prev frame message overload (ms)", 10 + i);
        // Another address is another line, however often.
        debug_log_text_text("Blocked: ", i % 2 ? "127.0.0.3" : "127.0.0.4");
        platform::clock_advance_us(30000); // 1.5 s in all
    }
    // Digits within a dotted version do count as a difference, unlike the plain integers above, so
    // both lines must appear in full.
    debug_log_line("Version 1.9.3 loaded");
    debug_log_line("Version 1.9.4 loaded");
    const std::string early = log();
    platform::clock_advance_us(2000000);
    // The second passed with lines held back: their count goes out with the
    // next line written, whatever it is.
    debug_log_line("quiet");
    debug_log_write_closing_line();
    // Hands time back to the real clock, since the manual setting would otherwise stay on for the
    // tests that follow.
    platform::clock_set_manual(false);
    const std::string all = log();
    // The first lines of a second are written as they came.
    EXPECT_EQ(all.rfind("Prev frame message overload (ms) 10\r\nBlocked: 127.0.0.4\r\n"
                        "Prev frame message overload (ms) 11\r\nBlocked: 127.0.0.3\r\n"
                        "Prev frame message overload (ms) 12\r\n",
                        0),
              0u)
        << all;
    struct Form {
        const char* text;
        int lines;
    } forms[] = {{"Prev frame message overload (ms) ", 50},
                 {"Blocked: 127.0.0.4", 25},
                 {"Blocked: 127.0.0.3", 25},
                 {"Version 1.9.3 loaded", 1},
                 {"Version 1.9.4 loaded", 1},
                 {"quiet", 1}};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.text);
        int written = 0, counted = 0;
        tally(all, f.text, &written, &counted);
        // Every line is in the log, written or counted; of the repeating
        // ones only the first of each second (1.5 s: two seconds begun).
        EXPECT_EQ(written + counted, f.lines) << all;
        // At most the allowed number for each of the two seconds begun, and one more line that may
        // be written to carry a count.
        if (f.lines > 1) EXPECT_LE(written, 2 * DEBUG_LOG_REPEATS_WRITTEN + 1) << all;
    }
    // The counts came out after the second, before the quiet line.
    EXPECT_LT(all.find("more like it held back)"), all.find("quiet"));
    // The log read before the two-second pause already holds a note, so counts also come out while
    // the repeating goes on and do not wait for a quiet moment.
    EXPECT_NE(early.find("more like it held back)"), std::string::npos);
}

TEST_F(DebugLogTest, ALineRepeatedInARowIsWrittenOnceASecondWithItsCount) {
    platform::clock_set_manual(true, platform::clock_now_us());
    // A flood: a line every 25 ms for 2.5 s, then another line.
    for (int i = 0; i < 100; ++i) {
        debug_log_text_int("Prev frame message overload (ms)", i);
        platform::clock_advance_us(25000);
    }
    // A different line releases what is held: the newest, 99, is written with a count of the 18
    // before it, so the last value of a flood is never lost.
    debug_log_line("flood over");
    // A heading with its detail, three times in a second: all written.
    for (const char* path : {"gfx/a.x", "gfx/b.x", "gfx/c.x"}) {
        // The heading repeats, but never directly after itself, so the stricter rule for lines in
        // a row does not hold it back and each path keeps its heading.
        debug_log_line("Hier_obj failed!:");
        debug_log_line(path);
    }
    // A few in a row, the last held when the log closes.
    for (int i = 0; i < 3; ++i)
        debug_log_line("Still waiting..");
    debug_log_line("Loading stuck: 4 s");
    debug_log_line("Loading stuck: 5 s");
    debug_log_line("Loading stuck: 6 s");
    // Closing must release a held line first, so "6 s" with its count comes before the closing
    // line, which stays last in the file.
    debug_log_write_closing_line();
    platform::clock_set_manual(false);
    EXPECT_EQ(log(), "Prev frame message overload (ms) 0\r\n"
                     "Prev frame message overload (ms) 40 (39 more like it held back)\r\n"
                     "Prev frame message overload (ms) 80 (39 more like it held back)\r\n"
                     "Prev frame message overload (ms) 99 (18 more like it held back)\r\n"
                     "flood over\r\n"
                     "Hier_obj failed!:\r\ngfx/a.x\r\n"
                     "Hier_obj failed!:\r\ngfx/b.x\r\n"
                     "Hier_obj failed!:\r\ngfx/c.x\r\n"
                     "Still waiting..\r\n"
                     "Still waiting.. (1 more like it held back)\r\n"
                     "Loading stuck: 4 s\r\n"
                     "Loading stuck: 6 s (1 more like it held back)\r\n" +
                         CLEAN_END);
}

TEST_F(DebugLogTest, ALogPastItsLimitLosesItsOldestPartAndKeepsItsHeader) {
    debug_log_write_header();
    // Lines of letters only, each its own: none is folded as a repeat.
    std::string last;
    // A line is about 60 bytes with its CRLF, so the loop writes some three times the limit and
    // forces old text out more than once.
    for (int i = 0; static_cast<long>(i) * 60 < DEBUG_LOG_MAX_BYTES * 3; ++i) {
        last = "line " + spelled(i) + " " + std::string(50, 'x');
        debug_log_line(last.c_str());
        // Checked after every line, since the limit has to hold throughout the run and not just at
        // its end; the extra 1024 bytes allow for a small overshoot.
        ASSERT_LE(static_cast<long>(file_size(g_logPath.c_str())), DEBUG_LOG_MAX_BYTES + 1024) << i;
    }
    const std::string all = log();
    EXPECT_EQ(all.rfind(HEADER, 0), 0u);
    EXPECT_NE(all.find("(older lines of this run were left out to keep the log small)\r\n"),
              std::string::npos);
    // The very first line has to be gone. The space after the spelled number keeps "a" from
    // matching a longer number that begins with the same letter.
    EXPECT_EQ(all.find("line " + spelled(0) + " "), std::string::npos);
    EXPECT_EQ(all.substr(all.size() - last.size() - 2), last + "\r\n");
    EXPECT_GE(all.size(), DEBUG_LOG_KEPT_BYTES);
    // Every line left is whole.
    const size_t firstLine = all.find("line ");
    ASSERT_NE(firstLine, std::string::npos);
    EXPECT_EQ(all[firstLine - 1], '\n');
    // The log still ends as a log: an orderly end reads as one.
    debug_log_write_closing_line();
    // Trimming must leave the tail intact, because the next start judges the run by the end of the
    // file.
    bool crashFlag = false;
    EXPECT_FALSE(debug_log_last_run_crashed(&crashFlag));
}

// ---- the start after a run: unclean-end test and crash-log rotation ----

struct RotationCase {
    // Shown by SCOPED_TRACE, so a failure in the loop names its case.
    const char* name;
    const char* log;      // null: no debug.log
    const char* dump;     // null: no crash.dmp
    const char* crash[3]; // earlier crash logs; null: missing
    // Three separate findings: the return value of debug_log_last_run_crashed, the flag it sets
    // through its pointer, and g_lastRunFishErrors. A killed run gives only the first, while a
    // fish-error end gives the first and the third.
    bool unclean, crashFlag, fishErrors;
    // On an unclean end the old logs move down one place and the new one takes the first. A gap
    // moves nothing: from "old1", none, "old3" come the new log, "old1" and "old3", as no second
    // log was there to replace the third.
    const char* expectCrash[3]; // null: missing afterwards
    // A report needs a cause: an exception in the tail, a dump with content, or fish errors. The
    // apology goes with the first two but not with fish errors, and a killed run with no such
    // trace gets neither.
    bool dumpLeft, report, apology;
};

// Several cases sit at the size limits. A closing line alone, 33 bytes or 43 with fish errors, is
// not recognised; some text must come before it. The word "exception" counts only in a log of more
// than 100 bytes and near its end: the lower-case case has 72 + 33 = 105 bytes with the word at
// offset 72 and is found, while the far one has 16 + 52 + 52 = 120 bytes with the word at offset 0
// and is not. A missing log is no unclean end, but an empty one is.
const RotationCase ROTATION_CASES[] = {
    {"clean end",
     "Pro vetrki 2 debug log\r\nx\r\nApplication closed succesfully.\r\n",
     nullptr,
     {"old1", "old2", "old3"},
     false,
     false,
     false,
     {"old1", "old2", "old3"},
     false,
     false,
     false},
    {"clean end keeps a stray dump",
     "header\r\nApplication closed succesfully.\r\n",
     "stray",
     {nullptr, nullptr, nullptr},
     false,
     false,
     false,
     {nullptr, nullptr, nullptr},
     true,
     false,
     false},
    {"killed run",
     "Pro vetrki 2 debug log\r\nLoading lake\r\n",
     nullptr,
     {"old1", "old2", "old3"},
     true,
     false,
     false,
     {"Pro vetrki 2 debug log\r\nLoading lake\r\n", "old1", "old2"},
     false,
     false,
     false},
    {"missing middle log is skipped",
     "run\r\n",
     nullptr,
     {"old1", nullptr, "old3"},
     true,
     false,
     false,
     {"run\r\n", "old1", "old3"},
     false,
     false,
     false},
    {"crash lines in the tail",
     "Pro vetrki 2 debug log\r\nGame version: v1.9.3 XP (DX7)\r\n----------------------------\r\n"
     "EXCEPTION_ACCESS_VIOLATION\r\nException: 0x401000\r\n",
     nullptr,
     {nullptr, nullptr, nullptr},
     true,
     true,
     false,
     {"Pro vetrki 2 debug log\r\nGame version: v1.9.3 XP (DX7)\r\n----------------------------\r\n"
      "EXCEPTION_ACCESS_VIOLATION\r\nException: 0x401000\r\n",
      nullptr, nullptr},
     false,
     true,
     true},
    {"exception ignoring case",
     "0123456789012345678901234567890123456789012345678901234567890123456789\r\n"
     "exception: somewhere else again\r\n",
     nullptr,
     {nullptr, nullptr, nullptr},
     true,
     true,
     false,
     {"0123456789012345678901234567890123456789012345678901234567890123456789\r\n"
      "exception: somewhere else again\r\n",
      nullptr, nullptr},
     false,
     true,
     true},
    {"a log of 100 bytes or less is not searched",
     "Loading\r\nException: 0x401000\r\n",
     nullptr,
     {nullptr, nullptr, nullptr},
     true,
     false,
     false,
     {"Loading\r\nException: 0x401000\r\n", nullptr, nullptr},
     false,
     false,
     false},
    {"exception too far from the end",
     "Exception: 0x1\r\n"
     "01234567890123456789012345678901234567890123456789\r\n"
     "01234567890123456789012345678901234567890123456789\r\n",
     nullptr,
     {nullptr, nullptr, nullptr},
     true,
     false,
     false,
     {"Exception: 0x1\r\n"
      "01234567890123456789012345678901234567890123456789\r\n"
      "01234567890123456789012345678901234567890123456789\r\n",
      nullptr, nullptr},
     false,
     false,
     false},
    {"crash dump appended",
     "Loading\r\n",
     "Pro vetrki 2 crash dump\r\nBacktrace:\r\n",
     {"old1", nullptr, nullptr},
     true,
     false,
     false,
     {"Loading\r\nPro vetrki 2 crash dump\r\nBacktrace:\r\n", "old1", nullptr},
     false,
     true,
     true},
    {"empty dump is dropped",
     "Loading\r\n",
     "",
     {nullptr, nullptr, nullptr},
     true,
     false,
     false,
     {"Loading\r\n", nullptr, nullptr},
     false,
     false,
     false},
    {"fish-error end",
     "Pro vetrki 2 debug log\r\nApplication closed. Fish errors detected.\r\n",
     nullptr,
     {nullptr, nullptr, nullptr},
     true,
     false,
     true,
     {"Pro vetrki 2 debug log\r\nApplication closed. Fish errors detected.\r\n", nullptr, nullptr},
     false,
     true,
     false},
    {"fish line alone is too short",
     "Application closed. Fish errors detected.\r\n",
     nullptr,
     {nullptr, nullptr, nullptr},
     true,
     false,
     false,
     {"Application closed. Fish errors detected.\r\n", nullptr, nullptr},
     false,
     false,
     false},
    {"empty log",
     "",
     nullptr,
     {"old1", nullptr, nullptr},
     true,
     false,
     false,
     {"", "old1", nullptr},
     false,
     false,
     false},
    {"closing line alone is too short",
     "Application closed succesfully.\r\n",
     nullptr,
     {nullptr, nullptr, nullptr},
     true,
     false,
     false,
     {"Application closed succesfully.\r\n", nullptr, nullptr},
     false,
     false,
     false},
    {"lines after the closing line",
     "x\r\nApplication closed succesfully.\r\nlate\r\n",
     nullptr,
     {nullptr, nullptr, nullptr},
     true,
     false,
     false,
     {"x\r\nApplication closed succesfully.\r\nlate\r\n", nullptr, nullptr},
     false,
     false,
     false},
    {"no log at all",
     nullptr,
     nullptr,
     {"old1", nullptr, nullptr},
     false,
     false,
     false,
     {"old1", nullptr, nullptr},
     false,
     false,
     false},
};

class DebugLogRotation : public DebugLogTest {
protected:
    // Removing first makes null mean a missing file and clears away what the previous case left;
    // an empty string still creates a file of no bytes, which the cases treat differently.
    void place(const std::string& path, const char* content) {
        std::remove(path.c_str());
        if (content) write_file_bytes(path, content);
    }
    void arrange(const RotationCase& c) {
        place(g_logPath, c.log);
        place(g_crashDumpPath, c.dump);
        for (int i = 0; i < 3; ++i)
            place(g_crashLogPaths[i], c.crash[i]);
        // The cases share one fixture object, so results of the case before have to be cleared or
        // they would pass for results of this one.
        g_crashReportFile.clear();
        g_crashApologyPending = false;
        g_lastRunFishErrors = 0;
    }
};

TEST_F(DebugLogRotation, UncleanEndTestReadsTheTailOfTheLog) {
    for (const RotationCase& c : ROTATION_CASES) {
        SCOPED_TRACE(c.name);
        arrange(c);
        // Starts as true so that the function has to clear it itself in the cases that expect
        // false.
        bool crashFlag = true;
        EXPECT_EQ(debug_log_last_run_crashed(&crashFlag), c.unclean);
        EXPECT_EQ(crashFlag, c.crashFlag);
        EXPECT_EQ(g_lastRunFishErrors, c.fishErrors ? 1 : 0);
    }
}

TEST_F(DebugLogRotation, CrashLogsShiftAndTheReportFileIsOfferedWhenThereIsACause) {
    for (const RotationCase& c : ROTATION_CASES) {
        SCOPED_TRACE(c.name);
        arrange(c);
        debug_log_rotate_after_crash();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            if (c.expectCrash[i]) {
                EXPECT_EQ(read_file_bytes(g_crashLogPaths[i]), c.expectCrash[i]);
            } else {
                EXPECT_FALSE(file_is_there(g_crashLogPaths[i]));
            }
        }
        EXPECT_EQ(file_is_there(g_crashDumpPath), c.dumpLeft);
        // The report always points at the first crash log, which holds the newest run after the
        // shift.
        EXPECT_EQ(g_crashReportFile, c.report ? g_crashLogPaths[0] : std::string());
        EXPECT_EQ(g_crashApologyPending, c.apology);
    }
}

TEST_F(DebugLogRotation, OrderlyRunsLeaveNothingToReport) {
    debug_log_write_header();
    debug_log_line("a run");
    debug_log_write_closing_line();
    // After a clean end rotation changes nothing, so no crash log appears.
    debug_log_rotate_after_crash();
    EXPECT_TRUE(g_crashReportFile.empty());
    EXPECT_FALSE(file_is_there(g_crashLogPaths[0]));
    // A run that is killed after its header is caught at the next start.
    debug_log_write_header();
    debug_log_line("a killed run");
    debug_log_rotate_after_crash();
    EXPECT_EQ(read_file_bytes(g_crashLogPaths[0]), HEADER + "a killed run\r\n");
    // The killed run is kept as a crash log, but with neither dump nor exception text there is no
    // report to offer.
    EXPECT_TRUE(g_crashReportFile.empty());
}

// ---- a real crash in a child process, then the next start ----

template <typename Fault> int crash_in_child(Fault fault) {
    // The fault runs in a copy of the process, so the handler may end it without ending the test
    // run. The child inherits the temporary home and writes to the same files the parent reads
    // afterwards.
    pid_t pid = fork();
    if (pid == 0) {
        // If the handler hangs, the alarm's signal ends the child after 20 seconds, so waitpid
        // returns and the WIFEXITED check fails.
        alarm(20);
        crash_exception_filter_install();
        debug_log_init_paths();
        debug_log_write_header();
        debug_log_line("Loading lake");
        fault();
        // Reached only if the fault did not end the child; status 0 then differs from the 255 the
        // tests expect. _exit skips destructors and exit handlers, so the child does not clean up
        // what the parent still uses.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The raw wait status, to be taken apart with WIFEXITED before WEXITSTATUS means anything.
    return status;
}

__attribute__((noinline)) void write_to_bad_address() {
    // Volatile keeps the compiler from reasoning about the constant address and dropping or
    // replacing the write. The log is expected to name this same 0x10.
    volatile uintptr_t at = 0x10;
    *reinterpret_cast<volatile int*>(at) = 7;
}

TEST_F(DebugLogTest, CrashIsLoggedAndFoldedIntoTheFirstCrashLogAtTheNextStart) {
    int status = crash_in_child(write_to_bad_address);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 255);
    // Kept before the next start is played, because rotation moves this log away and the new
    // header replaces it.
    std::string crashed = log();
    EXPECT_TRUE(
        std::regex_match(crashed, std::regex(HEADER_PATTERN + "Loading lake\r\n"
                                                              "EXCEPTION_ACCESS_VIOLATION\r\n"
                                                              "Exception: 0x[0-9a-f]+\r\n"
                                                              "Write of address: 0x10\r\n")))
        << crashed;
    std::string dump = read_file_bytes(g_crashDumpPath);
    ASSERT_FALSE(dump.empty());

    // The next start.
    debug_log_init_paths();
    // The order matters: rotation first saves the old log with the dump appended, and only then
    // may the header start a new one.
    debug_log_rotate_after_crash();
    debug_log_write_header();
    EXPECT_EQ(read_file_bytes(g_crashLogPaths[0]), crashed + dump);
    EXPECT_FALSE(file_is_there(g_crashDumpPath));
    EXPECT_EQ(g_crashReportFile, g_crashLogPaths[0]);
    EXPECT_EQ(log(), HEADER);

    // The start screen shows the apology once.
    ASSERT_TRUE(g_crashApologyPending);
    // Discards any boxes recorded earlier, so the count below covers only the apology.
    platform::message_box_take_shown();
    EXPECT_EQ(crash_apology_show(), IDOK);
    // The first call uses up the pending flag, so the second returns 0 and shows nothing.
    EXPECT_EQ(crash_apology_show(), 0);
    auto shown = platform::message_box_take_shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Virhe/Error");
    EXPECT_EQ(shown[0].type, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(shown[0].text.rfind("Pro Vetriss\u00e4 tapahtui virhe, pahoittelut. Mik\u00e4li", 0),
              0u);
    EXPECT_NE(shown[0].text.find("vastaa KYLL\u00c4 kysymykseen l\u00e4hetet\u00e4\u00e4nk\u00f6 "
                                 "automaattinen bugiraportti. Kiitos!\n\nPro Vetrki encountered"),
              std::string::npos);
}

TEST_F(DebugLogTest, InvalidRuntimeParameterEndsInTheCrashHandler) {
    // The handler logs its own line and then raises an access violation, so the usual exception
    // lines follow. No address line is expected here, unlike after the bad write.
    int status = crash_in_child([] { crt_invalid_parameter_handler(); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
    EXPECT_TRUE(
        std::regex_match(log(), std::regex(HEADER_PATTERN + "Loading lake\r\n"
                                                            "Invalid CRT parameter detected\\. "
                                                            "Exception generated\\.\r\n"
                                                            "EXCEPTION_ACCESS_VIOLATION\r\n"
                                                            "Exception: 0x[0-9a-f]+\r\n")))
        << log();
}

} // namespace
