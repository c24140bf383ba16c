// The documents the front-end menus open: the terms-of-use pages in the
// four languages (data/license_*.html, opened from the terms screen), the
// support pages (data/support_*.html) and the release notes by language (opened from the main
// menu).
#include <filesystem>
#include <string>

#include "content_common.h"
#include "core/atomic_file.h"
#include "generator.h"

namespace {

namespace fs = std::filesystem;

// One HTML page as write_page pastes it together. Nothing is escaped on the way, so title and body
// must already be valid markup: a letter outside ASCII is written as an entity, and a literal
// ampersand or angle bracket would need one too.
struct Page {
    // Game path of the output, resolved against the root by game_file in write_text.
    const char* file;
    // Value of the html element's lang attribute. It is a language code and need not match the
    // file name's suffix: data/license_ua.html carries "uk", the code for Ukrainian.
    const char* lang;
    // Used twice, as the document's title and as its top heading, so it may hold entities but no
    // tags, which a title element would show as plain text.
    const char* title;
    const char* body;
};

const Page TERMS[] = {
    {"data/license_fi.html", "fi", "Pro Vetrki 2 -k&auml;ytt&ouml;ehdot",
     "<p>Pro Vetrki 2 on pilkkipeli. Saat pelata sit&auml; vapaasti omalla koneellasi.</p>"
     "<p>Peli toimitetaan sellaisenaan, ilman takuuta. Verkkopeleiss&auml; k&auml;ytt&auml;ydy "
     "asiallisesti: muiden pelaajien h&auml;iritseminen ja huijaaminen on kielletty&auml;.</p>"
     "<p>Peli k&auml;ytt&auml;&auml; kirjastoja SDL2 (zlib-lisenssi), Ogg Vorbis (BSD-lisenssi) "
     "ja DejaVu-fontteja (Bitstream Vera -lisenssi).</p>"},
    {"data/license_en.html", "en", "Pro Vetrki 2 terms of usage",
     "<p>Pro Vetrki 2 is an ice-fishing game. You may play it freely on your own computer.</p>"
     "<p>The game is provided as is, without any warranty. In network games, behave well: "
     "disturbing or cheating other players is not allowed.</p>"
     "<p>The game uses the libraries SDL2 (zlib licence), Ogg Vorbis (BSD licence) and the "
     "DejaVu fonts (Bitstream Vera licence).</p>"},
    {"data/license_ru.html", "ru",
     "Pro Vetrki 2: &#1091;&#1089;&#1083;&#1086;&#1074;&#1080;&#1103;",
     "<p>Pro Vetrki 2 is an ice-fishing game. You may play it freely on your own computer. "
     "The game is provided as is, without any warranty.</p>"
     "<p>SDL2 (zlib), Ogg Vorbis (BSD), DejaVu (Bitstream Vera).</p>"},
    {"data/license_ua.html", "uk", "Pro Vetrki 2: &#1091;&#1084;&#1086;&#1074;&#1080;",
     "<p>Pro Vetrki 2 is an ice-fishing game. You may play it freely on your own computer. "
     "The game is provided as is, without any warranty.</p>"
     "<p>SDL2 (zlib), Ogg Vorbis (BSD), DejaVu (Bitstream Vera).</p>"},
};

// The support pages (text 1469 names them; the support notice opens them).
const Page SUPPORT[] = {
    {"data/support_fi.html", "fi", "Tue Pro Vetrki 2 -pelin kehityst&auml;",
     "<p>Pro Vetrki 2 on ilmainen pilkkipeli. Jos pid&auml;t pelist&auml;, kerro siit&auml; "
     "kavereillesi ja ilmoita l&ouml;yt&auml;m&auml;si virheet pelin tekij&ouml;ille.</p>"
     "<p>Lahjoituksia ei t&auml;ss&auml; versiossa oteta vastaan.</p>"},
    {"data/support_en.html", "en", "Support Pro Vetrki 2 game development",
     "<p>Pro Vetrki 2 is a free ice-fishing game. If you like it, tell your friends and "
     "report the faults you find to the makers of the game.</p>"
     "<p>This version takes no donations.</p>"},
};

// Release notes in a small RTF, the form the main menu opens.
const char* const NOTES[][2] = {
    {"Lueminut_VT_ReleaseNotes.rtf", "Pro Vetrki 2 - mit\\'e4 uutta: alkuruutu, valikot, "
                                     "j\\'e4rven valinta ja tulokset."},
    {"ReadMe_VT_releaseNotes.rtf", "Pro Vetrki 2 - what is new: the start screen, the menus, "
                                   "the lake selection and the results."},
    {"ReadMe_VT_ReleaseNotes_RU.rtf", "Pro Vetrki 2 - release notes: the start screen, the "
                                      "menus, the lake selection and the results."},
    {"ReadMe_VT_ReleaseNotes_UA.rtf", "Pro Vetrki 2 - release notes: the start screen, the "
                                      "menus, the lake selection and the results."},
};

// Shared last step of the HTML pages and the RTF notes. The result is that of atomic_write_file,
// and the callers take anything but 0 as failure.
int write_text(const fs::path& root, const std::string& gamePath, const std::string& text) {
    const fs::path path = game_file(root, gamePath);
    std::error_code error;
    // The overload with an error code keeps a file system error from throwing. The code is not
    // looked at: a directory that already exists is no error, and the value returned comes from
    // the write alone.
    fs::create_directories(path.parent_path(), error);
    return atomic_write_file(path.c_str(), text.data(), text.size());
}

int write_page(const fs::path& root, const Page& p) {
    // The first literal is made a std::string because two plain character pointers cannot be
    // added; from there on each + appends.
    const std::string html = std::string("<!DOCTYPE html>\n<html lang=\"") + p.lang +
                             "\">\n<head><meta charset=\"utf-8\"><title>" + p.title +
                             "</title></head>\n<body>\n<h1>" + p.title + "</h1>\n" + p.body +
                             "\n</body>\n</html>\n";
    return write_text(root, p.file, html);
}

// Stops at the first file that fails and returns 1; files written before it stay in place.
int write_front_pages(const fs::path& root) {
    for (const Page& p : TERMS)
        if (write_page(root, p) != 0) return 1;
    for (const Page& p : SUPPORT)
        if (write_page(root, p) != 0) return 1;
    for (const auto& note : NOTES) {
        // The note goes in unescaped, so it must be RTF already: \\'e4 in the source reaches the
        // file as \'e4, the ANSI code for ä, and a bare brace or backslash would be read as RTF
        // syntax. \fs counts half points, so 24 gives 12-point text, and the space after it ends
        // the control word without being shown.
        const std::string rtf = std::string("{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Arial;}}\r\n"
                                            "\\f0\\fs24 ") +
                                note[1] + "\\par\r\n}\r\n";
        if (write_text(root, note[0], rtf) != 0) return 1;
    }
    return 0;
}

} // namespace

REGISTER_CONTENT_GENERATOR("front_pages", write_front_pages);
