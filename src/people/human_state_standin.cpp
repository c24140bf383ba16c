/*
 * Reports state 0 for every person, null included.
 */
#include "people/human_state_standin.h"

int32_t human_animation_state(const human*) {
    return 0;
}
