/*
 * Holds the hook for the names-shown flag; without one, names show.
 */
#include "session/network_show_flags.h"

NetworkShowFlags g_networkShowFlags;

bool host_shows_names() {
    return !g_networkShowFlags.namesShown || g_networkShowFlags.namesShown();
}
