#pragma once
// What every screen needs, made once in the first frame (init_graph, mode 1)
// and torn down again before the shut-down (release_graph, mode 49): the
// menu states, the pointer sprites, the camera, the 17 fonts on their 11
// glyph sprites and the records database. free_game_session frees one
// finished or abandoned game.

#include <cstdint>

class camera;
class font;
class sprite;

// The mouse pointer the modes and the frame step draw.
extern sprite* g_pointerSprite;
extern sprite* g_gogSprite;
extern camera* g_camera;
// Draws the pointer sprite at the pointer once the pointer has been seen and
// while it lies over the window.
void draw_pointer();

// The glyph sprites of the fonts: the first eleven slots in font-table
// order, the rest unused.
constexpr int FONT_SPRITE_SLOTS = 100;
constexpr int FONT_SPRITES_USED = 11;
extern sprite* g_fontSprites[FONT_SPRITE_SLOTS];

// The sized fonts, sizes 1 to 3 at index 0 to 2; select_fonts_for_resolution
// picks the current large, medium and small fonts among them.
constexpr int FONT_SIZES = 3;
extern font* g_largeFonts[FONT_SIZES];
extern font* g_isoFonts[FONT_SIZES];
extern font* g_smallFonts[FONT_SIZES];

// A constant of the in-game view, set by init_graph.
constexpr int32_t IN_GAME_VIEW_CONSTANT = 260;

// The font folder: "gfx\spr/fonts2/" when its "fnt.spr" opens for reading,
// else "gfx\spr/fonts/".
const char* font_folder();

// Always 0. A font sprite that cannot be read ends the program through the
// missing-file box (one box, however many fonts are missing).
int init_graph();
// The current fonts for the screen width of the settings.
void select_fonts_for_resolution();
// Frees what init_graph made and every game object left; waits for the
// start-up loading and the loader threads first.
void release_graph();
// Frees the game, its humans, the lake and the in-game view's timers.
void free_game_session();
