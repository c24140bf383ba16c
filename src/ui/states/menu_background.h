#pragma once
// The shared globals of the menu screens: the current screen's menu, the
// current and previous background pictures with the mixer that cross-fades
// one into the other, the swap of a new background in, the shared render
// slot that draws the cross-fade while a screen enters, and the choice of
// the menu picture folder by screen width.

#include <string>

class State;
class SurfaceMixer;
class TextureWrapper;
class menu;

extern menu* g_currentMenu;
extern TextureWrapper* g_menuBackground;     // a cached surface or null
extern TextureWrapper* g_menuPrevBackground; // the one before it
extern SurfaceMixer* g_menuBackgroundMixer;  // previous into current

// "gfx\pic/menu/1920x1080/" from 1920 pixels wide, "gfx\pic/menu/1280x720/"
// from 1280, else "gfx\pic/menu/".
const char* menu_picture_folder();
// The folder joined with name and ".pcx" (name without an extension).
std::string menu_picture_path(const char* name);

// Starts decoding a screen's picture (by name, in the folder of the screen
// size) on a loader thread; the next swap to that picture takes it instead
// of reading it. Any earlier preload is dropped.
void menu_background_preload(const char* pictureName);
// Waits for a preload and frees what it decoded (a swap to another picture
// and menu_screen_globals_free do this).
void menu_background_preload_drop();
// The current picture becomes the previous one, the picture at the path is
// loaded and becomes current, and the one previous before is released.
void menu_background_swap(const char* path);
// The pattern's Enter: swaps in the screen's picture (by name, in the folder
// of the screen size) and makes the cross-fade mixer when there is a
// previous picture (deleted again at once when it reports itself single).
void menu_background_enter(const char* pictureName);
// Draws g_menuBackground at its own size at (0, 0).
void menu_background_draw();
// The shared render slot: the mixer at the state's transition value over
// the whole screen; without a mixer the state's fade-in is marked done and
// the current picture is drawn.
void menu_state_render_background(State* state);
// The pattern's Exit: slides the on-screen keyboard out, releases the
// previous picture, deletes the current menu and the mixer.
void menu_screen_exit();
// menu_states_free's part: a preload dropped, both pictures released, menu
// and mixer deleted.
void menu_screen_globals_free();
