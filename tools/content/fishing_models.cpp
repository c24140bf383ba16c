// The content of the ice-hole view's scene: fish, lures with their baits and
// hooks, the larva bait, the rods and reels, and the hook pictures.
#include "fishing_content.h"
#include "generator.h"

namespace {

int write_fishing_models(const std::filesystem::path& root) {
    using namespace fishing_content;
    if (write_fish_models(root) != 0) return 1;
    if (write_lure_models(root) != 0) return 1;
    if (write_larva_model(root) != 0) return 1;
    if (write_rod_models(root) != 0) return 1;
    if (write_hook_sprites(root) != 0) return 1;
    return 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("fishing_models", write_fishing_models);
