#pragma once
// Two information screens of the start road: the lake check (state 47),
// which scans the lakes folder into the lake list and goes on to
// g_nextAfterLakeCheck, and the terms of use (state 74), whose YES stores
// the acceptance in the settings and goes on to g_nextAfterTerms.

#include <cstdint>

class State;

#include <string>

State* notice_screens_create(int32_t id);

// The records-cleared notice's path line: a path no wider than the body
// (width measured by the caller) stays as it is; a wider one is split at the
// first separator after its middle, or at the middle when none follows, as
// "<before>\\...", a line break, then "...\\<after>".
std::string records_cleared_path_text(const std::string& path, bool wider);
