#pragma once
// Stand-in for the text export of the records, replaced by the real export:
// it writes nothing, so a load that finds old-format records keeps them.

class Records;

// Writes the records as text in a language (0 Finnish, 1 English); true
// when the file was written.
bool records_export_text(Records* records, const char* path, int language);
