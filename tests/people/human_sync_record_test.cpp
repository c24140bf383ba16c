// The human sync record: what a host's human fills in by what it does, the
// wire form written and read back for every kind, the malformed records the
// reader refuses, and a client's human put where the host's stands.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/byte_reader.h"
#include "people/human_sync_record.h"
#include "people_env.h"
#include "tackle/tackle_box.h"

namespace {

// Takes human sync records, some filled from a live human and some set by hand, through write()
// and read() and checks what arrives. The fixture adds to the PeopleTest world a human settled in
// move 5 and the byte image of a record; decoded records are compared field by field or applied to
// a second human. Host and client share one process and one lake, so a hole the host holds has to
// be released before the copy takes it. read() is given the bytes left and replaces that count
// with the step to the next record, 0 when no step can be told.
class HumanSyncRecordTest : public PeopleTest {
protected:
    // Waits up to 2000 ms of game time for move 5. On a time-out the test is marked as failed but
    // the human is still returned, since ASSERT can't be used in a function with a return value.
    human* standing(int32_t x, int32_t y) {
        human* h = person(x, y);
        h->create_tackle_box(600);
        EXPECT_TRUE(run_until([&] { return h->current_move() == 5; }, 2000));
        return h;
    }
    // length() sizes the buffer before write() fills it, so the two must agree to the byte: five
    // route points make 110 + 5 * 8 = 150.
    static std::vector<uint8_t> bytes(const HumanSyncRecord& r) {
        std::vector<uint8_t> out(static_cast<size_t>(r.length()));
        EXPECT_EQ(r.write(out.data()), r.length());
        return out;
    }
};

void expect_same(const HumanSyncRecord& a, const HumanSyncRecord& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.index, b.index);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.heading, b.heading);
    EXPECT_EQ(a.augerPresent, b.augerPresent);
    EXPECT_EQ(a.augerX, b.augerX);
    EXPECT_EQ(a.augerY, b.augerY);
    EXPECT_EQ(a.augerZ, b.augerZ);
    EXPECT_EQ(a.augerHeading, b.augerHeading);
    EXPECT_EQ(a.augerBias, b.augerBias);
    EXPECT_EQ(a.backpackPresent, b.backpackPresent);
    EXPECT_EQ(a.backpackX, b.backpackX);
    EXPECT_EQ(a.backpackY, b.backpackY);
    EXPECT_EQ(a.backpackZ, b.backpackZ);
    EXPECT_EQ(a.backpackHeading, b.backpackHeading);
    EXPECT_EQ(a.holePresent, b.holePresent);
    EXPECT_EQ(a.holeX, b.holeX);
    EXPECT_EQ(a.holeY, b.holeY);
    EXPECT_EQ(a.move, b.move);
    EXPECT_EQ(a.fishingCode, b.fishingCode);
    EXPECT_EQ(a.posture, b.posture);
    EXPECT_EQ(a.drill, b.drill);
    // Unequal sizes leave the function here, which keeps the loop below from indexing past the
    // shorter route.
    ASSERT_EQ(a.route.size(), b.route.size());
    for (size_t i = 0; i < a.route.size(); ++i) {
        EXPECT_EQ(a.route[i].x, b.route[i].x);
        EXPECT_EQ(a.route[i].y, b.route[i].y);
    }
}

// The pending move can decide too: move 5 alone is OTHER, but with 12 or 33 pending it counts as
// DRILLING. A pending value of -1 stands for none.
TEST(HumanSyncKind, TheFiguresMoveDecidesTheKind) {
    struct Case {
        int32_t move, pending, kind;
    } cases[] = {
        {0, -1, SYNC_KIND_WALKING},      {4, -1, SYNC_KIND_WALKING},  {31, -1, SYNC_KIND_WALKING},
        {21, -1, SYNC_KIND_LAST_STAGES}, {24, -1, SYNC_KIND_FISHING}, {40, -1, SYNC_KIND_FISHING},
        {9, -1, SYNC_KIND_DRILLING},     {5, 12, SYNC_KIND_DRILLING}, {5, 33, SYNC_KIND_DRILLING},
        {50, -1, SYNC_KIND_DRILLING},    {27, -1, SYNC_KIND_LEAVING}, {45, -1, SYNC_KIND_LEAVING},
        {37, -1, SYNC_KIND_TAKING_UP},   {5, -1, SYNC_KIND_OTHER},    {53, -1, SYNC_KIND_OTHER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        EXPECT_EQ(human_sync_kind(c.move, c.pending), c.kind);
    }
}

TEST_F(HumanSyncRecordTest, AStandingHumanGivesAPlainRecord) {
    human* h = standing(4000, 5000);
    HumanSyncRecord r;
    h->fill_sync_record(&r);
    EXPECT_EQ(r.kind, SYNC_KIND_OTHER);
    EXPECT_EQ(r.index, h->index());
    EXPECT_EQ(r.x, 4000);
    EXPECT_EQ(r.fishingCode, 1);
    EXPECT_EQ(r.length(), 110);
    const std::vector<uint8_t> b = bytes(r);
    // Bytes 0 and 1 hold the length, low byte first, byte 2 the type, and the four bytes from 90
    // the number of route points, 0 for a human that stands.
    EXPECT_EQ(b[0] | b[1] << 8, 110);
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(load_le32(b.data() + 90), 0u);
}

TEST_F(HumanSyncRecordTest, AWalkerSendsItsWaypointAndTheRestOfItsRoute) {
    human* h = standing(3000, 3000);
    h->request_walk(9000, 9000);
    // The route comes from a search on its own thread, so it isn't there right after the request;
    // the lines below read through h->route and need it set.
    ASSERT_TRUE(run_until([&] { return h->is_walking_anim() && h->route; }, 5000));
    HumanSyncRecord r;
    h->fill_sync_record(&r);
    EXPECT_EQ(r.kind, SYNC_KIND_WALKING);
    // The waypoint goes in front of the points still in the route list: a list of 3 gives 4 points
    // and 110 + 4 * 8 = 142 bytes.
    ASSERT_EQ(r.route.size(), static_cast<size_t>(h->route->count) + 1);
    EXPECT_EQ(r.route[0].x, h->waypointX);
    EXPECT_EQ(r.length(), 110 + 8 * static_cast<int32_t>(r.route.size()));
    // Walking to a hole, only the hole is sent.
    h->walkingToHole = 1;
    h->holeTargetX = 8000;
    h->holeTargetY = 7000;
    // Filling a used record replaces its old route, so one point is left instead of one more.
    h->fill_sync_record(&r);
    ASSERT_EQ(r.route.size(), 1u);
    EXPECT_EQ(r.route[0].x, 8000);
}

TEST_F(HumanSyncRecordTest, EveryKindComesBackFromItsWireForm) {
    for (int32_t kind : {0, 1, 2, 5, 6, 7, 8}) {
        SCOPED_TRACE(kind);
        HumanSyncRecord r;
        r.kind = kind;
        r.index = 7;
        r.x = -12345;
        r.y = 67890;
        r.z = 40;
        r.heading = 359;
        r.augerPresent = kind == 2;
        r.augerX = 11;
        r.augerY = -22;
        r.augerZ = 33;
        r.augerHeading = 270;
        r.augerBias = 230;
        r.backpackPresent = kind == 6;
        r.backpackX = 44;
        r.backpackY = 55;
        r.backpackZ = 66;
        r.backpackHeading = 181;
        r.holePresent = kind >= 5;
        r.holeX = 777;
        r.holeY = 888;
        r.move = kind == 0 ? 0 : 20 + kind;
        r.fishingCode = 2;
        r.posture = kind == 2 ? 1 : 0;
        r.drill = 1;
        // Kinds 1 and 7 carry four points, (0, 0) to (300, -300), and the others none, so records
        // of 142 and of 110 bytes are both read back.
        if (kind == 1 || kind == 7)
            for (int32_t i = 0; i < 4; ++i)
                r.route.push_back({100 * i, -100 * i});
        const std::vector<uint8_t> b = bytes(r);
        HumanSyncRecord back;
        int32_t available = static_cast<int32_t>(b.size());
        ASSERT_TRUE(back.read(b.data(), &available));
        EXPECT_EQ(available, r.length());
        expect_same(r, back);
    }
}

TEST_F(HumanSyncRecordTest, MalformedRecordsAreRefusedAndStopTheWalk) {
    HumanSyncRecord good;
    good.route = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    const std::vector<uint8_t> base = bytes(good); // 150 bytes
    // Changes the declared length alone and leaves the body as it is; -8 is 0xFFF8 and goes in as
    // F8 FF.
    auto with_length = [&](int16_t len) {
        std::vector<uint8_t> b = base;
        b[0] = static_cast<uint8_t>(len);
        b[1] = static_cast<uint8_t>(static_cast<uint16_t>(len) >> 8);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        int32_t available;
        // A usable length is 110 plus 8 for each point counted in the record. 151 - 110 = 41 is no
        // multiple of 8, 102 lies below 110, and 142 means four points where five are counted.
        // With no length to rely on, the step is 0.
        int32_t step; // the available count afterwards
    } cases[] = {
        {"one byte", base, 1, 0},
        {"declares 150, 120 there", base, 120, 0},
        {"length 0", with_length(0), 150, 0},
        {"negative length", with_length(-8), 150, 0},
        {"length off the step of 8", with_length(151), 150, 0},
        {"shorter than a record", with_length(102), 150, 0},
        {"count unlike the length", with_length(142), 150, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        HumanSyncRecord r;
        int32_t available = c.available;
        EXPECT_FALSE(r.read(c.data.data(), &available));
        EXPECT_EQ(available, c.step);
        EXPECT_TRUE(r.route.empty());
    }
    // A place far off any lake, in the human or its route, is stepped over.
    auto with_place = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> b = base;
        for (int i = 0; i < 4; ++i)
            b[offset + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
        return b;
    };
    struct Far {
        const char* what;
        // Byte offset in the wire form: 12 is x, 16 is y, and 141 lies in the last of the five
        // points.
        size_t offset;
        int32_t value;
    } fars[] = {
        {"x at the top of the range", 12, INT32_MAX},
        {"y at the bottom", 16, INT32_MIN},
        {"the last route point", 141, HUMAN_SYNC_PLACE_LIMIT},
    };
    for (const Far& f : fars) {
        SCOPED_TRACE(f.what);
        std::vector<uint8_t> data = with_place(f.offset, f.value);
        HumanSyncRecord r;
        int32_t available = 150;
        EXPECT_FALSE(r.read(data.data(), &available));
        // The length is sound and just the content is refused, so the step is the full 150 and a
        // caller can go on with the next record.
        EXPECT_EQ(available, 150);
        EXPECT_TRUE(r.route.empty());
    }
    {
        // The limit itself is refused above and one less is accepted, so the bound is exclusive.
        std::vector<uint8_t> data = with_place(12, HUMAN_SYNC_PLACE_LIMIT - 1);
        HumanSyncRecord r;
        int32_t available = 150;
        EXPECT_TRUE(r.read(data.data(), &available));
        EXPECT_EQ(r.x, HUMAN_SYNC_PLACE_LIMIT - 1);
    }
    // Another type with a sound length is stepped over.
    std::vector<uint8_t> other = base;
    other[2] = 4;
    HumanSyncRecord r;
    int32_t available = 400;
    // The buffer grows to the 400 bytes promised to read(); the step must still be the record's
    // own 150.
    other.resize(400);
    EXPECT_FALSE(r.read(other.data(), &available));
    EXPECT_EQ(available, 150);
}

TEST_F(HumanSyncRecordTest, ADrillIdArrivesAsASignedByte) {
    HumanSyncRecord r;
    // 200 is 0xC8, which as a signed byte reads 200 - 256 = -56.
    r.drill = 200;
    const std::vector<uint8_t> b = bytes(r);
    HumanSyncRecord back;
    int32_t available = static_cast<int32_t>(b.size());
    ASSERT_TRUE(back.read(b.data(), &available));
    EXPECT_EQ(back.drill, -56);
}

// The host's human sits at its hole; the client's copy of it is put there,
// takes the hole of its own lake and fishes.
TEST_F(HumanSyncRecordTest, AClientsHumanTakesTheHostsPlaceAndHole) {
    human* host = standing(4000, 4000);
    host->select_drill(1, false);
    ASSERT_EQ(host->fish_here(), 1);
    ASSERT_TRUE(run_until([&] { return host->current_move() == 24; }, 120000, 20));
    HumanSyncRecord r;
    host->fill_sync_record(&r);
    EXPECT_EQ(r.kind, SYNC_KIND_FISHING);
    EXPECT_EQ(r.move, 24);
    EXPECT_EQ(r.holePresent, 1);
    EXPECT_EQ(r.drill, host->tackle->selectedDrill);
    // The client's lake has the hole free.
    lk->release_hole(host->hole);
    std::vector<uint8_t> b = bytes(r);
    HumanSyncRecord got;
    int32_t available = static_cast<int32_t>(b.size());
    ASSERT_TRUE(got.read(b.data(), &available));
    human* copy = standing(9000, 9000);
    copy->apply_sync_record(got);
    // One frame lets the registry play the move taken from the record before current_move() is
    // read.
    step();
    EXPECT_EQ(copy->x, host->x);
    EXPECT_EQ(copy->y, host->y);
    EXPECT_EQ(copy->hole, host->hole);
    // Both humans are on the same lake and the host's hold was released, so the hole is occupied
    // again through the copy.
    EXPECT_EQ(lk->hole_occupied(copy->hole), 1);
    EXPECT_EQ(copy->current_move(), 24);
    EXPECT_EQ(copy->tackle->selectedDrill, host->tackle->selectedDrill);
    EXPECT_EQ(copy->drill_kind(), 1);
    // A human off the lake ignores a record.
    human* away = new human(0);
    made.push_back(away);
    away->apply_sync_record(got);
    EXPECT_EQ(away->hole, -1);
    EXPECT_NE(away->x, host->x);
}

TEST_F(HumanSyncRecordTest, AClientsHumanWalksTheHostsRoute) {
    human* host = standing(3000, 3000);
    host->request_walk(8000, 3000);
    ASSERT_TRUE(run_until([&] { return host->is_walking_anim() && host->route; }, 5000));
    HumanSyncRecord r;
    host->fill_sync_record(&r);
    human* copy = standing(3000, 6000);
    copy->apply_sync_record(r);
    step();
    // The fields compared in expect_same() include no target, so the copy's target has to come
    // from the route points.
    EXPECT_EQ(copy->targetX, host->targetX);
    EXPECT_EQ(copy->targetY, host->targetY);
    ASSERT_TRUE(run_until([&] { return copy->is_walking_anim(); }, 3000));
}

} // namespace
