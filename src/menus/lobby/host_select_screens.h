#pragma once
// The host selection screens of a joining player: type an address and port
// (state 49), pick a saved host (50), or pick a host of the fetched public
// or local list (51) with its details, sorting, type-to-find, refresh and a
// look at its players. Choosing a host writes its address, hidden flag and
// port into the settings.

#include <cstdint>
#include <string>

class NetworkGameInfo;
class State;
class TextBox;

extern std::string g_joinAddress; // the address being edited on state 49
extern std::string g_joinHostName;
extern bool g_joinHostNameShown; // a saved host's name stands for its hidden address
extern TextBox* g_portEntryBox;
extern int32_t g_publicTableFirstRow;
extern bool g_keepHostTable;
extern NetworkGameInfo* g_chosenHost;
extern std::string g_publicListHeading;
// The chosen host is a row of the public list with network records on, or
// a saved host that was one when last joined from there (typed or chosen
// from the saved hosts): only such a host gets the account digests at
// registration.
extern bool g_joinHostListsRecords;

// Layout terms of the join screens: the address row's corner.
int32_t join_x0();
int32_t join_y0();

// Trims " \r\n\t" from both ends.
std::string join_trimmed(const std::string& text);
// Writes the chosen host into the settings and commits them: "ServerName",
// its hidden flag and port (port 0 keeps the port).
void join_store_host(const char* address, bool hidden, int32_t port);
// The next state after a host has been chosen: 54, or the lake check first.
int32_t join_connect_target();
// The row to mark after typing ch on the public table: the first row after
// the chosen one (wrapping around) whose host name begins with ch, -1 none.
int32_t public_table_find(int32_t chosenRow, int ch);
// The description of a host in the language (an index outside 0..3 counts
// as English), else the first one there is.
std::string host_description(const NetworkGameInfo& row, int32_t language);

State* host_select_screens_create(int32_t id);
