#pragma once
// The game messages by id: name, direction, acknowledgement and payload
// length n (the bytes behind the frame header word). Bodies are in the
// *_messages.h files beside this one; ids 63, 64 and 65 are read and written
// by the animals (people/animal_net.h) and the game's areas.

#include <cstdint>

enum GameMessageId : uint16_t {
    ACK_MSG_ID = 1,
    PING_REQ = 10,
    PING_RESP = 11,
    REGISTER_REQ = 12,
    REGISTER_RESP = 13,
    UNREGISTER_REQ = 14,
    UNREGISTER_RESP = 15,
    PUBLIC_CHAT_MSG = 16,
    GOODBYE_REQ = 17,
    GOODBYE_RESP = 18,
    HOST_CLOSING_MSG = 19,
    CLIENT_LEAVE_MSG = 20,
    CHALLENGE_REQ = 21,
    CHALLENGE_RESP = 22,
    GAME_INFO_MSG = 23,
    RESET_GAME_MSG = 24,
    LOADING_PROGRESS_MSG = 25,
    SET_INIT_POSITIONS_REQ = 26,
    SET_INIT_POSITIONS_RESP = 27,
    GAME_START_MSG = 28,
    PLAYER_COMMAND_WALK_MSG = 31,
    PLAYER_COMMAND_ACTION_MSG = 32,
    IS_BITING_REQ = 33,
    IS_BITING_RESP = 34,
    IS_BITING_CATCH_MSG = 35,
    SOUND_PLAY_MSG = 36,
    SOUND_STOP_MSG = 37,
    GAME_TIME_REQ = 38,
    GAME_TIME_RESP = 39,
    PLAYER_CLOSED_LAKE_MSG = 40,
    JOIN_GAME_REQ = 41,
    JOIN_GAME_RESP = 42,
    ADD_PLAYERS_MSG = 43,
    TEXT_NOTICE_MSG = 44,
    HOST_STATUS_MSG = 45,
    SETTING_VALUE_MSG = 46,
    RECONNECT_REQ = 47,
    RECONNECT_RESP = 48,
    CLIENT_STATUS_MSG = 49,
    BAIT_USAGE_MSG = 50,
    LURE_LOST_MSG = 51,
    INTERMEDIATE_RESULTS_MSG = 52,
    PLAYER_COMMAND_ENDURANCE_MSG = 53,
    END_OWN_GAME_MSG = 54,
    FISH_BAG_ERROR_MSG = 55,
    NET_RECORDS_IMPROVEMENTS_MSG = 56,
    PRIVATE_CHAT_MSG = 57,
    HOST_FLAGS_MSG = 58,
    HUMAN_STATE_MSG = 59,
    CATCH_ENTRY_MSG = 60,
    LURE_AVAILABILITY_MSG = 61,
    ROD_SETUP_MSG = 62,
    BIRD_SPAWN_MSG = 63,
    ANIMAL_ROUTE_MSG = 64,
    PLAN_SEGMENTS_MSG = 65,
    TEXT_LIST_MSG = 66,
    DOWNLOAD_FAILED_MSG = 67,
    HUMAN_ANIMATION_MSG = 68,
    FILE_CHUNK_REQ = 69,
    FILE_CHUNK_RESP = 70,
};

enum GameMessageDirection : uint8_t {
    MESSAGE_UNUSED = 0,
    MESSAGE_TO_HOST = 1,
    MESSAGE_TO_CLIENT = 2,
    MESSAGE_BOTH_WAYS = 3,
    MESSAGE_RECORDS_EXCHANGE = 4, // framed like the game, own client and host
};

enum GameMessageAck : uint8_t {
    ACK_NEVER = 0,
    ACK_ALWAYS = 1,
    ACK_SOMETIMES = 2, // by value: progress 100, some action codes, walks into the start area
    ACK_URGENT = 3,    // ACK_MSG itself, on the urgent queue
};

// The reader families, one fuzz target each.
enum GameMessageFamily : uint8_t {
    FAMILY_NONE = 0,
    FAMILY_SESSION = 1,   // connection and registration
    FAMILY_LOBBY = 2,     // lobby and chat
    FAMILY_POSITIONS = 3, // start positions, start, clock, sounds, joining
    FAMILY_WALKS = 4,     // walks and actions
    FAMILY_CATCHES = 5,   // bites, catches, bags, tackle
    FAMILY_RESULTS = 6,   // results and record improvements
    FAMILY_ANIMALS = 7,   // birds, animal routes, areas
};

struct GameMessageInfo {
    uint16_t id;
    const char* name; // null for an id without a message
    GameMessageDirection direction;
    GameMessageAck ack;
    int32_t n;    // payload length of a fixed-size message; -1 when it varies
    int32_t minN; // the smallest n a reader takes (-1: nothing reads the id)
    GameMessageFamily family;
};

// The entry of an id 0..70; null for any other id.
const GameMessageInfo* game_message_info(int32_t id);
// True when the host (or the client) has a reader for the id.
bool game_message_host_reads(int32_t id);
bool game_message_client_reads(int32_t id);
