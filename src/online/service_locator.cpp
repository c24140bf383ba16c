/*
 * Asks up to two locator hosts where the online services are and writes one successful answer into
 * g_settings. service_locator_start() creates the locators, service_locator_poll() is called
 * repeatedly until it returns true, and service_locator_finish() applies the answer and frees
 * them. The three share the locator slots and the polling flag, so they have to run in this order.
 * Slot 0 holds the locator set by name and slot 1 the one set by address, for which the configured
 * address is used in place of the hosts in the reply.
 */
#include "online/service_locator.h"

#include <cstdio>
#include <cstdlib>

#include "core/debug_log.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "online/http_client.h"
#include "platform/clock.h"

const char SERVICE_LOCATOR_TARGET[] = "/provetrki2/VT_hostlist/VT_hostlist.php";

// Owned here: filled by service_locator_start(), deleted by service_locator_finish() or the next
// start. A null slot means that no address was set for it.
ServiceLocator* g_serviceLocators[2] = {};

namespace {

constexpr int32_t TEXT_RECORDS_UNREACHABLE = 978;

// Entry 0 is always empty; that is how apply_answer() tells the two kinds of locator apart.
std::string g_fixedAddress[2];
uint32_t g_pollStart = 0;
bool g_polling = false;

int language() {
    return g_textTable ? g_textTable->language : 0;
}

// The field must hold SERVICE_TEXT_SIZE bytes; a longer text is cut to fit and still terminated.
void copy_into(char* field, const std::string& text) {
    std::snprintf(field, SERVICE_TEXT_SIZE, "%s", text.c_str());
}

// The answer of a locator as the settings' service addresses: the host list
// at the host, and the secure addresses at the secure host or cleared.
void apply_answer(const ServiceLocator& l, const std::string& fixedAddress) {
    if (!g_settings) return;
    ServiceAddresses& s = g_settings->services;
    // With a fixed address the reply's secure host is ignored, so the secure fields are cleared
    // and no earlier values linger in them.
    const std::string secure = fixedAddress.empty() ? l.secureHost : std::string();
    if (secure.empty()) {
        s.secureNetHost[0] = s.secureNetHostPage[0] = 0;
        s.secureRecordsHost[0] = s.secureRecordsPage[0] = 0;
        s.secureNetHostPort = s.secureRecordsPort = 0;
    } else {
        copy_into(s.secureNetHost, secure);
        copy_into(s.secureNetHostPage, "https://" + secure + SERVICE_LOCATOR_TARGET);
        copy_into(s.secureRecordsHost, secure);
        copy_into(s.secureRecordsPage,
                  "https://" + secure + "/provetrki2/DO_zodavar/DO_zodavar_server.php");
        s.secureNetHostPort = s.secureRecordsPort = SERVICE_SECURE_PORT;
    }
    // Every plain service at the located host (the records service too),
    // with data\NetHostAddress.dat over them; a named locator's answer also
    // gives the host list's own address.
    if (!fixedAddress.empty()) {
        g_settings->setServiceUrls(fixedAddress.c_str());
    } else {
        // The general addresses go in first, so that the page, host and port of the answer are
        // written last and stand.
        g_settings->setServiceUrls(l.host.c_str());
        g_settings->setServicePage(l.page.c_str());
        copy_into(s.netHost, l.host);
        copy_into(s.netHostPage, l.page);
        s.netHostPort = l.port;
    }
    s.serviceLocated = 1;
}

} // namespace

// Accepts dot-separated labels of 1 to 63 letters, digits and inner hyphens, which includes dotted
// IPv4 addresses. "a-1.example" passes; "a..b", "-a", "a-.b" and "a:80" do not. The size limit
// ensures that copy_into() never shortens an accepted name.
bool service_host_name_valid(const std::string& host) {
    if (host.empty() || host.size() >= SERVICE_TEXT_SIZE) return false;
    size_t label = 0;
    char previous = 0;
    for (char c : host) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (label == 0 || previous == '-') return false;
            label = 0;
            previous = c;
            continue;
        }
        if (!letter && !digit && !(c == '-' && label > 0)) return false;
        if (++label > 63) return false;
        previous = c;
    }
    // A closing dot leaves label at 0 and is refused, as is a closing hyphen, which the loop
    // checks only before a dot.
    return label > 0 && host.back() != '-';
}

ServiceLocator::ServiceLocator() : client(new HttpClient()) {
    client->method = HTTP_POST;
}

ServiceLocator::~ServiceLocator() {
    delete client;
}

// Fields are stored before they are checked, so after a false result the object may hold parts of
// a bad reply. They do no harm there because only a locator in LOCATOR_SUCCEEDED is applied.
bool ServiceLocator::readReply(const std::string& reply) {
    if (reply.empty()) {
        statusText = "Connection failed.";
        return false;
    }
    const std::string body = http_reply_body(reply);
    bool hasHost = false, hasPort = false, hasPage = false, hasProtocol = false;
    std::string value;
    if (!invalid) {
        if (http_reply_value(body, "host", &value)) {
            host = value;
            hasHost = true;
        }
        if (http_reply_value(body, "httpshost", &value)) {
            secureHost = value;
            // Either host field satisfies the check for a host.
            hasHost = true;
        }
        if (http_reply_value(body, "port", &value)) {
            char* end = nullptr;
            const long p = std::strtol(value.c_str(), &end, 10);
            // The whole text must be a number within the range: "8080" passes, while "80x", "0"
            // and "70000" count as no port.
            hasPort = !value.empty() && !*end && p >= 1 && p <= 65535;
            if (hasPort) port = static_cast<int32_t>(p);
        }
        if (http_reply_value(body, "page", &value)) {
            page = value;
            hasPage = true;
        }
        // The protocol has to be present, but its value is not used.
        hasProtocol = http_reply_value(body, "protocol", &value);
    }
    // The reply names the host every service then talks to: only a plain
    // host name or address is taken.
    const bool hostsValid = (host.empty() || service_host_name_valid(host)) &&
                            (secureHost.empty() || service_host_name_valid(secureHost));
    if (hasHost && hasPort && hasPage && hasProtocol && hostsValid) return true;
    statusText = http_reply_error_text(reply, language());
    if (!statusText.empty())
        debug_log_text_text("ServiceLocator ERROR ", statusText.c_str());
    else
        statusText = "Invalid reply from host";
    return false;
}

// Does at most one transition per call and returns true once the lookup has ended. Further calls
// then change nothing, so one locator can be stepped on while the other is still busy.
bool ServiceLocator::step() {
    switch (state) {
    case LOCATOR_START:
        client->clearParams();
        if (invalid) {
            statusText = "Invalid request parameter.";
            state = LOCATOR_FAILED;
            break;
        }
        client->method = HTTP_POST;
        client->addParam("operation", "host");
        // Set before connect() so that a failure can overwrite it with LOCATOR_FAILED.
        state = LOCATOR_CONNECTING;
        if (!client->connect()) {
            statusText = get_text(TEXT_RECORDS_UNREACHABLE);
            state = LOCATOR_FAILED;
        }
        break;
    case LOCATOR_CONNECTING:
        if (const HttpConnectPoll poll = client->pollConnect(); poll == HTTP_CONNECT_SENT) {
            state = LOCATOR_AWAITING;
        } else if (poll == HTTP_CONNECT_FAILED) {
            statusText = get_text(TEXT_RECORDS_UNREACHABLE);
            state = LOCATOR_FAILED;
        }
        break;
    case LOCATOR_AWAITING:
        // The time limit is checked first: an exchange that has timed out fails even if part of a
        // reply has come in.
        if (client->timedOut()) {
            statusText = "Connection failed.";
            state = LOCATOR_FAILED;
        } else if (client->state() == NET_STATE_NONE) {
            state = readReply(client->takeReply()) ? LOCATOR_SUCCEEDED : LOCATOR_FAILED;
        }
        break;
    default:
        break;
    }
    return state == LOCATOR_SUCCEEDED || state == LOCATOR_FAILED;
}

void service_locator_start() {
    if (!g_settings) return;
    const ServiceAddresses& s = g_settings->services;
    const std::string hosts[2] = {s.netLocatorHost, s.netLocatorAddress};
    bool any = false;
    for (int n = 0; n < 2; ++n) {
        // Removes what an earlier round left behind when it was never finished.
        delete g_serviceLocators[n];
        g_serviceLocators[n] = nullptr;
        g_fixedAddress[n] = n == 1 ? hosts[1] : std::string();
        if (hosts[n].empty()) continue;
        auto* l = new ServiceLocator();
        l->client->host = hosts[n];
        l->client->port = s.netLocatorPort;
        l->client->path = "http://" + hosts[n] + SERVICE_LOCATOR_TARGET;
        // A bad name still gets its slot; step() then fails it without connecting, and the reason
        // reaches the log.
        l->invalid = service_host_name_valid(hosts[n]) ? 0 : 1;
        g_serviceLocators[n] = l;
        any = true;
    }
    if (!any) debug_log_line("ServiceLocator: no locator address set, no service is looked up.");
    g_polling = false;
}

// The first call after a start resets the locators and starts the clock, so time between start and
// first poll does not count against the limit.
bool service_locator_poll() {
    if (!g_polling) {
        g_polling = true;
        g_pollStart = platform::clock_tick_ms();
        for (ServiceLocator* l : g_serviceLocators)
            if (l) l->state = LOCATOR_START;
    }
    int finished = 0;
    // Empty slots count as finished, so with no locator set the first call already returns true.
    for (ServiceLocator* l : g_serviceLocators)
        if (!l || l->step()) ++finished;
    // True as soon as the elapsed time reaches SERVICE_LOCATOR_LIMIT_MS, even with a lookup still
    // open.
    return finished == 2 || platform::clock_tick_ms() - g_pollStart > SERVICE_LOCATOR_LIMIT_MS - 1;
}

void service_locator_finish() {
    bool applied = false;
    for (int n = 0; n < 2; ++n) {
        ServiceLocator* l = g_serviceLocators[n];
        if (!l) continue;
        char line[64];
        // The lower slot wins when both succeeded, whichever answered first; the other is only
        // logged.
        if (l->state == LOCATOR_SUCCEEDED && !applied) {
            std::snprintf(line, sizeof line, "%s %d", "ServiceLocator (selected) ", n);
            debug_log_line(line);
            apply_answer(*l, g_fixedAddress[n]);
            applied = true;
        } else {
            std::snprintf(line, sizeof line, "%s %d", "ServiceLocator ", n);
            debug_log_line(line);
        }
        if (l->state == LOCATOR_SUCCEEDED) {
            debug_log_text_text("Success: ", l->host.c_str());
            debug_log_line(l->page.c_str());
        } else if (l->state == LOCATOR_FAILED) {
            debug_log_text_text("Error: ", l->statusText.c_str());
        } else {
            debug_log_line("Timeout, not completed.");
        }
        if (l->state == LOCATOR_CONNECTING || l->state == LOCATOR_AWAITING) {
            // A pending connect is not waited for: the closed-clients list
            // deletes the client later.
            HttpClient* pending = l->client;
            // Cleared before the delete below, because the destructor would otherwise delete a
            // client that is now the closed-clients list's to free.
            l->client = nullptr;
            pending->closeDeferred();
        }
        delete l;
        g_serviceLocators[n] = nullptr;
    }
    // Lets the next poll begin a new round with its own start time.
    g_polling = false;
}
