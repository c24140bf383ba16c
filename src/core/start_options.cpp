#include "core/start_options.h"

// Constant-initialised, so it holds its defaults before any code runs.
constinit StartOptions g_startOptions{};
uint8_t g_lakeCheckRun = 0;
