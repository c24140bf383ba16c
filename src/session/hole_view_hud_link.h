#pragma once
// The session's side of the ice-hole view: the one HUD, the HUD bar and the
// maps over the view, as the view asks for them (icewin/hole_view_hud.h).
// The game itself is the view's HoleViewGame.

class HoleViewHud;

// The link to the session's HUD, bar and maps. It reads g_hud, g_hudBar and
// g_game at each call, so a HUD freed with the graphics is never reached
// through it.
HoleViewHud* hole_view_hud_link();
