// Fuzzes the command line: the input's NUL-separated words are read as the
// program's argument words, then hidden as the program hides its passwords,
// and the input as one text is read by the single-text reader. Besides
// crashes it traps on broken promises: an option value that is not
// terminated within its field, or hiding that writes past a word.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "core/start_options.h"
#include "platform/window.h"

namespace {

void check_field(const char* field, size_t size) {
    if (std::memchr(field, '\0', size) == nullptr) __builtin_trap();
}

void check_options() {
    const StartOptions& o = g_startOptions;
    check_field(o.hostPlayerName, sizeof o.hostPlayerName);
    check_field(o.playerPassword, sizeof o.playerPassword);
    check_field(o.adminPassword, sizeof o.adminPassword);
    check_field(o.gamePassword, sizeof o.gamePassword);
    check_field(o.hostPassword, sizeof o.hostPassword);
    check_field(o.helloText, sizeof o.helloText);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    platform::message_box_set_answer(platform::IDOK);
    std::vector<std::string> words(1, "provetrki2");
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty() || words.size() == 1) words.push_back(word);

    g_startOptions = StartOptions();
    std::vector<const char*> view;
    for (const std::string& w : words)
        view.push_back(w.c_str());
    parse_command_words(static_cast<int>(view.size()) - 1, view.data() + 1);
    check_options();

    // The words as the program's own argument vector: each password value
    // is overwritten there.
    std::vector<std::vector<char>> storage;
    for (const std::string& w : words)
        storage.emplace_back(w.c_str(), w.c_str() + w.size() + 1);
    std::vector<char*> argv;
    for (std::vector<char>& w : storage)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    hide_command_line_passwords(static_cast<int>(words.size()), argv.data());
    for (size_t i = 0; i < storage.size(); ++i)
        if (storage[i].back() != '\0') __builtin_trap();

    g_startOptions = StartOptions();
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str(); // up to the first NUL, as a command-line text is
    parse_command_line(text.c_str());
    check_options();
    platform::message_box_take_shown();
    g_startOptions = StartOptions();
    return 0;
}
