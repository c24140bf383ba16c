/*
 * Answers yes to every caller, whatever the network role.
 */
#include "session/view_parts_standin.h"

bool host_shows_names() {
    return true;
}
