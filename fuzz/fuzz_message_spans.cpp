// Feeds the input as the body of a message that carries another subsystem's
// record (the first byte picks which), and hands the checked span to that
// record's own reader: the cup blob of GAME_INFO_MSG, the cup players of
// ADD_PLAYERS_MSG, the catch bags of
// CATCH_ENTRY_MSG and FISH_BAG_ERROR_MSG, the StringList of TEXT_LIST_MSG
// and the results block of INTERMEDIATE_RESULTS_MSG. The spans must lie
// inside the payload and the owners' readers must take them safely.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "career/cups/cup.h"
#include "core/string_list.h"
#include "net/messages/game_messages.h"
#include "net/messages/intermediate_results.h"
#include "net/messages/lobby_messages.h"
#include "net/messages/message_catalogue.h"
#include "people/pussi.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void check_span(const ByteSpan& s, const std::vector<uint8_t>& p) {
    check(s.size == 0 || (s.data >= p.data() && s.data + s.size <= p.data() + p.size()));
}

void read_bag(const ByteSpan& s) {
    pussi bag;
    int32_t size = 0;
    if (s.size) bag.deserialize(s.data, s.size, &size, true);
    check(bag.is_consistent());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const uint16_t ids[] = {GAME_INFO_MSG, CATCH_ENTRY_MSG,          FISH_BAG_ERROR_MSG,
                                   TEXT_LIST_MSG, INTERMEDIATE_RESULTS_MSG, ADD_PLAYERS_MSG};
    const uint16_t id = ids[data[0] % 6];
    std::vector<uint8_t> p(8, 0);
    p[0] = static_cast<uint8_t>(id);
    p.insert(p.end(), data + 1, data + size);
    switch (id) {
    case GAME_INFO_MSG: {
        GameInfoBody g;
        if (game_info_read(p.data(), p.size(), &g) != MESSAGE_OK || !g.cup.size) break;
        check_span(g.cup, p);
        Cup cup;
        int32_t blob = static_cast<int32_t>(g.cup.size);
        cup.deserialize(g.cup.data, &blob);
        break;
    }
    case ADD_PLAYERS_MSG: {
        std::vector<AddedPlayer> players;
        if (add_players_read(p.data(), p.size(), &players) != MESSAGE_OK) break;
        for (const AddedPlayer& a : players) {
            check_span(a.cupPlayer, p);
            check_span(a.human, p);
            CupPlayer player;
            int32_t blob = static_cast<int32_t>(a.cupPlayer.size);
            player.deserialize(a.cupPlayer.data, &blob);
        }
        break;
    }
    case CATCH_ENTRY_MSG: {
        CatchEntryBody c;
        if (catch_entry_read(p.data(), p.size(), &c) != MESSAGE_OK) break;
        check_span(c.bag, p);
        read_bag(c.bag);
        break;
    }
    case FISH_BAG_ERROR_MSG: {
        FishBagError e;
        if (fish_bag_error_read(p.data(), p.size(), &e) != MESSAGE_OK) break;
        check_span(e.own, p);
        check_span(e.reported, p);
        read_bag(e.own);
        read_bag(e.reported);
        break;
    }
    case TEXT_LIST_MSG: {
        ByteSpan s;
        if (text_list_read(p.data(), p.size(), &s) != MESSAGE_OK) break;
        check_span(s, p);
        StringList list;
        // The span was checked against the same counts the list reads.
        check(list.deserialize(s.data, static_cast<int64_t>(s.size)));
        check(list.items.count % 4 == 0);
        break;
    }
    default: {
        ByteSpan s;
        if (intermediate_results_message_read(p.data(), p.size(), &s) != MESSAGE_OK) break;
        check_span(s, p);
        IntermediateResults results;
        int64_t available = static_cast<int64_t>(s.size);
        if (results.readMessage(s.data, &available))
            check(available <= static_cast<int64_t>(s.size) &&
                  results.entries().size() <= INTERMEDIATE_RESULTS_MAX_PAIRS);
        else
            check(results.entries().empty());
        break;
    }
    }
    return 0;
}
