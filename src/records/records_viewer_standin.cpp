/*
 * Provides two empty functions, so calling either one changes nothing.
 */
#include "records/records_viewer_standin.h"

void records_viewer_stop() {}

void records_scene_delete_human() {}
