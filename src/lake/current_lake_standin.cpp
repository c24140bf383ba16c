/*
 * Defines the lake pointer, initially null, and an empty list-freeing function.
 */
#include "lake/current_lake_standin.h"

lake* g_lake = nullptr;

void lake_list_free_items() {}
