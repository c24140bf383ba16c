/*
 * Reports zero days and ignores prune requests, touching no files.
 */
#include "host/result_log_standin.h"

int32_t resultlog_count_days() {
    return 0;
}

void resultlog_prune(int32_t) {}
