/*
 * Answers both requests with false and leaves the out arguments untouched.
 */
#include "session/records_source_standin.h"

bool records_race_source(Game*, lake*, pussi*, human*, RaceResultsSource*) {
    return false;
}

bool records_current_lake_name(std::string*) {
    return false;
}
