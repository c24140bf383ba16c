#pragma once
// The text ids of the tackle's display names, shared by the tackle box and
// the records' text export (which writes them in a language of its own).

#include <cstdint>

// "-": the name of anything outside the tables.
constexpr int32_t TEXT_TACKLE_NO_NAME = 1164;

// Lure group 0..2, index 0..15.
constexpr int32_t lure_name_text_id(int32_t group, int32_t index) {
    constexpr int32_t first[3] = {1165, 1181, 1197};
    return group >= 0 && group < 3 && index >= 0 && index < 16 ? first[group] + index
                                                               : TEXT_TACKLE_NO_NAME;
}

// Bait number 0..9.
constexpr int32_t bait_name_text_id(int32_t number) {
    return number >= 0 && number <= 9 ? 1154 + number : TEXT_TACKLE_NO_NAME;
}

// Rod 0..3.
constexpr int32_t rod_name_text_id(int32_t number) {
    return number >= 0 && number < 4 ? 1213 + number : TEXT_TACKLE_NO_NAME;
}
