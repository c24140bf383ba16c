/*
 * Turns an index into one of four file names in the static folder and hands the file to the
 * desktop, once it proves to be a regular file.
 */
#include "host/chat_log_standin.h"

#include "core/folders.h"
#include "core/system.h"

void chatlog_convert_to_utf8() {}

bool open_log_file_with_system(int index) {
    static const char* const names[] = {"/chatlog.txt", "/playlog.txt", "/autohost.ini",
                                        "/autoscript.txt"};
    if (index < 0 || index > 3) index = 0;
    const std::string path = static_path(names[index]);
    if (!platform::is_regular_file(path)) return false;
    return open_in_browser(path.c_str());
}
