#pragma once
// Stand-in for what the game host tells about names: the participants'
// names are shown (the host's own flag, or the one a client received, come
// with the network game).

// The game host shows the participants' names; true without a host or a
// client.
bool host_shows_names();
