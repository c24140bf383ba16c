/*
 * A switch on the id at the front of a payload picks a reader and the writer that mirrors it, and
 * the decoded values pass between them in locals of that case. Spans that a case handles itself
 * point into the caller's payload, so they are checked against its bounds before their bytes are
 * copied out. The output is assigned only after a successful read, which lets fuzz_message_family
 * chain the calls: the input gives once, once gives twice, twice gives third. The first call
 * merely filters the input; after it, a refused rewrite is a failure.
 */
#pragma once
// Reads a game message payload with the reader of its id and, when the read
// succeeds, writes the read values back with the id's writer. Shared by the
// message fuzz targets and the round-trip tests: a body the reader takes must
// come back from the writer as the same message.

#include <cstdint>
#include <cstring>
#include <vector>

#include "net/messages/chat_messages.h"
#include "net/messages/connection_messages.h"
#include "net/messages/game_messages.h"
#include "net/messages/lobby_messages.h"
#include "net/messages/message_catalogue.h"

// MESSAGE_OK and *out filled, or the reader's failure code. Every span a
// reader hands on must lie inside the payload.
inline int32_t message_reencode(const uint8_t* p, size_t n, std::vector<uint8_t>* out) {
    // Must come before the id is read, since p[0] and p[1] need at least two bytes. A payload of 7
    // bytes stops here whatever its id, and one of 8 goes on to its reader.
    if (n < 8) return MESSAGE_SHORT;
    // The id is little-endian: bytes 0x2A 0x00 give 42, and 0x2A 0x01 give 298.
    const uint16_t id = static_cast<uint16_t>(p[0] | p[1] << 8);
    // An empty span passes whatever its pointer is, so a reader may leave data null when size is
    // 0. Otherwise the span may end exactly at p + n but not beyond it.
    auto inside = [&](const ByteSpan& s) {
        if (s.size && (s.data < p || s.data + s.size > p + n)) __builtin_trap();
    };
    // Stays the result for an id that has no case below; *out is then left as the caller passed
    // it.
    int32_t r = MESSAGE_NO_READER;
    switch (id) {
    case UNREGISTER_REQ:
    case UNREGISTER_RESP:
    case GOODBYE_REQ:
    case GOODBYE_RESP:
    case HOST_CLOSING_MSG:
    case CLIENT_LEAVE_MSG:
    case RESET_GAME_MSG:
    case SET_INIT_POSITIONS_RESP:
    case JOIN_GAME_REQ:
    case END_OWN_GAME_MSG:
        // These ids share one reader and writer, and the id is the only thing handed to the
        // writer. Nothing else the payload held can reach the rewrite.
        r = header_message_read(p, n, id);
        if (r == MESSAGE_OK) *out = header_message_write(id);
        break;
    case PING_REQ:
    case SOUND_STOP_MSG:
    case GAME_TIME_REQ:
    case PLAYER_CLOSED_LAKE_MSG:
    case JOIN_GAME_RESP:
    case SETTING_VALUE_MSG:
    case RECONNECT_REQ:
    case RECONNECT_RESP:
    case CLIENT_STATUS_MSG:
    case LOADING_PROGRESS_MSG:
    case DOWNLOAD_FAILED_MSG: {
        uint32_t v = 0;
        // One 32-bit value is all that these ids carry across, so the id goes to both calls to
        // tell the messages apart.
        r = value_message_read(p, n, id, &v);
        if (r == MESSAGE_OK) *out = value_message_write(id, v);
        break;
    }
    case PING_RESP:
    case GAME_TIME_RESP:
    case LURE_LOST_MSG: {
        uint32_t a = 0, b = 0;
        r = pair_message_read(p, n, id, &a, &b);
        if (r == MESSAGE_OK) *out = pair_message_write(id, a, b);
        break;
    }
    case REGISTER_REQ: {
        RegisterRequest q;
        r = register_request_read(p, n, &q);
        if (r == MESSAGE_OK) *out = register_request_write(q);
        break;
    }
    case REGISTER_RESP: {
        RegisterResponse s;
        r = register_response_read(p, n, &s);
        if (r == MESSAGE_OK) *out = register_response_write(s);
        break;
    }
    // Two values as in the pair messages above, but with a reader and writer that take no id.
    case CHALLENGE_REQ: {
        uint32_t a = 0, b = 0;
        r = challenge_request_read(p, n, &a, &b);
        if (r == MESSAGE_OK) *out = challenge_request_write(a, b);
        break;
    }
    case CHALLENGE_RESP: {
        ChallengeResponse s;
        r = challenge_response_read(p, n, &s);
        if (r == MESSAGE_OK) *out = challenge_response_write(s);
        break;
    }
    case GAME_INFO_MSG: {
        GameInfoBody g;
        r = game_info_read(p, n, &g);
        if (r == MESSAGE_OK) {
            // The check has to precede the write, because the writer is given the span's raw
            // pointer and size.
            inside(g.cup);
            *out = game_info_write(g.toAll, g.inProgress, g.cup.data, g.cup.size, g.waiting);
        }
        break;
    }
    case TEXT_NOTICE_MSG: {
        uint32_t kind = 0;
        // Left uninitialised, so it may be used only after a successful read. Its 50 bytes must
        // agree with what the reader fills in.
        char name[50];
        r = text_notice_read(p, n, &kind, name);
        if (r == MESSAGE_OK) *out = text_notice_write(kind, name);
        break;
    }
    case HOST_STATUS_MSG: {
        HostStatusBody s;
        r = host_status_read(p, n, &s);
        if (r == MESSAGE_OK) *out = host_status_write(s);
        break;
    }
    case HOST_FLAGS_MSG: {
        uint8_t a = 0, b = 0;
        r = host_flags_read(p, n, &a, &b);
        if (r == MESSAGE_OK) *out = host_flags_write(a, b);
        break;
    }
    case TEXT_LIST_MSG: {
        ByteSpan list;
        r = text_list_read(p, n, &list);
        if (r == MESSAGE_OK) {
            inside(list);
            *out = text_list_write(list.data, list.size);
        }
        break;
    }
    case PUBLIC_CHAT_MSG: {
        PublicChat line;
        r = public_chat_read(p, n, &line);
        if (r == MESSAGE_OK)
            *out = public_chat_write(line.slot, line.kind, line.name, line.text, line.keys);
        break;
    }
    case PRIVATE_CHAT_MSG: {
        PrivateChat line;
        r = private_chat_read(p, n, &line);
        // Unlike the public line, whose keys come out of the parsed struct, the keys here are
        // taken straight from payload bytes 20 and 21. That relies on the reader having refused
        // any payload shorter than 22 bytes.
        if (r == MESSAGE_OK) *out = private_chat_write(line, ChatKeys{p[20], p[21]});
        break;
    }
    case SET_INIT_POSITIONS_REQ: {
        SetInitPositions s;
        r = set_init_positions_read(p, n, &s);
        if (r == MESSAGE_OK) {
            // The writer wants each group as one continuous run, so the separate spans are joined
            // in the order they were read. Joining loses the borders between humans, hence their
            // count is passed along: three spans of 40 bytes become 120 bytes and a count of 3.
            std::vector<uint8_t> humans, weather;
            for (const ByteSpan& h : s.humans) {
                inside(h);
                humans.insert(humans.end(), h.data, h.data + h.size);
            }
            for (const ByteSpan& w : s.weather) {
                inside(w);
                weather.insert(weather.end(), w.data, w.data + w.size);
            }
            *out = set_init_positions_write(s.objects, static_cast<int32_t>(s.humans.size()),
                                            humans, weather);
        }
        break;
    }
    case GAME_START_MSG: {
        GameStartBody g;
        r = game_start_read(p, n, &g);
        if (r == MESSAGE_OK) *out = game_start_write(g);
        break;
    }
    case PLAYER_COMMAND_WALK_MSG: {
        WalkBody w;
        r = walk_read(p, n, &w);
        if (r == MESSAGE_OK) *out = walk_write(w);
        break;
    }
    case PLAYER_COMMAND_ACTION_MSG: {
        ActionBody a;
        r = action_read(p, n, &a);
        if (r == MESSAGE_OK) *out = action_write(a);
        break;
    }
    case PLAYER_COMMAND_ENDURANCE_MSG: {
        int32_t human = 0;
        float value = 0;
        uint8_t state = 0;
        r = endurance_read(p, n, &human, &value, &state);
        if (r == MESSAGE_OK) *out = endurance_write(human, value, state);
        break;
    }
    case HUMAN_STATE_MSG: {
        int32_t a = 0, b = 0, c = 0;
        r = human_state_read(p, n, &a, &b, &c);
        if (r == MESSAGE_OK) *out = human_state_write(a, b, c);
        break;
    }
    case HUMAN_ANIMATION_MSG: {
        HumanAnimationBody a;
        r = human_animation_read(p, n, &a);
        if (r == MESSAGE_OK)
            *out = human_animation_write(
                a.human, a.move, std::vector<uint8_t>(a.record, a.record + a.recordSize), a.flag);
        break;
    }
    case IS_BITING_REQ: {
        BiteRequestBody q;
        r = bite_request_read(p, n, &q);
        if (r == MESSAGE_OK) *out = bite_request_write(q);
        break;
    }
    case IS_BITING_RESP: {
        BiteResponseBody s;
        r = bite_response_read(p, n, &s);
        if (r == MESSAGE_OK) *out = bite_response_write(s);
        break;
    }
    case IS_BITING_CATCH_MSG: {
        BiteCatchBody c;
        r = bite_catch_read(p, n, &c);
        if (r == MESSAGE_OK) *out = bite_catch_write(c);
        break;
    }
    case SOUND_PLAY_MSG: {
        SoundPlayBody s;
        r = sound_play_read(p, n, &s);
        if (r == MESSAGE_OK) *out = sound_play_write(s);
        break;
    }
    case ADD_PLAYERS_MSG: {
        std::vector<AddedPlayer> players;
        r = add_players_read(p, n, &players);
        if (r == MESSAGE_OK) {
            // Each player's cup record is followed directly by the same player's human record. Two
            // players give cup 0, human 0, cup 1, human 1 with a count of 2; grouping the records
            // by kind would change the message.
            std::vector<uint8_t> records;
            for (const AddedPlayer& a : players) {
                inside(a.cupPlayer);
                inside(a.human);
                records.insert(records.end(), a.cupPlayer.data,
                               a.cupPlayer.data + a.cupPlayer.size);
                records.insert(records.end(), a.human.data, a.human.data + a.human.size);
            }
            *out = add_players_write(static_cast<int32_t>(players.size()), records);
        }
        break;
    }
    case FISH_BAG_ERROR_MSG: {
        FishBagError e;
        r = fish_bag_error_read(p, n, &e);
        if (r == MESSAGE_OK) {
            // The two bags are separate spans with sizes of their own, so each needs its own
            // check.
            inside(e.own);
            inside(e.reported);
            *out = fish_bag_error_write(e.own.data, e.own.size, e.reported.data, e.reported.size,
                                        e.catchesReported);
        }
        break;
    }
    case CATCH_ENTRY_MSG: {
        CatchEntryBody c;
        r = catch_entry_read(p, n, &c);
        if (r == MESSAGE_OK) {
            inside(c.bag);
            *out = catch_entry_write(c, c.bag.data, c.bag.size);
        }
        break;
    }
    case INTERMEDIATE_RESULTS_MSG: {
        ByteSpan block;
        r = intermediate_results_message_read(p, n, &block);
        if (r == MESSAGE_OK) {
            inside(block);
            *out = intermediate_results_message_write(
                std::vector<uint8_t>(block.data, block.data + block.size));
        }
        break;
    }
    case NET_RECORDS_IMPROVEMENTS_MSG: {
        RecordsImprovements s;
        r = records_improvements_read(p, n, &s);
        if (r == MESSAGE_OK) {
            inside(s.block);
            *out = records_improvements_write(s.progress, s.hundred, s.block.data, s.block.size);
        }
        break;
    }
    case BAIT_USAGE_MSG: {
        // The array sizes here and in the lure case below are part of the contract with the
        // readers and writers, as no count is passed with them.
        int16_t amounts[10];
        r = bait_usage_read(p, n, amounts);
        if (r == MESSAGE_OK) *out = bait_usage_write(amounts);
        break;
    }
    case LURE_AVAILABILITY_MSG: {
        uint8_t flags[3][16];
        r = lure_availability_read(p, n, flags);
        if (r == MESSAGE_OK) *out = lure_availability_write(flags);
        break;
    }
    case ROD_SETUP_MSG: {
        RodSetupBody s;
        r = rod_setup_read(p, n, &s);
        if (r == MESSAGE_OK) *out = rod_setup_write(s);
        break;
    }
    default:
        break;
    }
    return r;
}

// The fuzz step of one family: the input's first byte picks an id of the
// family, the rest is the payload behind its id. A body read once must read
// again from its rewrite and give the same bytes a second time.
inline void fuzz_message_family(const uint8_t* data, size_t size, GameMessageFamily family) {
    std::vector<uint16_t> ids;
    // The entry is used without a null check, so the lookup must return one for every id from 0 to
    // 70. An id above 70 is not fuzzed until this bound is raised.
    for (int32_t id = 0; id <= 70; ++id) {
        const GameMessageInfo* info = game_message_info(id);
        if (info->family == family) ids.push_back(static_cast<uint16_t>(id));
    }
    // Guards the next line: an empty family would make the modulo divide by zero, and an empty
    // input has no first byte. With 5 ids, a first byte of 7 picks index 2.
    if (ids.empty() || size < 1) return;
    const uint16_t id = ids[data[0] % ids.size()];
    std::vector<uint8_t> payload(data + 1, data + size);
    // Makes room for the id when the input is only one or two bytes long. In longer inputs the id
    // overwrites the second and third input bytes, so it takes 9 input bytes to get an 8-byte
    // payload past the length check.
    if (payload.size() < 2) payload.resize(2);
    payload[0] = static_cast<uint8_t>(id);
    payload[1] = static_cast<uint8_t>(id >> 8);
    std::vector<uint8_t> once, twice;
    if (message_reencode(payload.data(), payload.size(), &once) != MESSAGE_OK) return;
    if (message_reencode(once.data(), once.size(), &twice) != MESSAGE_OK) __builtin_trap();
    std::vector<uint8_t> third;
    // The result can be ignored: a refused read leaves third empty, which differs from any
    // non-empty twice. The comparison is between the second and third rewrites, so bytes that the
    // first rewrite changes from the raw input do not count as a failure.
    message_reencode(twice.data(), twice.size(), &third);
    if (twice != third) __builtin_trap();
}
