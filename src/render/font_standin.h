#pragma once
// Stand-in for the bitmap fonts, replaced by the real fonts: nothing is drawn.

#include <cstdint>

class font {
public:
    void set_color(uint8_t r, uint8_t g, uint8_t b);
    // Draws a game-set text at (x, y).
    void draw_text(int x, int y, const char* text);

    uint8_t colour[3] = {255, 255, 255};
};

// Frees the text meshes of every font that were not drawn since the last sweep.
void sweep_all_font_caches();
