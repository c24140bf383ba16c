// The game message bodies: every id round trips at its smallest, a typical
// and its largest size, one byte short of each size check is refused, the
// hostile payloads of the handlers are refused before anything is read, and
// the writers reproduce the protocol fixtures byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/message_reencode.h"
#include "core/list.h"
#include "core/sha1.h"
#include "net/game_message_header.h"
#include "net/messages/intermediate_results.h"
#include "net/net_constants.h"
#include "net/net_message.h"
#include "people/animal_net.h"
#include "people/animal_route_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a record that starts with its own 16-bit length and holds its index at offset 8 and its
// point count at 90. Two points give 110 + 16 = 126 bytes; 20 points give 270, stored as 0E 01, so
// both length bytes get used.
Bytes human_record(int points, int32_t index) {
    Bytes r(110 + 8 * points, 0);
    const uint16_t len = static_cast<uint16_t>(r.size());
    r[0] = static_cast<uint8_t>(len);
    r[1] = static_cast<uint8_t>(len >> 8);
    r[2] = 3;
    store_le32(&r[8], static_cast<uint32_t>(index));
    store_le32(&r[90], static_cast<uint32_t>(points));
    // Fills from offset 109 and leaves the last byte 0. With no points the record is 110 bytes and
    // the loop does not run.
    for (size_t i = 109; i + 1 < r.size(); ++i)
        r[i] = static_cast<uint8_t>(i * 7);
    return r;
}

// A 50-byte block that begins with its length. Seven consecutive numbers fill offsets 6 to 33; the
// field at offset 2 stays 0, which the reader insists on, as the hostile case that sets it to 1
// shows.
Bytes weather_block(int32_t first) {
    Bytes b(50, 0);
    b[0] = 50;
    for (int i = 0; i < 7; ++i)
        store_le32(&b[6 + 4 * i], static_cast<uint32_t>(first + i));
    return b;
}

// Starts with its own total size as a little-endian word, which lets a reader find the end:
// blob(300, 0x11) is 2C 01 00 00 and then 296 bytes of 0x11. Below 4 bytes there is no room for
// the word, only the fill.
Bytes blob(size_t size, uint8_t fill) {
    Bytes b(size, fill);
    if (size >= 4) store_le32(b.data(), static_cast<uint32_t>(size));
    return b;
}

// Layout: the count, four zero words, one length per text, then the texts back to back without
// terminators. Four texts of 40 bytes take 20 + 16 + 160 = 196 bytes. The first length is at
// offset 20, where the hostile cases overwrite it.
Bytes string_list(int count, size_t each) {
    ByteWriter w;
    w.i32(count);
    for (int i = 0; i < 4; ++i)
        w.i32(0);
    for (int i = 0; i < count; ++i)
        w.i32(static_cast<int32_t>(each));
    for (int i = 0; i < count; ++i)
        for (size_t j = 0; j < each; ++j)
            w.u8(static_cast<uint8_t>('a' + (i + j) % 26));
    return w.data();
}

std::string repeat(char c, size_t n) {
    return std::string(n, c);
}

// Gives each point its own coordinates, (-5000, 7000), (-4900, 6967) and so on, so swapped or
// skipped points show. It does not limit k, which lets a hostile case ask for one point more than
// allowed.
Bytes walk_of(int k) {
    WalkBody w;
    w.human = 3;
    w.hole = 0x00020005;
    w.heading = 271;
    w.endurance = 12.0;
    w.enduranceState = 2;
    for (int i = 0; i < k; ++i)
        w.points.push_back({i * 100 - 5000, 7000 - i * 33});
    return walk_write(w);
}

// One sample of an id: its bytes and the smallest n its reader takes for
// them (-1 when cutting it changes what is read rather than failing).
struct Sample {
    const char* label;
    Bytes payload;
    int64_t tightN;
};

// Builds the samples that the three tests below share. Several bodies are reused and changed
// between calls to add, so a sample holds whatever had been set up to that point.
std::vector<Sample> samples() {
    std::vector<Sample> s;
    // spare is the number of bytes at the end that the reader can do without. With 0 the full size
    // is also the smallest, with 4 the last four may go, and a negative value becomes -1, which
    // skips the cutting test.
    auto add = [&](const char* label, Bytes p, int64_t spare) {
        const int64_t n = static_cast<int64_t>(p.size());
        // The catalogue's smallest n counts the spare bytes.
        const int64_t minN = game_message_info(p[0] | p[1] << 8)->minN;
        s.push_back({label, std::move(p), spare < 0 ? -1 : std::max(n - spare, minN)});
    };
    for (uint16_t id : {UNREGISTER_REQ, UNREGISTER_RESP, GOODBYE_REQ, GOODBYE_RESP,
                        HOST_CLOSING_MSG, CLIENT_LEAVE_MSG, RESET_GAME_MSG, SET_INIT_POSITIONS_RESP,
                        JOIN_GAME_REQ, END_OWN_GAME_MSG})
        add(game_message_info(id)->name, header_message_write(id), 0);
    // The values 0, 100 and all bits set show a field that is truncated or sign-extended on its
    // way through.
    for (uint16_t id : {PING_REQ, SOUND_STOP_MSG, GAME_TIME_REQ, PLAYER_CLOSED_LAKE_MSG,
                        JOIN_GAME_RESP, SETTING_VALUE_MSG, RECONNECT_REQ, RECONNECT_RESP,
                        CLIENT_STATUS_MSG, LOADING_PROGRESS_MSG, DOWNLOAD_FAILED_MSG}) {
        add(game_message_info(id)->name, value_message_write(id, 0), 0);
        add(game_message_info(id)->name, value_message_write(id, 100), 0);
        add(game_message_info(id)->name, value_message_write(id, 0xFFFFFFFFu), 0);
    }
    for (uint16_t id : {PING_RESP, GAME_TIME_RESP, LURE_LOST_MSG}) {
        add(game_message_info(id)->name, pair_message_write(id, 0, 0), 0);
        add(game_message_info(id)->name, pair_message_write(id, 2, 15), 0);
        add(game_message_info(id)->name, pair_message_write(id, 0xFFFFFFFFu, 0x80000000u), 0);
    }
    {
        RegisterRequest q;
        // Marked -1 because a request that loses its last byte is still accepted, with an older
        // version filled in; cutting it does not fail.
        add("REGISTER_REQ empty", register_request_write(q), -1);
        std::strcpy(q.name, "Matti");
        std::strcpy(q.teamPassword, "ka\\la");
        std::strcpy(q.version, NET_CLIENT_VERSION);
        add("REGISTER_REQ", register_request_write(q), -1);
        // The longest texts: 49 characters and a zero fill the 50-byte name field. The backslashes
        // check that the password passes through unescaped.
        std::strcpy(q.name, repeat('N', 49).c_str());
        std::strcpy(q.joinPassword, repeat('p', 19).c_str());
        std::strcpy(q.team, repeat('T', 49).c_str());
        std::strcpy(q.teamPassword, repeat('\\', 19).c_str());
        std::strcpy(q.nationality, repeat('F', 19).c_str());
        std::strcpy(q.mailDigest, repeat('a', 40).c_str());
        std::strcpy(q.loginDigest, repeat('b', 40).c_str());
        std::strcpy(q.version, repeat('9', 15).c_str());
        q.seatId = q.machineId = q.localAddress = 0xFFFFFFFFu;
        add("REGISTER_REQ full", register_request_write(q), -1);
    }
    add("REGISTER_RESP", register_response_write({14, 199, 3, 0x12345678, 1}), 0);
    add("CHALLENGE_REQ", challenge_request_write(0xFFFEFFFE, 1), 0);
    {
        ChallengeResponse c;
        add("CHALLENGE_RESP k=0", challenge_response_write(c), 0);
        c.lakes = {{"Haapolahti", 1.6}, {"Kotijarvi", 1.25}};
        add("CHALLENGE_RESP k=2", challenge_response_write(c), 0);
        // Fills the message to the largest number of lakes accepted, each with a 55-character
        // name.
        c.lakes.assign(CHALLENGE_MAX_LAKES, {repeat('L', 55), 9.75});
        add("CHALLENGE_RESP most lakes", challenge_response_write(c), 0);
    }
    add("GAME_INFO no cup", game_info_write(1, 0, nullptr, 0), 0);
    {
        Bytes cup = blob(300, 0x11);
        add("GAME_INFO cup", game_info_write(0, 1, cup.data(), cup.size()), 0);
        // 1 MB, so the size word of the cup needs its third byte as well.
        Bytes big = blob(1 << 20, 0x22);
        add("GAME_INFO big cup", game_info_write(1, 1, big.data(), big.size()), 0);
        // Marked -1: a damaged list of waiting players is left out and the rest still reads, so
        // the cut would not be refused.
        add("GAME_INFO cup and waiting players",
            game_info_write(0, 0, cup.data(), cup.size(), {"Isanta", "Lahna"}), -1);
    }
    add("TEXT_NOTICE", text_notice_write(1, "Liisa"), 0);
    add("TEXT_NOTICE long", text_notice_write(0, repeat('x', 49).c_str()), 0);
    {
        HostStatusBody h;
        add("HOST_STATUS empty", host_status_write(h), 0);
        h.seconds = 3600;
        h.kind = 2;
        h.hostVersion = 1.93f;
        std::strcpy(h.lake, repeat('J', 49).c_str());
        std::strcpy(h.hostName, "Isanta");
        std::strcpy(h.breakText, repeat('b', 99).c_str());
        h.flags = HOST_STATUS_FLAGS_SENT | HOST_STATUS_DAILY_RECORDS;
        add("HOST_STATUS full", host_status_write(h), 0);
    }
    add("HOST_FLAGS", host_flags_write(1, 0), 0);
    // The counts are multiples of 4, as the reader requires; the largest list uses 3-byte texts
    // instead of 40-byte ones.
    for (int count : {0, 4, static_cast<int>(TEXT_LIST_MAX_TEXTS)}) {
        Bytes list = string_list(count, count > 4 ? 3 : 40);
        add("TEXT_LIST", text_list_write(list.data(), list.size()), 4);
    }
    add("PUBLIC_CHAT empty", public_chat_write(0, 1, "", "", {5, 5}), 4);
    // A chat with text is marked -1, since shortening it can change what is read without making
    // the reader fail. Only the empty form has a fixed point where it stops reading.
    add("PUBLIC_CHAT", public_chat_write(7, 0, "Matti", "Terve kaikki", {17, 254}), -1);
    add("PUBLIC_CHAT longest",
        public_chat_write(199, 2, repeat('M', 49), repeat('t', CHAT_MAX_TEXT), {254, 5}), -1);
    add("PRIVATE_CHAT empty", private_chat_write({}, {9, 9}), 4);
    add("PRIVATE_CHAT", private_chat_write({"Isanta", "Tervetuloa", "Host", "Welcome"}, {33, 100}),
        -1);
    add("PRIVATE_CHAT longest",
        private_chat_write({repeat('a', CHAT_MAX_PRIVATE_TEXT), repeat('b', CHAT_MAX_PRIVATE_TEXT),
                            repeat('c', CHAT_MAX_PRIVATE_TEXT), repeat('d', CHAT_MAX_PRIVATE_TEXT)},
                           {200, 6}),
        -1);
    {
        add("SET_INIT_POSITIONS empty", set_init_positions_write({}, 0, {}, {}), 4);
        std::vector<LakeObjectEntry> objects;
        for (int i = 0; i < 182; ++i)
            objects.push_back({i * 10, -i * 10, 5, {1, 2, 3}, static_cast<int16_t>(i % 18), i});
        Bytes humans, weather;
        // The two records have 0 and 3 points, so 110 and 134 bytes. A reader can reach the second
        // only by using the first one's own length.
        for (int i = 0; i < 2; ++i) {
            Bytes h = human_record(i * 3, i);
            humans.insert(humans.end(), h.begin(), h.end());
        }
        for (int i = 0; i < 2; ++i) {
            Bytes w = weather_block(i * 100);
            weather.insert(weather.end(), w.begin(), w.end());
        }
        // The first ten objects make the typical case; the full 182 are kept for the big one.
        std::vector<LakeObjectEntry> few(objects.begin(), objects.begin() + 10);
        add("SET_INIT_POSITIONS", set_init_positions_write(few, 2, humans, weather), 4);
        // Only the human records start afresh. The weather blocks are kept, so the six added below
        // bring the big message to eight.
        humans.clear();
        for (int i = 0; i < 32; ++i) {
            Bytes h = human_record(20, i);
            humans.insert(humans.end(), h.begin(), h.end());
        }
        for (int i = 0; i < 6; ++i) {
            Bytes w = weather_block(i);
            weather.insert(weather.end(), w.begin(), w.end());
        }
        add("SET_INIT_POSITIONS big", set_init_positions_write(objects, 32, humans, weather), 4);
    }
    add("GAME_START", game_start_write({1, 10, 1200, 2, 300}), 0);
    // Two points are the fewest a walk may have: the hostile cases show a count of 1 refused.
    add("WALK 2", walk_of(2), 4);
    add("WALK 10", walk_of(10), 4);
    add("WALK most", walk_of(WALK_MAX_POINTS), 4);
    add("ACTION", action_write({4, 13, 0, 0x10002, 100, 200, 90, 15}), 0);
    add("ENDURANCE", endurance_write(2, 55.5f, 1), 0);
    add("HUMAN_STATE", human_state_write(1, 32, 1500), 0);
    // The move record runs to the end: without it the message still reads.
    add("HUMAN_ANIMATION", human_animation_write(-1, 12, Bytes(20, 7)), 20);
    {
        BiteRequestBody q;
        q.human = 1;
        q.lureGroup = 2;
        q.lureIndex = 15;
        q.bait[0] = -3;
        q.jig4 = 127;
        add("IS_BITING_REQ", bite_request_write(q), 0);
        BiteResponseBody r;
        r.biteId = 77;
        r.outcome = 3;
        r.species = 12;
        // The threshold of -1 counts as 65535 unsigned, so this sum stands for a weight of 1200.
        r.weightPlusThreshold = 65535 + 1200;
        r.threshold = -1;
        r.fight2 = 0.25f;
        r.echo = -2;
        add("IS_BITING_RESP", bite_response_write(r), 0);
    }
    add("IS_BITING_CATCH", bite_catch_write({1, 77, 12345, 1}), 0);
    add("SOUND_PLAY", sound_play_write({9, 44, 0.5f, 1, 2, 3, 4, 1, 0, 1, 7, 5}), 0);
    {
        add("ADD_PLAYERS none", add_players_write(0, {}), 0);
        Bytes records;
        // Each player is a blob with its own size word followed by a human record. Their lengths
        // vary with the point count, so the reader has to walk through them in order. Player 5 has
        // index -1, a value that must survive the trip.
        for (int i = 0; i < 200; ++i) {
            Bytes c = blob(1700, static_cast<uint8_t>(i));
            Bytes h = human_record(i % 4, i == 5 ? -1 : i);
            records.insert(records.end(), c.begin(), c.end());
            records.insert(records.end(), h.begin(), h.end());
            // Takes a sample of the first three players while exactly those are in the buffer; a
            // later call would have more bytes than the count of 3 covers.
            if (i == 2) add("ADD_PLAYERS 3", add_players_write(3, records), 0);
        }
        add("ADD_PLAYERS 200", add_players_write(200, records), 0);
    }
    {
        Bytes a = blob(120, 1), b = blob(64 * 1024, 2);
        // Both parts are absent here, given as null with size 0.
        add("FISH_BAG_ERROR empty", fish_bag_error_write(nullptr, 0, nullptr, 0, 0), 4);
        add("FISH_BAG_ERROR", fish_bag_error_write(a.data(), a.size(), a.data(), 60, 3), 4);
        add("FISH_BAG_ERROR big", fish_bag_error_write(b.data(), b.size(), b.data(), b.size(), 9),
            4);
        CatchEntryBody c{27, 12, 2026, 14, 5, 59, {}};
        add("CATCH_ENTRY empty", catch_entry_write(c, nullptr, 0), 4);
        add("CATCH_ENTRY", catch_entry_write(c, a.data(), a.size()), 4);
        add("CATCH_ENTRY big", catch_entry_write(c, b.data(), b.size()), 4);
    }
    // From no entries to the most allowed; values that fall while the index rises keep the two
    // halves of a pair apart.
    for (size_t k : {size_t(0), size_t(5), size_t(INTERMEDIATE_RESULTS_MAX_PAIRS)}) {
        std::vector<ResultEntry> entries;
        for (size_t i = 0; i < k; ++i)
            entries.push_back({static_cast<int32_t>(i), static_cast<int32_t>(1000 - i)});
        add("INTERMEDIATE_RESULTS",
            intermediate_results_message_write(IntermediateResults::buildMessage(90, 3, entries)),
            4);
    }
    {
        // A progress report carries the block unread: 17 bytes still read,
        // 16 do not.
        const Bytes unread(24, 0);
        Bytes progress = records_improvements_write(40, 100, unread.data(), unread.size());
        // Worked out in its own statement, before the payload is moved away in the next call.
        // Taking off all but 17 bytes makes 17 the smallest size that still reads.
        const int64_t spare = static_cast<int64_t>(progress.size()) - 17;
        add("RECORDS_IMPROVEMENTS progress", std::move(progress), spare);
        Bytes block = blob(500, 3);
        // The block runs to n: its own reader sees a cut.
        add("RECORDS_IMPROVEMENTS block",
            records_improvements_write(-1, -1, block.data(), block.size()), -1);
    }
    {
        // Includes both ends of the int16_t range, so a wrong width or sign would show.
        const int16_t amounts[10] = {0, -1, 5, 32767, -32768, 1, 2, 3, 4, 9};
        add("BAIT_USAGE", bait_usage_write(amounts), 0);
        uint8_t flags[3][16];
        // A flag differs from its neighbours in the same group and in the next group, so an index
        // that is off by one in either direction changes the result.
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 16; ++i)
                flags[g][i] = static_cast<uint8_t>((g + i) % 2);
        add("LURE_AVAILABILITY", lure_availability_write(flags), 0);
        RodSetupBody rods;
        rods.group[1] = 2;
        rods.index[1] = 9;
        rods.selected = 1;
        add("ROD_SETUP", rod_setup_write(rods), 0);
    }
    return s;
}

} // namespace

// Guards the tests below against gaps: a message id that gets a reader but no sample here fails by
// name.
TEST(GameMessages, EveryReaderOfTheCatalogueHasSamples) {
    std::vector<Sample> all = samples();
    for (int32_t id = 0; id <= GAME_MESSAGE_ID_MAX; ++id) {
        const GameMessageInfo* info = game_message_info(id);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->id, id);
        // Ids that neither side reads need no sample.
        if (!game_message_host_reads(id) && !game_message_client_reads(id)) continue;
        if (info->family == FAMILY_ANIMALS || id == ACK_MSG_ID) continue; // read elsewhere
        bool found = false;
        // The id is the first two bytes of the payload, low byte first.
        for (const Sample& s : all)
            found |= (s.payload[0] | s.payload[1] << 8) == id;
        EXPECT_TRUE(found) << info->name;
    }
    EXPECT_EQ(game_message_info(71), nullptr);
    EXPECT_EQ(game_message_info(-1), nullptr);
}

TEST(GameMessages, CatalogueSizesMatchTheWriters) {
    for (const Sample& s : samples()) {
        const uint16_t id = static_cast<uint16_t>(s.payload[0] | s.payload[1] << 8);
        const GameMessageInfo* info = game_message_info(id);
        SCOPED_TRACE(s.label);
        // A positive n in the catalogue means a fixed size. For the other messages only the
        // minimum can be checked.
        if (info->n > 0) EXPECT_EQ(static_cast<int32_t>(s.payload.size()), info->n);
        EXPECT_GE(static_cast<int32_t>(s.payload.size()), info->minN);
    }
}

TEST(GameMessages, EveryBodyRoundTripsAndOneByteShortIsRefused) {
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.label);
        Bytes again;
        // Reads the payload into its body and writes that body out again, so a field lost or
        // misplaced on either side shows as a difference in the bytes.
        ASSERT_EQ(message_reencode(s.payload.data(), s.payload.size(), &again), MESSAGE_OK);
        EXPECT_EQ(again, s.payload);
        if (s.tightN < 0) continue;
        // The cut has two sides: at tightN bytes the message must still read, and one byte less
        // must fail. Together they pin the size check to the exact byte.
        Bytes cut(s.payload.begin(), s.payload.begin() + s.tightN);
        Bytes out;
        EXPECT_EQ(message_reencode(cut.data(), cut.size(), &out), MESSAGE_OK);
        cut.pop_back();
        // Puts known bytes in the output first, so a failed read that clears or fills it is
        // noticed.
        out.assign(3, 0xEE);
        EXPECT_LT(message_reencode(cut.data(), cut.size(), &out), 0);
        EXPECT_EQ(out, Bytes(3, 0xEE)) << "a failed read must change nothing";
    }
}

// The players waiting in the host's lobby ride behind the cup blob: a reader
// takes the blob by its size word whether or not they are there, and a list
// that is cut or too long is left out whole.
TEST(GameMessages, GameInfoCarriesTheWaitingPlayersBehindTheCup) {
    const Bytes cup = blob(300, 0x11);
    const Bytes p = game_info_write(1, 0, cup.data(), cup.size(), {"Isanta", "Lahna"});
    // The same body is reused for the reads below, so a list left over from an earlier message
    // would be caught by the checks for an empty one.
    GameInfoBody g;
    ASSERT_EQ(game_info_read(p.data(), p.size(), &g), MESSAGE_OK);
    EXPECT_EQ(Bytes(g.cup.data, g.cup.data + g.cup.size), cup);
    EXPECT_EQ(g.waiting, (std::vector<std::string>{"Isanta", "Lahna"}));
    // An older host's message: the same blob, nobody listed.
    const Bytes old = game_info_write(1, 0, cup.data(), cup.size());
    ASSERT_EQ(game_info_read(old.data(), old.size(), &g), MESSAGE_OK);
    EXPECT_EQ(g.cup.size, cup.size());
    EXPECT_TRUE(g.waiting.empty());
    // Without a cup nothing is added: an older reader would take it for one.
    EXPECT_EQ(game_info_write(1, 0, nullptr, 0, {"Isanta"}), game_info_write(1, 0, nullptr, 0));
    // The last name cut off: no list at all.
    Bytes cut = p;
    // Removes the 3 bytes ahead of the last 4, so the tail of the message stays and the damage
    // falls into the list of names.
    cut.erase(cut.end() - 4 - 3, cut.end() - 4);
    ASSERT_EQ(game_info_read(cut.data(), cut.size(), &g), MESSAGE_OK);
    EXPECT_EQ(g.cup.size, cup.size());
    EXPECT_TRUE(g.waiting.empty());
    // A control byte in a name does not reach the screen; a long name is cut.
    const Bytes odd =
        game_info_write(0, 0, cup.data(), cup.size(), {"Li\x1bisa", std::string(60, 'x')});
    ASSERT_EQ(game_info_read(odd.data(), odd.size(), &g), MESSAGE_OK);
    // The escape byte is dropped and the letters around it close up; the 60-letter name ends after
    // 49.
    EXPECT_EQ(g.waiting, (std::vector<std::string>{"Liisa", std::string(49, 'x')}));
}

TEST(GameMessages, ShortRegisterRequestReadsAsTheOldVersion) {
    RegisterRequest q;
    std::strcpy(q.name, "Vanha");
    std::strcpy(q.version, NET_CLIENT_VERSION);
    Bytes p = register_request_write(q);
    RegisterRequest r;
    // 292 bytes is the full message. One byte less loses the version field, which is then read as
    // "1.0.8" while the other fields keep their values. At 269 bytes the message is too short even
    // for that old form.
    ASSERT_EQ(register_request_read(p.data(), 292, &r), MESSAGE_OK);
    EXPECT_STREQ(r.version, NET_CLIENT_VERSION);
    ASSERT_EQ(register_request_read(p.data(), 291, &r), MESSAGE_OK);
    EXPECT_STREQ(r.version, "1.0.8");
    EXPECT_STREQ(r.name, "Vanha");
    EXPECT_EQ(register_request_read(p.data(), 269, &r), MESSAGE_SHORT);
}

// 1000 - 65535 is -64535, so the weight may come out negative; 66335 - 65535 gives 800. Reading
// the threshold as a signed -1 would make the first weight 1001.
TEST(GameMessages, BiteWeightIsTheSumLessTheUnsignedThreshold) {
    BiteResponseBody r;
    r.weightPlusThreshold = 1000;
    r.threshold = -1; // 65535 unsigned
    EXPECT_LT(r.weight(), 0);
    r.weightPlusThreshold = 65535 + 800;
    EXPECT_EQ(r.weight(), 800);
}

TEST(GameMessages, ImprovementsAreAResultOnlyWhenBothValuesAreMinusOne) {
    struct Case {
        int16_t a, b;
        bool result;
    } cases[] = {{-1, -1, true}, {0, 100, false}, {-1, 100, false}, {40, -1, false}};
    // The mixed rows keep the test honest: one value of -1, on either side, is still a progress
    // report.
    for (const Case& c : cases) {
        const Bytes block(24, 0);
        Bytes p = records_improvements_write(c.a, c.b, block.data(), block.size());
        RecordsImprovements r;
        ASSERT_EQ(records_improvements_read(p.data(), p.size(), &r), MESSAGE_OK);
        EXPECT_EQ(r.isResult(), c.result);
    }
}

// ---- Hostile payloads: each fault of the handlers as a case ----

namespace {

// Takes the payload by value, so the message given stays as it was and can serve for the next
// case. The word needs four bytes from offset at.
Bytes with_word(Bytes p, size_t at, uint32_t v) {
    store_le32(&p[at], v);
    return p;
}

struct Hostile {
    const char* label;
    const char* readers; // which side reads it
    Bytes payload;
    // The exact code is compared, which tells apart the checks that refuse a payload.
    int32_t expected;
};

std::vector<Hostile> hostile() {
    std::vector<Hostile> h;
    // One object and nothing else, so the counts k1, k2 and k3 at offsets 8, 12 and 16 are 1, 0
    // and 0. Each case then breaks a single count.
    Bytes init = set_init_positions_write({LakeObjectEntry{}}, 0, {}, {});
    h.push_back(
        {"init: k1 negative", "client", with_word(init, 8, 0xFFFFFFFFu), MESSAGE_BAD_COUNT});
    // 28 x 0x0924924A wraps to 8 in 32 bits.
    h.push_back({"init: k1 wraps", "client", with_word(init, 8, 0x0924924Au), MESSAGE_BAD_COUNT});
    // The message holds one object and claims two, the smallest lie a count can tell.
    h.push_back({"init: k1 one too many", "client", with_word(init, 8, 2), MESSAGE_BAD_COUNT});
    h.push_back(
        {"init: k2 negative", "client", with_word(init, 12, 0x80000000u), MESSAGE_BAD_COUNT});
    h.push_back({"init: k3 beyond", "client", with_word(init, 16, 1), MESSAGE_BAD_COUNT});
    {
        // Without objects the human record begins right behind the counts, at offset 20, so bytes
        // 20 and 21 are its length. FF 7F makes 32767, far past the end.
        Bytes hr = human_record(2, 0);
        Bytes p = set_init_positions_write({}, 1, hr, {});
        p[20] = 0xFF; // record length past the message
        p[21] = 0x7F;
        h.push_back({"init: human record past n", "client", p, MESSAGE_BAD_EMBEDDED});
        // Reuses the same message, which is fine as the case above holds its own copy. A length of
        // 4 is below the 110 bytes a record has without points.
        p[20] = 4;
        p[21] = 0;
        h.push_back({"init: human record too short", "client", p, MESSAGE_BAD_EMBEDDED});
        Bytes w = weather_block(0);
        w[2] = 1;
        h.push_back({"init: weather second field", "client", set_init_positions_write({}, 0, {}, w),
                     MESSAGE_BAD_EMBEDDED});
    }
    Bytes entry = catch_entry_write({1, 2, 2026, 3, 4, 5, {}}, nullptr, 0);
    // The entry was written with no attached bytes, so any length above what follows must be
    // refused; the next case turns the length into -16.
    h.push_back({"catch entry: L beyond n", "client", with_word(entry, 32, 5), MESSAGE_BAD_COUNT});
    h.push_back({"catch entry: L negative", "client", with_word(entry, 32, 0xFFFFFFF0u),
                 MESSAGE_BAD_COUNT});
    // The count is at offset 20 and two points were written. A count of 3 points past them, while
    // 1 is too few for a walk even though its bytes are there.
    Bytes walk = walk_of(2);
    h.push_back(
        {"walk: k huge", "host and client", with_word(walk, 20, 0x7FFFFFFFu), MESSAGE_BAD_COUNT});
    h.push_back({"walk: k negative", "host and client", with_word(walk, 20, 0xFFFFFFFFu),
                 MESSAGE_BAD_COUNT});
    h.push_back(
        {"walk: k one point", "host and client", with_word(walk, 20, 1), MESSAGE_BAD_COUNT});
    h.push_back(
        {"walk: k past the points", "host and client", with_word(walk, 20, 3), MESSAGE_BAD_COUNT});
    {
        // All the points announced are really present, so only the upper limit can refuse this
        // message, and the code differs from that of a wrong count.
        Bytes big = walk_of(WALK_MAX_POINTS + 1);
        h.push_back({"walk: more than 256 points", "host and client", big, MESSAGE_TOO_LONG});
    }
    Bytes bag = fish_bag_error_write(nullptr, 0, nullptr, 0, 0);
    // The sizes -8 and 8 add up to 0, which fits any message, so a check of the sum alone would
    // pass; each size has to be checked by itself.
    h.push_back({"fish bag: a negative", "host", with_word(with_word(bag, 8, 0xFFFFFFF8u), 12, 8),
                 MESSAGE_BAD_COUNT});
    h.push_back(
        {"fish bag: b negative", "host", with_word(bag, 12, 0x80000000u), MESSAGE_BAD_COUNT});
    // Two positive sizes whose 32-bit sum is 0xFFFFFFFE, or -2 when signed. The sum needs a wider
    // type or a check of each part.
    h.push_back({"fish bag: sum wraps", "host",
                 with_word(with_word(bag, 8, 0x7FFFFFFFu), 12, 0x7FFFFFFFu), MESSAGE_BAD_COUNT});
    {
        // 16 zero bytes with only the id set: the fixed part is there but the move record behind
        // it is missing.
        Bytes anim(16, 0);
        anim[0] = HUMAN_ANIMATION_MSG;
        h.push_back({"human animation without its move", "client", anim, MESSAGE_SHORT});
    }
    {
        // One character over the limit, and below it a line of almost 2 MB; both must give the
        // same answer.
        Bytes p = public_chat_write(0, 0, "M", repeat('x', CHAT_MAX_TEXT + 1), {5, 5});
        h.push_back({"chat: line over 1000 bytes", "host and client", p, MESSAGE_TOO_LONG});
        Bytes huge = public_chat_write(0, 0, "M", repeat('x', 2 * 1024 * 1024 - 40), {5, 5});
        h.push_back({"chat: 2 MB line", "host and client", huge, MESSAGE_TOO_LONG});
        Bytes off = public_chat_write(0, 0, "M", "hei", {5, 5});
        // Raises the low byte of the text offset to at least 255, beyond the end of this short
        // message. The private chat below gets the same treatment at offset 28.
        off[24] = 0xFF;
        h.push_back({"chat: text offset past n", "host and client", off, MESSAGE_BAD_VALUE});
        Bytes priv = private_chat_write({"a", "b", "c", "d"}, {5, 5});
        priv[28] = 0xFF;
        h.push_back({"private chat: offset past n", "client", priv, MESSAGE_BAD_VALUE});
    }
    {
        ChallengeResponse c;
        // One lake with default contents, so the count at offset 56 is 1 and the cases only need
        // to change that word.
        c.lakes.resize(1);
        Bytes p = challenge_response_write(c);
        h.push_back(
            {"challenge: k does not match n", "host", with_word(p, 56, 2), MESSAGE_BAD_COUNT});
        h.push_back({"challenge: k huge", "host", with_word(p, 56, 0xFFFFFFFFu), MESSAGE_TOO_LONG});
        // Everything but the id is zero, so the count reads 0 and only the size of the message is
        // left to refuse.
        Bytes odd(65, 0);
        odd[0] = CHALLENGE_RESP;
        h.push_back({"challenge: 65 bytes", "host", odd, MESSAGE_BAD_COUNT});
    }
    {
        Bytes list = string_list(3, 2);
        h.push_back({"text list: count not a multiple of 4", "client",
                     text_list_write(list.data(), list.size()), MESSAGE_BAD_COUNT});
        Bytes four = string_list(4, 2);
        Bytes p = text_list_write(four.data(), four.size());
        // The list starts at offset 8 of the message and its first length is 20 bytes further in.
        // 1000 is more than the whole message; the same word is then set to -1 for the next case.
        store_le32(&p[8 + 20], 1000);
        h.push_back({"text list: length past n", "client", p, MESSAGE_BAD_COUNT});
        store_le32(&p[8 + 20], 0xFFFFFFFFu);
        h.push_back({"text list: negative length", "client", p, MESSAGE_BAD_COUNT});
    }
    {
        Bytes cup = blob(30, 1);
        Bytes p = game_info_write(0, 0, cup.data(), cup.size());
        // The cup is 30 bytes and now claims 31, one more than was written.
        store_le32(&p[16], 31);
        h.push_back({"game info: cup size past n", "client", p, MESSAGE_BAD_EMBEDDED});
        // A single 20-byte blob stands for one player, with no room for the 110 bytes a human
        // record takes at least.
        Bytes players = add_players_write(1, blob(20, 1));
        h.push_back({"add players: record short of a human", "client", players, MESSAGE_BAD_COUNT});
        // A complete player: the 8-byte blob comes first, then the human record, in the order the
        // reader expects.
        Bytes one = blob(8, 1), hr = human_record(0, 0);
        one.insert(one.end(), hr.begin(), hr.end());
        Bytes q = add_players_write(1, one);
        store_le32(&q[12], 0x7FFFFFFFu);
        h.push_back({"add players: cup player past n", "client", q, MESSAGE_BAD_EMBEDDED});
        // q still carries the broken size at offset 12, yet the expected code is the one for a bad
        // count: the count is judged before any player record is looked at.
        h.push_back(
            {"add players: k huge", "client", with_word(q, 8, 0x40000000u), MESSAGE_BAD_COUNT});
        Bytes r = intermediate_results_message_write(IntermediateResults::buildMessage(1, 1, {}));
        h.push_back(
            {"results: block size past n", "client", with_word(r, 8, 21), MESSAGE_BAD_EMBEDDED});
    }
    {
        // Written with one value and then relabelled as a message with two, so the reader chosen
        // by the id finds too few bytes.
        Bytes wrong = value_message_write(PING_REQ, 5);
        wrong[0] = PING_RESP;
        h.push_back({"id of another message", "host and client", wrong, MESSAGE_SHORT});
    }
    return h;
}

} // namespace

TEST(GameMessages, HostilePayloadsAreRefusedAndChangeNothing) {
    for (const Hostile& c : hostile()) {
        SCOPED_TRACE(std::string(c.label) + " (" + c.readers + ")");
        // Filled beforehand, so the last check shows that a refusal leaves the caller's output
        // untouched.
        Bytes out(2, 0xAB);
        EXPECT_EQ(message_reencode(c.payload.data(), c.payload.size(), &out), c.expected);
        EXPECT_EQ(out, Bytes(2, 0xAB));
    }
}

TEST(GameMessages, TextFieldsWithoutZeroOrWithControlBytesAreCutAndCleaned) {
    RegisterRequest q;
    Bytes p = register_request_write(q);
    // Fills all 50 bytes of the name, from offset 20, without a closing zero. The reader must stop
    // at the field's end and keep room for its own terminator, which leaves 49 letters.
    std::memset(&p[20], 'A', 50);                  // name without its zero
    // Only the control bytes are dropped: the escape goes but the visible "[31m" after it stays.
    // sizeof counts the closing zero, so the copy ends the field properly.
    const char team[] = "Ah\x01ve\x1b[31mnet\x7f"; // control bytes in a team
    std::memcpy(&p[90], team, sizeof team);
    std::memset(&p[270], 'v', 20); // version without its zero
    RegisterRequest r;
    ASSERT_EQ(register_request_read(p.data(), p.size(), &r), MESSAGE_OK);
    EXPECT_EQ(std::string(r.name), repeat('A', 49));
    EXPECT_STREQ(r.team, "Ahve[31mnet");
    EXPECT_EQ(std::string(r.version), repeat('v', 19));

    Bytes notice = text_notice_write(0, "");
    // Fifty line feeds and no zero: once the control bytes are gone, nothing is left of the name.
    std::memset(&notice[12], '\n', 50);
    uint32_t kind = 9;
    char name[50];
    ASSERT_EQ(text_notice_read(notice.data(), notice.size(), &kind, name), MESSAGE_OK);
    EXPECT_STREQ(name, "");

    Bytes chat = public_chat_write(0, 0, "Pa\x08ha\x7f", "rivi", {5, 5});
    PublicChat line;
    ASSERT_EQ(public_chat_read(chat.data(), chat.size(), &line), MESSAGE_OK);
    EXPECT_EQ(line.name, "Paha");
    EXPECT_EQ(line.text, "rivi");
}

// The landed reader of ANIMAL_ROUTE_MSG (body from offset 12) already refuses
// a negative skip and records shorter than their size.
TEST(GameMessages, AnimalRouteFramesAreRefusedByTheirReader) {
    struct Case {
        const char* label;
        int32_t count, recordSize, skip;
        size_t bodyBytes;
        // False asks only that the read succeeds and stays inside the body, not that it finds a
        // record.
        bool refused;
    } cases[] = {
        {"negative skip", 1, 72, -4, 16 + 72, true},
        {"skip past the body", 1, 72, 1000, 16 + 72, true},
        {"negative count", -1, 72, 0, 16 + 72, true},
        {"short record size", 1, 8, 0, 16 + 72, false},
        {"one whole record", 1, 72, 0, 16 + 72, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The body opens with 16 bytes holding the index, count, record size and skip, and the
        // records follow. The index word stays 0 in these cases.
        Bytes body(c.bodyBytes, 0);
        store_le32(&body[4], static_cast<uint32_t>(c.count));
        store_le32(&body[8], static_cast<uint32_t>(c.recordSize));
        store_le32(&body[12], static_cast<uint32_t>(c.skip));
        List records;
        int32_t index = -1;
        // Returns a negative number on refusal, and the list must then have stayed empty.
        const int32_t n = animal_route_read(body.data(), body.size(), &index, &records);
        if (c.refused) {
            EXPECT_LT(n, 0);
            EXPECT_EQ(records.count, 0);
        } else {
            EXPECT_GE(n, 0);
            // One 72-byte record is all that fits behind the 16 bytes, so the list may hold at
            // most one whatever the message claims.
            EXPECT_LE(static_cast<size_t>(records.count) * 72, body.size() - 16);
        }
        // Frees the records on both paths, the refused one included.
        animal_route_list_free(&records);
    }
}

// ---- Fixtures checked by the scripted peer in tests/net/peer ----

namespace {

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty result, which the size checks in the tests turn into a clear
// failure.
Bytes fixture(const char* name) {
    std::ifstream in(std::string(PV2_SOURCE_DIR) + "/tests/net/peer/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The transport's last step: client index, no acknowledgement, checksum.
Bytes stamped(Bytes payload, uint16_t clientIndex) {
    NetMessage m(static_cast<int32_t>(payload.size()));
    std::memcpy(m.payload(), payload.data(), payload.size());
    // Set before the checksum, which covers the client index too; the other way round the stored
    // sum would not match.
    m.setClientIndex(clientIndex);
    NetMessage::setChecksum(&m);
    return Bytes(m.payload(), m.payload() + payload.size());
}

} // namespace

TEST(GameMessages, RegisterRequestFixtureIsWrittenAndReadByteForByte) {
    Bytes want = fixture("register_req.bin");
    // Asserts the size first, so a file that is absent or cut fails here and not as a long byte
    // difference.
    ASSERT_EQ(want.size(), 292u);
    RegisterRequest q;
    q.seatId = 0x01020304;
    q.protocolLevel = 53;
    q.online = 1;
    std::strcpy(q.name, "Matti");
    std::strcpy(q.joinPassword, "salasana");
    std::strcpy(q.team, "Ahvenet");
    std::strcpy(q.teamPassword, "ka\\la");
    std::strcpy(q.nationality, "FIN");
    q.machineId = 0xDEADBEEF;
    q.localAddress = 0xC0A80114;
    SHA1 sha;
    std::strcpy(q.mailDigest, sha.hexDigestOfText("matti@example.org"));
    // The hasher goes on from its last state, so without the reset the second digest would also
    // cover the first text. The first result has already been copied into the request by then.
    sha.reset();
    std::strcpy(q.loginDigest, sha.hexDigestOfText("piecesecond"));
    std::strcpy(q.version, NET_CLIENT_VERSION);
    EXPECT_EQ(stamped(register_request_write(q), 0), want);

    RegisterRequest r;
    ASSERT_EQ(register_request_read(want.data(), want.size(), &r), MESSAGE_OK);
    EXPECT_STREQ(r.teamPassword, "ka\\la");
    EXPECT_STREQ(r.mailDigest, q.mailDigest);
    EXPECT_EQ(r.localAddress, 0xC0A80114u);
}

TEST(GameMessages, ChallengeResponseFixtureIsWrittenAndReadByteForByte) {
    Bytes want = fixture("challenge_resp.bin");
    ASSERT_EQ(want.size(), 192u);
    // Both answers are worked out from this pair, so changing either number means the stored file
    // has to be made again.
    const uint32_t a = 0x12345678, b = 0x9ABCDEF0;
    ChallengeResponse c;
    std::strcpy(c.version, NET_CLIENT_VERSION);
    c.answer1 = challenge_answer_1(a, b);
    c.answer2 = challenge_answer_2(a, b);
    c.clothesColour = 7;
    c.speechSet = 2;
    c.augerChoice = 1;
    c.lakes = {{"Haapolahti", 1.6}, {"Kotijarvi", 1.25}};
    // Stamped with client index 7, which the checksum includes; the registration above uses 0.
    EXPECT_EQ(stamped(challenge_response_write(c), 7), want);

    ChallengeResponse r;
    ASSERT_EQ(challenge_response_read(want.data(), want.size(), &r), MESSAGE_OK);
    // Asserted before the list is indexed below.
    ASSERT_EQ(r.lakes.size(), 2u);
    EXPECT_EQ(r.lakes[1].name, "Kotijarvi");
    EXPECT_DOUBLE_EQ(r.lakes[1].version, 1.25);
    EXPECT_EQ(r.answer1, c.answer1);
}
