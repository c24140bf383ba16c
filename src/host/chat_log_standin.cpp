#include "host/chat_log_standin.h"

void chatlog_convert_to_utf8() {}
