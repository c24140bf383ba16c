// Chat through a loopback host: lines under the registered name, Cyrillic
// adapted to each client's letters, refusals that reach only the sender,
// mutes that outlast a rejoin, the host's own lines and its chat queue.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/charset.h"
#include "host_test_support.h"
#include "net/messages/lobby_messages.h"

namespace {

// Steps the host until the peer has a chat line with the text.
bool sees_line(TestHost& host, HostPeer& peer, const std::string& text, PublicChat* out = nullptr,
               int limitMs = 3000) {
    // The host handles messages only when stepped, so every poll runs one update and then reads
    // what reached the peer. The text must match in full, and since earlier lines match too, a
    // test should use a different text for each line. On a timeout, out keeps its old value.
    return wait_until(
        [&] {
            host.update();
            peer.drain();
            for (const PublicChat& line : peer.chats())
                if (line.text == text) {
                    if (out) *out = line;
                    return true;
                }
            return false;
        },
        limitMs);
}

// Takes over a string allocated with malloc: copies it, frees it and turns null into an empty
// string. The pointer must not be used afterwards.
std::string owned(char* text) {
    std::string s = text ? text : "";
    std::free(text);
    return s;
}

TEST(HostChat, LinesGoOutUnderTheRegisteredName) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    HostPeer ahven, kiiski;
    ASSERT_TRUE(ahven.connect(host.port(), 2));
    ASSERT_TRUE(ahven.join(host, "Ahven"));
    ASSERT_TRUE(kiiski.connect(host.port(), 3));
    ASSERT_TRUE(kiiski.join(host, "Kiiski"));
    // Called to empty the queue of the lines left by the joins; the result is not needed.
    host.lines();

    // The message claims the listener's name. The host must ignore it and send the line out under
    // the name registered at the join.
    ahven.chat("I am Kiiski", "Kiiski");
    PublicChat line;
    ASSERT_TRUE(sees_line(host, kiiski, "I am Kiiski", &line));
    EXPECT_EQ(line.name, "Ahven");
    EXPECT_EQ(line.kind, 0u);
    bool queued = false;
    for (const ChatLine& l : host.lines())
        if (l.text == "I am Kiiski") {
            queued = true;
            EXPECT_EQ(l.sender, "Ahven");
        }
    EXPECT_TRUE(queued);
}

TEST(HostChat, CyrillicFollowsEachClientsLetters) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    // The hosting player has to exist before sendHostChat(), whose lines are expected under this
    // name.
    host.addLocalPlayer(0, "Host", 0, true, "");
    HostPeer latin, russian, all;
    ASSERT_TRUE(latin.connect(host.port(), 2));
    ASSERT_TRUE(latin.join(host, "Latin", "v1.5.0"));
    ASSERT_TRUE(russian.connect(host.port(), 3));
    ASSERT_TRUE(russian.join(host, "Russian", "v1.8.0"));
    ASSERT_TRUE(all.connect(host.port(), 4));
    ASSERT_TRUE(all.join(host, "All", "v1.9.3 XP"));
    // The level follows from the version given at the join: 1.5.0 gets 0 and no Cyrillic, 1.8.0
    // gets 1 without the Ukrainian-only letters, and 1.9.3 XP gets 2, the text as written.
    EXPECT_EQ(host.client(latin.slot)->characterLevel, 0);
    EXPECT_EQ(host.client(russian.slot)->characterLevel, 1);
    EXPECT_EQ(host.client(all.slot)->characterLevel, 2);
    host.lines();

    // Cyrillic letters with one of the Ukrainian-only ones, in the game's
    // character set.
    const std::string text = "\xC0\xE1\xE2 \xF8";
    ASSERT_TRUE(charset_has_ukrainian(text.c_str()));
    host.sendHostChat(text);
    const std::string simplified = owned(charset_simplified_ukrainian_copy(text.c_str()));
    const std::string spelt = owned(charset_transliterate_cyrillic(text.c_str()));
    // Guards for the checks below: if two of the three forms were equal, a client getting the
    // wrong form would pass unnoticed.
    ASSERT_NE(simplified, text);
    ASSERT_FALSE(charset_has_cyrillic(spelt.c_str()));
    EXPECT_TRUE(sees_line(host, all, text));
    EXPECT_TRUE(sees_line(host, russian, simplified));
    EXPECT_TRUE(sees_line(host, latin, spelt));
    // The host's own queue must hold the original text, not a form adapted for some client.
    bool kept = false;
    for (const ChatLine& l : host.lines())
        if (l.text == text && l.sender == "Host") kept = true;
    EXPECT_TRUE(kept);

    // A Latin line is one shared message: everybody gets it unchanged.
    host.sendHostChat("plain");
    for (HostPeer* p : {&latin, &russian, &all})
        EXPECT_TRUE(sees_line(host, *p, "plain"));
}

TEST(HostChat, RefusalsAndCommandsReachOnlyTheSender) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    HostPeer speaker, listener;
    ASSERT_TRUE(speaker.connect(host.port(), 2));
    ASSERT_TRUE(speaker.join(host, "Puhuja"));
    ASSERT_TRUE(listener.connect(host.port(), 3));
    ASSERT_TRUE(listener.join(host, "Kuulija"));

    speaker.chat("/kick Kuulija", "Puhuja", 1);
    PublicChat reply;
    ASSERT_TRUE(sees_line(host, speaker, "Command allowed only for the host or admin.", &reply));
    // A refusal carries the refused command in the name field and has kind 1, which sets it apart
    // from a player's line.
    EXPECT_EQ(reply.name, "/kick Kuulija");
    EXPECT_EQ(reply.kind, 1u);

    // The admin word without its slash, in mixed case, is answered in private. Sent on as chat, it
    // would show the password to everybody.
    speaker.chat("AdMin secret");
    ASSERT_TRUE(speaker.await(host, PRIVATE_CHAT_MSG));
    // The host reads the setting when a line arrives, so chat can be turned off and on between two
    // lines of a running host.
    world.settings.ChatMode = 0;
    speaker.chat("anyone there");
    ASSERT_TRUE(speaker.await(host, PRIVATE_CHAT_MSG));
    world.settings.ChatMode = 1;
    // This line doubles as a marker. A connection keeps its order, so once the listener has it,
    // any earlier line meant for the listener would have arrived as well.
    speaker.chat("now it goes");
    ASSERT_TRUE(sees_line(host, listener, "now it goes"));
    // Nothing before it reached the listener.
    for (const auto& p : listener.inbox)
        EXPECT_NE(payload_id(p), PRIVATE_CHAT_MSG);
}

TEST(HostChat, MuteOutlastsARejoinForAnHour) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    // The entry is made before the player has ever joined and is matched at the join. The peer
    // connecting with 5 comes from this address.
    host.addMuteEntry("127.0.0.5", "Mykkä", "", 0);
    HostPeer listener;
    ASSERT_TRUE(listener.connect(host.port(), 3));
    ASSERT_TRUE(listener.join(host, "Kuulija"));
    {
        HostPeer muted;
        ASSERT_TRUE(muted.connect(host.port(), 5));
        ASSERT_TRUE(muted.join(host, "Mykkä"));
        EXPECT_EQ(host.client(muted.slot)->permanentMute, 1);
        muted.chat("hear me");
        ASSERT_TRUE(muted.await(host, PRIVATE_CHAT_MSG));
        muted.raw.close();
        // The host learns of the closed connection in its steps, and the mute's countdown starts
        // only when the player's record goes.
        ASSERT_TRUE(wait_until([&] {
            host.update();
            return host.client(muted.slot) == nullptr;
        }));
    }
    ASSERT_EQ(host.mutes().entries.size(), 1u);
    EXPECT_EQ(host.mutes().entries[0]->minutesLeft, 60);
    // The hour runs only while the player is away: the countdown is set on leaving and is back at
    // 0 after the rejoin below.
    EXPECT_NE(host.mutes().entries[0]->countdown, 0u);
    {
        HostPeer again;
        ASSERT_TRUE(again.connect(host.port(), 5));
        ASSERT_TRUE(again.join(host, "Mykkä"));
        EXPECT_EQ(host.client(again.slot)->permanentMute, 1);
        EXPECT_EQ(host.mutes().entries[0]->countdown, 0u);
        again.raw.close();
        ASSERT_TRUE(wait_until([&] {
            host.update();
            return host.client(again.slot) == nullptr;
        }));
    }
    // One second past the full hour: 60 * 60000 + 1000 = 3601000 ms. A single step must then drop
    // the entry.
    world.advance(60 * 60000 + 1000);
    host.update();
    EXPECT_TRUE(host.mutes().entries.empty());
    HostPeer free;
    ASSERT_TRUE(free.connect(host.port(), 5));
    // Same name and address as before, so only the expired entry explains the missing mute.
    ASSERT_TRUE(free.join(host, "Mykkä"));
    EXPECT_EQ(host.client(free.slot)->permanentMute, 0);
    free.chat("heard now");
    EXPECT_TRUE(sees_line(host, listener, "heard now"));
}

TEST(HostChat, JoinAndLeaveNoticesGoToTheOthers) {
    HostWorld world;
    // With this setting the host's own line shows the address; the notice read below yields just a
    // kind and a name.
    world.settings.HostChatAddressesVisible = 1;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    HostPeer first, second;
    ASSERT_TRUE(first.connect(host.port(), 2));
    ASSERT_TRUE(first.join(host, "Eka"));
    EXPECT_TRUE(host.hasLine("Eka has joined the game. [127.0.0.2]"));
    ASSERT_TRUE(second.connect(host.port(), 3));
    ASSERT_TRUE(second.join(host, "Toka"));
    std::vector<uint8_t> notice;
    ASSERT_TRUE(first.await(host, TEXT_NOTICE_MSG, &notice));
    // Starts at a value that is neither joined (0) nor left (1), so the read has to fill it in.
    uint32_t kind = 9;
    char name[50] = {};
    ASSERT_EQ(text_notice_read(notice.data(), notice.size(), &kind, name), MESSAGE_OK);
    EXPECT_EQ(kind, 0u);
    EXPECT_STREQ(name, "Toka");
    second.raw.close();
    // Waiting also steps the host, which is how it finds the closed connection and tells the
    // others.
    ASSERT_TRUE(first.await(host, TEXT_NOTICE_MSG, &notice));
    ASSERT_EQ(text_notice_read(notice.data(), notice.size(), &kind, name), MESSAGE_OK);
    EXPECT_EQ(kind, 1u);
    EXPECT_STREQ(name, "Toka");
}

TEST(HostChat, QueueKeepsTheNewestLines) {
    HostWorld world;
    TestHost host(world.log.folder);
    // The host is never started, so the queue works without a network. 150 lines leave numbers 49
    // to 149, which is 101 lines: the oldest 49 are dropped.
    for (int i = 0; i < 150; ++i)
        host.postNotice("line " + std::to_string(i));
    std::vector<ChatLine> lines = host.lines();
    // An ASSERT, because front() and back() need a line to read.
    ASSERT_EQ(lines.size(), HOST_CHAT_QUEUE_LINES);
    EXPECT_EQ(lines.front().text, "line 49");
    EXPECT_EQ(lines.back().text, "line 149");
}

TEST(HostChat, ChatLogForms) {
    HostWorld world;
    world.settings.ChatLogFile = 1;
    TestHost host(world.log.folder);
    host.postNotice("Notice text");
    host.addChatLine(ChatLine{"Ahven", "hello", 0});
    // Binary mode keeps the \r\n pairs as written. The host is still alive here, so the lines must
    // be in the file as soon as the calls return.
    std::ifstream in(host.chatLogPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string log = s.str();
    // A notice: time line, empty sender line, text, blank line.
    EXPECT_NE(log.find("]\r\n\r\nNotice text\r\n\r\n"), std::string::npos) << log;
    // A player's entry begins with the name, a colon and a tab before the time; a notice has no
    // name there.
    EXPECT_NE(log.find("Ahven:\t["), std::string::npos) << log;
    EXPECT_NE(log.find("]\r\nhello\r\n"), std::string::npos) << log;
}

} // namespace
