// Every picture and sprite the lake info, results, settings and notice
// screens load is installed: the menu backgrounds at each size, the scroll
// arrows, the slider knob and tooltip, the check boxes, and the support and
// terms pages the notices open.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/file_utils.h"
#include "core/folders.h"

namespace {

bool installed(const std::string& path) {
    set_installation_folder(PV2_GAME_DIR);
    const std::string resolved = resolve_content_path(path.c_str());
    std::error_code ec;
    return std::filesystem::is_regular_file(resolved, ec) &&
           std::filesystem::file_size(resolved, ec) > 0;
}

TEST(SideScreensContent, EveryPictureAndSpriteTheScreensLoadIsInstalled) {
    const char* const pictures[] = {"name", "pause", "menu", "alku", "load", "results", "cupres"};
    const char* const folders[] = {"gfx\\pic/menu/", "gfx\\pic/menu/1280x720/",
                                   "gfx\\pic/menu/1920x1080/"};
    for (const char* folder : folders)
        for (const char* picture : pictures)
            EXPECT_TRUE(installed(std::string(folder) + picture + ".pcx")) << folder << picture;
    const char* const sprites[] = {"gfx\\spr/scroll/s_up_a.spr",   "gfx\\spr/scroll/s_up_d.spr",
                                   "gfx\\spr/scroll/s_down_a.spr", "gfx\\spr/scroll/s_down_d.spr",
                                   "gfx\\spr/scroll/y_up_a.spr",   "gfx\\spr/scroll/y_up_d.spr",
                                   "gfx\\spr/scroll/y_down_a.spr", "gfx\\spr/scroll/y_down_d.spr",
                                   "gfx\\spr/slider/tiny_p.spr",   "gfx\\spr/slider/tiny_f.spr",
                                   "gfx\\spr/slider/tooltip.spr",  "gfx\\spr/check/chk_b0.spr",
                                   "gfx\\spr/check/chk_b1.spr",    "gfx\\spr/check/chk_b2.spr",
                                   "gfx\\spr/check/chk_b3.spr"};
    for (const char* sprite : sprites)
        EXPECT_TRUE(installed(sprite)) << sprite;
    for (const char* page : {"support_fi.html", "support_en.html", "license_fi.html",
                             "license_en.html", "license_ru.html", "license_ua.html"})
        EXPECT_TRUE(installed(std::string("data\\") + page)) << page;
    set_installation_folder(nullptr);
}

} // namespace
