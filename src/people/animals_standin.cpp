/*
 * Provides an empty add_lake_crows, so calling it leaves the lake unchanged.
 */
#include "people/animals_standin.h"

void add_lake_crows() {}
