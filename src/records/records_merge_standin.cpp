/*
 * Answers each merge with false and leaves both databases as they were.
 */
#include "records/records_merge_standin.h"

bool records_merge(Records*, Records*, int) {
    return false;
}
