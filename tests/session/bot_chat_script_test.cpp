// The bot chat script: the plain and scrambled forms told apart by the
// first line, the entries and conversations the parser builds, the order
// the lines come in, each conversation once, the languages and the pauses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "core/file_utils.h"
#include "core/folders.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_scramble.h"
#include "session/bot_chat_script.h"
#include <algorithm>

namespace {

class BotChatScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        pv_srand(5);
        settings.Language = 0;
        g_settings = &settings;
    }
    void TearDown() override { g_settings = nullptr; }
    void load(const std::string& text) { script.loadText(text.data(), text.size(), &firstDelay); }
    // The texts of every line taken until the script falls silent (bounded);
    // an entry with no line to show says nothing, and the talk goes on.
    std::vector<std::string> talk(int most = 100) {
        std::vector<std::string> out;
        for (int i = 0; i < most; ++i) {
            int32_t delay = 0;
            const ChatLine* line = script.takeLine(&delay);
            if (delay == -1) {
                EXPECT_EQ(line, nullptr);
                break;
            }
            if (line) out.push_back(line->text);
        }
        return out;
    }
    Settings settings;
    BotChatScript script;
    int32_t firstDelay = 0;
};

const char* const kTwoConversations = "###***\n"
                                      "\n"
                                      "NEW\nNAME: Ukko\nID: 1\nFI: a1\nEN: A1\n\n"
                                      "NAME: Toivo\nFI: a2\n\n"
                                      "NEW\nNAME: Vieno\nFI: b1\n\n"
                                      "FI: b2\n";

TEST_F(BotChatScriptTest, TheFirstLineTellsPlainFromScrambled) {
    struct Case {
        const char* first;
        bool plain;
    } cases[] = {
        {"###***\n", true},  {"abc***xyz\n", true}, {"ab\n", true},
        {"abcdef\n", false}, {"abcd\n", false},
    };
    const std::string body = "NEW\nNAME: Ukko\nFI: moi\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        load(std::string(c.first) + body);
        EXPECT_EQ(script.entries.size(), c.plain ? 1u : 0u);
    }
    // The same script scrambled line by line reads as the plain one.
    std::string scrambled;
    for (const char* line : {"NEW", "NAME: Ukko", "FI: moi", "", "NEW", "FI: hei"}) {
        char* s = text_scramble(line);
        scrambled += std::string(s) + "\r\n";
        std::free(s);
    }
    load(scrambled);
    ASSERT_EQ(script.entries.size(), 2u);
    EXPECT_EQ(script.openers.size(), 1u); // the other is the current one
    std::set<std::string> said;
    for (const std::string& t : talk())
        said.insert(t);
    EXPECT_EQ(said, (std::set<std::string>{"moi", "hei"}));
}

TEST_F(BotChatScriptTest, BlocksBecomeEntriesAndConversations) {
    load("###***\n\n"
         "NEW\nNAME:   Ukko Pekkarinen  \nID: 5\nDELAY: 12\nFI:  hei\nFI: moi\nRU: privet\n\n"
         "NAME: Toivo\nID: 7\n\n"              // no line: its id carries over
         "FI: toinen\nDELAY: 0\nDELAY: 61\n\n" // delays outside 1..60 are ignored
         "NEXT: 1, 2 ,3\nFI: kolmas\n\n"
         "NEW\nFI: uusi\nNEXT: END\n\n"
         "NEW\nFI: viimeinen\n");
    ASSERT_EQ(script.entries.size(), 5u);
    const BotChatEntry& first = *script.entries[0];
    EXPECT_EQ(first.id, 5);
    EXPECT_EQ(first.delay, 12);
    EXPECT_EQ(first.kind, BOT_CHAT_OPENS);
    ASSERT_TRUE(first.lines[0]);
    EXPECT_EQ(first.lines[0]->text, "moi"); // a later line of a language replaces
    EXPECT_EQ(first.lines[0]->sender, "Ukko Pekkarinen");
    EXPECT_FALSE(first.lines[1]);
    EXPECT_EQ(script.entries[1]->id, 7);
    EXPECT_EQ(script.entries[1]->lines[0]->sender, "Toivo");
    EXPECT_EQ(script.entries[1]->delay, 8);
    EXPECT_EQ(script.entries[1]->kind, BOT_CHAT_ORDINARY);
    EXPECT_EQ(script.entries[2]->nextCount, 3);
    EXPECT_EQ(script.entries[2]->nextIds[1], 2);
    // The block before a NEW block ends its conversation; so do NEXT: END
    // and the last block of the file.
    EXPECT_EQ(script.entries[2]->kind, BOT_CHAT_ENDS);
    EXPECT_EQ(script.entries[3]->kind, BOT_CHAT_ENDS);
    EXPECT_EQ(script.entries[4]->kind, BOT_CHAT_ENDS);
    EXPECT_EQ(script.openers.size() + (script.current ? 1 : 0), 3u);
}

TEST_F(BotChatScriptTest, ConversationsRunInOrderAndEachOnce) {
    load(kTwoConversations);
    const std::vector<std::string> said = talk();
    ASSERT_EQ(said.size(), 4u);
    // Each conversation whole and in file order, the two in either order.
    const bool aFirst = said[0] == "a1";
    const std::vector<std::string> aThenB = {"a1", "a2", "b1", "b2"};
    const std::vector<std::string> bThenA = {"b1", "b2", "a1", "a2"};
    EXPECT_EQ(said, aFirst ? aThenB : bThenA);
    // With three openers the fourth conversation never starts.
    load("###***\nNEW\nFI: x\n\nNEW\nFI: y\n\nNEW\nFI: z\n");
    EXPECT_EQ(talk().size(), 3u);
}

TEST_F(BotChatScriptTest, NextIdsChooseTheFollowingEntryOrEndTheConversation) {
    load("###***\n"
         "NEW\nID: 1\nFI: alku\nNEXT: 3\n\n"
         "ID: 2\nFI: ohitettu\n\n"
         "ID: 3\nFI: vastaus\nNEXT: 9\n\n" // 9 lies beyond the next opener
         "NEW\nID: 9\nFI: toinen\n");
    std::vector<std::string> said = talk();
    if (said[0] == "toinen") said.erase(said.begin());
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[0], "alku");
    EXPECT_EQ(said[1], "vastaus");
    EXPECT_EQ(std::count(said.begin(), said.end(), "ohitettu"), 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), "toinen"), said.size() == 3 ? 1 : 0);
}

// A link may run into the next conversation's opener: that conversation is
// then used, and no line is said twice in a game, whichever conversation is
// drawn first. An opener that also ends its conversation still stops the
// search for a link.
TEST_F(BotChatScriptTest, ALinkIntoAnotherConversationNeverRepeatsIt) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::string> whenAFirst; // the whole talk
    };
    const Case cases[] = {
        {"linked openers",
         "###***\n"
         "NEW\nFI: a1\nNEXT: 2\n\nFI: a2\n\n"
         "NEW\nID: 2\nFI: b1\nNEXT: 3\n\nFI: b2\n\n"
         "NEW\nID: 3\nFI: c1\n\nFI: c2\n",
         {"a1", "b1", "c1", "c2"}},
        {"an opener that ends",
         "###***\n"
         "NEW\nFI: a1\nNEXT: 4\n\nFI: a2\n\n"
         "NEW\nFI: x\nEND\n\nID: 4\nFI: y\n",
         {"a1", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool aFirstSeen = false;
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            pv_srand(seed);
            load(c.script);
            const std::vector<std::string> said = talk();
            EXPECT_EQ(std::set<std::string>(said.begin(), said.end()).size(), said.size())
                << "seed " << seed;
            if (said.empty() || said[0] != "a1") continue;
            aFirstSeen = true;
            EXPECT_EQ(said, c.whenAFirst) << "seed " << seed;
        }
        EXPECT_TRUE(aFirstSeen);
    }
}

TEST_F(BotChatScriptTest, TheSettingsLanguageChoosesTheLine) {
    settings.Language = 2;
    load("###***\nNEW\nNAME: Vieno\nFI: hei\nRU: privet\n\nFI: vain suomeksi\n");
    int32_t delay = 0;
    const ChatLine* line = script.takeLine(&delay);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "privet");
    EXPECT_EQ(line->sender, "Vieno");
    EXPECT_EQ(delay, 8);
    line = script.takeLine(&delay);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "vain suomeksi");
    // After a conversation's last line a long pause follows.
    EXPECT_GE(delay, 60);
    EXPECT_LE(delay, 899);
    EXPECT_GE(firstDelay, 60);
    EXPECT_LE(firstDelay, 899);
    // An entry with neither a Russian nor a Finnish line shows nothing, and
    // its conversation goes on after its delay.
    load("###***\nNEW\nFI: alku\n\nDELAY: 5\nEN: only English\n\nFI: loppu\n");
    EXPECT_EQ(talk(), (std::vector<std::string>{"alku", "loppu"}));
    load("###***\nNEW\nFI: alku\n\nDELAY: 5\nEN: only English\n\nFI: loppu\n");
    script.takeLine(&delay);
    EXPECT_EQ(script.takeLine(&delay), nullptr);
    EXPECT_EQ(delay, 5);
}

TEST_F(BotChatScriptTest, AMissingFileGivesASilentScript) {
    script.load("/no/such/botinfo.dat", &firstDelay);
    EXPECT_TRUE(script.entries.empty());
    int32_t delay = 0;
    EXPECT_EQ(script.takeLine(&delay), nullptr);
    EXPECT_EQ(delay, -1);
}

// The installed script is plain, every conversation has its lines in the
// four languages' order and each is used once.
TEST_F(BotChatScriptTest, TheInstalledScriptTalks) {
    set_installation_folder(PV2_GAME_DIR);
    script.load("data\\botinfo.dat", &firstDelay);
    set_installation_folder(nullptr);
    ASSERT_GE(script.entries.size(), 8u);
    for (const auto& e : script.entries) {
        ASSERT_TRUE(e->lines[0]);
        EXPECT_FALSE(e->lines[0]->sender.empty());
        EXPECT_TRUE(e->lines[1] && e->lines[2]);
    }
    const std::vector<std::string> said = talk();
    EXPECT_GE(said.size(), 8u);
    EXPECT_LE(said.size(), script.entries.size());
}

} // namespace
