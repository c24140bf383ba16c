/*
 * Reports every export as not written and touches none of its arguments.
 */
#include "records/records_export_standin.h"

bool records_export_text(Records*, const char*, int) {
    return false;
}
