/*
 * Empties the caller's list, dropping earlier lines; null is accepted.
 */
#include "online/net_records_improvements_standin.h"

void NetRecordsImprovements::formatPanel(std::vector<std::string>* out, const char*) const {
    if (out) out->clear();
}
