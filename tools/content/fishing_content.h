#pragma once
// The generators of the ice-hole view's 3D content, and the part and move
// numbers the game's code relies on.

#include <filesystem>
#include <string>
#include <vector>

namespace fishing_content {

// Fish part trees.
constexpr const char* FISH_SCRIPT_FOLDER = "gfx\\3ds/fish/";
constexpr int FISH_PART_FRONT = 0; // head and front body, mouth at the origin
constexpr int FISH_PART_REAR = 1;
constexpr int FISH_PART_TAIL = 2;
constexpr int FISH_MOVE_SWIM = 0; // played from creation, loops

// The larva bait: eight body segments in a chain, head first.
constexpr const char* LARVA_SCRIPT = "gfx\\3ds/toukka.3ds";
constexpr int LARVA_SEGMENTS = 8;

const std::vector<std::string>& fish_script_names();
int write_fish_models(const std::filesystem::path& root);
int write_lure_models(const std::filesystem::path& root);
int write_larva_model(const std::filesystem::path& root);
int write_rod_models(const std::filesystem::path& root);
int write_hook_sprites(const std::filesystem::path& root);

} // namespace fishing_content
