// The game client against a host played by the test over loopback: a plain
// socket that speaks frames by hand, so the client's bytes are checked
// against the protocol rather than against the client's own readers. The
// client's timers run on a hand-turned clock; only the sockets are real.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "../net/net_test_support.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/folders.h"
#include "core/network_game_row.h"
#include "core/settings.h"
#include "core/sha1.h"
#include "net/game_message_header.h"
#include "net/messages/chat_messages.h"
#include "net/messages/connection_messages.h"
#include "net/messages/game_messages.h"
#include "net/messages/lobby_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "net/tcp_client.h"
#include "netplay/game_client.h"

namespace {

// Time as the client sees it, in milliseconds. It moves only when a test adds to it, so limits can
// be checked to the exact millisecond, while waits on the real sockets use up none of it.
uint32_t g_now = 1000;
uint32_t test_clock() {
    return g_now;
}

using Bytes = std::vector<uint8_t>;

// A host-side payload with its acknowledgement number and checksum set.
Bytes stamped(Bytes p, uint8_t ack = 0) {
    // The acknowledgement number must be in place and the two checksum bytes zero before the sum
    // is taken, because the sum runs over the whole payload, header included. It is then stored
    // low byte first. The payload is taken by value, so a caller can stamp and send the same
    // message again.
    p[6] = ack;
    p[7] = 0;
    p[4] = p[5] = 0;
    uint16_t c = net_checksum(p.data(), static_cast<int32_t>(p.size()));
    p[4] = static_cast<uint8_t>(c);
    p[5] = static_cast<uint8_t>(c >> 8);
    return p;
}

// Reads the message id from the first two bytes, low byte first: 12, 0 gives 12. A payload too
// short to hold an id gives 0, so callers can compare without checking the size first.
uint16_t id_of(const Bytes& p) {
    return p.size() >= 2 ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
}

// Reads the file whole and in binary. A file that can't be opened gives an empty result, so
// callers check the size before indexing into it.
Bytes fixture(const char* name) {
    std::ifstream in(std::string(PV2_SOURCE_DIR) + "/tests/net/peer/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Holds one client and one listening socket for each test. Tests either stop after
// connectClient(), with registration still open, or go on through registerClient(), then exchange
// single messages with deliver() and nextFrom(). The client does its work inside update(), so
// state changes are seen only after a step.
class GameClientTest : public ::testing::Test {
protected:
    // The order matters: the data folder is named in the environment before the folders are worked
    // out again, and the global settings point to the test's own before the client is built.
    void SetUp() override {
        g_now = 1000;
        setenv("PV2_MACHINE_ID", "0xDEADBEEF", 1);
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/pv2_client_XXXXXX";
        if (mkdtemp(pattern)) dataHome = pattern;
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        folders_reset();
        savedSettings = g_settings;
        g_settings = settings.get();
        client = std::make_unique<GameClient>();
        client->clock = test_clock;
    }
    void TearDown() override {
        // The client goes first, while the sockets and the settings it was built with still exist.
        // The global pointer is put back before the fixture frees the settings it pointed to.
        client.reset();
        host.reset();
        g_settings = savedSettings;
        unsetenv("XDG_DATA_HOME");
        folders_reset();
        std::error_code ec;
        // The error code form is used so that a failed removal is ignored instead of throwing out
        // of the teardown.
        std::filesystem::remove_all(dataHome, ec);
    }

    // The client connects to the listener; the accepted socket becomes host.
    bool connectClient() {
        client->connect("127.0.0.1", listener.port);
        int fd = listener.accept();
        if (fd < 0) return false;
        host = std::make_unique<RawPeer>(fd);
        // The client notices that its connection is up only when stepped, so it is updated until
        // it reaches the registering state. From there nothing has been sent yet; the caller
        // decides when to register.
        return wait_until([&] {
            client->update();
            return client->connectionState == GAME_CLIENT_REGISTERING;
        });
    }
    // Registered with the host's slot 7 and rejoin key 4242.
    bool registerClient() {
        if (!connectClient()) return false;
        client->registerClient();
        Bytes request;
        // Failures come back as false instead of being asserted here, so that the calling test
        // stops at its own ASSERT_TRUE.
        if (!host->receiveFrame(&request) || id_of(request) != REGISTER_REQ) return false;
        RegisterResponse r;
        r.type = 0;
        // These two values come back in the reconnect request, where the test of a lost connection
        // looks for them.
        r.slot = 7;
        r.rejoinKey = 4242;
        return deliver(register_response_write(r)) &&
               client->connectionState == GAME_CLIENT_CONNECTED;
    }
    // Sends a message from the host and steps the client until it has been
    // taken from the receive queue.
    bool deliver(const Bytes& payload, uint8_t ack = 0) {
        if (!host->sendFrame(stamped(payload, ack))) return false;
        // Messages reach the receive queue without the client being stepped. Waiting for one first
        // and then calling update() once means its effects are visible as soon as this returns.
        // The result is false if nothing arrived in time.
        bool arrived =
            wait_until([&] { return client->activeConnection()->connection.receivedCount() > 0; });
        client->update();
        return arrived;
    }
    // The next frame the host gets, skipping the client's acknowledgements.
    bool nextFrom(RawPeer* peer, Bytes* out, int limitMs = 2000) {
        // The time limit holds for each frame, so a skipped acknowledgement starts the wait
        // afresh. Tests that look at acknowledgements themselves call receiveFrame() directly.
        while (peer->receiveFrame(out, limitMs)) {
            if (id_of(*out) != ACK_MSG_ID) return true;
        }
        return false;
    }
    // Takes the waiting lines out of the client, so a second call returns only newer ones. Tests
    // also call it and drop the result, to clear away lines left by registering before they count.
    std::vector<ChatLine> chatLines() {
        std::vector<ChatLine> lines;
        ChatLine line;
        while (client->popChatLine(&line))
            lines.push_back(line);
        return lines;
    }

    TempLog log;
    std::string dataHome;
    std::unique_ptr<Settings> settings = std::make_unique<Settings>();
    // What g_settings pointed to before the test, kept so that TearDown can put it back.
    Settings* savedSettings = nullptr;
    RawListener listener;
    std::unique_ptr<RawPeer> host;
    std::unique_ptr<GameClient> client;
};

TEST_F(GameClientTest, RegistrationRequestMatchesTheFixtureAndDigestsGoOnlyToAListedRecordsHost) {
    ASSERT_TRUE(connectClient());
    client->seatId = 0x01020304;
    client->setName("Matti");
    std::strcpy(client->gamePassword, "salasana");
    std::strcpy(client->teamName, "Ahvenet");
    std::strcpy(client->teamPassword, "ka\\la");
    std::strcpy(client->nationality, "FIN");
    client->accountOnline = 1;
    client->accountMail = "matti@example.org";
    client->accountPassword = "piece";
    client->recordsServerValue = "second";

    // A host picked by address, not from the public list: no digests.
    client->registerClient();
    // The account fields are filled in and accountOnline is 1, yet the online flag and bytes 188
    // to 269 must be zero, since hostListedWithRecords is still unset.
    Bytes plain;
    ASSERT_TRUE(nextFrom(host.get(), &plain));
    ASSERT_EQ(plain.size(), 292u);
    EXPECT_EQ(load_le32(plain.data() + 16), 0u) << "online flag";
    EXPECT_TRUE(
        std::all_of(plain.begin() + 188, plain.begin() + 270, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(load_le32(plain.data() + 184), 0x7F000001u) << "local address";

    // Only this flag changes before the second request on the same connection, so any difference
    // between the two requests comes from it.
    client->hostListedWithRecords = 1;
    client->registerClient();
    Bytes listed;
    ASSERT_TRUE(nextFrom(host.get(), &listed));
    Bytes want = fixture("register_req.bin");
    // Guards the indexing below: a fixture that could not be read is empty.
    ASSERT_EQ(want.size(), 292u);
    // This machine's address and the checksum over it differ from the fixture's.
    for (size_t i : {4, 5, 184, 185, 186, 187}) {
        listed[i] = want[i] = 0;
    }
    EXPECT_EQ(listed, want);
}

TEST_F(GameClientTest, TheProfileFillsTheRegistrationAndAChangedProfileIsTold) {
    ASSERT_TRUE(connectClient());
    CampaignPlayer profile;
    profile.id = 31;
    std::strcpy(profile.teamName, "Hauet");
    profile.teamPassword = "salainen";
    std::strcpy(profile.nationality, "SWE");
    profile.cupPlayer->clothes = 12;
    profile.cupPlayer->voice = 3;
    client->copyProfile("Liisa", &profile);
    EXPECT_EQ(client->clothesColour, 12);
    EXPECT_EQ(client->speechSet, 3);
    client->registerClient();
    Bytes request;
    ASSERT_TRUE(nextFrom(host.get(), &request));
    RegisterRequest r;
    // Here the client's request is taken apart with the library's own reader; its layout byte by
    // byte is the business of the fixture test above.
    ASSERT_EQ(register_request_read(request.data(), request.size(), &r), MESSAGE_OK);
    EXPECT_STREQ(r.name, "Liisa");
    EXPECT_STREQ(r.team, "Hauet");
    EXPECT_STREQ(r.teamPassword, "salainen");
    EXPECT_STREQ(r.nationality, "SWE");
    // Registering takes no status message; once connected a new profile
    // is told, the same one is not.
    RegisterResponse accepted;
    accepted.slot = 3;
    ASSERT_TRUE(deliver(register_response_write(accepted)));
    ASSERT_EQ(client->connectionState, GAME_CLIENT_CONNECTED);
    // The id is still 31, as in the copy made before registering, so this call must send nothing.
    client->copyProfile("Liisa", &profile);
    profile.id = 32;
    client->copyProfile("Liisa", &profile);
    Bytes status;
    ASSERT_TRUE(nextFrom(host.get(), &status));
    EXPECT_EQ(id_of(status), CLIENT_STATUS_MSG);
    // Frames arrive in order, so if the unchanged profile had been sent too, this first frame
    // would hold 31 and not 32.
    EXPECT_EQ(load_le32(status.data() + 8), 32u);
    // Without a profile the texts are empty.
    client->copyProfile("Vieras", nullptr);
    EXPECT_STREQ(client->teamName, "");
    // The colour was 12 from the earlier profile, so a null profile has to reset the numbers as
    // well as the texts.
    EXPECT_EQ(client->clothesColour, 0);
}

TEST_F(GameClientTest, EveryRegistrationAnswerGivesItsStateAndText) {
    struct Case {
        // The type is the host's answer; state and status are what the client must show for it.
        // Answers that the player can mend, such as a name already in use, leave it registering,
        // while the others end in the disconnected state.
        uint32_t type;
        int32_t state;
        const char* status;
        uint32_t minutes = 0; // a ban's minutes left, in the rejoin key's place
    } cases[] = {
        {0, GAME_CLIENT_CONNECTED, ""},
        {14, GAME_CLIENT_CONNECTED, ""},
        {2, GAME_CLIENT_REGISTERING, "The same player name already exists."},
        {5, GAME_CLIENT_DISCONNECTED, "Too old game version."},
        {9, GAME_CLIENT_REGISTERING, " "},
        {12, GAME_CLIENT_REGISTERING, " "},
        {11, GAME_CLIENT_REGISTERING, "Player or team name is not accepted."},
        {13, GAME_CLIENT_DISCONNECTED, "The game host does not allow spectator mode."},
        {1, GAME_CLIENT_DISCONNECTED, "Your address is banned on this host for 5 minutes.", 5},
        {1, GAME_CLIENT_DISCONNECTED, "Your address is banned on this host for 1 minute.", 1},
        {1, GAME_CLIENT_DISCONNECTED, "Your address is banned on this host."},
        {7, GAME_CLIENT_DISCONNECTED, "Request was denied."},
    };
    ASSERT_TRUE(connectClient());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // An earlier case may have left the client connected or disconnected. Putting the state
        // back by hand lets all cases run over one socket.
        client->connectionState = GAME_CLIENT_REGISTERING;
        client->statusText = "";
        client->registerClient();
        Bytes request;
        ASSERT_TRUE(nextFrom(host.get(), &request));
        // Sending a request clears the mark, and the answer sets it again below, so each case
        // shows that its own answer was the one handled.
        EXPECT_EQ(client->registrationAnswered, 0);
        RegisterResponse r;
        r.type = c.type;
        r.slot = 3;
        r.teamResult = 9;
        // For a ban the key field holds minutes: 5 gives "5 minutes", 1 gives the singular "1
        // minute", and 0 leaves the time out of the text.
        if (c.type == 1) r.rejoinKey = c.minutes;
        ASSERT_TRUE(deliver(register_response_write(r)));
        EXPECT_EQ(client->connectionState, c.state);
        EXPECT_STREQ(client->statusText, c.status);
        EXPECT_EQ(client->registrationAnswered, 1);
        if (c.state == GAME_CLIENT_CONNECTED) {
            EXPECT_EQ(client->clientIndex, 3);
            EXPECT_EQ(client->teamJoinResult, 0) << "team results above 3 read as 0";
            // Type 14 is an acceptance like type 0, except that it makes the client a spectator.
            EXPECT_EQ(client->spectator, c.type == 14 ? 1 : 0);
        }
    }
}

// The host's status saves it among the favourites under its own name: its
// address hidden when the player chose it hidden, and a records host only
// while the join had the public list's word and the host's answer agrees.
TEST_F(GameClientTest, TheHostsStatusSavesItHiddenAsChosenAndARecordsHostOnlyWithBothWords) {
    struct Case {
        const char* what;
        // The inputs are the player's setting, the client's hostListedWithRecords and the flag in
        // the host's answer; the last two columns are expected in the saved row. Listed 1 with
        // reports 1 saves a records host, while 1 with 0 and 0 with 1 both save 0.
        uint8_t chosenHidden, listed;
        uint32_t reports;
        uint8_t hidden, records;
    } cases[] = {
        {"an open host by its address", 0, 0, 1, 0, 0},
        {"a hidden host of the list", 1, 0, 0, 1, 0},
        {"listed with records and reporting", 0, 1, 1, 0, 1},
        {"listed with records, not reporting", 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases use the same host name, so the row saved by the case before is removed;
        // otherwise the lookup below could find that one.
        if (NetworkGameRow* old = settings->findFavourite("Isanta"))
            settings->removeFavouriteNetworkGame(old);
        settings->serverNameHidden = c.chosenHidden;
        // A new client starts each case without anything learnt from the last host. It needs the
        // test clock again, and the setting and the list's word are in place before it connects.
        client = std::make_unique<GameClient>();
        client->clock = test_clock;
        client->hostListedWithRecords = c.listed;
        ASSERT_TRUE(connectClient());
        client->registerClient();
        Bytes request;
        ASSERT_TRUE(nextFrom(host.get(), &request));
        RegisterResponse r;
        r.slot = 4;
        r.flag = c.reports;
        ASSERT_TRUE(deliver(register_response_write(r)));
        HostStatusBody status;
        std::snprintf(status.hostName, sizeof status.hostName, "Isanta");
        ASSERT_TRUE(deliver(host_status_write(status), 3));
        const NetworkGameRow* saved = settings->findFavourite("Isanta");
        ASSERT_NE(saved, nullptr);
        EXPECT_STREQ(saved->address, "127.0.0.1");
        EXPECT_EQ(saved->port, listener.port);
        EXPECT_EQ(saved->addressHidden, c.hidden);
        EXPECT_EQ(saved->recordsHost, c.records);
    }
}

TEST_F(GameClientTest, TooNewAnswersLowerTheProtocolFrom53To52To51ThenGiveUp) {
    ASSERT_TRUE(connectClient());
    client->registerClient();
    RegisterResponse tooNew;
    tooNew.type = 6;
    // registerClient() is called only once, above. Each refusal makes the client send the next
    // request by itself, one protocol lower, and the refusal of 51 leaves it disconnected.
    for (uint32_t level : {53u, 52u, 51u}) {
        Bytes request;
        ASSERT_TRUE(nextFrom(host.get(), &request));
        EXPECT_EQ(load_le32(request.data() + 12), level);
        ASSERT_TRUE(deliver(register_response_write(tooNew)));
    }
    EXPECT_EQ(client->connectionState, GAME_CLIENT_DISCONNECTED);
    EXPECT_STREQ(client->statusText, "Too new game version.");
    Bytes extra;
    EXPECT_FALSE(nextFrom(host.get(), &extra, 200)) << "no fourth registration";
}

TEST_F(GameClientTest, AnIdleConnectionPingsOnceAfterTenSeconds) {
    ASSERT_TRUE(registerClient());
    // This lands exactly on the limit, counted from the registration at the same clock reading.
    // The limit itself is not enough; the ping is due one millisecond later.
    g_now += CLIENT_PING_IDLE_MS;
    client->update();
    Bytes frame;
    EXPECT_FALSE(nextFrom(host.get(), &frame, 200)) << "not before ten seconds have passed";
    g_now += 1;
    // Stepped twice at the same moment: the first update sends the ping, which counts as activity,
    // so the second must send nothing.
    client->update();
    client->update();
    ASSERT_TRUE(nextFrom(host.get(), &frame));
    EXPECT_EQ(id_of(frame), PING_REQ);
    EXPECT_FALSE(nextFrom(host.get(), &frame, 200)) << "the ping itself is traffic";
    EXPECT_TRUE(log.has("Nework activity timeout: send ping"));
}

TEST_F(GameClientTest, TenMessagesAtOnceAreHandledOverTwoFrames) {
    ASSERT_TRUE(registerClient());
    // The counts below are totals of waiting lines, so lines left from registering must go first.
    chatLines();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(host->sendFrame(stamped(text_notice_write(0, "Liisa"))));
    // All ten must be queued before the first step, and so the client is not updated while
    // waiting. Each update then handles at most five: 5 lines after the first, 10 after the
    // second.
    ASSERT_TRUE(
        wait_until([&] { return client->activeConnection()->connection.receivedCount() == 10; }));
    client->update();
    EXPECT_EQ(client->chatLinesWaiting(), 5u);
    client->update();
    EXPECT_EQ(client->chatLinesWaiting(), 10u);
    EXPECT_EQ(chatLines()[0].text, "Liisa has joined the game.");
}

TEST_F(GameClientTest, AckedMessagesAreAnsweredAndARepeatIsNotHandledTwice) {
    ASSERT_TRUE(registerClient());
    chatLines();
    Bytes notice = text_notice_write(1, "Liisa");
    ASSERT_TRUE(deliver(notice, 9));
    // The same acknowledgement number marks this as a repeat. It is answered like the first, as a
    // host whose answer got lost would otherwise keep waiting, but it adds no second chat line.
    ASSERT_TRUE(deliver(notice, 9));
    EXPECT_EQ(chatLines().size(), 1u);
    // Read with receiveFrame(), because nextFrom() would throw these frames away. The number being
    // acknowledged is in the body, from byte 8.
    for (int i = 0; i < 2; ++i) {
        Bytes ack;
        ASSERT_TRUE(host->receiveFrame(&ack));
        EXPECT_EQ(id_of(ack), ACK_MSG_ID);
        EXPECT_EQ(load_le32(ack.data() + 8), 9u);
    }
    EXPECT_TRUE(log.has("Message already handled, ack."));

    // An id the client does not take is dropped without an answer.
    Bytes foreign = stamped(message_payload(REGISTER_REQ, 292), 4);
    ASSERT_TRUE(host->sendFrame(foreign));
    ASSERT_TRUE(
        wait_until([&] { return client->activeConnection()->connection.receivedCount() > 0; }));
    client->update();
    EXPECT_TRUE(log.has("GameClient::Invalid message id(12)."));
    Bytes none;
    EXPECT_FALSE(host->receiveFrame(&none, 200));
}

TEST_F(GameClientTest, ALostConnectionReconnectsAndDeliversWhatWasQueued) {
    ASSERT_TRUE(registerClient());
    chatLines();
    host->close();
    ASSERT_TRUE(wait_until([&] {
        client->update();
        return client->connectionState == GAME_CLIENT_RECONNECTING;
    }));
    std::vector<ChatLine> notices = chatLines();
    // The queue was emptied before the close, so these are exactly the notices of the loss: one
    // for the loss itself and one for the first try.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].text, "Connection to the game host is lost.");
    EXPECT_EQ(notices[1].text, "Trying to reconnect... (1)");
    // Typed while the host is away.
    client->sendChat("still here");

    int fd = listener.accept();
    ASSERT_GE(fd, 0);
    RawPeer again(fd);
    // Once its new socket is up the client sends the reconnect request by itself and waits in this
    // state for the answer.
    ASSERT_TRUE(wait_until([&] {
        client->update();
        return client->connectionState == GAME_CLIENT_REREGISTERING;
    }));
    Bytes request;
    ASSERT_TRUE(again.receiveFrame(&request));
    ASSERT_EQ(id_of(request), RECONNECT_REQ);
    EXPECT_EQ(load_le32(request.data() + 8), 4242u) << "the rejoin key";
    EXPECT_EQ(request[2], 7) << "the slot the host gave";

    // The value 0 in the answer means that the host accepts the client back.
    ASSERT_TRUE(again.sendFrame(stamped(value_message_write(RECONNECT_RESP, 0))));
    ASSERT_TRUE(wait_until([&] {
        client->update();
        return client->connectionState == GAME_CLIENT_CONNECTED;
    }));
    // After acceptance nothing is left of the lost connection, and the kept chat line must come
    // through the new socket.
    EXPECT_EQ(client->oldConnection(), nullptr);
    Bytes chat;
    ASSERT_TRUE(nextFrom(&again, &chat));
    ASSERT_EQ(id_of(chat), PUBLIC_CHAT_MSG);
    PublicChat line;
    ASSERT_EQ(public_chat_read(chat.data(), chat.size(), &line), MESSAGE_OK);
    EXPECT_EQ(line.text, "still here");
    EXPECT_EQ(chatLines().back().text, "Connection restored successfully.");
}

TEST_F(GameClientTest, ASilentHostIsLeftAfterSevenSecondsAndTriedAgainThreeSecondsLater) {
    ASSERT_TRUE(registerClient());
    host->close();
    ASSERT_TRUE(wait_until([&] {
        client->update();
        return client->connectionState == GAME_CLIENT_RECONNECTING;
    }));
    int fd = listener.accept();
    ASSERT_GE(fd, 0);
    RawPeer silent(fd);
    ASSERT_TRUE(wait_until([&] {
        client->update();
        return client->connectionState == GAME_CLIENT_REREGISTERING;
    }));
    // One millisecond short of the limit the client still waits; at the limit itself it gives up.
    // The ping differs here, as it needs more than its limit.
    g_now += CLIENT_RECONNECT_ANSWER_MS - 1;
    client->update();
    EXPECT_EQ(client->connectionState, GAME_CLIENT_REREGISTERING);
    g_now += 1;
    client->update();
    EXPECT_EQ(client->connectionState, GAME_CLIENT_RECONNECTING_DELAY);
    // Giving up also closes the socket to the silent host, so the next try starts on a new one.
    EXPECT_TRUE(silent.seesClose());
    g_now += CLIENT_RECONNECT_DELAY_MS;
    client->update();
    EXPECT_EQ(client->connectionState, GAME_CLIENT_RECONNECTING);
    // The try that got no answer was the first; the count goes up when the next one starts.
    EXPECT_EQ(client->reconnectAttempts, 2);
    int next = listener.accept();
    EXPECT_GE(next, 0);
    RawPeer third(next);
}

// Steps a client whose host went away and whose port no longer listens,
// turning the clock by stepMs at every reconnect delay.
void run_to_the_end(GameClient* client, uint32_t stepMs) {
    // The frame cap keeps a client that never gives up from hanging the test, and the caller then
    // sees the wrong state. The clock stands still while a connection attempt is under way, so
    // slow sockets don't count against the client's time limits; the short sleep gives them real
    // time to fail.
    for (int frames = 0; client->connectionState != GAME_CLIENT_DISCONNECTED && frames < 5000;
         ++frames) {
        client->update();
        if (client->connectionState == GAME_CLIENT_RECONNECTING_DELAY) g_now += stepMs;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(GameClientTest, AnUnreachableHostIsTriedEveryThreeSecondsTwentyTimes) {
    ASSERT_TRUE(registerClient());
    // The listener closes before the host's socket, so that not even the first reconnect finds a
    // port to connect to.
    platform::socket_close(listener.fd);
    // The system may give the number to another socket once it is closed, so it must not be used
    // again.
    listener.fd = -1;
    host->close();
    run_to_the_end(client.get(), CLIENT_RECONNECT_DELAY_MS);
    EXPECT_EQ(client->connectionState, GAME_CLIENT_DISCONNECTED);
    EXPECT_STREQ(client->statusText, "Reconnecting failed.");
    // The count is raised before it is compared with the limit, so it ends one above the number of
    // tries made.
    EXPECT_EQ(client->reconnectAttempts, CLIENT_RECONNECT_TRIES + 1);
}

TEST_F(GameClientTest, NoNewTryStartsSixtySecondsAfterTheLoss) {
    ASSERT_TRUE(registerClient());
    platform::socket_close(listener.fd);
    listener.fd = -1;
    host->close();
    // With steps this long the time window runs out well before the number of tries does.
    run_to_the_end(client.get(), 20000);
    EXPECT_EQ(client->connectionState, GAME_CLIENT_DISCONNECTED);
    // The text tells which limit ended the session: this one for the time window, "Reconnecting
    // failed." for the number of tries.
    EXPECT_STREQ(client->statusText, "Connection lost.");
    // Three tries, at 0, 20 and 40 s after the loss; at 60 s the window is over.
    EXPECT_EQ(client->reconnectAttempts, 4);
}

TEST_F(GameClientTest, ChatLinesTheHostCannotTakeAreRefusedWithANotice) {
    ASSERT_TRUE(registerClient());
    chatLines();
    const std::string cyr = "\xC0\xC1\xC2"; // Cyrillic letters of the game set
    struct Case {
        // 1.53 is still too old for Cyrillic letters and 1.9 is new enough. Even then a command
        // may hold them only where it carries a message, as "/t" and "/3" do here, and not in
        // "/kick". Plain words go to any host version.
        float hostVersion;
        std::string text;
        const char* notice; // null: sent
    } cases[] = {
        {0.0f, "hello " + cyr, "The host game version does not support Cyrillic alphabets."},
        {1.53f, cyr, "The host game version does not support Cyrillic alphabets."},
        {1.9f, "/kick " + cyr, "Chat-command cannot contain Cyrillic alphabets."},
        {1.9f, "/t " + cyr, nullptr},
        {1.9f, "/3 " + cyr, nullptr},
        {1.9f, cyr, nullptr},
        {0.0f, "plain words", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set directly, since the host has sent no status in this test.
        client->hostVersion = c.hostVersion;
        client->sendChat(c.text.c_str());
        std::vector<ChatLine> notices = chatLines();
        Bytes frame;
        if (c.notice) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].text, c.notice);
            // A refused line must leave only the notice behind and send nothing.
            EXPECT_FALSE(nextFrom(host.get(), &frame, 100));
        } else {
            EXPECT_TRUE(notices.empty());
            ASSERT_TRUE(nextFrom(host.get(), &frame));
            PublicChat line;
            ASSERT_EQ(public_chat_read(frame.data(), frame.size(), &line), MESSAGE_OK);
            EXPECT_EQ(line.text, c.text);
            // No name was set in this test, so the client's default one goes out.
            EXPECT_EQ(line.name, "Client No name");
            // Lines that start with a slash are sent as kind 1, all others as kind 0.
            EXPECT_EQ(line.kind, c.text[0] == '/' ? 1u : 0u);
        }
    }
}

TEST_F(GameClientTest, ChatLinesReachTheHudAndTheLogButPasswordsStayOutOfTheLog) {
    settings->ChatLogFile = 1;
    ASSERT_TRUE(registerClient());
    chatLines();
    ASSERT_TRUE(deliver(public_chat_write(2, 0, "Pekka", "hyvaa iltaa", chat_keys_draw())));
    // The line holds a password, so it stays out of the log, and so do host lines arriving within
    // CLIENT_SECRET_REPLY_MS after it, since a reply could give the secret away.
    client->sendChat("/admin kalakukko");
    ASSERT_TRUE(deliver(public_chat_write(0, 1, "", "Admin rights granted.", chat_keys_draw())));
    // The clock has not moved since the command, so the reply above fell inside the quiet time.
    // This step reaches its end, and the next line is logged again.
    g_now += CLIENT_SECRET_REPLY_MS;
    ASSERT_TRUE(
        deliver(public_chat_write(0, 1, "", "The game starts in 30 seconds.", chat_keys_draw())));
    std::vector<ChatLine> lines = chatLines();
    // Three lines from the host; the client's own command adds none. The secret reply is among
    // them, because only the log leaves it out.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].sender, "Pekka");
    EXPECT_EQ(lines[1].text, "Admin rights granted.");

    std::ifstream in(static_path("/chatlog.txt"));
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    EXPECT_NE(text.find("Pekka:\t["), std::string::npos) << text;
    EXPECT_NE(text.find("The game starts in 30 seconds."), std::string::npos);
    EXPECT_EQ(text.find("kalakukko"), std::string::npos);
    EXPECT_EQ(text.find("Admin rights granted."), std::string::npos);
}

// A host of version 1.23 or older sent private lines under the public id:
// a line that is not laid out as a public one is shown as the private line
// it is; a newer host's lines under that id are all public.
TEST_F(GameClientTest, AnOldHostsPrivateLineUnderThePublicIdIsShownAsPrivate) {
    ASSERT_TRUE(registerClient());
    chatLines();
    // Language 1 picks the second name and text of a private line, which is why "Host" and
    // "Welcome" are expected below.
    settings->Language = 1;
    PrivateChat line;
    line.name1 = "Isanta";
    line.text1 = "Tervetuloa";
    line.name2 = "Host";
    line.text2 = "Welcome";
    Bytes old = private_chat_write(line, chat_keys_draw());
    // Only the id is changed, so the body keeps the private layout under the public id. deliver()
    // stamps the message afterwards, and the checksum therefore covers the new id.
    old[0] = PUBLIC_CHAT_MSG;
    old[1] = 0;
    // One version on each side of 1.23. The client learns it from the status message, not from a
    // field set by the test.
    for (float version : {1.2f, 1.5f}) {
        SCOPED_TRACE(version);
        HostStatusBody status;
        status.hostVersion = version;
        std::snprintf(status.hostName, sizeof status.hostName, "Isanta");
        ASSERT_TRUE(deliver(host_status_write(status)));
        // Sent without an acknowledgement number, so the second round is not dropped as a repeat
        // of the first.
        ASSERT_TRUE(deliver(old));
        // A public line reads from either host.
        ASSERT_TRUE(deliver(public_chat_write(2, 0, "Pekka", "moi", chat_keys_draw())));
        const std::vector<ChatLine> lines = chatLines();
        if (version < 1.23f) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].sender, "Host");
            EXPECT_EQ(lines[0].text, "Welcome");
            EXPECT_EQ(lines[1].text, "moi");
        } else {
            // For the newer host it is left open whether the odd line shows up at all; it must
            // only never be read as the private text.
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back().text, "moi");
            for (const ChatLine& l : lines)
                EXPECT_NE(l.text, "Welcome") << "a newer host's public line is read as one";
        }
    }
}

// The waiting screen's daily-records mark: none for a host chosen with its
// address hidden, else the host's own word, else by its version.
TEST_F(GameClientTest, TheDailyRecordsMarkFollowsTheHostUnlessItWasChosenHidden) {
    ASSERT_TRUE(registerClient());
    struct Case {
        uint8_t hidden;
        // HOST_STATUS_FLAGS_SENT says that the host's flags mean something. With it and no records
        // bit the mark is 0; with no flags at all version 1.9 gives 1. A hidden address gives 0 in
        // both cases.
        uint32_t flags;
        float version;
        uint8_t mark;
    } cases[] = {
        {0, HOST_STATUS_FLAGS_SENT | HOST_STATUS_DAILY_RECORDS, 1.9f, 1},
        {1, HOST_STATUS_FLAGS_SENT | HOST_STATUS_DAILY_RECORDS, 1.9f, 0},
        {0, HOST_STATUS_FLAGS_SENT, 1.9f, 0},
        {0, 0, 1.9f, 1},
        {1, 0, 1.9f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hidden) << " " << c.flags);
        settings->serverNameHidden = c.hidden;
        // Neither 0 nor 1, so a status that leaves the mark untouched fails the check.
        client->dailyRecords = 7;
        HostStatusBody status;
        status.flags = c.flags;
        status.hostVersion = c.version;
        std::snprintf(status.hostName, sizeof status.hostName, "Isanta");
        ASSERT_TRUE(deliver(host_status_write(status)));
        EXPECT_EQ(client->dailyRecords, c.mark);
    }
}

TEST_F(GameClientTest, TheHundredAndFirstChatLinePushesOutTheOldest) {
    // Notices go straight into the client's own queue, so no connection is needed. The numbers 0
    // to 100 make 101 lines, and the first one, "0", is lost.
    for (int i = 0; i < 101; ++i)
        client->addNotice(std::to_string(i).c_str());
    std::vector<ChatLine> lines = chatLines();
    ASSERT_EQ(lines.size(), CLIENT_MAX_CHAT_LINES);
    EXPECT_EQ(lines.front().text, "1");
    EXPECT_EQ(lines.back().text, "100");
}

TEST_F(GameClientTest, LoadingProgressIsThrottledAnd100IsAcknowledged) {
    ASSERT_TRUE(registerClient());
    // Counted from this call, 12 comes at 50 ms and is held back. 15 is offered at 100 and at 300
    // ms but goes out only once, and the last step reports 100.
    client->sendLoadingProgress(10);
    g_now += 50;
    client->sendLoadingProgress(12);
    g_now += 50;
    client->sendLoadingProgress(15);
    g_now += 200;
    client->sendLoadingProgress(15);
    client->sendLoadingProgress(100);
    client->sendLoadingProgress(100);
    std::vector<uint32_t> sent;
    Bytes frame;
    // Stops at the first 100. If none comes, the 200 ms limit ends the loop and the comparison
    // below fails.
    while (nextFrom(host.get(), &frame, 200)) {
        ASSERT_EQ(id_of(frame), LOADING_PROGRESS_MSG);
        sent.push_back(load_le32(frame.data() + 8));
        if (sent.back() == 100) {
            EXPECT_NE(frame[6], 0) << "100 asks for an acknowledgement";
            break;
        }
        EXPECT_EQ(frame[6], 0);
    }
    EXPECT_EQ(sent, (std::vector<uint32_t>{10, 15, 100}));
}

TEST_F(GameClientTest, UnregisteringAndTheHostClosingEndTheSession) {
    ASSERT_TRUE(registerClient());
    client->unregister();
    // Reconnecting is ruled out as soon as the player leaves, before the host has answered.
    EXPECT_EQ(client->reconnectAllowed, 0);
    Bytes frame;
    ASSERT_TRUE(nextFrom(host.get(), &frame));
    EXPECT_EQ(id_of(frame), UNREGISTER_REQ);
    ASSERT_TRUE(deliver(header_message_write(UNREGISTER_RESP)));
    // The answer gives up the slot but keeps the connection, so the closing message below can
    // still arrive over it.
    EXPECT_EQ(client->connectionState, GAME_CLIENT_REGISTERING);
    EXPECT_EQ(client->clientIndex, -1);

    ASSERT_TRUE(deliver(header_message_write(HOST_CLOSING_MSG)));
    EXPECT_EQ(client->connectionState, GAME_CLIENT_DISCONNECTED);
    EXPECT_TRUE(host->seesClose());
    // One more step with the socket gone, where a lost connection would otherwise start a
    // reconnect.
    client->update();
    EXPECT_EQ(client->connectionState, GAME_CLIENT_DISCONNECTED) << "no reconnect after closing";
}

TEST_F(GameClientTest, AHostThatClosesRightAfterItsClosingMessageIsNotTriedAgain) {
    ASSERT_TRUE(registerClient());
    chatLines();
    ASSERT_TRUE(host->sendFrame(stamped(header_message_write(HOST_CLOSING_MSG))));
    host->close();
    // The connection has seen both the message and the close before the
    // client's next frame.
    ASSERT_TRUE(wait_until([&] { return client->activeConnection()->state() == NET_STATE_NONE; }));
    client->update();
    EXPECT_EQ(client->connectionState, GAME_CLIENT_DISCONNECTED);
    for (const ChatLine& line : chatLines())
        EXPECT_EQ(line.text.find("reconnect"), std::string::npos) << line.text;
}

} // namespace

namespace {

TEST_F(GameClientTest, PeopleActionsAreSentAndOnlyDrillingAndLeavingAreAcknowledged) {
    ASSERT_TRUE(registerClient());
    for (int32_t code : {2, 11, 22, 23, 40, 41}) {
        SCOPED_TRACE(code);
        // The negative y and wait show that these fields keep their sign on the way.
        client->sendPlayerAction(4, code, 0, 6, 1200, -300, 90, -1);
        Bytes frame;
        ASSERT_TRUE(nextFrom(host.get(), &frame));
        ActionBody a;
        ASSERT_EQ(action_read(frame.data(), frame.size(), &a), MESSAGE_OK);
        EXPECT_EQ(a.human, 4);
        EXPECT_EQ(a.code, static_cast<uint32_t>(code));
        EXPECT_EQ(a.value2, 6);
        EXPECT_EQ(a.x, 1200);
        EXPECT_EQ(a.y, -300);
        EXPECT_EQ(a.z, 90);
        EXPECT_EQ(a.wait, -1);
        // For these codes byte 6 must hold an acknowledgement number; for 2 and 11 it must be 0.
        const bool acked = code == 22 || code == 23 || code == 40 || code == 41;
        EXPECT_EQ(frame[6] != 0, acked);
        // One acknowledged message is in flight at a time: the host answers.
        if (acked) {
            // Built for the number the client asked with. The payload is copied for sending, and
            // the message itself has to be released by hand.
            NetMessage* ack = ack_message_new(frame[6], 0);
            ASSERT_TRUE(deliver(Bytes(ack->payload(), ack->payload() + ack->payloadLength)));
            NetMessage::release(ack);
        }
    }
}

TEST_F(GameClientTest, TheBiteRequestCarriesTheHoleViewValuesInOrder) {
    ASSERT_TRUE(registerClient());
    // The order is human, lure group and index, x, y, the first three jig values, line class, bait
    // kind, three baits and last the fourth jig value. That one stands apart from the other three,
    // so the 1 at the end is jig4 and the 3 before it is bait[2].
    const int32_t values[BITE_REQUEST_VALUES] = {3, 1,  14, 5000, -4000, 77, 350,
                                                 1, 20, 2,  4,    1,     3,  1};
    client->sendBiteRequest(values);
    Bytes frame;
    ASSERT_TRUE(nextFrom(host.get(), &frame));
    BiteRequestBody b;
    ASSERT_EQ(bite_request_read(frame.data(), frame.size(), &b), MESSAGE_OK);
    EXPECT_EQ(b.human, 3);
    EXPECT_EQ(b.lureGroup, 1);
    EXPECT_EQ(b.lureIndex, 14);
    EXPECT_EQ(b.x, 5000);
    EXPECT_EQ(b.y, -4000);
    EXPECT_EQ(b.jig1, 77);
    EXPECT_EQ(b.jig2, 350);
    EXPECT_EQ(b.jig3, 1);
    EXPECT_EQ(b.lineClass, 20);
    EXPECT_EQ(b.baitKind, 2);
    EXPECT_EQ(b.bait[0], 4);
    EXPECT_EQ(b.bait[1], 1);
    EXPECT_EQ(b.bait[2], 3);
    EXPECT_EQ(b.jig4, 1);
    EXPECT_EQ(frame[6], 0);
}

TEST_F(GameClientTest, ABiteAnswerWaitsForTheHoleViewAndAHostileOneBitesNothing) {
    ASSERT_TRUE(registerClient());
    struct Case {
        // The answer carries weight and threshold as one sum: 1250 with a threshold of 50 is a
        // weight of 1200, and 40 with 50 is -10.
        int32_t weightPlusThreshold;
        int16_t threshold, curve;
        bool bites;
    } cases[] = {
        {1250, 50, 0, false},  // no curve: nothing bites
        {1250, 50, 10, false}, // a curve beyond the slots
        {1250, 50, -3, false},
        {40, 50, 0, false}, // the weight below zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        // Starts each case from an empty answer, so nothing from an earlier case can pass for this
        // one's result.
        client->biteAnswer = ClientRelay::BiteAnswer{};
        BiteResponseBody r;
        r.biteId = 17;
        r.species = 2;
        r.weightPlusThreshold = c.weightPlusThreshold;
        r.threshold = c.threshold;
        r.curve = c.curve;
        r.divisor = 9;
        r.startOffset = 3;
        ASSERT_TRUE(deliver(bite_response_write(r)));
        // Without a lake of its own the client takes no answer at all.
        EXPECT_EQ(client->biteAnswer.flag, 0);
        EXPECT_EQ(client->biteAnswer.index, -1);
        EXPECT_EQ(client->biteAnswer.result.curve != nullptr, c.bites);
    }
    // A short answer changes nothing.
    client->biteAnswer = ClientRelay::BiteAnswer{};
    Bytes shortAnswer = bite_response_write(BiteResponseBody{});
    // Cut before deliver() stamps it, so the checksum fits the short payload and only the length
    // is wrong.
    shortAnswer.resize(30);
    ASSERT_TRUE(deliver(shortAnswer));
    EXPECT_EQ(client->biteAnswer.flag, 0);
    EXPECT_EQ(client->biteAnswer.index, -1);
}

TEST_F(GameClientTest, CatchesAreAcknowledgedAndCounted) {
    ASSERT_TRUE(registerClient());
    client->sendCatch(3, 17, 420, 5);
    Bytes frame;
    ASSERT_TRUE(nextFrom(host.get(), &frame));
    BiteCatchBody b;
    ASSERT_EQ(bite_catch_read(frame.data(), frame.size(), &b), MESSAGE_OK);
    EXPECT_EQ(b.human, 3);
    EXPECT_EQ(b.biteId, 17);
    EXPECT_EQ(b.time, 420);
    EXPECT_EQ(b.landed, 1u) << "the flag goes as 0 or 1";
    EXPECT_NE(frame[6], 0);
    // Counted when the catch is sent; the host has not acknowledged it yet.
    EXPECT_EQ(client->catchesSent, 1);
}

TEST_F(GameClientTest, AResetStartsLoadingAgainAndReportsNoProgress) {
    ASSERT_TRUE(registerClient());
    client->sendLoadingProgress(100);
    Bytes frame;
    ASSERT_TRUE(nextFrom(host.get(), &frame));
    // 100 asked for an acknowledgement, and until it is answered the client holds back the next
    // message that needs one.
    NetMessage* ack = ack_message_new(frame[6], 0);
    ASSERT_TRUE(deliver(Bytes(ack->payload(), ack->payload() + ack->payloadLength)));
    NetMessage::release(ack);
    // Planted by hand, so that the reset has an old bite answer to clear.
    client->biteAnswer.flag = 1;
    client->biteAnswer.index = 5;
    ASSERT_TRUE(deliver(header_message_write(RESET_GAME_MSG)));
    EXPECT_EQ(client->joinState, 1);
    EXPECT_EQ(client->biteAnswer.flag, 0);
    EXPECT_EQ(client->biteAnswer.index, -1);
    // The test doesn't report progress itself here: the reset makes the client send 0, although it
    // had already reached 100.
    ASSERT_TRUE(nextFrom(host.get(), &frame));
    EXPECT_EQ(id_of(frame), LOADING_PROGRESS_MSG);
    EXPECT_EQ(load_le32(frame.data() + 8), 0u);
}

} // namespace
