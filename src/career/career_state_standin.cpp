/*
 * Reports that no equipment loader is running, whatever else is happening.
 */
#include "career/career_state_standin.h"

bool equipment_loader_running() {
    return false;
}
