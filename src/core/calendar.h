#pragma once
// Names of the fishing-season months.

// Month 0 to 7 (October to May) in the current language; other values give
// the text of month 3.
const char* season_month_name(int month);
