// The host's web pages and info.json: what each page shows of the host and
// its game, the chat pages' poll script and the poll's reply.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <strings.h>

#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/version.h"
#include "host/game_client_info.h"
#include "host/web/web_request.h"
#include "host/web/web_text.h"
#include "lake/fish_species.h"
#include "lake/lake_file.h"
#include "netplay/game_server.h"
#include "netplay/host_race_view.h"
#include "netplay/web/host_web_server.h"
#include "session/game.h"

namespace {

// Texts come in English whatever language the game itself runs in. Without a text table the result
// is an empty string and not null, so callers can build a std::string from it directly.
const char* english(int32_t id) {
    return g_textTable ? g_textTable->getTextIn(LANG_ENGLISH, id) : "";
}

// Compares only the first nine characters and ignores case, so "spectator 2" and "SPECTATORS" both
// match. A null name is no spectator.
bool is_spectator_name(const char* name) {
    return name && strncasecmp(name, "Spectator", 9) == 0;
}

// Minutes are not wrapped into hours: 5400 gives "90:00" and 123 gives "2:03". A negative value
// would print a minus sign on both parts, so timerText calls this only with values above zero.
std::string mm_ss(int32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

// The lake picture's address; empty without a web-service host.
std::string lake_picture(const HostRaceView& race) {
    if (!g_settings) return std::string();
    const ServiceAddresses& s = g_settings->services;
    // The secure host wins when both are set, and the scheme follows that choice. The plain host
    // is used only when the secure one is empty.
    const bool secure = s.secureNetHost[0] != 0;
    const char* host = secure ? s.secureNetHost : s.netHost;
    if (!host[0]) return std::string();
    // The folder and the extension are both dropped: a lake file "lakes/pond.abc" leads to
    // "pond.png" on the service host.
    const std::string base = std::filesystem::path(race.lakeFile).stem().string();
    return std::string(secure ? "https://" : "http://") + host + "/provetrki2/LakePics/" + base +
           ".png";
}

// The leading space belongs to the result, because infoTableRows puts it straight after the game
// type. The position in the table selects the text: 30 minutes is index 2 and takes text 372,
// while 45 is not listed and becomes " (45 min)".
std::string length_text(int32_t minutes) {
    static const int32_t lengths[] = {10, 15, 30, 60, 90, 120};
    // The bound is the size of the table above; a length added there also needs a text following
    // 375 and a larger bound here.
    for (int32_t i = 0; i < 6; ++i)
        if (lengths[i] == minutes) return std::string(" (") + english(370 + i) + ")";
    return " (" + std::to_string(minutes) + " min)";
}

// Leaves the html element open. chatPage relies on this to put its script between this part and
// the head.
constexpr char PAGE_START[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html>";
// Declares iso-8859-1 to the browser, so whatever goes into a page with this head has to be
// Latin-1 by the time it is sent. The page methods call web_latin1 for that.
constexpr char HEAD_START[] =
    "<head><meta http-equiv=\"Content-Type\"content=\"text/html; charset=iso-8859-1\">";
// The style element stays open on purpose: chatPage appends CHAT_RULES to it, and each user of
// this constant has to write the closing tag itself.
constexpr char BODY_STYLE[] = "<style type=\"text/css\">body {color:black;}h4 "
                              "{color:black;font-family:Arial,Helvetica,sans-serif;}";
// The id tab1 is what the poll script looks up to replace the table's content. The user adds the
// rows and then closes tbody and table.
constexpr char TABLE_START[] = "<p><table id='tab1' style=\"background-color: rgb(255, 204, "
                               "153);\" border=\"1\"><tbody>";

// Bare rules without a style tag of their own; they are valid only between BODY_STYLE and the
// closing tag that chatPage writes.
constexpr const char* CHAT_RULES[] = {
    "p.name {color:#A00000;margin-top: 5px;margin-bottom: "
    "0px;font-family:Arial,Helvetica,sans-serif;font-size:x-small;font-weight:bold}",
    "p.text {color:red;margin-top: 0px;margin-bottom: "
    "0px;font-family:Arial,Helvetica,sans-serif;font-size:x-small;font-weight:bold}",
    "p.pname {color:#000090;margin-top: 5px;margin-bottom: "
    "0px;font-family:Arial,Helvetica,sans-serif;font-size:x-small;font-weight:bold}",
    "p.ptext {color:blue;margin-top: 0px;margin-bottom: "
    "0px;font-family:Arial,Helvetica,sans-serif;font-size:x-small;font-weight:bold}",
    "p.com1 {color:green;margin-top: 5px;margin-bottom: "
    "0px;font-family:Arial,Helvetica,sans-serif;font-size:x-small;font-weight:bold}",
    "p.com2 {color:green;margin-top: 0px;margin-bottom: "
    "0px;font-family:Arial,Helvetica,sans-serif;font-size:x-small;font-weight:bold}",
};

// The chat pages keep themselves current: every second they ask for the
// time, new chat lines and a changed info table.
constexpr char POLL_SCRIPT[] =
    "<script type=\"text/javascript\">\n"
    "var pvSession='XXXXXXXX';\n"
    "function pvPoll(){var r=new XMLHttpRequest();"
    "r.open('GET','refresh.html?id='+pvSession,true);"
    "r.onreadystatechange=function(){if(r.readyState!=4)return;"
    "var st=document.getElementById('st');var box=document.getElementById('div1');"
    "if(r.status==200){var t=r.responseText;var p=[];var i;for(i=0;i<3;i++){var n=t.indexOf('\\n');"
    "if(n<0){p.push(t);t='';}else{p.push(t.substring(0,n));t=t.substring(n+1);}}p.push(t);"
    "if(p[0]=='1'){if(p[1]!='')document.getElementById('time').innerHTML=p[1];"
    "if(p[2]!=''){box.innerHTML+=p[2];box.scrollTop=box.scrollHeight;}"
    "if(p[3]!='')document.getElementById('tab1').innerHTML=p[3];"
    "st.innerHTML='';setTimeout(pvPoll,1000);}"
    "else{st.innerHTML=' [Connection lost]';"
    "box.innerHTML+='Connection is lost, please refresh manually.<br>';}}"
    "else{st.innerHTML=' [Reconnecting..]';setTimeout(pvPoll,5000);}};"
    "r.send(null);}\n"
    "function pvInit(){var box=document.getElementById('div1');box.scrollTop=box.scrollHeight;"
    "document.getElementById('in1').focus();setTimeout(pvPoll,1000);}\n"
    "window.onload=pvInit;\n"
    "</script>";

} // namespace

std::string HostWebServer::pageFooter() const {
    return "Pro Vetrki 2 ice fishing - game host web page";
}

// Picks one of four results: the time left in the game, the countdown to the start, the break
// timer with its label, or defaultText. The info pages, the poll reply and info.json all call it,
// so they show the same time.
std::string HostWebServer::timerText(const char* defaultText) {
    HostRaceView race;
    const bool hasRace = host_race_view(*owner_, &race);
    const int32_t breakSeconds = host_break_timer_seconds(*owner_);
    Game* game = owner_->linkedGame;
    // The clock counts hundredths of a second, and the division drops the rest: 12345 gives 123
    // seconds, shown as "2:03", while 99 already counts as 0.
    const int32_t remaining = game ? game->clock / 100 : 0;
    // The break timer shows only when no game time is left and a break is running. infoTableRows
    // and infoJson test the same condition for the game type; change all of them together, or a
    // page could show a game beside a break time.
    if (remaining != 0 || breakSeconds <= 0) {
        if (!hasRace) return defaultText;
        // A negative clock also enters this branch, as it is not zero. It fails this test and
        // falls through to the start countdown.
        if (remaining > 0) return mm_ss(remaining);
        const int32_t countdown = host_start_countdown_seconds(*owner_);
        if (countdown > 0) return "Starting in " + mm_ss(countdown);
        return defaultText;
    }
    return std::string(english(244)) + "  " + mm_ss(breakSeconds);
}

// Sorts everybody into players in the game, bots in the game and people waiting. Bots are never
// reported as players; instead they lower the maximum. With 12 places and 3 bots in the game the
// maximum is 9. A bot that is not in the game counts nowhere.
void HostWebServer::playerCounts(int32_t* players, int32_t* maximum, int32_t* waiting) {
    int32_t inGame = 0, bots = 0, waits = 0;
    // Starts at slot 1, so slot 0 is left out, as in the player lists of infoJson.
    for (int32_t slot = 1; slot < HOST_CLIENT_SLOTS; ++slot) {
        GameClientInfo* c = owner_->client(slot);
        if (!c || is_spectator_name(c->name)) continue;
        const bool bot = c->kind == CLIENT_KIND_BOT;
        if (c->inGame) {
            if (bot)
                ++bots;
            else
                ++inGame;
        } else if (!bot) {
            ++waits;
        }
    }
    // Local entries are counted by the same rules as the slots, except that web admins are skipped
    // here and names are not checked for spectators.
    for (const auto& e : owner_->localEntries()) {
        if (e->kind == CLIENT_KIND_WEB_ADMIN) continue;
        const bool bot = e->kind == CLIENT_KIND_BOT;
        if (e->inGame) {
            if (bot)
                ++bots;
            else
                ++inGame;
        } else if (!bot) {
            ++waits;
        }
    }
    *players = inGame;
    *maximum = host_max_players() - bots;
    *waiting = waits;
}

// Builds only the rows, without the table around them, because refreshReply sends them alone to
// replace the content of tab1. Names and texts are escaped here, but the result is not yet
// Latin-1; infoPage, chatPage and refreshReply each convert it.
std::string HostWebServer::infoTableRows() {
    HostRaceView race;
    const bool hasRace = host_race_view(*owner_, &race);
    GameClientInfo* hostPlayer = owner_->getHostPlayer();
    const std::string hostLabel = hostPlayer ? web_html(hostPlayer->displayName()) : "";
    const std::string hello = owner_->helloText.empty() ? "&nbsp;" : web_html(owner_->helloText);
    const std::string lake = hasRace ? web_html(race.lakeName) : "No lake selected";
    std::string picture;
    if (hasRace) {
        const std::string address = lake_picture(race);
        if (!address.empty()) picture = "<img border=0 alt=\"\" src=\"" + web_html(address) + "\">";
    }
    const int32_t breakSeconds = host_break_timer_seconds(*owner_);
    Game* game = owner_->linkedGame;
    const bool gameTime = game && game->clock / 100 != 0;
    std::string gameCell, gameAfter;
    // Game type and length are shown during a game and also when neither game nor break is
    // running. Only a break without game time replaces them with the break text and its note.
    if (gameTime || breakSeconds <= 0) {
        if (hasRace) {
            gameCell = web_html(english(389 + race.gameType));
            gameAfter = web_html(length_text(race.lengthMinutes));
        } else {
            gameAfter = "&nbsp;";
        }
    } else {
        const std::string note = host_break_timer_note(*owner_);
        gameCell = web_html(note.empty() ? std::string(english(243))
                                         : std::string(english(243)) + " (" + note + ")");
    }
    // An empty default lets the row below tell that there is no time to show and put a
    // non-breaking space in the cell.
    const std::string timer = web_html(timerText(""));
    int32_t players = 0, maximum = 0, waiting = 0;
    playerCounts(&players, &maximum, &waiting);
    // Three numbers of at most 11 characters each and the fixed text need 48 bytes with the
    // terminator, so the buffer holds any values.
    char counts[64];
    std::snprintf(counts, sizeof counts, "%d / %d (%d waiting)", players, maximum, waiting);
    const std::string list = owner_->playerListText("<br>", true);
    std::string out;
    out += "    <tr>\t<td>Host Name</td>\t<td>" + hostLabel + "</td>      </tr>";
    out += "      <tr>\t<td>Game version</td>\t<td>" + std::string(PV_VERSION_TEXT) +
           "</td>      </tr>";
    out += "      <tr>\t<td>Description</td>\t<td>" + hello + "</td>      </tr>";
    out +=
        "      <tr>\t<td>Current lake</td>\t<td>" + lake + "<br>" + picture + "\t</td>      </tr>";
    out += "      <tr>\t<td>Game</td>\t<td>" + gameCell + gameAfter + "</td>      </tr>";
    // The id time lets the poll script refresh this cell alone while the rest of the table stays
    // as it is.
    out += "      <tr>\t<td>Time left</td>\t<td id='time'>" + (timer.empty() ? "&nbsp;" : timer) +
           "</td>      </tr>";
    out +=
        "      <tr>\t<td>Players<br>" + std::string(counts) + "</td>\t<td>" + list + "      </tr>";
    return out;
}

NetMessage* HostWebServer::infoPage() {
    std::string page = PAGE_START;
    page += HEAD_START;
    page += "<title>Pro Vetrki 2 - Game info page</title>";
    page += BODY_STYLE;
    page += "</style></head><body bgcolor=\"#C0C0C0\"><h4>Pro Vetrki 2 - Game info page<br></h4>";
    page += TABLE_START;
    page += infoTableRows();
    page += "</tbody></table>";
    const bool records = g_settings && g_settings->HostDailyRecords;
    const bool password = owner_->hasAdminPassword() || owner_->hasHostPassword();
    // The breaks are added once ahead of whichever link comes first; the separate break further
    // down appears only between two links.
    if (records || password) page += "<br><br>";
    if (records) page += "<A HREF=\"Records.html\">HOST'S DAILY RECORD FISH</A>";
    if (records && password) page += "<br><br>";
    if (password) page += "<A HREF=\"Admin.html\">ENTER ADMIN/HOST PAGE</A>";
    page += "<br><br><br>" + pageFooter() + "</p></body></html>";
    return http_ok_reply(HTTP_TYPE_HTML, web_latin1(page));
}

// Tells nothing about the host or its game. The text is plain ASCII from the literals here and
// pageFooter, so it goes out without a Latin-1 conversion.
NetMessage* HostWebServer::passwordPage() {
    std::string page =
        "<html>\n      \n<head>\n<meta http-equiv=\"Content-Type\"\ncontent=\"text/html; "
        "charset=iso-8859-1\">\n<title>Pro Vetrki 2 - Host info page</title>\n</head>\n       "
        "\n<body bgcolor=\"#C0C0C0\" text=\"#000000\">\n<p>\nGame in this Pro Vetrki 2 host is "
        "password protected.<br><br>\n<br>\n";
    if (owner_->hasAdminPassword() || owner_->hasHostPassword())
        page += "<A HREF=\"Admin.html\">ENTER ADMIN/HOST PAGE</A><br><br><br>\n";
    page += pageFooter() + "\n</p>\n</body>\n</html>\r\n\r\n";
    return http_ok_reply(HTTP_TYPE_HTML, page);
}

// Builds the chat page for either view. Each load opens a new session, and its id goes both into
// the poll script and into the form's hidden field. The two views share the layout and differ in
// title, links and chat lines.
NetMessage* HostWebServer::chatPage(int32_t view) {
    const bool admin = view == WEB_VIEW_ADMIN;
    WebSession* session = newSession(view);
    char id[16];
    // Always eight hex digits, the length of the placeholder in the script; the id 255 becomes
    // "000000ff". The cast keeps a negative id within eight digits too.
    std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>(session->id));
    std::string script = POLL_SCRIPT;
    // Works on a copy, since POLL_SCRIPT is constant, and needs the placeholder to be there:
    // replace throws std::out_of_range when find returns npos.
    script.replace(script.find("XXXXXXXX"), 8, id);
    std::string page = PAGE_START;
    page += script;
    page += HEAD_START;
    page += "<title>Pro Vetrki 2 - Game admin page</title>";
    page += BODY_STYLE;
    for (const char* rule : CHAT_RULES)
        page += rule;
    page += "</style></head><body bgcolor=\"#C0C0C0\"><h4>";
    page += admin ? "Pro Vetrki 2 - Game admin page" : "Pro Vetrki 2 - Game host page";
    page += "<br></h4>";
    page += TABLE_START;
    page += infoTableRows();
    page += "</tbody></table>";
    if (admin && owner_->hasHostPassword())
        page += "<br><br><A HREF = \"Admin.html&to_host=1\">Switch to \"host\" (Host player's "
                "personal chat)</A>";
    if (!admin && owner_->hasAdminPassword())
        page +=
            "<br><br><A HREF=\"Admin.html&to_admin=1\">Switch to \"admin\" (WEB-Admin chat)</A>";
    if (g_settings && g_settings->HostDailyRecords)
        page += "<br><br><A HREF=\"Records.html?a=1\">HOST'S DAILY RECORD FISH</A>";
    // Only the host view gets the result links. Without settings the pin parameter stays empty.
    if (!admin) {
        const std::string pin = web_html(g_settings ? g_settings->ResultLogPIN : "");
        page += "<br><br>Last games: <A HREF=\"results.json?&pin=" + pin +
                "&count=5&since=\">[JSON]</A> <A HREF=\"results.txt?pin=" + pin +
                "&count=5&since=\">[TXT]</A>";
    }
    page += admin ? "<br><br>WEB-Admin chat:<br>" : "<br><br>Game Host chat:<br>";
    // The box the poll script appends new chat lines to. It is left open here; the chat follows
    // inside it and the tail closes it.
    page += "<div id='div1' style=\"height:200px;width:1000;border:1px solid "
            "#000000;background-color: rgb(255, 255, 255);overflow:auto;\">";
    // The conversion has to happen before the chat is appended, or the chat would be converted a
    // second time. The tail consists of ASCII literals and the hex id, so it can be added
    // unconverted.
    std::string converted = web_latin1(page);
    converted += chatHtml(view, -1); // already Latin-1
    std::string tail =
        "</div><br><form action=\"Admin.html\" method=\"POST\" "
        "enctype=\"application/x-www-form-urlencoded\"><input id='in1' type=\"text\" name=\"c\" "
        "style=\"width:1000;border:1px solid #000000;\"><input type=\"hidden\" name=\"s\" value=\"";
    tail += id;
    tail += "\"><br><input type=\"submit\" value=\"Send to chat\"><div id='st'></div><br></form>"
            "<form action=\"Admin.html\" method=\"GET\" "
            "enctype=\"application/x-www-form-urlencoded\"><input type=\"submit\" value=\"Refresh "
            "chat (F5)\"><br></form><br>";
    tail += pageFooter() + "</p></body></html>";
    converted += tail;
    return http_ok_reply(HTTP_TYPE_HTML, converted);
}

NetMessage* HostWebServer::adminPage() {
    return chatPage(WEB_VIEW_ADMIN);
}

NetMessage* HostWebServer::hostPage() {
    return chatPage(WEB_VIEW_HOST);
}

// Returns one day's table as HTML, or an empty string when there is nothing to show, which
// recordsPage uses to decide on its "No records" line. recordsPage treats slot 1 as today and slot
// 0 as yesterday.
std::string HostWebServer::dailyRecordsTable(int32_t slot) {
    std::vector<DailyRecordRow> rows;
    DailyRecordsDate date;
    // Tested before the rows are fetched; otherwise a host that keeps no daily records would be
    // shown the message about an ongoing update.
    if (!owner_->dailyTable(slot)) return std::string(); // a host without daily records
    // A failed fetch gives the message for slot 1 only, so it stands on the page once even if both
    // slots fail.
    if (!owner_->getDailyRecordRows(slot, &rows, &date))
        return slot == 1 ? "-- Record update ongoing, please wait and refresh page --" : "";
    // A year of 0 marks a slot that has no day yet. A slot with a date but no rows still gets its
    // heading and an empty table.
    if (date.year == 0) return std::string();
    char head[64];
    std::snprintf(head, sizeof head, "%02d.%02d. %d", date.day, date.month, date.year);
    std::string out = "\t<p>\t<h4>\t" + std::string(head) +
                      "\t</h4>\t<table style=\"background-color: rgb(230, 230, 230);width:70%\" "
                      "border=\"1\">\t<tr>\t<th>#</td>\t<th>Player name</td>\t<th>Lake</td>\t<th>"
                      "Fish</td>\t<th>Weight</td>    </tr>";
    int32_t place = 1;
    // Places are numbered in the order the rows arrive; nothing is sorted here.
    for (const DailyRecordRow& r : rows) {
        const std::string fish = std::string(species_name_finnish(r.species)) + " / " +
                                 english(fish_species_text_id(r.species));
        out += "    <tr>\t<td>" + std::to_string(place++) + ".</td>\t<td>" +
               web_html(r.playerName) + "</td>\t<td>" + web_html(r.lakeName) + "</td>\t<td>" +
               web_html(fish) + "</td>\t<td>" + std::to_string(r.weight) + " g</td>    </tr>";
    }
    out += "\t</table></p>";
    return out;
}

// Today's table stands before yesterday's, and the line for no records appears only when both are
// empty. backToAdmin changes nothing but the target of the link at the bottom.
NetMessage* HostWebServer::recordsPage(bool backToAdmin) {
    std::string today = dailyRecordsTable(1);
    const std::string yesterday = dailyRecordsTable(0);
    if (today.empty() && yesterday.empty()) today = "-- No records --";
    GameClientInfo* hostPlayer = owner_->getHostPlayer();
    std::string page = "<html>";
    page += HEAD_START;
    page += "<title>Pro Vetrki 2 - Game host daily records</title>";
    page +=
        "<style type=\"text/css\">body {color:black;}h2{color:black;font-family:Arial,"
        "Helvetica,sans-serif;}h4{color:black;font-family:Arial,Helvetica,sans-serif;}table,"
        "th,tr{font-family: Arial,Helvetica,sans-serif;border: 1px solid black;border-collapse: "
        "collapse;}th{background-color:rgb(238,190,88);margin:4px;padding:4px;}td{margin:4px;"
        "padding:4px;}</style></head><body bgcolor=\"#C0C0C0\"><div "
        "style=\"width:70%;height:100px;\">";
    // The trophy comes from the game's web-service host, when one is set.
    if (g_settings && g_settings->services.secureNetHost[0])
        page += "<img src=\"https://" + web_html(g_settings->services.secureNetHost) +
                "/provetrki2/HtmlPics/pocal.png\" alt=\"pocal\" style=\"float:left;height:100%\">";
    page += "<h2 style=\"position: relative;left: 5%;top: 20%;\">Pro Vetrki 2 - Daily records of "
            "the host:<br>" +
            (hostPlayer ? web_html(hostPlayer->displayName()) : std::string()) + "</h2></div>";
    page += today + yesterday;
    page += backToAdmin ? "<br><br><A HREF = \"Admin.html\">BACK TO HOST INFO PAGE</A><br><br>"
                        : "<br><br><A HREF = \"Index.html\">BACK TO HOST INFO PAGE</A><br><br>";
    page += "<br>" + pageFooter() + "</p></body></html>";
    return http_ok_reply(HTTP_TYPE_HTML, web_latin1(page));
}

NetMessage* HostWebServer::playersPage() {
    // With a game password set the reply is still a successful one, but its text is empty.
    if (owner_->hasGamePassword()) return http_ok_reply(HTTP_TYPE_TEXT, "");
    // Passing through Latin-1 first limits the list to the characters the HTML pages can show; the
    // second step then encodes it as UTF-8 for the text reply.
    return http_ok_reply(HTTP_TYPE_TEXT,
                         web_latin1_to_utf8(web_latin1(owner_->playerListText("\n", false))));
}

// Answers one poll with four parts separated by newlines: a status, the time, new chat lines and
// the info table. An empty part tells the script to leave that element alone.
NetMessage* HostWebServer::refreshReply(int32_t sessionId, int32_t view) {
    WebSession* session = nullptr;
    // Id and view must both match, so a session opened for one view gets nothing from the other
    // view's chat.
    for (WebSession& s : sessions_)
        if (s.id == sessionId && s.view == view) session = &s;
    // The three newlines keep the four-part form. On a status other than 1 the script reports a
    // lost connection and does not schedule another poll.
    if (!session) return http_ok_reply(HTTP_TYPE_HTML, "0\n\n\n");
    const int32_t count = lineCounts_[view ? 1 : 0];
    std::string chat;
    // Asks only for the lines added since the last poll: with 12 lines counted and 9 seen, the
    // last 3. Storing the count in linesSeen below keeps them from being sent again.
    if (count > session->linesSeen) chat = chatHtml(view, count - session->linesSeen);
    std::string time, info;
    // Either the time or the whole table is sent, never both, since the rows already contain the
    // time cell.
    if (owner_->lobbyChangeCounter() == session->infoVersionSeen) {
        time = web_latin1(web_html(timerText("")));
        // An empty part would leave the old time standing in the browser, so a blank time has to
        // be sent as a visible value.
        if (time.empty()) time = "&nbsp;";
    } else {
        info = web_latin1(infoTableRows());
        session->infoVersionSeen = owner_->lobbyChangeCounter();
    }
    session->lastAccess = millisecond_clock();
    session->linesSeen = count;
    // The script splits at the first three newlines and takes all the rest as the table. The rows
    // may therefore contain newlines, but one in the time or chat would push the following text
    // into the wrong part.
    return http_ok_reply(HTTP_TYPE_HTML, "1\n" + time + "\n" + chat + "\n" + info);
}

// Writes the JSON by hand, with the same race, break and timer choices as infoTableRows. The
// strings stay Latin-1 here; infoJsonReply turns the finished text into UTF-8.
std::string HostWebServer::infoJson() {
    HostRaceView race;
    const bool hasRace = host_race_view(*owner_, &race);
    const int32_t breakSeconds = host_break_timer_seconds(*owner_);
    Game* game = owner_->linkedGame;
    const bool gameTime = game && game->clock / 100 != 0;
    // This helper and the next end each line with a comma, so neither can write the last member of
    // the object. The player lists come last for that reason.
    auto text = [](const char* key, const std::string& value) {
        return std::string("\t\"") + key + "\": \"" + web_json_latin1(value) + "\",\n";
    };
    auto number = [](const char* key, int32_t value) {
        return std::string("\t\"") + key + "\": " + std::to_string(value) + ",\n";
    };
    GameClientInfo* hostPlayer = owner_->getHostPlayer();
    std::string out = "{\n";
    out += text("Host", hostPlayer ? hostPlayer->displayName() : "");
    out += text("Version", PV_VERSION_TEXT);
    out += text("Description", owner_->helloText);
    out += text("Lake", hasRace ? race.lakeName : "");
    out += text("LakeImg", hasRace ? lake_picture(race) : "");
    std::string type;
    if (gameTime || breakSeconds <= 0) {
        if (hasRace) type = english(389 + race.gameType);
    } else {
        const std::string note = host_break_timer_note(*owner_);
        type = note.empty() ? std::string(english(243))
                            : std::string(english(243)) + " (" + note + ")";
    }
    out += text("GameType", type);
    // The length is 0 without a race and during a break, so it is given only when GameType names a
    // game.
    out +=
        number("GameLength", hasRace && (gameTime || breakSeconds <= 0) ? race.lengthMinutes : 0);
    out += text("TimeLeft", timerText(""));
    int32_t players = 0, maximum = 0, waiting = 0;
    playerCounts(&players, &maximum, &waiting);
    out += number("Players", players);
    out += number("PlayersMax", maximum);
    out += number("PlayersWaiting", waiting);
    // The comma goes before an entry rather than after it, so the list needs no correction at its
    // end and an empty list stays valid.
    auto entry = [](bool first, const std::string& name, int32_t id) {
        return std::string(first ? "" : ",") + "\n\t\t{\n\t\t\t\"Name\": \"" +
               web_json_latin1(name) + "\",\n\t\t\t\"id\": " + std::to_string(id) + "\n\t\t}";
    };
    // Spectators are in neither list. Bots are not filtered out here, unlike in playerCounts, so
    // PlayerList can hold more entries than Players says.
    std::vector<GameClientInfo*> inGame, waitingList;
    for (int32_t slot = 1; slot < HOST_CLIENT_SLOTS; ++slot) {
        GameClientInfo* c = owner_->client(slot);
        if (!c || is_spectator_name(c->name)) continue;
        (c->inGame ? inGame : waitingList).push_back(c);
    }
    // Highest key first. The stable sort keeps players with equal keys in slot order; the waiting
    // list is not sorted and stays in slot order.
    std::stable_sort(inGame.begin(), inGame.end(), [](GameClientInfo* a, GameClientInfo* b) {
        return a->intKey() > b->intKey();
    });
    out += "\t\"PlayerList\": [";
    bool first = true;
    // The host player leads the list with the id 0, whatever his key. The flag then makes the next
    // entry start with a comma.
    if (hostPlayer) {
        out += entry(true, hostPlayer->displayName(), 0);
        first = false;
    }
    // A player's id is his number, the one the pages' lists and the chat
    // commands (/kick N) show.
    for (GameClientInfo* c : inGame) {
        out += entry(first, c->displayName(), c->connectionId);
        first = false;
    }
    out += "\n\t],\n\t\"PlayerWaitList\": [";
    // The second list needs its own start, or its first entry would begin with a comma.
    first = true;
    for (GameClientInfo* c : waitingList) {
        out += entry(first, c->listLabel(), c->connectionId);
        first = false;
    }
    out += "\n\t]\n}";
    return out;
}

// A protected game still gets valid JSON, but with the Host member alone; a reader must be ready
// for all the others to be absent.
NetMessage* HostWebServer::infoJsonReply(bool passwordProtected) {
    if (passwordProtected)
        return http_ok_reply(HTTP_TYPE_JSON,
                             "{\n\t\"Host\": \"This game is password protected.\"}");
    return http_ok_reply(HTTP_TYPE_JSON, web_latin1_to_utf8(infoJson()));
}
