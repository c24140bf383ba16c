/*
 * Fails every upload in start, before the file or the network is touched, and creates the sender
 * the screen uses.
 */
#include "online/bug_report_sender_standin.h"

#include "core/text_table.h"

bool BugReportSender::start(const char*, const char*) {
    state = BUG_REPORT_FAILED;
    statusText = get_text(299);
    return false;
}

BugReportSender* (*g_bugReportSenderFactory)() = nullptr;

BugReportSender* bug_report_sender_create() {
    return g_bugReportSenderFactory ? g_bugReportSenderFactory() : new BugReportSender();
}
