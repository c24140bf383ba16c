#pragma once
// Numbers of the network game protocol and of the transport's limits, in one
// place so that the test peers read the same values as the game.

#include <cstdint>

// Wire frame: a little-endian word 0x5A000000 | n, then n payload bytes.
constexpr uint32_t NET_FRAME_MARK = 0x5A000000u;
constexpr uint32_t NET_FRAME_MARK_MASK = 0xFF000000u;
constexpr uint32_t NET_FRAME_LENGTH_MASK = 0x00FFFFFFu;
constexpr int32_t NET_FRAME_HEADER_SIZE = 4;
constexpr int32_t NET_MAX_PAYLOAD = 0x200000; // 2 MB

// Receiving.
constexpr int32_t NET_RECEIVE_BUFFER_SIZE = 5120;
constexpr int32_t NET_RECEIVE_QUEUE_PAUSE = 0x400000; // 4 MB of received payload
constexpr int32_t NET_RECEIVE_PAUSE_MS = 100;
// Until its owner marks a connection registered, a peer gets this long for
// each complete frame or request, frames no larger than this and no more
// than this waiting in the receive queue.
constexpr uint32_t NET_FIRST_MESSAGE_LIMIT_MS = 30000;
// A message that is (or may still become) a web request must be whole within
// this time of its first byte. A connection that has sent nothing has no
// limit: a joining player connects before he types his name.
constexpr uint32_t NET_HTTP_REQUEST_LIMIT_MS = 10000;
constexpr int32_t NET_UNREGISTERED_BYTE_LIMIT = 64 * 1024;
// A raw (HTTP) reply larger than this fails the exchange.
constexpr int64_t NET_RAW_REPLY_LIMIT = 16 * 1024 * 1024;
constexpr int32_t NET_RAW_FIRST_PAYLOAD = 2048;

// Sending: a connection whose send queues pass either bound is closed.
constexpr int64_t NET_SEND_QUEUE_BYTE_LIMIT = 8 * 1024 * 1024;
constexpr int32_t NET_SEND_QUEUE_MESSAGE_LIMIT = 4096;
// Resend of an awaited message after payload x 1000 / 1024 + 5000 ms; the
// fourth time-out ends the connection.
constexpr int32_t NET_RESEND_BASE_MS = 5000;
constexpr int32_t NET_RESEND_TIMEOUTS = 4;

// Connecting and listening.
constexpr int32_t NET_CONNECT_TIMEOUT_MS = 20000;
constexpr int32_t NET_CLOSE_POLL_MS = 5;
constexpr int32_t NET_LISTEN_BACKLOG = 64;
constexpr int32_t NET_ACCEPT_RETRY_MS = 50;
constexpr int32_t NET_DEFAULT_PORT = 4500;

// Listener's client table and attack records.
constexpr int32_t NET_CLIENT_TABLE_START = 100;
// Open connections the listener keeps from one address and in all; over
// either a new one is closed at once. At the total the oldest connection
// that has not registered gives way first, so players in the game stay.
constexpr int32_t NET_CONNECTIONS_PER_ADDRESS = 32;
constexpr int32_t NET_CONNECTIONS_TOTAL = 320;
// The line about connections closed over the caps: at most one this often.
constexpr uint32_t NET_CAP_LOG_MS = 60000;
constexpr int32_t NET_ATTACK_SILENT_LIMIT = 10;
constexpr int32_t NET_ATTACK_OPEN_LIMIT = 30;
constexpr int32_t NET_ATTACK_SILENT_CLOSE_LIMIT = 10;
constexpr uint32_t NET_ATTACK_BAN_MS = 900000;
constexpr uint32_t NET_ATTACK_DECAY_MS = 120000;
constexpr uint32_t NET_ATTACK_FORGET_MS = 300000;
// How long an authorised web view keeps its address exempt after its last
// authorised request: as long as an idle web page session lives.
constexpr uint32_t NET_WEB_PEER_MS = 60000;

// Game message header (payload offsets; frame offsets are 4 more).
constexpr int32_t GAME_HEADER_SIZE = 8;
constexpr int32_t GAME_HEADER_ID = 0;
constexpr int32_t GAME_HEADER_CLIENT_INDEX = 2;
constexpr int32_t GAME_HEADER_CHECKSUM = 4;
constexpr int32_t GAME_HEADER_ACK = 6;
constexpr int32_t GAME_HEADER_ZERO = 7;
constexpr int32_t GAME_MESSAGE_ID_MAX = 70;
constexpr int32_t ACK_NUMBER_FIRST = 1;
constexpr int32_t ACK_NUMBER_LAST = 50;
constexpr uint16_t ACK_MSG = 1;
constexpr int32_t ACK_MSG_PAYLOAD = 12;

// Values both ends of a field must agree on; chosen for this game.
constexpr uint8_t NET_TEAM_PASSWORD_MASK = 0x5C;
constexpr uint32_t NET_CHALLENGE_MASK_1 = 0x2F6B91C3u;
constexpr uint32_t NET_CHALLENGE_MASK_2 = 0x71D04AE5u;
constexpr uint32_t NET_BAN_FILE_MASK = 0x3A9C52E7u;
constexpr uint32_t NET_CHECK_SEED = 0x00A5C3E1u; // 24 bits
constexpr char NET_ACCOUNT_CHECK_WORD[] = "kuore";
