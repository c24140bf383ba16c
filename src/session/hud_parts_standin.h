#pragma once
// Stand-in for the HUD's later pieces, replaced by their issues: the
// rotating panels and the catch list, the chat with its pane and input, the
// bot chat script, the team-captain and spectator menus and the intermediate
// results. The HUD calls them at their places in its frame; here they show
// and answer nothing, apart from the plain facts they read of the game.

class GameHud;

// Cups of type 13 chat with bots and show intermediate results.
constexpr int HUD_CHAT_CUP_TYPE = 13;

bool hud_chat_cup();
bool hud_team_cup();
// A game client, a game host or a results timer: the chat pane takes part.
bool hud_chat_present(GameHud* hud);
bool hud_chat_input_shown(GameHud* hud);
bool hud_chat_icon_shown(GameHud* hud);
// The bottom of the text field being edited, 0 when none.
int hud_edited_field_bottom(GameHud* hud);

void hud_start_game_chat(GameHud* hud);
// The chat step's action code, 0 without chat.
int hud_update_chat_and_results(GameHud* hud);
void hud_show_chat_pane(GameHud* hud);
void hud_rebuild_team_menus(GameHud* hud);
int hud_update_team_menus(GameHud* hud);
int hud_update_spectator_menu(GameHud* hud);
void hud_draw_team_menus(GameHud* hud);
void hud_update_bot_chat(GameHud* hud);
// The main-pane rotation, the info pane and the wide catch list.
void hud_panel_steps(GameHud* hud, int x, int y);
