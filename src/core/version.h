#pragma once
// The program's version text and the build variants read from it.

constexpr const char PV_VERSION_TEXT[] = "v1.9.3 XP";

// The version text names a beta build ("beta", "Beta", "BETA").
bool is_beta_version();
// The version text names a christmas build ("christ", "joulu", "Christ", "Joulu").
bool is_christmas_version();
