#pragma once
// The records as a tab-separated text file: every species' best fish and
// every game length's best competitions, first over all lakes, then lake by
// lake. Written in a language of its own (0 Finnish, 1 English) whatever the
// game shows, as UTF-8 with CR LF line ends, through the atomic save.

#include <cstdint>
#include <string>

struct RecordDateTime;

// The text being written and the language its words are taken in.
struct RecordsExportText {
    std::string out;
    int language = 0;

    // A text of the table in the export's language (game character set).
    const char* text(int32_t id) const;
    // Appends UTF-8 text; its line feeds become CR LF.
    void put(const std::string& utf8Text);
    void putText(int32_t id);
    void putGame(const char* gameText);
    void separator();
    void tab();
    void lineEnd();

    // Column values, UTF-8.
    std::string speciesName(int32_t species) const;
    std::string realDate(const RecordDateTime& d) const;
    std::string gameDate(const RecordDateTime& d) const;
    // The cloud word, or the precipitation word under a cloudiness of 0;
    // "-" outside the tables.
    std::string sky(int32_t cloudiness, int32_t precipitation) const;
    std::string temperature(int32_t degrees) const;
    std::string wind(int32_t direction, int32_t speed) const;
    std::string gameType(int32_t networkRole) const;
};

void records_export_fish_header(RecordsExportText& out);
void records_export_race_header(RecordsExportText& out);
