/*
 * Defines the shared background pointer, null at program start.
 */
#include "ui/menu_background_standin.h"

TextureWrapper* g_menuBackground = nullptr;
