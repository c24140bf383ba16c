// data/botinfo.dat: the chat of the computer participants of the lake
// Peräjärvi cup, short conversations in Finnish, English, Russian and
// Ukrainian, written plain (the first line carries "***" as characters 4 to
// 6) and in UTF-8.
#include <fstream>
#include <string>

#include "content_common.h"
#include "generator.h"

namespace fs = std::filesystem;

namespace {

// Builds the whole chat script as one string from a constant table and writes it out in one go.
// Each Conversation holds up to four Said lines, which script_text walks in table order, turning
// each into a block of tagged lines closed by a blank one. Special values decide which tags are
// left out: a negative id, a delay of 0, a null text and an empty next leave no line at all.
// write_bot_chat makes the folder and stores the result.
struct Said {
    const char* name;
    int id;           // -1 none
    const char* next; // "" follows the file; "END" ends; else ids
    int delay;        // 0 the default
    const char* fi;
    const char* en;
    const char* ru;
    const char* ua; // null: the Finnish line is shown
};

// count must match the number of lines filled in. Slots past it are zeroed, so their name and next
// are null, and script_text would read through those nulls if count were too high.
struct Conversation {
    Said lines[4];
    int count;
};

const Conversation kConversations[] = {
    {{{"Ukko Pekkarinen", -1, "", 6, "Huomenta! Onko kellään vielä tärpännyt?",
       "Morning! Anyone had a bite yet?", "Доброе утро! У кого-нибудь уже клюёт?",
       "Добрий ранок! У когось уже клює?"},
      {"Toivo Jäälä", -1, "", 0, "Yksi pieni ahven vasta. Kylmä aamu.",
       "Just one small perch. Cold morning.", "Пока один маленький окунь. Холодное утро.",
       "Поки один маленький окунь. Холодний ранок."},
      {"Ukko Pekkarinen", -1, "END", 0, "Kyllä se siitä, päivä lämpenee.",
       "It will pick up as the day warms.", "Ничего, днём потеплеет.", nullptr}},
     3},
    {{{"Vieno Routa", 10, "11,12", 10, "Kuka jätti auton tielle keskelle jäätä?",
       "Who left the car on the ice road?", "Кто оставил машину на ледовой дороге?",
       "Хто залишив машину на льодовій дорозі?"},
      {"Hilma Kivelä", 11, "END", 0, "Se on kylän kaupan auto, ei hätää.",
       "That is the village shop's car, no worry.", "Это машина сельского магазина, не волнуйся.",
       "Це машина сільської крамниці, не хвилюйся."},
      {"Toivo Jäälä", 12, "END", 0, "Minun, haen sen kun saan kymmenen kalaa.",
       "Mine. I'll fetch it when I have ten fish.", "Моя. Заберу, когда поймаю десять рыб.",
       "Моя. Заберу, коли спіймаю десять риб."}},
     3},
    {{{"Hilma Kivelä", -1, "", 0, "Tuleeko teillä kalaa syvästä vai matalasta?",
       "Are you getting fish deep or shallow?", "Рыба у вас на глубине или на мели?",
       "Риба у вас на глибині чи на мілині?"},
      {"Vieno Routa", -1, "", 0, "Kaislikon reunasta, kolme metriä.", "By the reeds, three metres.",
       "У камыша, три метра.", "Біля очерету, три метри."},
      {"Ukko Pekkarinen", -1, "", 0, "Älkää kertoko kaikille!", "Don't tell everyone!",
       "Только никому не говорите!", "Тільки нікому не кажіть!"}},
     3},
    {{{"Toivo Jäälä", -1, "", 0, "Kahvia termarista, kenellekään?",
       "Coffee from the flask, anyone?", "Кофе из термоса, кто-нибудь?",
       "Кави з термоса, хтось хоче?"},
      {"Hilma Kivelä", -1, "END", 0, "Kiitos, pullan kanssa!", "Thanks, with a bun!",
       "Спасибо, с булочкой!", "Дякую, з булочкою!"}},
     2},
};

// A null text writes nothing, not even the key, so a line without Ukrainian has no UA: entry.
void add_line(std::string* out, const char* key, const char* text) {
    if (text) *out += std::string(key) + " " + text + "\n";
}

std::string script_text() {
    std::string out = "###*** Peräjärven kisan juttelut\n\n";
    for (const Conversation& c : kConversations) {
        for (int i = 0; i < c.count; ++i) {
            const Said& s = c.lines[i];
            // NEW stands once per conversation, before its first line, and marks where the
            // previous one stops.
            if (i == 0) out += "NEW\n";
            out += std::string("NAME: ") + s.name + "\n";
            if (s.id >= 0) out += "ID: " + std::to_string(s.id) + "\n";
            if (s.delay > 0) out += "DELAY: " + std::to_string(s.delay) + "\n";
            add_line(&out, "FI:", s.fi);
            add_line(&out, "EN:", s.en);
            add_line(&out, "RU:", s.ru);
            add_line(&out, "UA:", s.ua);
            // next must not be null, since its first character is read here. The second
            // conversation's opening line gives ID: 10, DELAY: 10 and NEXT: 11,12, which names its
            // two answers by their ids.
            if (*s.next) out += std::string("NEXT: ") + s.next + "\n";
            out += "\n";
        }
    }
    return out;
}

int write_bot_chat(const fs::path& root) {
    const fs::path path = game_file(root, "data\\botinfo.dat");
    std::error_code error;
    // A failure to make the folder is not reported here; the file then cannot be opened and the
    // result is -1.
    fs::create_directories(path.parent_path(), error);
    // Binary mode keeps the bare \n line ends on Windows too.
    std::ofstream out(path, std::ios::binary);
    out << script_text();
    return out ? 0 : -1;
}

} // namespace

REGISTER_CONTENT_GENERATOR("bot chat", write_bot_chat);
