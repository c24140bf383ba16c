/*
 * Checks how version texts are compared, how a version held as a float becomes dotted text, and
 * that the program's own version agrees in both forms.
 */
#include "core/version_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(VersionCompare, ComparesUpToFourNumbers) {
    struct Case {
        const char* a;
        const char* b;
        // The sign of a against b. Missing or unreadable parts count as 0, parts after the fourth
        // are ignored, and numbers too large for 32 bits stop at 2147483647.
        int expected;
    } cases[] = {
        {"1.9", "1.9.0.0", 0},
        {"2", "1.99", 1},
        {"v1.9.3 XP", "1.9.3", 0},
        {"1.7.10", "1.7.2", 1},
        {"1.7.2", "1.7.10", -1},
        {"V 1.3.6", "1.3.6", 0},
        {"1.2.3.4.5", "1.2.3.4", 0},
        {"1.2.3.4", "1.2.3.5", -1},
        {"", "0.0", 0},
        {"", "0.1", -1},
        {"x.1", "0.1", 0},
        {"1..2", "1.2", 0},
        {"99999999999", "2147483647", 0},
        {"-1", "0", -1},
        {nullptr, "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.a ? c.a : "null") << " vs " << c.b);
        EXPECT_EQ(version_compare(c.a, c.b), c.expected);
        // Swapping the texts must flip the sign.
        EXPECT_EQ(version_compare(c.b, c.a), -c.expected);
    }
}

TEST(VersionNumberToText, WritesFourDecimalPlaces) {
    struct Case {
        // Each of the first three decimals becomes a part of its own and further ones are cut off:
        // 1.2345 gives 1.2.3.4.
        float number;
        const char* text;
    } cases[] = {
        {1.93f, "1.9.3.0"}, {1.72f, "1.7.2.0"},   {2.0f, "2.0.0.0"},
        {0.0f, "0.0.0.0"},  {1.2345f, "1.2.3.4"}, {12.5f, "12.5.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Prefilled, so a text that was not written would show.
        char out[64] = "unchanged";
        EXPECT_TRUE(version_number_to_text(out, c.number));
        EXPECT_STREQ(out, c.text);
    }
    EXPECT_TRUE(version_number_to_text(nullptr, 1.5f));
}

TEST(VersionNumberToText, RefusesNumbersWithoutAText) {
    // A host's version number arrives from the network and may be anything.
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity(), 1e20f, -1e20f}) {
        SCOPED_TRACE(bad);
        char out[64] = "unchanged";
        EXPECT_FALSE(version_number_to_text(out, bad));
        // A refused number must leave the caller's buffer as it was.
        EXPECT_STREQ(out, "unchanged");
    }
}

TEST(ProgramVersionNumber, ReadsTheVersionTextAsANumber) {
    EXPECT_FLOAT_EQ(program_version_number(), 1.93f);
    char out[64];
    ASSERT_TRUE(version_number_to_text(out, program_version_number()));
    EXPECT_STREQ(out, "1.9.3.0");
}

} // namespace
