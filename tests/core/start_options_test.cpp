/*
 * Pins the defaults a StartOptions holds before anything changes it, and the byte widths of five
 * of its text fields.
 */
#include "core/start_options.h"

#include <gtest/gtest.h>

namespace {

// Runs on both the global g_startOptions and a fresh StartOptions{}, so the two cannot drift
// apart.
void expect_static_defaults(const StartOptions& o) {
    EXPECT_EQ(o.autoHost, 0);
    EXPECT_EQ(o.windowFlag, 1);
    EXPECT_EQ(o.profileExtraFlag, 0);
    EXPECT_EQ(o.publicHostList, 0);
    EXPECT_EQ(o.spare0, 0);
    EXPECT_EQ(o.spare1, 0);
    EXPECT_EQ(o.spare2, -1);
    EXPECT_EQ(o.showMinVersion, 1);
    EXPECT_EQ(o.featureMask, 4095);
    EXPECT_EQ(o.autoStart, -1);
    EXPECT_STREQ(o.localAddress, "127.0.0.1");
    EXPECT_EQ(o.port, 4500);
    // Comparing with "" also needs a terminator in the first byte of these fields.
    for (const char* text :
         {o.hostPlayerName, o.profileExtraText, o.playerPassword, o.adminPassword, o.gamePassword,
          o.hostPassword, o.helloText, o.accountLogin, o.accountPassword, o.hostMinClientVersion,
          o.hostMaxClientVersion})
        EXPECT_STREQ(text, "");
}

TEST(StartOptions, HoldsTheStaticDefaults) {
    expect_static_defaults(g_startOptions);
    expect_static_defaults(StartOptions{});
    // Bits 0 to 11 of the feature mask are set.
    for (int bit = 0; bit < 12; ++bit)
        EXPECT_TRUE(g_startOptions.featureMask & (1 << bit)) << bit;
}

// sizeof does not evaluate its operand, so the members are measured without an object; the widths
// include the terminating zero.
TEST(StartOptions, TextFieldsHaveTheirWidths) {
    EXPECT_EQ(sizeof StartOptions::hostPlayerName, 100u);
    EXPECT_EQ(sizeof StartOptions::helloText, 100u);
    EXPECT_EQ(sizeof StartOptions::accountPassword, 500u);
    EXPECT_EQ(sizeof StartOptions::hostMinClientVersion, 100u);
    EXPECT_EQ(sizeof StartOptions::localAddress, 100u);
}

} // namespace
