/*
 * Turns start-up words into the fields of g_startOptions and g_lakeCheckRun. A single text is
 * first split into words, and both entry points end in parse_command_words, which resets the
 * options and then reads the words from left to right. Plain switches set a flag, while options
 * with a value are looked up in one table that also drives the password masking. Help or a bad
 * word shows the usage box and ends the parse with false.
 */
#include "app/command_line.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/start_options.h"
#include "core/text_utils.h"
#include "platform/window.h"

namespace {

constexpr char USAGE_TEXT[] =
    "Usage: provetrki2 [parameters]\n\n"
    "Possible parameters are:\r\n"
    "\r\n"
    "-help : Show this help page\r\n"
    "-host : Starts network game host automatically\r\n"
    "-host_no_window : Starts network game host automatically, without a window\r\n"
    "-nopublic : Do not report to public hostlist\r\n"
    "-playername \"name\" : Set name to use for host player\r\n"
    "-playerpassword \"password\" : Password for player (if used)\r\n"
    "-gamepassword \"password\" : Set password for network game\r\n"
    "-hostpassword \"password\" : Set password for host (web-access)\r\n"
    "-adminpassword \"password\" : Password for admin (game and web-access)\r\n"
    "-hello \"hello text\" : Hello text to show in startup\r\n";

constexpr char NO_PASSWORD[] = "Parameter error. No password found.";

// An option taking the next word as its value.
struct ValueOption {
    const char* name; // without its dashes
    // Called at each use to get the destination buffer, which must hold at least
    // COMMAND_LINE_VALUE_MAX + 1 bytes because store_value clears that many.
    char* (*field)();
    const char* missing;
    // True makes hide_command_line_passwords overwrite the value in the argument vector.
    bool secret;
};

// An entry added here is cleared, parsed and, if secret, masked without further code; only
// USAGE_TEXT has to be extended by hand.
const ValueOption VALUE_OPTIONS[] = {
    {"playerpassword", [] { return g_startOptions.playerPassword; }, NO_PASSWORD, true},
    {"playername", [] { return g_startOptions.hostPlayerName; },
     "Parameter error. No player name found.", false},
    {"gamepassword", [] { return g_startOptions.gamePassword; }, NO_PASSWORD, true},
    {"adminpassword", [] { return g_startOptions.adminPassword; }, NO_PASSWORD, true},
    {"hostpassword", [] { return g_startOptions.hostPassword; }, NO_PASSWORD, true},
    {"hello", [] { return g_startOptions.helloText; }, "Parameter error. No hello-text found.",
     false},
};

// The word is the option with one or two leading dashes, in any case.
bool is_option(const char* word, const char* name) {
    if (word[0] != '-') return false;
    // Both "-host" and "--host" leave "host" to compare; "---host" leaves "-host" and does not
    // match.
    const char* rest = word[1] == '-' ? word + 2 : word + 1;
    return strcasecmp(rest, name) == 0;
}

void show_usage(const char* title, unsigned icon) {
    platform::message_box(title, USAGE_TEXT, platform::MB_OK | icon);
}

// The constant false lets the parser show the box and stop in one return statement.
bool usage_error(const std::string& title) {
    show_usage(title.c_str(), platform::MB_ICONERROR);
    return false;
}

// The first 100 characters of a UTF-8 word.
std::string first_characters(const char* word, int count) {
    const char* p = word;
    for (int n = 0; *p && n < count; ++n) {
        ++p;
        // Bytes of the form 10xxxxxx continue a character, so the cut never falls inside one: a
        // two-byte letter advances p by two but n by one.
        while ((static_cast<unsigned char>(*p) & 0xC0) == 0x80)
            ++p;
    }
    return std::string(word, p);
}

// The value in the game character set, cut to 99 characters.
void store_value(char* field, const char* value) {
    std::string text = value;
    charset_utf8_to_game(text.data());
    // The converted text may be shorter than its UTF-8 source, so the length is taken again from
    // the terminator.
    text.resize(std::strlen(text.c_str()));
    // Clearing all 100 bytes keeps the field terminated: from a 120-byte text 99 bytes are copied
    // and the last byte stays 0.
    std::memset(field, 0, COMMAND_LINE_VALUE_MAX + 1);
    std::memcpy(field, text.data(),
                text.size() < COMMAND_LINE_VALUE_MAX ? text.size() : COMMAND_LINE_VALUE_MAX);
}

} // namespace

const char* command_line_usage_text() {
    return USAGE_TEXT;
}

bool parse_command_words(int count, const char* const* words) {
    // Defaults come first, so nothing from an earlier parse survives; options read before a bad
    // word do stay set.
    g_lakeCheckRun = 0;
    g_startOptions.autoHost = 0;
    g_startOptions.windowFlag = 1;
    g_startOptions.publicHostList = 1;
    for (const ValueOption& option : VALUE_OPTIONS)
        option.field()[0] = 0;

    for (int i = 0; i < count; ++i) {
        const char* word = words[i] ? words[i] : "";
        if (strcasecmp(word, "-load") == 0) {
            g_lakeCheckRun = 1;
            continue;
        }
        if (std::strcmp(word, "-?") == 0 || std::strcmp(word, "/?") == 0 ||
            is_option(word, "help")) {
            show_usage("Usage help", platform::MB_ICONINFORMATION);
            return false;
        }
        if (is_option(word, "host")) {
            g_startOptions.autoHost = 1;
            continue;
        }
        if (is_option(word, "host_no_window")) {
            g_startOptions.autoHost = 1;
            g_startOptions.windowFlag = 0;
            continue;
        }
        if (is_option(word, "nopublic")) {
            g_startOptions.publicHostList = 0;
            continue;
        }
        const ValueOption* valueOption = nullptr;
        for (const ValueOption& option : VALUE_OPTIONS)
            if (is_option(word, option.name)) valueOption = &option;
        if (valueOption) {
            // A value option as the last word has nothing to take.
            if (i + 1 >= count) return usage_error(valueOption->missing);
            ++i;
            // The next word is taken whatever it looks like: "-playername -host" stores "-host" as
            // the name and does not turn on hosting.
            store_value(valueOption->field(), words[i] ? words[i] : "");
            continue;
        }
        return usage_error("Error. Invalid parameter: " + first_characters(word, 100));
    }
    return true;
}

bool parse_command_line(const char* commandLine) {
    std::vector<std::string> pieces = text_split_pieces(commandLine ? commandLine : "", ' ');
    std::vector<const char*> words;
    // The pointers refer into pieces, which must stay unchanged until the parse returns.
    for (const std::string& piece : pieces)
        words.push_back(piece.c_str());
    return parse_command_words(static_cast<int>(words.size()), words.data());
}

// Masks in place, so it has to run after the values were copied out of argv; otherwise the parser
// would store the x characters.
void hide_command_line_passwords(int argc, char** argv) {
    // Walks the words as the parser does, so a value that looks like an
    // option is still taken as the value before it.
    for (int i = 1; i + 1 < argc; ++i) {
        if (!argv[i]) continue;
        for (const ValueOption& option : VALUE_OPTIONS) {
            if (!is_option(argv[i], option.name)) continue;
            // Steps over the value even when it is not secret, so that it is not tested as an
            // option itself.
            ++i;
            if (option.secret && argv[i])
                for (char* p = argv[i]; *p; ++p)
                    *p = 'x';
            break;
        }
    }
}
