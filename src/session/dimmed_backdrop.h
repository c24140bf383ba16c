#pragma once
// The lake picture behind the ice-hole view.

class TextureWrapper;

// Draws the grabbed lake picture at half brightness over the screen
// (letterboxed as AspectRatioAdjust asks).
void draw_dimmed_backdrop(TextureWrapper* backdrop);
