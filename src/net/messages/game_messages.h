#pragma once
// Bodies of the messages exchanged while a game starts and runs. Records of
// other subsystems inside them (human sync records, weather blocks, cup
// players, catch bags, record improvements) are handed on as spans checked
// against n; their owners decode them.

#include <cstdint>
#include <vector>

#include "net/messages/message_body.h"

// SET_INIT_POSITIONS_REQ (26), n = 24 + 28 k1 + (human records) + 50 k3:
//   12 k1  16 k2  20 k3  24 k1 lake objects  then k2 human sync records
//   (each starts with its length as an int16, at least 110)  then k3 weather
//   blocks of 50 bytes (u16 size, u32 0, seven values)  then 4 spare bytes.
// Lake object, 28 bytes: 0 x  4 y  8 height  12, 14, 16 shape values (i16)
//   20 mark code (i16, -1 none)  24 further value.
struct LakeObjectEntry {
    int32_t x = 0, y = 0, height = 0;
    int16_t shape[3] = {0, 0, 0};
    int16_t mark = -1;
    int32_t extra = 0;
};
constexpr size_t LAKE_OBJECT_ENTRY_SIZE = 28;
constexpr size_t HUMAN_SYNC_RECORD_MIN = 110;
constexpr size_t INIT_WEATHER_BLOCK_SIZE = 50;
struct SetInitPositions {
    std::vector<LakeObjectEntry> objects;
    std::vector<ByteSpan> humans;
    std::vector<ByteSpan> weather;
};
// humanRecords: the k2 records one after the other; weatherBlocks: k3 x 50 bytes.
std::vector<uint8_t> set_init_positions_write(const std::vector<LakeObjectEntry>& objects,
                                              int32_t humanCount,
                                              const std::vector<uint8_t>& humanRecords,
                                              const std::vector<uint8_t>& weatherBlocks);
// Counts are unsigned and summed in 64 bits: 28 k1 <= n - 20, every human
// record inside what is left, every weather block whole with its second
// field 0.
int32_t set_init_positions_read(const uint8_t* payload, size_t n, SetInitPositions* out);
// What a client takes of the same body, part by part: the objects only when
// all k1 fit (objectsFit), the human records up to the first one that does
// not fit (humansWhole false from there; none when the objects did not fit,
// as the records lie behind them), and the weather blocks only after every
// human record and only when every block reads.
struct SetInitPositionsParts {
    bool objectsFit = false, humansWhole = false;
};
int32_t set_init_positions_read_parts(const uint8_t* payload, size_t n, SetInitPositions* out,
                                      SetInitPositionsParts* parts);

// GAME_START_MSG (28), n = 32: 12 zero  16 has-clock byte  20 countdown s
//   24 seconds left  28 weather changes queued  32 seconds to the next change
struct GameStartBody {
    uint8_t hasClock = 0;
    int32_t countdown = 0, secondsLeft = 0, weatherChanges = 0, weatherSeconds = 0;
};
std::vector<uint8_t> game_start_write(const GameStartBody& start);
int32_t game_start_read(const uint8_t* payload, size_t n, GameStartBody* out);

// PLAYER_COMMAND_WALK_MSG (31), n = 40 + 8 k:
//   12 human  16 hole handle  20 heading  24 k  28 endurance base (double)
//   36 endurance state byte  40 k points of x, y
struct WalkPoint {
    int32_t x = 0, y = 0;
};
struct WalkBody {
    int32_t human = -1, hole = -1, heading = 0;
    double endurance = 0.0;
    uint8_t enduranceState = 0;
    std::vector<WalkPoint> points;
};
constexpr uint32_t WALK_MAX_POINTS = 256;
std::vector<uint8_t> walk_write(const WalkBody& walk);
// 2 <= k <= (n - 36) / 8 and k <= 256.
int32_t walk_read(const uint8_t* payload, size_t n, WalkBody* out);

// PLAYER_COMMAND_ACTION_MSG (32), n = 40: 12 human  16 code  20 value 1
//   24 value 2 (a client's hole handle)  28 x  32 y  36 heading or z
//   40 wait delay (-1)
struct ActionBody {
    int32_t human = -1;
    uint32_t code = 0;
    int32_t value1 = 0, value2 = 0, x = 0, y = 0, z = 0, wait = -1;
};
std::vector<uint8_t> action_write(const ActionBody& action);
int32_t action_read(const uint8_t* payload, size_t n, ActionBody* out);

// PLAYER_COMMAND_ENDURANCE_MSG (53), n = 20: 12 human  16 value (float)  20 state byte.
std::vector<uint8_t> endurance_write(int32_t human, float value, uint8_t state);
int32_t endurance_read(const uint8_t* payload, size_t n, int32_t* human, float* value,
                       uint8_t* state);

// HUMAN_STATE_MSG (59), n = 20: 12 human  16 species  20 weight (g).
std::vector<uint8_t> human_state_write(int32_t human, int32_t species, int32_t weight);
int32_t human_state_read(const uint8_t* payload, size_t n, int32_t* human, int32_t* species,
                         int32_t* weight);

// HUMAN_ANIMATION_MSG (68): 12 human (-1 every human)  16 0  20 move
//   24 the move record to the end of the message.
struct HumanAnimationBody {
    int32_t human = -1;
    uint32_t flag = 0;
    int32_t move = 0;
    const uint8_t* record = nullptr; // into the read payload
    size_t recordSize = 0;
};
std::vector<uint8_t> human_animation_write(int32_t human, int32_t move,
                                           const std::vector<uint8_t>& record, uint32_t flag = 0);
int32_t human_animation_read(const uint8_t* payload, size_t n, HumanAnimationBody* out);

// IS_BITING_REQ (33), n = 40: 12 human  16 lure group (i8)  17 lure index (i8)
//   20 x  24 y  28 jig 1  32 jig 2  36 jig 3 (i8)  37 line class (i8)
//   38 bait kind (i8)  39, 40, 41 bait values (i8)  42 jig 4 (i8)
struct BiteRequestBody {
    int32_t human = -1;
    int8_t lureGroup = -1, lureIndex = -1;
    int32_t x = 0, y = 0, jig1 = 0, jig2 = 0;
    int8_t jig3 = 0, lineClass = 10, baitKind = -1;
    int8_t bait[3] = {0, 0, 0};
    int8_t jig4 = 0;
};
std::vector<uint8_t> bite_request_write(const BiteRequestBody& request);
int32_t bite_request_read(const uint8_t* payload, size_t n, BiteRequestBody* out);

// IS_BITING_RESP (34), n = 56: 12 bite id  16 outcome  20 species (i16)
//   24 weight + threshold  28 fight 1 (i16)  32 fight 2 (float)  36 curve (i16)
//   38 percentage (i16)  40 threshold (i16)  42 start offset (u16)
//   44 divisor (u16)  46 fight mode (i16)  48 x  52 y  56 echoed jig 2 (i16)
struct BiteResponseBody {
    int32_t biteId = 0;
    uint32_t outcome = 0;
    int16_t species = 0;
    int32_t weightPlusThreshold = 0;
    int16_t fight1 = 0;
    float fight2 = 0.0f;
    int16_t curve = 0, percentage = 0, threshold = 0;
    uint16_t startOffset = 0, divisor = 0;
    int16_t fightMode = 0;
    int32_t x = 0, y = 0;
    int16_t echo = 0;
    // The weight: offset 24 less the threshold's 16 bits read unsigned; below
    // 0 marks an invalid weight.
    int64_t weight() const {
        return static_cast<int64_t>(weightPlusThreshold) - static_cast<uint16_t>(threshold);
    }
};
std::vector<uint8_t> bite_response_write(const BiteResponseBody& response);
int32_t bite_response_read(const uint8_t* payload, size_t n, BiteResponseBody* out);

// IS_BITING_CATCH_MSG (35), n = 24: 12 human  16 bite id  20 time  24 landed.
struct BiteCatchBody {
    int32_t human = -1, biteId = 0, time = 0;
    uint32_t landed = 0;
};
std::vector<uint8_t> bite_catch_write(const BiteCatchBody& c);
int32_t bite_catch_read(const uint8_t* payload, size_t n, BiteCatchBody* out);

// SOUND_PLAY_MSG (36), n = 44: 12 instance  16 sound  20 volume (float)  24 x
//   28 y  32 emitter 1  36 emitter 2  40 flag 1  41 flag 2  42 flag 4
//   43 flag 3  44 emitter 3
struct SoundPlayBody {
    int32_t instance = 0, sound = 0;
    float volume = 1.0f;
    int32_t x = 0, y = 0, emitter1 = 0, emitter2 = 0;
    uint8_t flag1 = 0, flag2 = 0, flag4 = 0, flag3 = 0;
    int32_t emitter3 = 0;
};
std::vector<uint8_t> sound_play_write(const SoundPlayBody& s);
int32_t sound_play_read(const uint8_t* payload, size_t n, SoundPlayBody* out);

// ADD_PLAYERS_MSG (43), n = 16 + records: 12 k  16 k pairs of a cup player
// blob (its first word its size) and a human sync record (its first int16
// its length), then 4 spare bytes.
struct AddedPlayer {
    ByteSpan cupPlayer;
    ByteSpan human;
};
constexpr size_t CUP_PLAYER_BLOB_MIN = 8;
std::vector<uint8_t> add_players_write(int32_t count, const std::vector<uint8_t>& records);
int32_t add_players_read(const uint8_t* payload, size_t n, std::vector<AddedPlayer>* out);

// FISH_BAG_ERROR_MSG (55), n = 24 + a + b: 12 a  16 b  20 own bag (a bytes)
//   20 + a the host's bag as held (b bytes)  20 + a + b catches reported.
struct FishBagError {
    ByteSpan own, reported;
    int32_t catchesReported = 0;
};
std::vector<uint8_t> fish_bag_error_write(const uint8_t* own, size_t a, const uint8_t* reported,
                                          size_t b, int32_t catchesReported);
// a and b >= 0, summed in 64 bits.
int32_t fish_bag_error_read(const uint8_t* payload, size_t n, FishBagError* out);

// CATCH_ENTRY_MSG (60), n = 40 + L: 12 day  16 month  20 year  24 hour
//   28 minute  32 second  36 L  40 the catch bag (L bytes)  then 4 spare.
struct CatchEntryBody {
    int32_t day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    ByteSpan bag;
};
std::vector<uint8_t> catch_entry_write(const CatchEntryBody& entry, const uint8_t* bag,
                                       size_t size);
// 0 <= L <= n - 36.
int32_t catch_entry_read(const uint8_t* payload, size_t n, CatchEntryBody* out);

// INTERMEDIATE_RESULTS_MSG (52), n = 12 + B: the results block at 12.
std::vector<uint8_t> intermediate_results_message_write(const std::vector<uint8_t>& block);
int32_t intermediate_results_message_read(const uint8_t* payload, size_t n, ByteSpan* block);

// NET_RECORDS_IMPROVEMENTS_MSG (56), n = 12 + B: 12 progress (i16)
//   14 100 or -1 (i16)  16 the improvements block, read only when both are -1.
// Every host writes the block, progress reports too: n of 16 or less is
// refused (MESSAGE_SHORT) and the client drops it unread.
struct RecordsImprovements {
    int16_t progress = -1, hundred = -1;
    ByteSpan block;
    bool isResult() const { return progress == -1 && hundred == -1; }
};
std::vector<uint8_t> records_improvements_write(int16_t progress, int16_t hundred,
                                                const uint8_t* block, size_t size);
int32_t records_improvements_read(const uint8_t* payload, size_t n, RecordsImprovements* out);

// BAIT_USAGE_MSG (50), n = 28: ten i16 amounts at 12.
std::vector<uint8_t> bait_usage_write(const int16_t amounts[10]);
int32_t bait_usage_read(const uint8_t* payload, size_t n, int16_t amounts[10]);

// LURE_AVAILABILITY_MSG (61), n = 56: 16 bytes per group at 12, 28, 44.
std::vector<uint8_t> lure_availability_write(const uint8_t flags[3][16]);
int32_t lure_availability_read(const uint8_t* payload, size_t n, uint8_t flags[3][16]);

// ROD_SETUP_MSG (62), n = 28: 12 + r group  16 + r index  20 + r bait
//   24 + r settings (255 none)  28 selected rod.
struct RodSetupBody {
    uint8_t group[4] = {255, 255, 255, 255};
    uint8_t index[4] = {255, 255, 255, 255};
    uint8_t bait[4] = {255, 255, 255, 255};
    uint8_t settings[4] = {255, 255, 255, 255};
    uint8_t selected = 0;
};
std::vector<uint8_t> rod_setup_write(const RodSetupBody& rods);
int32_t rod_setup_read(const uint8_t* payload, size_t n, RodSetupBody* out);
