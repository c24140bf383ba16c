// The hosting player's own commands: daily records, result logs and their
// PIN, message statistics, the published address, the port, the minimum
// client version, clearing the chat pane and leaving the program.

#include <cstring>

#include "core/debug_log.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/version_number.h"
#include "host/web/result_log.h"
#include "net/messages/connection_messages.h"
#include "netplay/commands/chat_command.h"
#include "netplay/game_server.h"

namespace {

// Shared last step of the commands that alter g_settings. They write their field first and call
// this afterwards, so that commit() runs with the new value in place. Without a settings object it
// does nothing, which lets callers skip their own null check.
void save_settings() {
    if (!g_settings) return;
    g_settings->settingsChanged = 1;
    g_settings->commit();
}

// Reply of dailyRecords and lanStats when command_on_off() gives a negative result, meaning the
// word is neither on nor off. ipHide answers such a word with its status text instead.
const char UNKNOWN_ON_OFF[] = "Unknown parameter. Must be on or off.";

// The longest PIN: what the settings keep and the web query compares.
constexpr size_t PIN_LIMIT = 31;

} // namespace

namespace chat_commands {

// With an argument it stores the new state and then falls through to the status reply, so setting
// and asking share one answer read back from the settings. Without a settings object the argument
// is ignored and the reply is OFF.
void dailyRecords(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() > 1 && g_settings) {
        const int32_t value = command_on_off(words[1]);
        if (value < 0) {
            c.reply = UNKNOWN_ON_OFF;
            return;
        }
        // Compared before the assignment below overwrites the old value. Repeating the current
        // state still saves the settings, but the status goes out to the clients only on a real
        // change.
        const bool changed = g_settings->HostDailyRecords != value;
        g_settings->HostDailyRecords = static_cast<uint8_t>(value);
        save_settings();
        if (changed) c.host.sendHostStatusAll();
    }
    c.reply = g_settings && g_settings->HostDailyRecords
                  ? "Host daily records are ON. (host web page)"
                  : "Host daily records are OFF.";
}

// Shows, sets or disables the PIN, depending on the word count: one word asks, two set, three are
// refused.
void resultLog(CommandCall& c) {
    // Set before the first return, because the replies below can contain the PIN itself.
    c.secret = true;
    const std::vector<std::string> words = command_words(c.line, 3);
    const char* pin = g_settings ? g_settings->ResultLogPIN : "";
    if (words.size() < 2) {
        c.reply = pin[0]
                      ? command_format("Current result log PIN is: %s.", pin)
                      : "Result log PIN is not defined. Usage: /resultlog [PIN] or /resultlog off";
        return;
    }
    // Splitting with a limit of 3 is what makes this test possible: "/resultlog 12 34" yields a
    // third word and is refused, rather than storing just "12".
    if (words.size() > 2) {
        c.reply = "No spaces are allowed in PIN.";
        return;
    }
    // The limit is inclusive: 31 characters pass, 32 are refused.
    if (words[1].size() > PIN_LIMIT) {
        c.reply = "Too long PIN code.";
        return;
    }
    if (!g_settings) return;
    // Only a word that reads as off hides the log, which is stored as the PIN "0". Any other word
    // becomes the PIN exactly as typed, upper and lower case included.
    if (command_on_off(words[1]) == 0) {
        g_settings->setResultLogPin("0");
        c.reply = command_format("Result log is set to hidden and not available from HTTP (by %s)",
                                 c.issuerLabel().c_str());
    } else {
        g_settings->setResultLogPin(words[1].c_str());
        c.reply = command_format("Result log PIN is set to: %s (by %s). Log is visible via HTTP.",
                                 words[1].c_str(), c.issuerLabel().c_str());
    }
    save_settings();
}

// Shows or sets how long result logs are kept. ResultLogKeepDays holds a positive number of days,
// while 0 means no limit.
void resultLogDays(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    if (!g_settings) return;
    if (words.size() < 2) {
        const int32_t days = g_settings->ResultLogKeepDays;
        c.reply = days > 0 ? command_format("Result logs are stored for maximum %d days. %d days "
                                            "currently.",
                                            days, resultlog_count_days())
                           : command_format("Result logs are stored for unlimited days. %d days "
                                            "currently.",
                                            resultlog_count_days());
        return;
    }
    int32_t days = 0;
    // A word that is not a number counts as 0, so it selects unlimited storage just as 0 or a
    // negative number does; there is no error reply.
    if (!command_number(words[1], &days)) days = 0;
    if (days > 0) {
        g_settings->ResultLogKeepDays = days;
        save_settings();
        c.reply = command_format("Result logs are now stored for %d days (by %s)", days,
                                 c.issuerLabel().c_str());
        // A new limit is applied at once to the logs already stored. The unlimited branch has
        // nothing to prune.
        resultlog_prune(days);
    } else {
        g_settings->ResultLogKeepDays = 0;
        save_settings();
        c.reply = command_format("Result logs are now stored for unlimited days (by %s)",
                                 c.issuerLabel().c_str());
    }
}

// Switches the statistics or reports them. The state lives in the host object and is not written
// to the settings here. Asking for the state already in force changes nothing and falls through to
// the status reply at the end.
void lanStats(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() > 1) {
        const int32_t value = command_on_off(words[1]);
        if (value < 0) {
            c.reply = UNKNOWN_ON_OFF;
            return;
        }
        if (value != c.host.lanStatsEnabled) {
            c.host.lanStatsEnabled = static_cast<uint8_t>(value);
            c.reply = command_format("Lan message stats logging is %s (by %s).",
                                     value ? "ON" : "OFF", c.issuerLabel().c_str());
            // Announced before the figures are appended to the reply, so the public notice carries
            // only the ON or OFF line.
            c.announce(c.reply);
            // The period starts after the notice of its own start.
            if (value) c.host.clearLanStats();
            if (!value) {
                // The period's figures: to the hosting player and to the log.
                const std::string stats = c.host.lanStatsText();
                if (!stats.empty()) debug_log_line(("Lan message stats:" + stats).c_str());
                c.reply += stats;
            }
            return;
        }
    }
    c.reply = c.host.lanStatsEnabled ? "Lan message stats logging is ON." + c.host.lanStatsText()
                                     : "Lan message stats logging is OFF.";
}

// The permission check comes first, so a host without it cannot even query the state.
void ipHide(CommandCall& c) {
    if (!c.host.hostMayHideAddress()) {
        c.reply = "Command requires special permission.";
        return;
    }
    const std::vector<std::string> words = command_words(c.line, 3);
    int32_t value = -1;
    // Exactly one argument is accepted. With none, with extra words or with an unknown word, value
    // stays negative and the current state is reported with the usage hint.
    if (words.size() == 2) {
        value = command_on_off(words[1]);
        if (command_word_is(words[1], "hide")) value = 1;
        if (command_word_is(words[1], "show")) value = 0;
    }
    if (value < 0 || !g_settings) {
        const bool hidden = g_settings && g_settings->HostOwnIpAddressHidden;
        c.reply = command_format("Host IP address is %s. %s",
                                 hidden ? "hidden (on)" : "visible (hide off)",
                                 "Use /iphide [on/off] command to change the setting.");
        return;
    }
    g_settings->HostOwnIpAddressHidden = static_cast<uint8_t>(value);
    save_settings();
    // Called after the new value is stored, so that the refreshed listing can reflect it.
    c.host.updateHostListing();
    c.reply = value ? "IP address of your host is not shown to players or on the hostlist. Clients "
                      "must have game version 1.6.4 or higher to see the game."
                    : "Host IP address is set to visible.";
}

void port(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() < 2) {
        c.reply = command_format("Current host LAN port is %d.", c.host.getPort());
        return;
    }
    int32_t number = 0;
    // The order matters: the range is tested only once the word has parsed as a number. 1 and
    // 65535 are both accepted, 0 and 65536 are not.
    if (!command_number(words[1], &number) || number < 1 || number > 65535) {
        c.reply = "Invalid port number.";
        return;
    }
    if (g_settings) {
        g_settings->ServerPort = number;
        save_settings();
    }
    c.reply = command_format("Server LAN port is set to %d. Host must be restarted to take effect.",
                             number);
}

// Shows, removes or sets the minimum version. A new value must pass the lower bound, the upper
// bound and the check of connected players, in that order, before anything is stored.
void minVersion(CommandCall& c) {
    std::string version = command_rest(c.line);
    command_trim_end(&version);
    if (version.empty()) {
        const std::string current = c.host.getMinClientVersion();
        c.reply = current.empty()
                      ? "Current minimum client version is not defined (1.3.6 or later)."
                      : command_format("Current minimum client version is %s.", current.c_str());
        return;
    }
    int32_t leading = 0;
    // Decides between removal and a new value: text without a leading number, such as "off", or a
    // leading 0 removes the minimum. A "v" or "V" prefix is skipped for this test only; the
    // comparisons below and the stored value keep the text as typed. Reading version[0] relies on
    // the empty case having returned above.
    if (!command_number(version[0] == 'v' || version[0] == 'V' ? version.substr(1) : version,
                        &leading) ||
        leading == 0) {
        if (g_settings) {
            g_settings->setHostMinAllowedClientVersion("");
            save_settings();
        }
        c.reply = "Minimum client version is removed. Host must be restarted to take effect!";
        return;
    }
    if (version_compare(version.c_str(), "1.2") < 0) {
        c.reply = "Too old version number, minimum is 1.2.";
        return;
    }
    // Both bounds are inclusive, so 1.2 and the program's own NET_CLIENT_VERSION are allowed. A
    // higher minimum would shut out clients of the host's own version.
    if (version_compare(version.c_str(), NET_CLIENT_VERSION) > 0) {
        c.reply = command_format("Too new version number. Maximum is %s.", NET_CLIENT_VERSION);
        return;
    }
    // Refused while it would leave someone already in the game below the new minimum.
    if (c.host.hasClientOlderThan(version.c_str())) {
        c.reply = "Some currently connected players have older version, cannot change now.";
        return;
    }
    if (g_settings) {
        g_settings->setHostMinAllowedClientVersion(version.c_str());
        save_settings();
    }
    c.reply = command_format("Minimum client version is set to %s. Host must be restarted to take "
                             "effect!",
                             version.c_str());
}

void clearScreen(CommandCall& c) {
    c.host.clearChatQueue();
    c.host.setChatQueueCleared();
    // The command gives no answer, since a reply would put a line back into the chat just emptied.
    c.deliver = false;
    c.reply.clear();
}

// Works through a counter kept in the host, so the confirmation carries over between calls: the
// first call asks, the second announces and starts the timer, and the third and later ones only
// report. The timer is thus started once, however often the command is repeated.
void exit(CommandCall& c) {
    ++c.host.exitConfirmations;
    if (c.host.exitConfirmations == 1) {
        c.reply = "Please confirm ProVetrki2 exit by typing /exit again.";
    } else if (c.host.exitConfirmations == 2) {
        // The 5 is only text here. startExitTimer() receives no duration, so a change to the
        // countdown has to be made in both places.
        c.reply = command_format("Info: Host is exiting in %d seconds!", 5);
        c.host.sendPublicChat("", c.reply, false, nullptr);
        c.host.startExitTimer();
    } else {
        c.reply = "Game is already about to exit.";
    }
}

} // namespace chat_commands
