#pragma once
// The content tool's second mode: the expected checksums of the start-up
// damage check, computed over the generated installation and written as a
// C++ source that registers them with the game.

#include <filesystem>

// 0, or 1 when the source cannot be written. A file of the table that does
// not exist gets the missing marker (with a warning), so the game shows its
// box for it instead of the build failing.
int write_damage_checksums(const std::filesystem::path& root, const std::filesystem::path& out);
