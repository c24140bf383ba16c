#pragma once
// Data files found damaged at start: game.dat, records.dat, settings.dat and
// a profile's challenge data. Each reader that finds one notes here what
// became of it; the front end tells the player once, in his language, and
// takes the notes.

#include <string>
#include <vector>

enum class DamagedFile { GameData, Records, Settings, Profile };

// What became of one part of a damaged file.
enum class DamagedOutcome {
    TakenBack,        // read from the earlier copy
    PartlyRead,       // what could be read was taken, the rest is kept unread in the file
    Kept,             // not read, kept unchanged in the file
    Lost,             // nothing of it could be read
    Reset,            // started anew (settings, a profile's challenge progress)
    ReadAsFarAsSound, // the parts that passed their own checks were read, the rest dropped
};

// Parts of game.dat named in a note.
enum class DamagedPart { Whole, Profiles, Cups, TeamInfo };

struct DamagedDataNote {
    DamagedFile file = DamagedFile::GameData;
    std::string path;   // the damaged file
    std::string keptAs; // where the damaged copy is kept; empty when none was kept
    std::string name;   // the profile's name (DamagedFile::Profile)
    std::vector<std::pair<DamagedPart, DamagedOutcome>> parts;
};

// Adds a note; a second note on the same path and profile name replaces the first.
void damaged_data_note(const DamagedDataNote& note);
// Notes of that kind without a path (a profile's data noted by its reader,
// which does not know the file) get the path and the kept copy; with drop
// they are removed instead (the same damage was told of before).
void damaged_data_fill_file(DamagedFile file, const std::string& path, const std::string& keptAs,
                            bool drop);
// The notes so far, oldest first; damaged_data_take empties the list. Safe
// from any thread.
std::vector<DamagedDataNote> damaged_data_notes();
std::vector<DamagedDataNote> damaged_data_take();
