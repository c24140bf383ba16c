#pragma once
// Connection, registration and the small one- or two-value messages.
//
// Header only (n = 8): UNREGISTER_REQ/RESP, GOODBYE_REQ/RESP,
// HOST_CLOSING_MSG, CLIENT_LEAVE_MSG, RESET_GAME_MSG, SET_INIT_POSITIONS_RESP,
// JOIN_GAME_REQ, END_OWN_GAME_MSG.
// One value at 12 (n from the catalogue, zeros behind it): PING_REQ, SOUND_STOP,
// GAME_TIME_REQ, PLAYER_CLOSED_LAKE, JOIN_GAME_RESP, SETTING_VALUE,
// RECONNECT_REQ, RECONNECT_RESP, CLIENT_STATUS, LOADING_PROGRESS,
// DOWNLOAD_FAILED.
// Two values at 12 and 16: PING_RESP, GAME_TIME_RESP, LURE_LOST.

#include <cstdint>
#include <string>
#include <vector>

#include "net/messages/message_body.h"

constexpr char NET_CLIENT_VERSION[] = "v1.9.3 XP";
// The version a REGISTER_REQ too short to carry one counts as.
constexpr char NET_SHORT_REGISTER_VERSION[] = "1.0.8";
constexpr uint32_t NET_PROTOCOL_LEVEL = 53;

std::vector<uint8_t> header_message_write(uint16_t id);
int32_t header_message_read(const uint8_t* payload, size_t n, uint16_t id);

std::vector<uint8_t> value_message_write(uint16_t id, uint32_t value);
int32_t value_message_read(const uint8_t* payload, size_t n, uint16_t id, uint32_t* value);

std::vector<uint8_t> pair_message_write(uint16_t id, uint32_t first, uint32_t second);
int32_t pair_message_read(const uint8_t* payload, size_t n, uint16_t id, uint32_t* first,
                          uint32_t* second);

// REGISTER_REQ (12), n = 292:
//   12 seat id   16 protocol level   20 online flag (0 or 1; others passed on)
//   24 name[50]  74 join password[20]  94 team[50]
//   144 team password[20], each byte XOR NET_TEAM_PASSWORD_MASK except bytes
//       equal to the mask and the terminating zero
//   164 nationality[20]  184 machine id  188 local IPv4 (first part on top)
//   192 mail digest[41]  233 login digest[41]  274 version[20]  290 zero
struct RegisterRequest {
    uint32_t seatId = 0;
    uint32_t protocolLevel = NET_PROTOCOL_LEVEL;
    uint32_t online = 0;
    char name[50] = {};
    char joinPassword[20] = {};
    char team[50] = {};
    char teamPassword[20] = {}; // plain
    char nationality[20] = {};
    uint32_t machineId = 0;
    uint32_t localAddress = 0;
    char mailDigest[41] = {};
    char loginDigest[41] = {};
    char version[20] = {};
};
std::vector<uint8_t> register_request_write(const RegisterRequest& request);
// n of 270 to 291 reads as version "1.0.8"; below 270 the fixed fields are
// not all there and the request is refused.
int32_t register_request_read(const uint8_t* payload, size_t n, RegisterRequest* out);
// The team password field's byte transform; its own inverse.
void team_password_mask(uint8_t* field, size_t size);

// REGISTER_RESP (13), n = 28:
//   12 result type  16 slot index (u16)  18 undefined  20 team-join result
//   24 rejoin key   28 1 refused / online-records host flag
struct RegisterResponse {
    uint32_t type = 0;
    uint16_t slot = 0;
    uint32_t teamResult = 0;
    uint32_t rejoinKey = 0;
    uint32_t flag = 0;
};
std::vector<uint8_t> register_response_write(const RegisterResponse& response);
int32_t register_response_read(const uint8_t* payload, size_t n, RegisterResponse* out);

// CHALLENGE_REQ (21), n = 24: 12 word A, 16 word B, 20 and 24 zero.
std::vector<uint8_t> challenge_request_write(uint32_t wordA, uint32_t wordB);
int32_t challenge_request_read(const uint8_t* payload, size_t n, uint32_t* wordA, uint32_t* wordB);
// The two answers both ends compute: B ^ (A >> 3) ^ mask 1 and A ^ (B << 2) ^ mask 2.
uint32_t challenge_answer_1(uint32_t wordA, uint32_t wordB);
uint32_t challenge_answer_2(uint32_t wordA, uint32_t wordB);

// CHALLENGE_RESP (22), n = 64 x (k + 1):
//   12 version[20]  32 answer 1  36 answer 2  40 clothes colour (i32)
//   44 speech set (i32)  48 auger choice (i32)  52, 56 zero  60 k
//   64 + 64 i: lake i, name from the entry's start (at most 55 characters),
//              version as a double at entry offset 56
struct ChallengeLake {
    std::string name;
    double version = 0.0;
};
struct ChallengeResponse {
    char version[20] = {};
    uint32_t answer1 = 0;
    uint32_t answer2 = 0;
    int32_t clothesColour = 0;
    int32_t speechSet = 0;
    int32_t augerChoice = 0;
    std::vector<ChallengeLake> lakes;
};
constexpr size_t CHALLENGE_LAKE_SIZE = 64;
constexpr size_t CHALLENGE_LAKE_VERSION_AT = 56;
// A client sends at most this many lakes; more is refused before any copy.
constexpr uint32_t CHALLENGE_MAX_LAKES = 4096;
std::vector<uint8_t> challenge_response_write(const ChallengeResponse& response);
// n must be exactly 64 x (k + 1).
int32_t challenge_response_read(const uint8_t* payload, size_t n, ChallengeResponse* out);
