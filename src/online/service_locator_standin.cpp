/*
 * Empty bodies, and a poll that answers finished on its first call.
 */
#include "online/service_locator_standin.h"

void service_locator_set_defaults() {}

void service_locator_start() {}

bool service_locator_poll() {
    return true;
}

void service_locator_finish() {}
