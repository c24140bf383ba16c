/*
 * Stores a text colour; drawing and cache sweeping do nothing.
 */
#include "render/font_standin.h"

void font::set_color(uint8_t r, uint8_t g, uint8_t b) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
}

void font::draw_text(int, int, const char*) {}

void sweep_all_font_caches() {}
