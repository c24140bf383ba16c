#pragma once
// What the lake view reads of a network game's host: whether the host shows
// the participants' names on the ice (the host's own flag, or the flag a
// client received from it). The network level fills the hook when the
// program starts.

struct NetworkShowFlags {
    // The names-shown flag of the running network game; true outside one.
    bool (*namesShown)() = nullptr;
};
extern NetworkShowFlags g_networkShowFlags;

// The game host shows the participants' names; true without a hook.
bool host_shows_names();
