// The lake picture behind the ice-hole view: grabbed from the lake view when
// the hole view opens and drawn over the whole screen at half brightness.
#include "session/dimmed_backdrop.h"

#include <cmath>

#include "core/settings.h"
#include "render/texture_wrapper.h"

void draw_dimmed_backdrop(TextureWrapper* backdrop) {
    if (!backdrop) return;
    // Every tile of the picture takes the tint.
    backdrop->set_tint(true, 127, 127, 127);
    const int32_t w = backdrop->width(), h = backdrop->height();
    int32_t sourceX = 0, sourceWidth = w;
    const int32_t adjust = g_settings ? g_settings->AspectRatioAdjust : 0;
    // A letterboxed screen shows only the centre of the grabbed picture.
    if (adjust == 1) {
        sourceX = static_cast<int32_t>(std::lround(0.1 * w));
        sourceWidth = static_cast<int32_t>(std::lround(0.8 * w));
    } else if (adjust == 2) {
        sourceX = static_cast<int32_t>(std::lround(0.2 * w));
        sourceWidth = static_cast<int32_t>(std::lround(0.6 * w));
    }
    const int32_t sw = settings_screen_width() > 0 ? settings_screen_width() : w;
    const int32_t sh = settings_screen_height() > 0 ? settings_screen_height() : h;
    backdrop->draw(sourceX, 0, sourceWidth, h, 0, 0, sw, sh);
}
