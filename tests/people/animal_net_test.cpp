// The bird messages: route records and the route body written and read
// back, a planned flight carried to a client that plays it, and the bounds
// of both readers (short bodies, missing records, negative counts and
// extra bytes, a record size below 72); the spawn message and its cap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/byte_reader.h"
#include "crow_env.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people/animal_net.h"
#include "people/animal_route_record.h"

namespace {

// Gives the sixteen float fields distinct values 1.5 apart, so a swapped or dropped field shows
// up. With base 1, startX is 1.0, startY 2.5 and verticalEnd 23.5. The caller owns the record and
// must delete it.
AnimalRouteRecord* numbered_record(float base) {
    auto* r = new AnimalRouteRecord(nullptr);
    // The order here is the order of the words on the wire. The wire form test reads sixteen
    // floats back and expects base + i * 1.5 at word i, so moving a pointer breaks it.
    float* fields[] = {&r->startX,     &r->startY,        &r->startZ,         &r->endX,
                       &r->endY,       &r->endZ,          &r->startHeading,   &r->endHeading,
                       &r->startSpeed, &r->endSpeed,      &r->acceleration,   &r->endAcceleration,
                       &r->speedLimit, &r->verticalStart, &r->verticalMiddle, &r->verticalEnd};
    for (int i = 0; i < 16; ++i)
        *fields[i] = base + static_cast<float>(i) * 1.5f;
    r->move = 13;
    r->duration = 1234;
    return r;
}

// Compares the written bytes, not the objects, so the local sequence number plays no part. A
// failed ASSERT returns from this helper only; the calling test goes on.
void expect_same_words(const AnimalRouteRecord& a, const AnimalRouteRecord& b) {
    uint8_t wa[ANIMAL_ROUTE_RECORD_SIZE], wb[ANIMAL_ROUTE_RECORD_SIZE];
    ASSERT_TRUE(a.write(wa, sizeof wa));
    ASSERT_TRUE(b.write(wb, sizeof wb));
    EXPECT_EQ(std::memcmp(wa, wb, sizeof wa), 0);
}

// A route body from its four header words and n records.
std::vector<uint8_t> route_body(int32_t index, int32_t count, int32_t recordSize, int32_t extra,
                                int32_t records, size_t extraBytes = 0) {
    // The header words are written as given and need not agree with what follows, which lets the
    // reader test claim five records and supply two. Each record takes 72 bytes whatever
    // recordSize says.
    ByteWriter w;
    w.i32(index);
    w.i32(count);
    w.i32(recordSize);
    w.i32(extra);
    // The filler goes between the header and the first record.
    for (size_t i = 0; i < extraBytes; ++i)
        w.u8(0xEE);
    for (int32_t i = 0; i < records; ++i) {
        // Record i counts up from i * 100, so record 0 equals numbered_record(0), which the reader
        // test compares against.
        AnimalRouteRecord* r = numbered_record(static_cast<float>(i * 100));
        uint8_t bytes[ANIMAL_ROUTE_RECORD_SIZE];
        r->write(bytes, sizeof bytes);
        w.bytes(bytes, sizeof bytes);
        delete r;
    }
    return w.data();
}

TEST(AnimalRouteRecord, TheWireFormHasTheEighteenWordsInOrder) {
    AnimalRouteRecord* r = numbered_record(1.0f);
    uint8_t bytes[80];
    // The fill pattern serves two checks: a refused write must leave it in place, and a successful
    // one must clear the 8 bytes after the 72 of the record.
    std::memset(bytes, 0xAB, sizeof bytes);
    EXPECT_FALSE(r->write(bytes, 71));
    EXPECT_EQ(bytes[0], 0xAB); // nothing written
    ASSERT_TRUE(r->write(bytes, sizeof bytes));
    ByteReader in(bytes, sizeof bytes);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(in.f32(), 1.0f + i * 1.5f) << i;
    EXPECT_EQ(in.i32(), 13);
    EXPECT_EQ(in.i32(), 1234);
    EXPECT_EQ(in.u64(), 0u); // the rest zero-filled
    AnimalRouteRecord back(nullptr);
    EXPECT_FALSE(back.read(bytes, 71));
    // A refused read must not touch the record: the bytes hold 1.0 for startX, while the new
    // record still has 0.
    EXPECT_FLOAT_EQ(back.startX, 0);
    ASSERT_TRUE(back.read(bytes, sizeof bytes));
    expect_same_words(back, *r);
    EXPECT_NE(back.sequence, r->sequence); // the sequence stays local
    // Not a number, or one far beyond any lake: refused.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity(), 3.0e38f, -2.0e8f}) {
        SCOPED_TRACE(bad);
        uint8_t copy[sizeof bytes];
        std::memcpy(copy, bytes, sizeof copy);
        // Byte 24 is the seventh float, startHeading: six floats of 4 bytes come before it. One
        // bad word is enough to refuse the whole record.
        std::memcpy(copy + 24, &bad, 4);
        EXPECT_FALSE(back.read(copy, sizeof copy));
    }
    const float far = 9.0e7f; // still inside the limit
    std::memcpy(bytes + 24, &far, 4);
    EXPECT_TRUE(back.read(bytes, sizeof bytes));
    EXPECT_FLOAT_EQ(back.startHeading, far);
    delete r;
}

// A record built on another starts and ends where that one ended, until it is simulated or filled
// in. With base 10, endX is 14.5 and verticalEnd 32.5, and the new record takes these over, while
// acceleration, move and duration start at 0.
TEST(AnimalRouteRecord, AContinuingRecordStartsWhereThePreviousEnds) {
    AnimalRouteRecord* p = numbered_record(10.0f);
    AnimalRouteRecord next(p);
    EXPECT_GT(next.sequence, p->sequence);
    EXPECT_FLOAT_EQ(next.startX, p->endX);
    EXPECT_FLOAT_EQ(next.endZ, p->endZ);
    EXPECT_FLOAT_EQ(next.startHeading, p->endHeading);
    EXPECT_FLOAT_EQ(next.endHeading, p->endHeading);
    EXPECT_FLOAT_EQ(next.startSpeed, p->endSpeed);
    EXPECT_FLOAT_EQ(next.speedLimit, p->speedLimit);
    EXPECT_FLOAT_EQ(next.verticalStart, p->verticalEnd);
    EXPECT_FLOAT_EQ(next.verticalMiddle, p->verticalEnd);
    EXPECT_FLOAT_EQ(next.acceleration, 0);
    EXPECT_EQ(next.move, 0);
    EXPECT_EQ(next.duration, 0);
    AnimalRouteRecord fresh(nullptr);
    // Without a previous record there is no speed limit to take over, so the default applies.
    EXPECT_FLOAT_EQ(fresh.speedLimit, 5000.0f);
    delete p;
}

// A result of 0 or more is the number of records read: the smaller of the count in the header and
// the whole records present. A record size below 72 gives 0 records but is no error, whereas a
// short body, a negative count or a bad extra gives a negative code.
TEST(AnimalRouteBody, TheReaderKeepsToTheBody) {
    const struct {
        const char* name;
        std::vector<uint8_t> body;
        int32_t result;
    } cases[] = {
        {"empty", {}, ANIMAL_ROUTE_SHORT},
        {"header only", route_body(2, 0, 72, 0, 0), ANIMAL_ROUTE_SHORT},
        {"three records", route_body(2, 3, 72, 0, 3), 3},
        {"count above the records", route_body(2, 5, 72, 0, 2), 2},
        {"count below the records", route_body(2, 1, 72, 0, 3), 1},
        {"last record cut",
         [] {
             // 16 header bytes and two records make 160. With 159, the second record has only 71
             // bytes and is left out.
             auto b = route_body(2, 2, 72, 0, 2);
             b.resize(b.size() - 1);
             return b;
         }(),
         1},
        {"negative count", route_body(2, -1, 72, 0, 2), ANIMAL_ROUTE_SHORT},
        {"record size 60", route_body(2, 2, 60, 0, 2), 0},
        {"negative record size", route_body(2, 2, -72, 0, 2), 0},
        {"larger records", route_body(2, 2, 80, 0, 2), 1}, // two of 72 hold one of 80
        {"extra bytes", route_body(2, 1, 72, 8, 1, 8), 1},
        {"negative extra", route_body(2, 1, 72, -16, 1), ANIMAL_ROUTE_BAD_EXTRA},
        {"extra beyond the body", route_body(2, 1, 72, 500, 1), ANIMAL_ROUTE_BAD_EXTRA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        List out;
        int32_t index = -7;
        const int32_t n = animal_route_read(c.body.data(), c.body.size(), &index, &out);
        EXPECT_EQ(n, c.result);
        // A negative result must leave the list empty, hence the floor at 0.
        EXPECT_EQ(out.count, std::max(0, c.result));
        // The index has to be set even when no record could be used, as with record size 60. After
        // an error it is not checked.
        if (c.result >= 0) {
            EXPECT_EQ(index, 2);
        }
        // With larger records the first one still begins right after the header, so its leading 72
        // bytes match numbered_record(0).
        if (c.result > 0 && std::string(c.name) != "extra bytes") {
            AnimalRouteRecord* first = numbered_record(0);
            expect_same_words(*static_cast<AnimalRouteRecord*>(out.itemAt(0)), *first);
            delete first;
        }
        // Reached in each case, failed checks included, because the loop itself uses EXPECT and
        // not ASSERT.
        animal_route_list_free(&out);
    }
}

TEST(BirdSpawnBody, WrittenAndReadBack) {
    BirdSpawn s;
    s.id = 3;
    s.x = 12000;
    s.y = -5;
    s.z = 250;
    s.heading = 271.5f;
    uint8_t body[BIRD_SPAWN_BODY_SIZE];
    bird_spawn_write(s, body);
    ByteReader in(body, sizeof body);
    EXPECT_EQ(in.i32(), 3);
    EXPECT_EQ(in.i32(), 0);
    // Passes over x, y, z and heading, which are checked below through the reader.
    in.skip(16);
    EXPECT_EQ(in.i32(), 0);
    BirdSpawn back;
    ASSERT_TRUE(bird_spawn_read(body, sizeof body, &back));
    EXPECT_EQ(back.id, 3);
    EXPECT_EQ(back.x, 12000);
    EXPECT_EQ(back.y, -5);
    EXPECT_EQ(back.z, 250);
    EXPECT_FLOAT_EQ(back.heading, 271.5f);
    EXPECT_FALSE(bird_spawn_read(body, sizeof body - 1, &back));
    EXPECT_FALSE(bird_spawn_read(nullptr, 0, &back));
    const float inf = std::numeric_limits<float>::infinity();
    // Bytes 20 to 23 are the last of the four words skipped above. An infinite float there makes
    // the reader refuse a body of the right length.
    std::memcpy(body + 20, &inf, 4);
    EXPECT_FALSE(bird_spawn_read(body, sizeof body, &back));
}

// Shared setup for tests that switch the process between single game, client and host through the
// global pointers, and that catch outgoing messages in sent.
class AnimalNetTest : public CrowTest {
protected:
    void TearDown() override {
        delete g_gameClient;
        g_gameClient = nullptr;
        delete g_gameServer;
        g_gameServer = nullptr;
        // Puts the send hooks back to their defaults, so that no later test sends into keep. The
        // pointers above are set to null for the same reason: a leftover client or server would
        // change how crows behave.
        g_animalNet = AnimalNet();
        CrowTest::TearDown();
    }
    static std::vector<std::vector<uint8_t>> sent;
    // Copies the body, so a message outlives the sender's buffer. The list is static and TearDown
    // does not empty it; a test that uses it has to clear it first.
    static void keep(int32_t client, const uint8_t* body, size_t size) {
        (void)client;
        sent.emplace_back(body, body + size);
    }
};
std::vector<std::vector<uint8_t>> AnimalNetTest::sent;

TEST_F(AnimalNetTest, APlannedFlightGoesThroughTheBodyAndTheClientPlaysIt) {
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(5000, &cx, &cy));
    Bird* host = crow(static_cast<float>(cx), static_cast<float>(cy), 0);
    ASSERT_TRUE(host->planFlight(30));
    std::vector<uint8_t> body;
    animal_route_write(host->animalIndex, host->route, &body);
    // For example, a flight of 8 segments takes the header plus 576 bytes.
    EXPECT_EQ(body.size(), ANIMAL_ROUTE_HEADER_SIZE + 72u * host->route.count);
    List back;
    int32_t index = -1;
    ASSERT_EQ(animal_route_read(body.data(), body.size(), &index, &back), host->route.count);
    EXPECT_EQ(index, host->animalIndex);
    for (int32_t i = 0; i < back.count; ++i)
        expect_same_words(*static_cast<AnimalRouteRecord*>(back.itemAt(i)),
                          *static_cast<AnimalRouteRecord*>(host->route.itemAt(i)));
    animal_route_list_free(&back);
    const AnimalRouteRecord* end =
        static_cast<AnimalRouteRecord*>(host->route.itemAt(host->route.count - 1));
    // Kept as plain numbers, because the record belongs to the host's route.
    const float endX = end->endX, endY = end->endY;

    // A client's copy of the crow: it waits for routes and plays them.
    g_gameClient = new GameClient();
    Bird* copy = crow(static_cast<float>(cx) + 100, static_cast<float>(cy), 0);
    // Stopped before any step is made, so the host's route keeps its records for the count
    // compared below.
    host->active = 0;
    // Half a second of game time in which a crow with a client present must neither leave its
    // first state nor plan a route.
    for (int i = 0; i < 10; ++i)
        step(50);
    EXPECT_EQ(copy->machine.currentIndex, ANIMAL_STATE_ID_INIT);
    EXPECT_EQ(copy->route.count, 0);
    // Host and copy live in the same game here, so the first header word, the animal index, is
    // changed to address the copy.
    store_le32(body.data(), static_cast<uint32_t>(copy->animalIndex));
    EXPECT_EQ(animal_route_receive(game, body.data(), body.size()), host->route.count);
    bool flew = false;
    ASSERT_TRUE(run_until(
        [&] {
            // Remembers that the crow was in the air at some moment. The deciding state alone
            // would not prove that a flight took place.
            flew = flew || copy->flying;
            return flew && copy->machine.currentIndex == ANIMAL_STATE_ID_DECIDE_ACTION;
        },
        120000));
    // Routes hold absolute positions, so the copy, which was placed 100 units aside, still has to
    // come down near the host's landing point.
    EXPECT_LT(std::hypot(copy->x - endX, copy->y - endY), 150.0);
    EXPECT_FALSE(copy->flying);
    // A client plans nothing of its own.
    for (int i = 0; i < 40; ++i)
        step(50);
    EXPECT_EQ(copy->route.count, 0);
    EXPECT_EQ(copy->machine.currentIndex, ANIMAL_STATE_ID_DECIDE_ACTION);

    // Malformed routes and unknown animals change nothing.
    const auto bad = route_body(copy->animalIndex, 1, 72, -16, 1);
    EXPECT_EQ(animal_route_receive(game, bad.data(), bad.size()), -1);
    const auto nobody = route_body(99, 1, 72, 0, 1);
    EXPECT_EQ(animal_route_receive(game, nobody.data(), nobody.size()), -1);
    // The animal is known and the header is sound, but records of 60 bytes are too small to use:
    // the answer is 0 added, not -1.
    const auto small = route_body(copy->animalIndex, 1, 60, 0, 1);
    EXPECT_EQ(animal_route_receive(game, small.data(), small.size()), 0);
    EXPECT_EQ(copy->route.count, 0);
}

TEST_F(AnimalNetTest, TheHostSendsEachNewRouteAndTellsJoiningClientsWhereTheBirdsAre) {
    // Both hooks lead to the same list, so sent also shows the order of spawn and route messages.
    g_animalNet.sendAnimalRoute = keep;
    g_animalNet.sendBirdSpawn = keep;
    sent.clear();
    int32_t cx = 0, cy = 0;
    ASSERT_TRUE(open_ice(3000, &cx, &cy));
    Bird* b = crow(static_cast<float>(cx), static_cast<float>(cy), 0);
    step(50);
    step(50);
    step(50);
    EXPECT_TRUE(sent.empty()); // a single game sends nothing
    g_gameServer = new GameServer();
    // The result is not looked at; if the wait runs out, the size check below fails.
    run_until([&] { return !sent.empty(); }, 30000);
    ASSERT_EQ(sent.size(), 1u);
    List fromHost;
    int32_t index = -1;
    EXPECT_GT(animal_route_read(sent[0].data(), sent[0].size(), &index, &fromHost), 0);
    EXPECT_EQ(index, b->animalIndex);
    animal_route_list_free(&fromHost);

    // A joining client: the spawn, then the present segment and the rest.
    sent.clear();
    // Needs a segment under way and more waiting behind it. A route sent during this wait would
    // also be kept and would spoil the count of two below.
    run_until([&] { return b->segment && b->route.count > 0; }, 30000);
    // Spawns go before routes, because a client refuses a route for an animal it does not have.
    birds_send_to(*game, 4);
    animal_routes_send_to(*game, 4);
    ASSERT_EQ(sent.size(), 2u);
    BirdSpawn s;
    ASSERT_TRUE(bird_spawn_read(sent[0].data(), sent[0].size(), &s));
    EXPECT_EQ(s.id, b->animalIndex);
    EXPECT_EQ(s.x, b->roundedX());
    EXPECT_EQ(s.y, b->roundedY());
    EXPECT_FLOAT_EQ(s.heading, b->heading);
    List join;
    // One more than the waiting records: the segment being played goes first. With 4 waiting, the
    // body carries 5.
    EXPECT_EQ(animal_route_read(sent[1].data(), sent[1].size(), &index, &join), b->route.count + 1);
    const auto* present = static_cast<AnimalRouteRecord*>(join.itemAt(0));
    // The present segment is sent from where the crow is now, not from where the segment began,
    // and with no more than its full duration.
    EXPECT_FLOAT_EQ(present->startX, b->x);
    EXPECT_FLOAT_EQ(present->startSpeed, b->speed);
    EXPECT_EQ(present->move, b->segment->move);
    EXPECT_LE(present->duration, b->segment->duration);
    animal_route_list_free(&join);
}

TEST_F(AnimalNetTest, SpawnMessagesMakeBirdsUpToTheLimit) {
    g_gameClient = new GameClient();
    BirdSpawn s;
    s.x = 9000;
    s.y = 8000;
    s.z = 0;
    s.heading = 45;
    uint8_t body[BIRD_SPAWN_BODY_SIZE];
    s.kind = 1;
    bird_spawn_write(s, body);
    // The kind is checked before anything is made; only 0 gives a bird in this test.
    EXPECT_EQ(bird_spawn_receive(game, lk.get(), body, sizeof body), nullptr); // not a bird
    s.kind = 0;
    bird_spawn_write(s, body);
    EXPECT_EQ(bird_spawn_receive(game, lk.get(), body, sizeof body - 1), nullptr);
    EXPECT_EQ(bird_spawn_receive(game, nullptr, body, sizeof body), nullptr);
    // Ids run from 0, so each new bird's index equals its place in the list of the human list.
    for (int32_t i = 0; i < BIRD_LIMIT; ++i) {
        s.id = i;
        bird_spawn_write(s, body);
        Bird* b = bird_spawn_receive(game, lk.get(), body, sizeof body);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->animalIndex, i);
        EXPECT_FLOAT_EQ(b->x, 9000);
        EXPECT_FLOAT_EQ(b->y, 8000);
        EXPECT_FLOAT_EQ(b->heading, 45);
        EXPECT_EQ(lk->movable(b->movableHandle)->x, 9000);
        EXPECT_EQ(g_humanList->birds.itemAt(i), static_cast<Animal*>(b));
    }
    // The body still holds the id of the last bird made. With the game full, the message is
    // refused and the count stays at the limit.
    EXPECT_EQ(bird_spawn_receive(game, lk.get(), body, sizeof body), nullptr);
    EXPECT_EQ(game->birds.count, BIRD_LIMIT);
}

} // namespace
