#pragma once
// A host on loopback with its own Timers, settings and data folder, and a
// scripted client that speaks the game protocol byte by byte: it frames,
// stamps the checksum, answers acknowledgements and registers as a game
// client does.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../net/net_test_support.h"
#include "core/app_locks.h"
#include "core/folders.h"
#include "core/settings.h"
#include "core/timer.h"
#include "host/game_client_info.h"
#include "net/game_message_header.h"
#include "net/lan_server.h"
#include "net/messages/chat_messages.h"
#include "net/messages/connection_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/game_server.h"

inline uint16_t payload_id(const std::vector<uint8_t>& p) {
    return p.size() >= 2 ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
}
inline uint32_t payload_u32(const std::vector<uint8_t>& p, size_t frameOffset) {
    const size_t at = frameOffset - 4;
    return p.size() >= at + 4 ? load_le32(p.data() + at) : 0;
}

// The host's world for one test: Timers driven by the test, a settings
// object, debug.log and the data folder in a temporary folder.
struct HostWorld {
    HostWorld() {
        savedReal = g_realTimer;
        savedGame = g_gameTimer;
        savedSettings = g_settings;
        g_realTimer = &realTimer;
        g_gameTimer = &gameTimer;
        g_settings = &settings;
        settings.ChatLogFile = 0;
        dataHome = log.folder + "/data";
        std::filesystem::create_directories(dataHome);
        const char* old = getenv("XDG_DATA_HOME");
        if (old) savedHome = old;
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        folders_reset();
        // The settings were made before the data folder moved: commands
        // that save them write into the test's folder.
        settings.settingsPath = static_path("/settings.dat");
    }
    ~HostWorld() {
        g_realTimer = savedReal;
        g_gameTimer = savedGame;
        g_settings = savedSettings;
        if (savedHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
        folders_reset();
    }
    // Moves both Timers on by ms.
    void advance(uint32_t ms) {
        now += ms;
        realTimer.update(now);
        gameTimer.update(now);
    }

    TempLog log;
    Timer realTimer, gameTimer;
    Settings settings;
    std::string dataHome, savedHome;
    uint32_t now = 0;
    Timer* savedReal = nullptr;
    Timer* savedGame = nullptr;
    Settings* savedSettings = nullptr;
};

// A started host on a loopback port the system picks, its ban list in the
// test's folder.
class TestHost : public GameServer {
public:
    // With its web site on, a host reads no ban list at the start.
    explicit TestHost(const std::string& folder, bool webSite = false)
        : GameServer(webSite, false) {
        banFilePath = folder + "/ban.dat";
        chatLogPath = folder + "/chatlog.txt";
        if (!webSite) loadBanList();
        lanServer()->bindAddress = platform::IPV4_LOOPBACK;
    }
    int32_t getPort() override { return 0; }
    bool startAndWait() {
        start();
        return wait_until([&] { return lanServer()->state == LAN_SERVER_LISTENING; });
    }
    int32_t port() { return lanServer()->boundPort.load(); }
    std::vector<ChatLine> lines() {
        std::vector<ChatLine> out;
        ChatLine line;
        while (popOldestChatLine(&line))
            out.push_back(line);
        return out;
    }
    bool hasLine(const std::string& part) {
        for (const ChatLine& l : lines())
            if ((l.sender + "|" + l.text).find(part) != std::string::npos) return true;
        return false;
    }
};

// A host whose every update ends as a frame of the host's lobby screen
// does: a lobby that changed goes out to the players again.
class LobbyHost : public TestHost {
public:
    using TestHost::TestHost;
    int update() override {
        const int result = TestHost::update();
        if (lobbyChanged) {
            refreshLobby(0);
            lobbyChanged = 0;
        }
        return result;
    }
};

// A scripted client. It steps the host itself while it waits, unless the
// host is ticked elsewhere (the update thread): then externalTicks is set
// and the host is read under the update lock.
struct HostPeer {
    void stepHost(GameServer& host) {
        if (!externalTicks) {
            host.update();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    bool accepted(GameServer& host) {
        std::unique_lock<std::recursive_mutex> hold(g_updateLock, std::defer_lock);
        if (externalTicks) hold.lock();
        GameClientInfo* c = host.client(slot);
        return c && c->challengeAnswered;
    }

    bool connect(int port, int from = 1) { return raw.connect(port, from); }

    // Frames the payload with this peer's slot, an acknowledgement number
    // when asked and the checksum.
    bool send(std::vector<uint8_t> payload, bool acked = false, int32_t index = -1) {
        const uint16_t slotIndex = static_cast<uint16_t>(index >= 0 ? index : slot);
        payload[2] = static_cast<uint8_t>(slotIndex);
        payload[3] = static_cast<uint8_t>(slotIndex >> 8);
        payload[4] = payload[5] = 0;
        payload[6] = acked ? static_cast<uint8_t>(next_ack_number(&ackCounter)) : 0;
        payload[7] = 0;
        const uint16_t sum = net_checksum(payload.data(), static_cast<int32_t>(payload.size()));
        payload[4] = static_cast<uint8_t>(sum);
        payload[5] = static_cast<uint8_t>(sum >> 8);
        return raw.sendFrame(payload);
    }

    // Reads whatever has arrived into the inbox, waiting up to waitMs for
    // more after the last bytes; answers every acknowledged message unless
    // told not to (a test that answers them itself, later).
    void drain(bool acknowledge = true, int waitMs = 1) {
        uint8_t chunk[65536];
        for (;;) {
            int n = platform::socket_receive(raw.fd, chunk, sizeof chunk, waitMs);
            if (n == platform::SOCKET_TIMED_OUT) break;
            if (n <= 0) {
                closed = true;
                break;
            }
            buffer.insert(buffer.end(), chunk, chunk + n);
        }
        while (buffer.size() >= 4) {
            const uint32_t word = load_le32(buffer.data());
            const size_t n = word & NET_FRAME_LENGTH_MASK;
            if (buffer.size() < 4 + n) break;
            std::vector<uint8_t> payload(buffer.begin() + 4,
                                         buffer.begin() + 4 + static_cast<long>(n));
            buffer.erase(buffer.begin(), buffer.begin() + 4 + static_cast<long>(n));
            if (acknowledge && payload.size() >= 8 && payload[6] != 0 &&
                payload_id(payload) != ACK_MSG_ID) {
                std::vector<uint8_t> ack = message_payload(ACK_MSG_ID, ACK_MSG_PAYLOAD);
                put_u32(ack, 8, payload[6]);
                send(ack);
            }
            inbox.push_back(std::move(payload));
        }
    }

    // Takes the first message of the id out of the inbox into out (the ones
    // before it kept); false when none has come.
    bool take(uint16_t id, std::vector<uint8_t>* out) {
        for (auto it = inbox.begin(); it != inbox.end(); ++it)
            if (payload_id(*it) == id) {
                if (out) *out = *it;
                inbox.erase(it);
                return true;
            }
        return false;
    }

    // Steps the host until a message of the id arrives (taken as by take);
    // false after limitMs.
    bool await(GameServer& host, uint16_t id, std::vector<uint8_t>* out = nullptr,
               int limitMs = 3000) {
        return wait_until(
            [&] {
                stepHost(host);
                drain();
                return take(id, out);
            },
            limitMs);
    }

    RegisterRequest request(const char* name) {
        RegisterRequest r;
        std::snprintf(r.name, sizeof r.name, "%s", name);
        std::snprintf(r.version, sizeof r.version, "%s", NET_CLIENT_VERSION);
        r.machineId = 0x1234;
        return r;
    }

    // Sends the request and returns the answer's type (-1: none came).
    int32_t registerAs(GameServer& host, const RegisterRequest& r, int32_t index = 0) {
        send(register_request_write(r), false, index);
        std::vector<uint8_t> answer;
        if (!await(host, REGISTER_RESP, &answer)) return -1;
        RegisterResponse& response = lastAnswer;
        if (register_response_read(answer.data(), answer.size(), &response) != MESSAGE_OK)
            return -1;
        if (response.type == REGISTER_OK || response.type == REGISTER_SPECTATOR) {
            slot = response.slot;
            key = response.rejoinKey;
        }
        return static_cast<int32_t>(response.type);
    }

    // Answers the challenge (right or wrong) with lakes lakes and a version.
    bool answerChallenge(GameServer& host, bool right = true,
                         const char* version = NET_CLIENT_VERSION) {
        std::vector<uint8_t> request;
        if (!await(host, CHALLENGE_REQ, &request)) return false;
        uint32_t a = 0, b = 0;
        challenge_request_read(request.data(), request.size(), &a, &b);
        ChallengeResponse answer;
        std::snprintf(answer.version, sizeof answer.version, "%s", version);
        answer.answer1 = challenge_answer_1(a, b) ^ (right ? 0u : 1u);
        answer.answer2 = challenge_answer_2(a, b);
        answer.clothesColour = 5;
        answer.lakes = lakes;
        return send(challenge_response_write(answer));
    }

    // Registers and answers the challenge; true when the host accepted both.
    bool join(GameServer& host, const char* name, const char* version = NET_CLIENT_VERSION) {
        if (registerAs(host, request(name)) != REGISTER_OK) return false;
        if (!answerChallenge(host, true, version)) return false;
        return wait_until([&] {
            stepHost(host);
            return accepted(host);
        });
    }

    bool chat(const std::string& text, const std::string& name = "x", uint32_t kind = 0) {
        return send(
            public_chat_write(static_cast<uint32_t>(slot), kind, name, text, chat_keys_draw()));
    }

    // The chat lines that arrived, as sender and text.
    std::vector<PublicChat> chats() {
        std::vector<PublicChat> out;
        for (auto it = inbox.begin(); it != inbox.end();) {
            PublicChat line;
            if (payload_id(*it) == PUBLIC_CHAT_MSG &&
                public_chat_read(it->data(), it->size(), &line) == MESSAGE_OK) {
                out.push_back(line);
                it = inbox.erase(it);
            } else {
                ++it;
            }
        }
        return out;
    }

    RawPeer raw;
    // The lakes the challenge answer lists.
    std::vector<ChallengeLake> lakes;
    bool externalTicks = false;
    int32_t slot = 0;
    uint32_t key = 0;
    // The host's last answer to a registration.
    RegisterResponse lastAnswer;
    int32_t ackCounter = 0;
    bool closed = false;
    std::vector<uint8_t> buffer;
    std::deque<std::vector<uint8_t>> inbox;
};

// The honest players' lines of a chat load test ("p<who> n<number> t<ms>",
// t on the run's clock) as each peer reads them under a flood: every line
// once per peer, the worst delay from sending to reading, and how many
// flood lines got through.
struct ChatLoadTally {
    explicit ChatLoadTally(int peers) : received(peers) {}

    // Reads what peer i has, at nowMs on the run's clock; the rest of its
    // inbox is dropped.
    void read(HostPeer& peer, int i, int64_t nowMs) {
        peer.drain();
        for (const PublicChat& line : peer.chats()) {
            if (line.text.rfind("flood", 0) == 0) {
                ++flooderLinesSeen;
                continue;
            }
            int who = 0, number = 0;
            long long sentAt = 0;
            if (std::sscanf(line.text.c_str(), "p%d n%d t%lld", &who, &number, &sentAt) != 3)
                continue;
            worstLatency = std::max<int64_t>(worstLatency, nowMs - sentAt);
            received[i].insert(line.text);
        }
        peer.inbox.clear();
    }

    std::vector<std::set<std::string>> received;
    int64_t worstLatency = 0;
    int flooderLinesSeen = 0;
};
