#pragma once
// The protection of stored records: every mask, the species code table and
// the salt arithmetic in one place, so writer and reader always agree.
// Files written with other values read back as damaged (every record drops).
//
// Salted numbers (a fish weight, a competition total, a species weight) are
// stored twice: once combined with the record's salt byte one way, and once
// (the check value) another way; a record whose two copies disagree is not
// valid.

#include <cstddef>
#include <cstdint>

// Tag bit of the daily records files' records.
constexpr uint8_t RECORD_DAILY_TAG_BIT = 0x40;

// Masks of the stored text bytes.
constexpr uint8_t RECORD_MASK_LAKE_NAME = 0x5B;
constexpr uint8_t RECORD_MASK_NAME = 0x3D;
constexpr uint8_t RECORD_MASK_NAME_SECOND = 0x71;
constexpr uint8_t RECORD_MASK_TEAM_NAME = 0x29;
constexpr uint8_t RECORD_MASK_TEAM_SECOND = 0x4E;
constexpr uint8_t RECORD_MASK_TEAM_MEMBER = 0x63;

// Masks of stored numbers.
constexpr uint32_t RECORD_MASK_IDENTITY = 0x3C5A96E1u;
constexpr uint32_t RECORD_MASK_POSITION_X = 0x2468ACE1u;
constexpr uint32_t RECORD_MASK_POSITION_Y = 0x13579BDFu;
constexpr uint32_t RECORD_MASK_GAME_KEY = 0x5AA5C33Cu;

// Masks of weights kept in memory (a reader unmasks them).
constexpr uint32_t RECORD_MEMORY_MASK_FISH = 0x6B2D914Fu;
constexpr uint32_t RECORD_MEMORY_MASK_RACE = 0x4F19D2A7u;
constexpr uint32_t RECORD_MEMORY_MASK_TEAM_RACE = 0x7A3C5E81u;

// The competitions written by game versions in this range combine the salt
// of their species weights with the species number instead of its code.
constexpr float RECORD_SPECIES_NUMBER_SALT_FROM = 0.50f;
constexpr float RECORD_SPECIES_NUMBER_SALT_BELOW = 0.60f;

// Species 0..32 to its stored code, and back (-1 for a code of no species).
uint8_t record_species_code(int32_t species);
int32_t record_species_from_code(uint8_t code);

// A fresh salt: 11..249, never a multiple of 10.
uint8_t record_draw_salt();

// A salted number's stored form and its check value, and the number back
// from the stored form; record_salted_check tells whether a check value
// belongs to a number.
uint32_t record_salted_store(int32_t value, uint8_t salt);
int32_t record_salted_load(uint32_t stored, uint8_t salt);
uint32_t record_salted_check(int32_t value, uint8_t salt);

// A species weight of a competition item; factor is the species code (or
// the species number for the early version range).
uint32_t record_species_weight_store(int32_t weight, uint8_t salt, int32_t factor);
int32_t record_species_weight_load(uint32_t stored, uint8_t salt, int32_t factor);

// The record checksum: the XOR of the bytes read as little-endian 32-bit
// words, a last partial word padded with zeros.
uint32_t record_checksum(const uint8_t* data, size_t length);
