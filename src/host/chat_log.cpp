/*
 * Gives the conversion an empty body: calling it changes no file.
 */
#include "host/chat_log.h"

void chatlog_convert_to_utf8() {}
