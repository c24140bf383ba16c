#pragma once
// The entries of the records database: one class per kind, each writing and
// reading its own compact binary record (layouts in record_entry.cpp).
//
// Every record starts with a tag byte, a version byte and an int16 length
// (the bytes before the checksum), and ends with an int32 checksum
// (record_codec.h). A reader takes nothing past the chunk it was given:
// lengths, text lengths and counts that do not fit the chunk or their field
// make the entry not valid, and so do species and lures outside their
// tables.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/sortable.h"
#include "records/record_codec.h"

// Type tags.
constexpr int32_t ENTRY_TAG_HEADER = 49;    // '1'
constexpr int32_t ENTRY_TAG_LAKE = 50;      // '2'
constexpr int32_t ENTRY_TAG_TEAM = 51;      // '3'
constexpr int32_t ENTRY_TAG_NAME = 52;      // '4'
constexpr int32_t ENTRY_TAG_FISH = 53;      // '5'
constexpr int32_t ENTRY_TAG_RACE = 54;      // '6'
constexpr int32_t ENTRY_TAG_TEAM_RACE = 55; // '7'

// Flag-word values.
constexpr int32_t ENTRY_FLAG_PASS = 1; // repairs, pruning, best-list rebuild
constexpr int32_t ENTRY_FLAG_NEW = 2;  // copied in by a merge

constexpr int32_t RECORD_TEXT_SIZE = 200; // text fields: at most 199 characters
constexpr int32_t RECORD_MAX_TEXT = RECORD_TEXT_SIZE - 1;
constexpr int32_t TEAM_MAX_MEMBERS = 20;
constexpr int32_t RECORD_SPECIES_COUNT = 33; // index 0 unused; species 1..32

// Game keys that mean "no key".
constexpr int32_t GAME_KEY_NONE = 0;
constexpr int32_t GAME_KEY_DEFAULT = 123456789;
inline bool game_key_is_set(int32_t key) {
    return key != GAME_KEY_NONE && key != GAME_KEY_DEFAULT;
}

struct RecordDateTime {
    int32_t day = 1, month = 3, year = 2006, hour = 9, minute = 0;
    bool equals(const RecordDateTime& o) const {
        return day == o.day && month == o.month && year == o.year && hour == o.hour &&
               minute == o.minute;
    }
};

// The sort value of a fish or competition: its weight plus a small fraction
// that grows with the real date (and the game-time minute), so later records
// order above earlier ones of the same weight; an entry without the new mark
// lies just above a new one of the same date.
double record_sort_value(int32_t weight, const RecordDateTime& realDate, int32_t gameMinute,
                         bool newMark);

class Entry : public sortable {
public:
    ~Entry() override = default;

    // A new record (empty for kinds that are not stored); extraTagBits are
    // ORed into the tag byte.
    virtual std::vector<uint8_t> serialize(uint8_t extraTagBits) = 0;
    // Reads one record of size bytes. -1 (and not valid) when its tag is not
    // this kind's; otherwise 0, with the version byte reported and valid set
    // only when every check passes.
    virtual int deserialize(const uint8_t* record, size_t size, int* version) = 0;
    virtual double value() { return storedValue; }
    bool isValid() const { return valid != 0; }
    void setValid(bool v) { valid = v ? 1 : 0; }
    virtual int32_t typeTag() const = 0;
    virtual int32_t lakeId() const { return -1; }
    virtual int32_t nameId() const { return -1; }
    virtual int32_t teamId() const { return -1; }
    virtual bool sameAs(Entry* other) = 0;

    int32_t flags = 0; // in memory only
    int32_t valid = 1;
    double storedValue = 0.0; // sort value, or the id while ids are allocated
};

class RecordHeaderEntry : public Entry {
public:
    // Two fresh random identities.
    RecordHeaderEntry();
    std::vector<uint8_t> serialize(uint8_t extraTagBits) override;
    int deserialize(const uint8_t* record, size_t size, int* version) override;
    double value() override { return 0.0; }
    int32_t typeTag() const override { return ENTRY_TAG_HEADER; }
    bool sameAs(Entry*) override { return false; }

    int32_t textPresent = 0;
    int32_t identity1 = 0, identity2 = 0;
    std::string text;
};

class LakeEntry : public Entry {
public:
    std::vector<uint8_t> serialize(uint8_t extraTagBits) override;
    int deserialize(const uint8_t* record, size_t size, int* version) override;
    const char* nameKey() override { return name.c_str(); }
    int32_t typeTag() const override { return ENTRY_TAG_LAKE; }
    bool sameAs(Entry* other) override;

    int32_t id = 0;
    std::string name;
};

class TeamEntry : public Entry {
public:
    std::vector<uint8_t> serialize(uint8_t extraTagBits) override;
    int deserialize(const uint8_t* record, size_t size, int* version) override;
    int32_t typeTag() const override { return ENTRY_TAG_TEAM; }
    bool sameAs(Entry* other) override;

    int32_t id = 0;
    std::string name, second;
    std::string members[TEAM_MAX_MEMBERS];
    int32_t teamValue = 0;
    int32_t memberCount = 0;
    int32_t extra2 = 0, extra3 = 0;
};

class NameEntry : public Entry {
public:
    std::vector<uint8_t> serialize(uint8_t extraTagBits) override;
    int deserialize(const uint8_t* record, size_t size, int* version) override;
    int32_t typeTag() const override { return ENTRY_TAG_NAME; }
    bool sameAs(Entry* other) override;

    int32_t id = 0;
    std::string name, second;
    int32_t extra1 = 0;
    int32_t profileId = 0; // the local profile the name belongs to; 0 none
    int32_t extra2 = 0, extra3 = 0;
};

class FishEntry : public Entry {
public:
    std::vector<uint8_t> serialize(uint8_t extraTagBits) override;
    int deserialize(const uint8_t* record, size_t size, int* version) override;
    int32_t typeTag() const override { return ENTRY_TAG_FISH; }
    int32_t lakeId() const override { return lake; }
    int32_t nameId() const override { return name; }
    // Fish sort by their species' name in the current language.
    const char* nameKey() override;
    bool sameAs(Entry* other) override;

    int32_t weight() const;
    void setWeight(int32_t grams);
    void getDate(RecordDateTime* out) const { *out = realDate; }
    void getGameTime(RecordDateTime* out) const { *out = gameTime; }
    double sortValue() const;

    int32_t species = 0;
    int32_t lake = 0;
    float lakeVersion = 0.0f;
    float gameVersion = 0.0f;
    int32_t lureGroup = 0, lureIndex = 0;
    int32_t bait = 0;           // 0..15 stored
    int32_t catchAttribute = 0; // one byte stored
    int32_t rod = -1;           // 0..14, -1 none
    RecordDateTime realDate;
    RecordDateTime gameTime{1, 3, 0, 9, 0};
    int32_t name = 0;
    int32_t temperature = 0, cloudiness = 0, precipitation = 0, windDirection = 0, windSpeed = 0;
    int32_t positionX = -1, positionY = -1;
    int32_t positionZ = 0; // stored as int16
    int32_t holeIndex = -1;
    int32_t networkRole = 0; // 0 single player, 1 host, 2 network client
    int32_t gameKey = GAME_KEY_DEFAULT;

private:
    uint32_t weightMasked_ = RECORD_MEMORY_MASK_FISH; // a weight of 0
};

class RaceEntry : public Entry {
public:
    std::vector<uint8_t> serialize(uint8_t extraTagBits) override;
    int deserialize(const uint8_t* record, size_t size, int* version) override;
    int32_t intKey() override { return gameLength; }
    int32_t typeTag() const override { return ENTRY_TAG_RACE; }
    int32_t lakeId() const override { return lake; }
    int32_t nameId() const override { return name; }
    bool sameAs(Entry* other) override;

    int32_t total() const;
    void setTotal(int32_t grams);
    void getDate(RecordDateTime* out) const { *out = realDate; }
    void getGameStart(RecordDateTime* out) const { *out = gameStart; }
    void getGameEnd(RecordDateTime* out) const { *out = gameEnd; }
    int32_t speciesCount() const; // species with a count above 0
    double sortValue() const;

    int32_t fishCount = 0;
    int32_t speciesWeight[RECORD_SPECIES_COUNT] = {};
    int32_t speciesCounts[RECORD_SPECIES_COUNT] = {};
    int32_t lake = 0;
    int32_t startPlace = 0;
    float lakeVersion = 0.0f;
    float gameVersion = 0.0f;
    int32_t gameLength = 0;
    RecordDateTime realDate;
    RecordDateTime gameStart{1, 3, 0, 9, 0};
    RecordDateTime gameEnd{1, 3, 0, 9, 0};
    int32_t name = 0;
    int32_t cloudiness = 0, precipitation = 0, windDirection = 0, windSpeed = 0, temperature = 0;
    int32_t gameType = 1;
    int32_t networkRole = 0;
    int32_t gameKey = GAME_KEY_NONE;

private:
    uint32_t totalMasked_ = RECORD_MEMORY_MASK_RACE;
};

// A team competition is kept in memory only: it makes no record, and a
// record that claims to be one reads back not valid.
class TeamRaceEntry : public Entry {
public:
    std::vector<uint8_t> serialize(uint8_t) override { return {}; }
    int deserialize(const uint8_t* record, size_t size, int* version) override;
    int32_t intKey() override { return gameLength; }
    int32_t typeTag() const override { return ENTRY_TAG_TEAM_RACE; }
    int32_t lakeId() const override { return lake; }
    int32_t teamId() const override { return team; }
    bool sameAs(Entry* other) override;

    int32_t total() const;
    void setTotal(int32_t grams);

    int32_t fishCount = 0;
    int32_t memberValues[TEAM_MAX_MEMBERS] = {};
    int32_t memberValues2[TEAM_MAX_MEMBERS] = {};
    int32_t memberCount = 0;
    int32_t afterMembers = 0;
    int32_t lake = 0;
    float lakeVersion = 0.0f, gameVersion = 0.0f;
    int32_t gameLength = 0;
    RecordDateTime realDate;
    RecordDateTime gameStart{1, 3, 0, 9, 0};
    RecordDateTime gameEnd{1, 3, 0, 9, 0};
    int32_t team = 0;
    int32_t weather[5] = {};
    int32_t gameType = 1;
    int32_t networkRole = 0;
    int32_t gameKey = GAME_KEY_NONE;

private:
    uint32_t totalMasked_ = RECORD_MEMORY_MASK_TEAM_RACE;
};

// A new entry of the kind a tag byte names (bit 0x40 ignored); null for
// other bytes.
Entry* record_entry_for_tag(uint8_t tag);
