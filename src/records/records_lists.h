#pragma once
// Filters, collectors and marks over lists of record entries. Lists made
// here do not own their entries: they are freed without deleting them.

#include <cstdint>

#include "core/list.h"

class Entry;

// records_filter_entries criteria.
enum RecordsFilter : int32_t {
    RECORDS_FILTER_LAKES = 0,
    RECORDS_FILTER_FISH = 1,
    RECORDS_FILTER_RACES = 2,
    RECORDS_FILTER_TEAM_RACES = 3,
    RECORDS_FILTER_NAME_ID = 4,
    RECORDS_FILTER_TEAM_ID = 5,
    RECORDS_FILTER_LAKE_ID = 6,
    RECORDS_FILTER_SPECIES = 7,
    RECORDS_FILTER_GAME_LENGTH = 8,
    RECORDS_FILTER_HEAVIEST_PER_SPECIES = 9,
    RECORDS_FILTER_BEST_PER_LENGTH = 10,
    RECORDS_FILTER_BEST_TEAM_PER_LENGTH = 11,
    RECORDS_FILTER_FIRST_N = 12,
};

// Appends every entry of source to target; both cursors end on the first node.
void records_append_entries(List* source, List* target);
void records_collect_by_name(List* list, List* out, int32_t nameId);
void records_collect_by_lake(List* list, List* out, int32_t lakeId);
void records_collect_fish_by_species(List* list, List* out, int32_t species);
// The name entries that belong to a local profile.
void records_collect_keyed_names(List* names, List* out);
// Removes (without deleting) the entries that do not meet the criterion.
void records_filter_entries(List* list, int32_t criterion, int32_t value);
void records_clear_flags(List* list);
// For the first n entries (all for n < 0): mode 1 ANDs the bits into the
// flag word, mode 0 ORs them in.
void records_mark_entries(List* list, int32_t bits, int32_t mode, int32_t n);
// Removes, from the end to the start, every entry whose flag word AND mask
// equals value; deletes it too with del. True when any was removed.
bool records_remove_flagged(List* list, int32_t value, bool del, int32_t mask);
// Entries with the new mark of a lake (-1 any) that are fish of the species
// (-1 any) or competitions of the game length (-1 any).
int32_t records_count_new_entries(List* list, int32_t lakeId, int32_t species, int32_t gameLength);
// After a merge: entries that stand in no best list lose their new mark.
void records_keep_new_marks_in_best_lists(class Records* records);

// A letter of the game set with its case folded (ASCII and the Finnish letters).
uint8_t records_fold_letter(uint8_t c);
