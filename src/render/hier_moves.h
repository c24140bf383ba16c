#pragma once
// Hier_moves: the moves table of an animated part tree. Every move has a
// length, a next move, a name, per part slot up to 15 keys (time and three
// values), a disabled flag per part and a continue flag. Read from the
// "<STARTMOVES>" section of a part-tree script, or one move at a time from
// the record the network game carries.
//
// Key times and values are int16: a key time t means int(t x time scale)
// milliseconds, a value v means v x value scale (degrees for angles, world
// units on the position track). The key slot of part number n holds that
// part's keys; the slot whose number is the part count holds the position
// track, so a table has one slot more than a model has parts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t HIER_MAX_PARTS = 40;
constexpr int32_t HIER_MAX_CHILDREN = 30;
constexpr int32_t HIER_MAX_MOVES = 70;
constexpr int32_t HIER_MAX_KEYS = 15;
// Part slots and the position track of a model of HIER_MAX_PARTS parts.
constexpr int32_t HIER_KEY_SLOTS = HIER_MAX_PARTS + 1;
constexpr int32_t HIER_MOVE_NAME_SIZE = 30; // 29 characters and the terminator
constexpr int32_t HIER_MODEL_NAME_SIZE = 101;
constexpr int32_t HIER_SCRIPT_NAME_SIZE = 81;
// Script lines are cut to this many characters.
constexpr int32_t HIER_SCRIPT_LINE_MAX = 199;
// Scripts importing the moves of scripts that import again stop here.
constexpr int32_t HIER_MAX_IMPORT_DEPTH = 8;
// The fixed part of a network move record before its disabled flags.
constexpr int32_t HIER_MOVE_RECORD_HEADER = 36;

struct HierKey {
    int16_t time = 0;
    int16_t v[3] = {};
};

// The keys of every move by part slot. A move's slots are made (all zero)
// when one of its keys is first written: most models have one move or a
// few of the 70, and a move without keys reads as zeros.
class HierKeyTable {
public:
    using Slot = HierKey[HIER_MAX_KEYS];
    // The move's slots (0 <= move < HIER_MAX_MOVES), made when missing.
    Slot* operator[](int32_t move);
    const Slot* operator[](int32_t move) const;
    // The move's slots, null while it has none.
    Slot* find(int32_t move);
    // Every move back to no keys.
    void clear();

private:
    struct MoveKeys {
        Slot slots[HIER_KEY_SLOTS] = {};
    };
    std::unique_ptr<MoveKeys> moves_[HIER_MAX_MOVES];
};

class Hier_moves {
public:
    Hier_moves();
    Hier_moves(const Hier_moves&) = delete;
    Hier_moves& operator=(const Hier_moves&) = delete;

    // Reads the moves of a script; 0, or -1 (then no move is defined).
    int read_script(const char* path, int32_t partCount);
    // The same over the lines of a script already read (imports are read
    // from their own files).
    int read_lines(const std::vector<std::string>& lines, int32_t partCount);
    // The first move 0..move count - 1 whose name equals the text exactly
    // (case counts), else -1.
    int find_move(const char* name) const;
    // Multiplies every key time of the move and its length by the factor,
    // each truncated to an integer.
    void scale_move(float factor, int32_t move);
    // Fills one move from a network move record of recordLength bytes:
    //   0  int32  not read here
    //   4  int32  P, part slots        8  int32  K, keys per slot
    //   12 int32  N, name length       16 int32  next move
    //   20 int32  length               24 int32  continue flag (non-zero = 1)
    //   28 float  time scale           32 float  value scale
    //   36 P bytes: disabled flag of each part slot
    //   then P x K keys of four int16 (time, value 1..3), slot by slot
    //   then N bytes of name
    // False (nothing changed) for a move outside 0..69, negative counts, or a
    // record shorter than that layout; the first 41 slots and 15 keys are
    // taken, the name keeps 29 characters.
    bool set_move_from_message(int32_t move, const uint8_t* record, int64_t recordLength);
    // Copies the pending scales of every move into the applied ones when the
    // pending flag is set, and clears it.
    void apply_pending_scales();
    // Sets the pending scales of one move (owners slow moves down with it).
    void set_pending_scales(int32_t move, float timeScale, float valueScale);

    // The move's length in ms with its time scale; 0 outside the table.
    int32_t scaled_length(int32_t move) const;
    // The three values of a key slot at a time in the move (ms, scales
    // applied), interpolated between the keys around it; before the first
    // key the first key's values, after the last the last key's; a slot
    // without keys gives zeros.
    void values_at(int32_t move, int32_t slot, int32_t elapsed, float out[3]) const;

    // Clears next move, length, name, keys and disabled flags of every move;
    // move count 0.
    void clear();

    int32_t nextMove[HIER_MAX_MOVES];
    int32_t length[HIER_MAX_MOVES];
    HierKeyTable keys; // keys[move][slot][key]
    // Keys in use per move and slot (the rest stay zero).
    uint8_t keyCount[HIER_MAX_MOVES][HIER_KEY_SLOTS];
    char name[HIER_MAX_MOVES][HIER_MOVE_NAME_SIZE];
    int32_t partCount = 0;  // of the owning model, given to the reader
    int32_t keyCounter = 0; // keys read so far for the current slot (reader state)
    float timeScale[HIER_MAX_MOVES];
    float valueScale[HIER_MAX_MOVES];
    float pendingTimeScale[HIER_MAX_MOVES];
    float pendingValueScale[HIER_MAX_MOVES];
    uint8_t pendingScalesFlag = 0;
    int32_t moveCount = 0; // the last move defined + 1
    uint8_t disabled[HIER_MAX_MOVES][HIER_MAX_PARTS];
    // 1: after switching into the move the animation may go on switching in
    // the same step.
    uint8_t continueFlag[HIER_MAX_MOVES];
    // From "<FORCEADVPOLY"; kept, not used by posing.
    std::vector<int32_t> forcedParts;

private:
    int read_script_at(const char* path, int32_t partCount, int depth);
    int read_lines_at(const std::vector<std::string>& lines, int32_t partCount, int depth);
};

// int(v x scale) held inside the int32 range; NaN gives 0.
int32_t hier_scaled_int(double v, double scale);
