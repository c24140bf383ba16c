#pragma once
// Stand-in for the merge of two records databases, replaced by the real
// merge and records exchange: it takes nothing.

class Records;

// Merges other's entries into records; true when entries were taken.
bool records_merge(Records* records, Records* other, int flags);
