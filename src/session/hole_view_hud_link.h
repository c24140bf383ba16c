#pragma once
// The session's side of the ice-hole view: the one HUD, the HUD bar, the
// maps over the view and the games, as the view asks for them
// (icewin/hole_view_hud.h).

class Game;
class HoleViewGame;
class HoleViewHud;

// The link to the session's HUD, bar and maps. It reads g_hud, g_hudBar and
// g_game at each call, so a HUD freed with the graphics is never reached
// through it.
HoleViewHud* hole_view_hud_link();
// The view's side of a game; null for null. One lasting link per game
// address, so it may stay linked to the view for the whole game.
HoleViewGame* hole_view_game(Game* game);
