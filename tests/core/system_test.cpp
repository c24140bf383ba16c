/*
 * Tests the system helpers: address parsing, time stamps, date comparison, the millisecond clock,
 * clipboard, message boxes and the browser call. The platform layer stands in for the desktop: the
 * clock is set by hand, and message boxes and shell commands are recorded and then read back.
 * Those switches are global, so the tests that change them put them back before they end. Texts
 * inside the program are in the one-byte game set and are converted on their way out and in.
 */
#include "core/system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/debug_log.h"
#include "core/dyn_string.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "temp_home.h"

namespace {

TEST(ParseIpv4, AcceptsOnlyFourNumbersFrom0To255) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"127.0.0.1", true, 0x7f000001},
        {"0.0.0.0", true, 0},
        {"255.255.255.255", true, 0xffffffff},
        {"192.168.001.010", true, 0xc0a8010a}, // leading zeros are decimal
        {"10.0.0.a", false, 0},
        {"1.2.3.4.5", false, 0},
        {"1.2.3.256", false, 0},
        {"1.2.3", false, 0},
        {"1..2.3", false, 0},
        {"1.2.3.4.", false, 0},
        {".1.2.3.4", false, 0},
        {"1.2.3.4 ", false, 0},
        {"-1.2.3.4", false, 0},
        {"99999999999.1.1.1", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A recognisable start value, so that a write on the failure path would show.
        uint32_t value = 0xdeadbeef;
        EXPECT_EQ(parse_ipv4(c.text, &value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        } else {
            EXPECT_EQ(value, 0xdeadbeefu); // untouched on failure
        }
    }
    EXPECT_TRUE(parse_ipv4("8.8.4.4")); // the output may be omitted
    EXPECT_FALSE(parse_ipv4(nullptr));
}

TEST(TimeStamp, DayAndMonthHaveTwoDigitsAndTheYearFour) {
    // The fields are day, month, year, hour, minute, second. The seconds do not appear in the
    // text, and 59 does not round the minute up.
    EXPECT_EQ(time_stamp_text(DateTime{3, 2, 2010, 9, 5, 59}), "[03.02.2010 09:05]");
    EXPECT_EQ(time_stamp_text(DateTime{31, 12, 1999, 23, 59, 0}), "[31.12.1999 23:59]");
    std::string now = time_stamp_text();
    // Two brackets, 10 characters of date, a space and 5 of time make 18. The current time is
    // unknown, so only the shape is checked.
    ASSERT_EQ(now.size(), 18u) << now;
    EXPECT_EQ(now.front(), '[');
    EXPECT_EQ(now.back(), ']');
}

TEST(TimeStamp, EachCallReturnsItsOwnText) {
    std::string a = time_stamp_text(DateTime{1, 1, 2001, 1, 1, 0});
    std::string b = time_stamp_text(DateTime{2, 2, 2002, 2, 2, 0});
    EXPECT_EQ(a, "[01.01.2001 01:01]");
    EXPECT_EQ(b, "[02.02.2002 02:02]");
}

// The sign is the reverse of strcmp: 1 means that the second date is the later one. The rows make
// lower fields disagree with the deciding one: 30 May is before 15 June although its day is
// larger.
TEST(DateTimeCompare, OrdersByYearThenMonthDayHourMinuteSecond) {
    const DateTime base{15, 6, 2010, 12, 30, 30};
    struct Case {
        DateTime other;
        int expected; // compare(base, other)
    } cases[] = {
        {base, 0},
        {{15, 6, 2011, 0, 0, 0}, 1},
        {{15, 6, 2009, 23, 59, 59}, -1},
        {{1, 7, 2010, 0, 0, 0}, 1},
        {{30, 5, 2010, 23, 59, 59}, -1}, // month before day
        {{16, 6, 2010, 0, 0, 0}, 1},
        {{15, 6, 2010, 13, 0, 0}, 1},
        {{15, 6, 2010, 12, 29, 59}, -1},
        {{15, 6, 2010, 12, 30, 31}, 1},
        {{15, 6, 2010, 12, 30, 29}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(time_stamp_text(c.other));
        EXPECT_EQ(date_time_compare(base, c.other), c.expected);
        // Swapping the arguments must flip the sign, and equal dates must stay at 0.
        EXPECT_EQ(date_time_compare(c.other, base), -c.expected);
    }
}

TEST(MillisecondClock, CountsMillisecondsOfTheMonotonicClock) {
    platform::clock_set_manual(true, 1000000000);
    uint32_t a = millisecond_clock();
    platform::clock_advance_us(2500000);
    uint32_t b = millisecond_clock();
    platform::clock_advance_us(999);
    uint32_t c = millisecond_clock();
    platform::clock_set_manual(false);
    // 2500000 microseconds are 2500 ms. The unsigned difference stays right even if the counter
    // wraps between the readings.
    EXPECT_EQ(b - a, 2500u);
    // 999 microseconds are less than a millisecond, but may still cross a boundary, so 0 and 1 are
    // both right.
    EXPECT_LE(c - b, 1u);
}

TEST(Clipboard, GameTextsTravelAsUnicode) {
    // "Hääpäivä" with game-set ä (132), then Cyrillic "Да" (180, 208).
    const char text[] = "H\x84\x84p\x84iv\x84 \xb4\xd0";
    ASSERT_TRUE(clipboard_put_text(text));
    std::u16string units;
    ASSERT_TRUE(platform::clipboard_get_text(units));
    EXPECT_EQ(units, u"H\u00e4\u00e4p\u00e4iv\u00e4 \u0414\u0430");
    char* back = clipboard_get_text();
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back, text);
    // The text is a separate allocation that the caller releases with free, not delete.
    std::free(back);

    // The letter has a place in the game set (0x99) but the euro sign has none. The expected text
    // ends in two spaces: the original one and the substitute.
    platform::clipboard_put_text(u"\u00d6rkki \u20ac");
    back = clipboard_get_text();
    EXPECT_STREQ(back, "\x99rkki  "); // the euro sign has become a space
    std::free(back);

    const uint32_t pixels[] = {1, 2, 3, 4};
    // Replaces the text on the clipboard, so asking for text now gives null rather than the
    // earlier string.
    ASSERT_TRUE(clipboard_put_bitmap(2, 2, pixels));
    EXPECT_EQ(clipboard_get_text(), nullptr); // a picture is no text
}

TEST(MessageBoxText, TextsAreShownInUtf8AndLogged) {
    TempHome home;
    debug_log_init_paths();
    debug_log_write_header();
    // Throws away boxes recorded by earlier tests, so that the count of 2 below covers this test
    // alone.
    platform::message_box_take_shown();
    // "Virhe" / "Tiedostoa ei löydy" with game-set ö (148).
    EXPECT_EQ(message_box_text("Tiedostoa ei l\x94ydy", "Virhe", MB_OK | MB_ICONERROR), IDOK);
    platform::message_box_set_answer(IDNO);
    EXPECT_EQ(message_box_text("Lopetetaanko?", "Kysymys", MB_YESNO), IDNO);
    // Withdraws the IDNO answer, which would otherwise stay in force for later tests.
    platform::message_box_set_answer(0);
    auto shown = platform::message_box_take_shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Virhe");
    EXPECT_EQ(shown[0].text, "Tiedostoa ei l\u00f6ydy");
    EXPECT_EQ(shown[0].type, MB_OK | MB_ICONERROR);
    std::string log = read_file_bytes(g_logPath);
    // The log keeps the game-set byte 0x94, while the box above received the same letter in UTF-8.
    EXPECT_NE(log.find("Message box \"Virhe\": Tiedostoa ei l\x94ydy\r\n"), std::string::npos)
        << log;
    g_logPath.clear();
}

TEST(OpenInBrowser, GoesThroughTheArgumentVectorOfTheShell) {
    TempHome home;
    std::string page = static_path("/license_fi.html");
    // The page has to exist on disk, since a path to a missing file is refused, as the case
    // further down shows.
    write_file_bytes(page, "<html></html>");
    // From here on commands are collected instead of run, so no browser opens.
    platform::shell_set_recording(true);
    EXPECT_TRUE(open_in_browser("https://example.com/records?lang=fi"));
    EXPECT_TRUE(open_in_browser(page.c_str()));
    EXPECT_FALSE(open_in_browser("https://example.com/\"; rm -rf ~; \""));
    EXPECT_FALSE(open_in_browser("mailto:someone@example.com"));
    EXPECT_FALSE(open_in_browser(static_path("/missing.html").c_str()));
    EXPECT_FALSE(open_in_browser(nullptr));
    auto recorded = platform::shell_take_recorded();
    platform::shell_set_recording(false);
    // Six calls but two commands: a refused target never reaches the shell layer. The address is
    // one element of its own in the argument list, so ? and = in it need no quoting.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0],
              (std::vector<std::string>{"xdg-open", "https://example.com/records?lang=fi"}));
    EXPECT_EQ(recorded[1], (std::vector<std::string>{"xdg-open", page}));
}

TEST(VolumeSerialNumber, StaysTheSameDuringTheRun) {
    // The number depends on the machine, so two calls are compared with each other instead of with
    // a constant.
    EXPECT_EQ(volume_serial_number(), volume_serial_number());
}

TEST(ProductShortName, IsVvt) {
    DynString* s = product_short_name_string();
    EXPECT_STREQ(s->text, "VVT");
    EXPECT_EQ(s->length, 3);
    // The caller owns the returned string.
    delete s;
}

} // namespace
