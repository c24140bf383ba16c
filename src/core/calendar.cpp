#include "core/calendar.h"

#include "core/text_table.h"

const char* season_month_name(int month) {
    // October to December come after the spring months in the text table.
    if (month >= 0 && month <= 2) return get_text(1151 + month);
    if (month >= 3 && month <= 7) return get_text(1142 + (month - 3));
    return get_text(1142);
}
