// data/autoscript_example.txt: the example the start-up loader copies to
// the static folder's autoscript.txt. It shows every form the host reads:
// label lines, the hosting player's commands and chat lines, the blank line
// that ends a step, and a jump back to a label that makes the script loop.

#include <filesystem>
#include <fstream>
#include <string>

#include "content_common.h"
#include "generator.h"

namespace fs = std::filesystem;

namespace {

const char EXAMPLE[] =
    "#Example automatic host script\r\n"
    "# The host runs one step of this file each time it comes back to the lobby\r\n"
    "# after a competition. A step is the lines from the current line up to the\r\n"
    "# next empty line. Lines that begin with # are labels and notes: they are\r\n"
    "# skipped, and /autoscript on <label> starts from the first one that holds\r\n"
    "# the label. Lines that begin with / are chat commands with the host's rights,\r\n"
    "# other lines go to every player as the host's chat.\r\n"
    "# Switch the script on with /autoscript on; /autoscript on and a label\r\n"
    "# starts at that label.\r\n"
    "#race1\r\n"
    "/lake Haukilahti,2,1,2\r\n"
    "/game 1\r\n"
    "/wait 120\r\n"
    "Next: a morning race on Haukilahti.\r\n"
    "\r\n"
    "#race2\r\n"
    "/lake Kivijoki,3,2,3\r\n"
    "/results 5\r\n"
    "Next: an afternoon race on Kivijoki with results every 5 minutes.\r\n"
    "\r\n"
    "#break\r\n"
    "/timer 10 Break of ten minutes, then the races start again.\r\n"
    "/results off\r\n"
    "/autoscript on race1\r\n"
    "\r\n";

int write_autoscript_example(const fs::path& root) {
    const fs::path path = game_file(root, "data\\autoscript_example.txt");
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out << EXAMPLE;
    return out ? 0 : -1;
}

} // namespace

REGISTER_CONTENT_GENERATOR("autoscript example", write_autoscript_example);
