#pragma once
// Stand-in for the menu framework's current background picture, replaced by
// the real menus: no screen has set one.

class TextureWrapper;

// The current menu background, a cached surface or null.
extern TextureWrapper* g_menuBackground;
