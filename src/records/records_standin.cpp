#include "records/records_standin.h"

Records* records_db = nullptr;
Records* merged_records = nullptr;
