#pragma once
// Stand-in: the day files of the result logs, until the result logs are
// built. Counting finds no day files; pruning deletes nothing.

#include <cstdint>

// The number of days of result logs on disk.
int32_t resultlog_count_days();
// Deletes all but the newest days of result logs of each kind.
void resultlog_prune(int32_t days);
