// The records exchange between two machines over loopback, with real
// sockets: the exporter's file server and its confirmation of each receiver,
// the receiving client's checks of every piece, and both sides' steps from
// the discovery probe to the merged records that wait for the player.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../core/temp_home.h"
#include "../records/record_fixtures.h"
#include "core/atomic_file.h"
#include "core/dyn_string.h"
#include "core/sha1.h"
#include "host/ban_list.h"
#include "host_test_support.h"
#include "net/messages/file_chunk_messages.h"
#include "net/records_discovery.h"
#include "netplay/data_transfer_client.h"
#include "netplay/data_transfer_server.h"
#include "netplay/records_exchange.h"
#include "records/records.h"
#include "records/records_lists.h"
#include "records/records_merge.h"

namespace fs = std::filesystem;

namespace {

// Tells the answer lambda of the last test to leave the length field as it was written; INT32_MIN
// is used because -1 is itself one of the lengths under test.
constexpr int32_t AS_WRITTEN = INT32_MIN;
// Time for the exchange stands still until a test adds to it, so the search wait and the stall
// limit run out only on purpose; wait_until does not read it. It is not set back between tests,
// only moved on.
uint32_t g_fakeNow = 1000;
uint32_t fake_clock() {
    return g_fakeNow;
}

// The caller owns the message and deletes it after the handler has returned.
NetMessage* message_of(const std::vector<uint8_t>& payload) {
    auto* m = new NetMessage(static_cast<int32_t>(payload.size()));
    std::memcpy(m->payload(), payload.data(), payload.size());
    return m;
}

// Two fish and one race, which the import test counts again after the merge. The lake has the same
// name as in fill_importer but another number, 3 against 0, so the two sides cannot be joined by
// number.
void fill_exporter(Records& db) {
    db.lakes.append(fixture_lake(3, "Iso lampi").release());
    db.names.append(fixture_name(6, "Liisa", 0).release());
    db.fish.append(fixture_fish(2, 450, 3, 6).release());
    db.fish.append(fixture_fish(4, 1300, 3, 6).release());
    db.races.append(fixture_race(3, 6, 1800, 1750).release());
}

// Exactly one fish: expect_own_records_unchanged counts on that 1, and the merged total of 3 is
// this one plus the exporter's two.
void fill_importer(Records& db) {
    db.lakes.append(fixture_lake(0, "Iso lampi").release());
    db.names.append(fixture_name(0, "Pekka", 0).release());
    db.fish.append(fixture_fish(1, 900, 0, 0).release());
}

// A lake and a name but no fish and no race, for the export that has nothing to offer.
void names_only(Records& db) {
    db.lakes.append(fixture_lake(3, "Iso lampi").release());
    db.names.append(fixture_name(6, "Liisa", 0).release());
}

// Two machines in one test: each has a data folder of its own, and the
// exporter's records are read when the export starts, so the test moves to
// the importer's folder after that.
class RecordsExchange : public ::testing::Test {
protected:
    void SetUp() override {
        records_exchange_clock = fake_clock;
        // Probes go straight to this machine; TearDown puts the broadcast address back.
        g_recordsProbeTargets = {platform::IPV4_LOOPBACK};
        g_dataTransferBindAddress = platform::IPV4_LOOPBACK;
        // The same port number takes the file server's TCP connections and the UDP probes, so it
        // has to be free for both.
        world.settings.ServerPort = free_tcp_udp_port();
        ASSERT_GT(world.settings.ServerPort, 0);
        importerHome = world.log.folder + "/importer";
        fs::create_directories(importerHome);
    }
    void TearDown() override {
        // The exchange is released first, while the record databases it may work with still exist.
        records_exchange_release();
        // Both pointers can name one object, which must be deleted once only; the delete of
        // records_db below then covers it.
        if (merged_records != records_db) delete merged_records;
        merged_records = nullptr;
        delete records_db;
        records_db = nullptr;
        records_exchange_clock = millisecond_clock;
        g_recordsProbeTargets = {0xFFFFFFFFu};
        g_dataTransferBindAddress = platform::IPV4_ANY;
    }

    // records.dat of the current data folder holds fill's records, read
    // back as the current database.
    static void own_records(void (*fill)(Records&)) {
        // static_path follows the current data folder, so a caller that wants the other machine's
        // records has to switch folders before calling this.
        fs::create_directories(static_path(""));
        fs::create_directories(data_temp_path(""));
        const std::string path = static_path("/records.dat");
        {
            // The writing database lives only in this block, so what the tests use afterwards
            // comes from the file and not from memory.
            Records db(path.c_str());
            fill(db);
            db.modified = 1;
            ASSERT_EQ(db.save(0), 0);
        }
        // Clears what an earlier round of a looping test left behind. A failed ASSERT here returns
        // from this helper only; its caller goes on.
        if (merged_records != records_db) delete merged_records;
        merged_records = nullptr;
        delete records_db;
        records_db = new Records(path.c_str());
        ASSERT_TRUE(records_db->load(0, 1, nullptr, 0));
    }

    void start_export(void (*fill)(Records&)) {
        own_records(fill);
        // A round before this one can have left the state at its end, for example stopped, so each
        // export begins from none.
        records_export_state = RECORDS_EXPORT_NONE;
        records_export_start();
        // become_importer deletes records_db, the exporter's records at this point, so it may only
        // follow once the export is waiting for receivers.
        ASSERT_TRUE(wait_until([] { return records_export_step() == RECORDS_EXPORT_WAITING; }))
            << records_export_state << world.log.text();
    }
    void become_importer(void (*fill)(Records&)) {
        // The variable alone is not enough: folders_reset makes the paths be worked out again, and
        // only then does own_records write into the importer's folder.
        setenv("XDG_DATA_HOME", importerHome.c_str(), 1);
        folders_reset();
        own_records(fill);
        // Kept as bytes, so that a later comparison also notices a rewrite that holds the same
        // records.
        importerFile = read_file_bytes(static_path("/records.dat"));
    }

    // Both machines step until the import reaches the state (or any of the
    // states that end it); the exporter answers a waiting receiver.
    int32_t run(int32_t until, int allow = 1, int limitMs = 5000) {
        // allow is 1 to let a waiting receiver in, 0 to turn it away and -1 to leave the
        // exporter's question open.
        int32_t progress = 0;
        // The result of the wait is not used: after a timeout the state returned below differs
        // from the wanted one, and the caller's check shows where the import stuck.
        wait_until(
            [&] {
                records_export_step();
                if (records_export_state == RECORDS_EXPORT_CONFIRM && allow >= 0)
                    records_export_confirm(allow == 1);
                // The state is taken before the step, so the step that finishes the download is
                // still checked as part of it.
                const int32_t before = records_import_state;
                const int32_t s = records_import_step(&progress);
                EXPECT_GE(progress, 0);
                EXPECT_LE(progress, 100);
                if (before == RECORDS_IMPORT_DOWNLOADING) {
                    // Progress may not fall during the download, which has only the first 10 of
                    // the 100 points; the rest is left for what follows.
                    EXPECT_GE(progress, lastDownloadProgress);
                    EXPECT_LE(progress, 10);
                    lastDownloadProgress = progress;
                }
                // Every ending stops the wait, not just the wanted one, so a wrong ending shows at
                // once and not after limitMs.
                return s == until || s == RECORDS_IMPORT_NOT_FOUND || s == RECORDS_IMPORT_REFUSED ||
                       s == RECORDS_IMPORT_LOST || s == RECORDS_IMPORT_UNREADABLE ||
                       s == RECORDS_IMPORT_FAILED || s == RECORDS_IMPORT_NOTHING_NEW ||
                       s == RECORDS_IMPORT_CANCELLED || s == RECORDS_IMPORT_MERGED;
            },
            limitMs);
        return records_import_state;
    }
    void start_import() {
        // A second import in the same test starts at 0 again; with the old 10 kept, the check in
        // run that progress does not fall would fail.
        lastDownloadProgress = 0;
        // Leaves the ending of an earlier import, such as merged, before the new start.
        records_import_state = RECORDS_IMPORT_NONE;
        records_import_start();
    }
    // The importer's own records as they were before the import.
    void expect_own_records_unchanged() {
        EXPECT_EQ(merged_records, nullptr);
        ASSERT_NE(records_db, nullptr);
        EXPECT_EQ(records_db->fish.count, 1);
        // Together with the missing received file below, this shows that a broken import leaves
        // neither a changed database nor a leftover on disk.
        EXPECT_EQ(read_file_bytes(static_path("/records.dat")), importerFile);
        EXPECT_FALSE(fs::exists(records_merge_received_path()));
    }

    // Built before SetUp and destroyed after TearDown, so the settings and data folder it provides
    // are there for both.
    HostWorld world;
    std::string importerHome, importerFile;
    int32_t lastDownloadProgress = 0;
};

TEST_F(RecordsExchange, TheRecordsArriveMergedAndASecondImportBringsNothingNew) {
    start_export(fill_exporter);
    become_importer(fill_importer);
    start_import();
    ASSERT_EQ(run(RECORDS_IMPORT_MERGED), RECORDS_IMPORT_MERGED) << world.log.text();
    // The download reached its full share of the progress, so it was not skipped or cut short.
    EXPECT_EQ(lastDownloadProgress, 10);
    ASSERT_NE(records_import_exporter(), nullptr);
    EXPECT_EQ(records_import_exporter()->address, platform::IPV4_LOOPBACK);
    ASSERT_NE(merged_records, nullptr);
    // One fish of the importer and two of the exporter; the count of new entries below is 2
    // because the importer's own fish is not new.
    EXPECT_EQ(merged_records->fish.count, 3);
    EXPECT_EQ(merged_records->races.count, 1);
    EXPECT_EQ(records_count_new_entries(&merged_records->fish, -1, -1, -1), 2);
    EXPECT_EQ(records_db->fish.count, 1); // untouched until the player accepts
    // The exporter goes back to waiting for the next receiver.
    EXPECT_TRUE(wait_until([] { return records_export_step() == RECORDS_EXPORT_WAITING; }));

    // Accepted as the viewer's Yes does it, then the same records again.
    delete records_db;
    // Ownership moves to records_db, and merged_records is cleared so that TearDown does not
    // delete the same object again.
    records_db = merged_records;
    merged_records = nullptr;
    records_db->setFilePath(static_path("/records.dat").c_str());
    ASSERT_EQ(records_db->save(0), 0);
    start_import();
    // The exporter still serves the same file, and now all its records are in the importer's own,
    // so no merged database is made.
    EXPECT_EQ(run(RECORDS_IMPORT_NOTHING_NEW), RECORDS_IMPORT_NOTHING_NEW);
    EXPECT_EQ(merged_records, nullptr);
}

// The exporter is no game host: the host's ban list on the same machine
// neither turns a receiver away nor loses an entry to the exporter's steps.
TEST_F(RecordsExchange, TheExporterLeavesTheHostsBanListAlone) {
    fs::create_directories(static_path(""));
    const std::string banPath = static_path("/ban.dat");
    {
        BanList host;
        // A running ban on the very address the receiver comes from: if the exporter applied the
        // list, the import below could not end merged.
        host.add("127.0.0.1", 60, "Pekka", "", 0);
        host.add("10.1.2.3", 0, "Ended", "", 0); // the host's next step would drop it
        ASSERT_EQ(host.save(banPath), 0);
    }
    const std::string banText = read_file_bytes(banPath);
    start_export(fill_exporter);
    become_importer(fill_importer);
    start_import();
    EXPECT_EQ(run(RECORDS_IMPORT_MERGED), RECORDS_IMPORT_MERGED) << world.log.text();
    // More steps after the transfer, and then the release, give the exporter the chance to drop
    // the ended entry and save the list, which the byte comparison would show.
    for (int i = 0; i < 20; ++i)
        records_export_step();
    records_exchange_release();
    EXPECT_EQ(read_file_bytes(banPath), banText);
}

TEST_F(RecordsExchange, AReceivedFileWithOneChangedByteIsNotMerged) {
    start_export(fill_exporter);
    // The exporter serves a copy with one byte changed under the true
    // description of its file.
    const std::string path = static_path("/records.dat");
    // The description is built from the untouched file, before the copy is changed.
    const ExportDescription d = records_build_export_description(records_db, path.c_str(), {});
    std::string bytes = read_file_bytes(path);
    // Flips a single bit in the middle. The length stays the same, so size checks pass and only a
    // check of the content can find it.
    bytes[bytes.size() / 2] ^= 0x20;
    const std::string changed = world.log.folder + "/changed.dat";
    write_file_bytes(changed, bytes);
    const std::vector<uint8_t> described = d.serialize();
    // Replaces what the running server offers, so it has to come after start_export, which set the
    // server up with the real file.
    ASSERT_TRUE(data_transfer_server->setFile(changed.c_str(), described.data(), described.size()));
    become_importer(fill_importer);
    start_import();
    EXPECT_EQ(run(RECORDS_IMPORT_MERGED), RECORDS_IMPORT_FAILED);
    expect_own_records_unchanged();
}

TEST_F(RecordsExchange, NamesWithoutFishCannotBeExported) {
    own_records(names_only);
    records_export_start();
    EXPECT_EQ(records_export_step(), RECORDS_EXPORT_EMPTY);
    // The export ends before a server is made, so no receiver can find this machine.
    EXPECT_EQ(data_transfer_server, nullptr);
}

TEST_F(RecordsExchange, WithoutAnExporterTheSearchEndsAfterItsWait) {
    become_importer(fill_importer);
    start_import();
    // The step does not block: the fake clock has not moved, so the search goes on. The progress
    // pointer may be null.
    EXPECT_EQ(records_import_step(nullptr), RECORDS_IMPORT_SEARCHING);
    // One millisecond past the wait, so the result does not hang on how the exact limit is
    // treated.
    g_fakeNow += RECORDS_DISCOVERY_WAIT_MS + 1;
    EXPECT_EQ(records_import_step(nullptr), RECORDS_IMPORT_NOT_FOUND);
    EXPECT_EQ(data_transfer_client, nullptr);
    expect_own_records_unchanged();
}

TEST_F(RecordsExchange, AReceiverTheExporterRefusesGetsNothing) {
    start_export(fill_exporter);
    become_importer(fill_importer);
    start_import();
    EXPECT_EQ(run(RECORDS_IMPORT_MERGED, 0), RECORDS_IMPORT_REFUSED) << world.log.text();
    EXPECT_EQ(data_transfer_client, nullptr);
    // The server outlives the refusal and is ready for another receiver.
    EXPECT_EQ(data_transfer_server->transferState, TRANSFER_SERVER_IDLE);
    expect_own_records_unchanged();
}

TEST_F(RecordsExchange, AnExporterThatGoesOrStopsAnsweringEndsTheImport) {
    for (const bool stalls : {false, true}) {
        SCOPED_TRACE(stalls ? "stalls" : "goes");
        start_export(fill_exporter);
        become_importer(fill_importer);
        start_import();
        // Registered and let in, before the first piece.
        ASSERT_TRUE(wait_until([] {
            records_export_step();
            if (records_export_state == RECORDS_EXPORT_CONFIRM) records_export_confirm(true);
            records_import_step(nullptr);
            return data_transfer_client &&
                   data_transfer_client->connectionState == GAME_CLIENT_CONNECTED;
        }));
        // Two different ways to lose the exporter: silence is noticed only by the clock, a closed
        // connection without moving it.
        if (stalls) {
            // The exporter is not stepped any more: nothing moves.
            for (int i = 0; i < 20; ++i)
                EXPECT_EQ(records_import_step(nullptr), RECORDS_IMPORT_DOWNLOADING);
            g_fakeNow += RECORDS_IMPORT_STALL_MS + 1;
            EXPECT_EQ(records_import_step(nullptr), RECORDS_IMPORT_LOST);
        } else {
            // A stop is asked for by writing the state; the next step takes the server down and
            // reports it stopped.
            records_export_state = RECORDS_EXPORT_STOP;
            EXPECT_EQ(records_export_step(), RECORDS_EXPORT_STOPPED);
            EXPECT_EQ(data_transfer_server, nullptr);
            EXPECT_EQ(run(RECORDS_IMPORT_MERGED, -1), RECORDS_IMPORT_LOST);
        }
        expect_own_records_unchanged();
        // The second round needs a fresh exchange and the exporter's folder again; without the
        // switch back, start_export would write the exporter's records over the importer's.
        records_exchange_release();
        setenv("XDG_DATA_HOME", world.dataHome.c_str(), 1);
        folders_reset();
    }
}

// A cancel at each point of the import ends it in state 12 with the local
// records as they were.
TEST_F(RecordsExchange, ACancelAtAnyPointLeavesTheOwnRecordsAlone) {
    struct Case {
        const char* name;
        int32_t at; // import state to cancel in
        // Tells apart the two cases that share the downloading state: the exporter's question
        // still open, or the receiver let in.
        bool confirmed;
    };
    const Case cases[] = {
        {"searching", RECORDS_IMPORT_SEARCHING, false},
        {"waiting for the exporter", RECORDS_IMPORT_DOWNLOADING, false},
        {"downloading", RECORDS_IMPORT_DOWNLOADING, true},
        {"merging", RECORDS_IMPORT_MERGING, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_export(fill_exporter);
        become_importer(fill_importer);
        start_import();
        // For the search no step is needed, since start_import already begins it; stepping on
        // could find the exporter and leave the state to be tested.
        ASSERT_TRUE(c.at == RECORDS_IMPORT_SEARCHING || wait_until([&] {
                        records_export_step();
                        if (c.confirmed && records_export_state == RECORDS_EXPORT_CONFIRM)
                            records_export_confirm(true);
                        if (records_import_step(nullptr) != c.at) return false;
                        if (c.at != RECORDS_IMPORT_DOWNLOADING) return true;
                        // The import state is the same in both cases, so the exact point is read
                        // elsewhere: from the client, once it is receiving, or from the exporter,
                        // once it has a receiver to confirm.
                        return c.confirmed
                                   ? data_transfer_client && data_transfer_client->transferState ==
                                                                 TRANSFER_CLIENT_RECEIVING
                                   : records_export_state == RECORDS_EXPORT_CONFIRM;
                    }))
            << records_import_state;
        // The request is only a state; the network is cancelled with it, and the next import step
        // turns it into cancelled. The exporter's question stays unanswered meanwhile (-1).
        records_import_state = RECORDS_IMPORT_CANCEL;
        records_import_cancel_network();
        EXPECT_EQ(run(RECORDS_IMPORT_CANCELLED, -1), RECORDS_IMPORT_CANCELLED);
        EXPECT_EQ(data_transfer_client, nullptr);
        expect_own_records_unchanged();
        records_exchange_release();
        setenv("XDG_DATA_HOME", world.dataHome.c_str(), 1);
        folders_reset();
    }
}

// ---- the file server and the receiving client, message by message

class FileServer : public ::testing::Test {
protected:
    void SetUp() override {
        g_dataTransferBindAddress = platform::IPV4_LOOPBACK;
        world.settings.ServerPort = free_tcp_udp_port();
        // The size is chosen for two full pieces and a shorter last one: 40000 = 16384 + 16384 +
        // 7232.
        file.resize(40000);
        for (size_t i = 0; i < file.size(); ++i)
            file[i] = static_cast<char>(i * 7);
        path = world.log.folder + "/served.dat";
        write_file_bytes(path, file);
        // The server passes the description on as plain bytes, so any three will do; the size
        // request in the first test gets them back.
        const uint8_t description[] = {1, 2, 3};
        ASSERT_TRUE(server.setFile(path.c_str(), description, sizeof description));
        server.startExport("Liisa");
        // Listening begins some time after startExport returns, and a receiver that connected
        // earlier could be turned away.
        ASSERT_TRUE(wait_until([&] { return server.listening() == 1; }));
    }
    void TearDown() override { g_dataTransferBindAddress = platform::IPV4_ANY; }

    // A receiver at protocol level 150; returns the registration's answer.
    int32_t register_receiver(HostPeer& peer, const char* name, bool allow) {
        // HostPeer's registerAs does not fit here: it waits for an answer that comes only after
        // confirmReceiver, which this helper calls in between.
        EXPECT_TRUE(peer.connect(world.settings.ServerPort));
        RegisterRequest r = peer.request(name);
        r.protocolLevel = DATA_TRANSFER_PROTOCOL;
        peer.send(register_request_write(r));
        std::string who, address;
        EXPECT_TRUE(wait_until([&] {
            server.update();
            return server.pendingReceiver(&who, &address);
        }));
        EXPECT_EQ(who, name);
        EXPECT_EQ(address, "127.0.0.1");
        // Nothing is answered before the exporting player has.
        peer.drain();
        for (const auto& m : peer.inbox)
            EXPECT_NE(payload_id(m), REGISTER_RESP);
        server.confirmReceiver(allow);
        std::vector<uint8_t> answer;
        // -1 means that no answer came, as in registerAs.
        if (!peer.await(server, REGISTER_RESP, &answer)) return -1;
        RegisterResponse response;
        register_response_read(answer.data(), answer.size(), &response);
        if (response.type == REGISTER_OK) {
            // The slot has to be set before the challenge is answered, because send stamps it into
            // each message.
            peer.slot = response.slot;
            EXPECT_TRUE(peer.answerChallenge(server));
            EXPECT_TRUE(wait_until([&] {
                server.update();
                return peer.accepted(server);
            }));
        }
        return static_cast<int32_t>(response.type);
    }
    // The answer is read out of keep, which belongs to the caller so that the bytes are still
    // there when r.data is looked at; the next call with the same keep replaces them.
    FileChunkResponse ask(HostPeer& peer, int32_t index, int32_t offset, int32_t wanted,
                          std::vector<uint8_t>* keep) {
        FileChunkRequest request{index, offset, wanted};
        peer.send(file_chunk_request_write(request));
        FileChunkResponse r;
        // Marks an answer that never came; a refused request gives 0 instead.
        r.fileSize = -1;
        if (peer.await(server, FILE_CHUNK_RESP, keep)) {
            EXPECT_EQ(file_chunk_response_read(keep->data(), keep->size(), &r), MESSAGE_OK);
        }
        return r;
    }

    HostWorld world;
    DataTransferServer server;
    std::string file, path;
};

TEST_F(FileServer, TheFileGoesInPiecesOfAtMost16384AndBadRequestsGetSizeZero) {
    HostPeer refused;
    // A refusal reaches the receiver as an ordinary "full" answer, and the question is then
    // closed, so the next receiver can be asked about.
    EXPECT_EQ(register_receiver(refused, "Outsider", false), REGISTER_FULL);
    EXPECT_FALSE(server.pendingReceiver(nullptr, nullptr));

    HostPeer peer;
    ASSERT_EQ(register_receiver(peer, "Pekka", true), REGISTER_OK);
    std::vector<uint8_t> keep;
    // Offset -1 asks for no file content: the answer carries the whole size and, as its data, the
    // three bytes of the description.
    FileChunkResponse r = ask(peer, 0, -1, FILE_CHUNK_MAX, &keep);
    EXPECT_EQ(r.fileSize, 40000);
    EXPECT_EQ(r.offset, -1);
    ASSERT_EQ(r.data.size, 3u);
    EXPECT_EQ(r.data.data[2], 3);

    std::string got;
    std::vector<size_t> pieces;
    while (got.size() < file.size()) {
        r = ask(peer, 0, static_cast<int32_t>(got.size()), FILE_CHUNK_MAX, &keep);
        // Comparing the content is not enough: the pattern repeats every 256 bytes, and 16384 is
        // 64 times that, so the first two pieces look alike and only the offset tells them apart.
        ASSERT_EQ(r.offset, static_cast<int32_t>(got.size()));
        // An empty piece would not move got forward, and the loop would not end.
        ASSERT_GT(r.data.size, 0u);
        pieces.push_back(r.data.size);
        got.append(reinterpret_cast<const char*>(r.data.data), r.data.size);
        // The server counts the file as sent with the piece that reaches its end: at 16384 and
        // 32768 it is still sending, at 40000 all is sent.
        EXPECT_EQ(server.transferState,
                  got.size() == file.size() ? TRANSFER_SERVER_ALL_SENT : TRANSFER_SERVER_SENDING);
    }
    EXPECT_EQ(pieces, (std::vector<size_t>{16384, 16384, 7232}));
    EXPECT_EQ(got, file);

    struct Bad {
        const char* name;
        int32_t index, offset, wanted;
        int32_t size;  // answered size
        size_t pieceD; // answered d
    };
    // A wrong file or an offset from 40000 on (the last byte is 39999) gets size 0 and no data. A
    // wrong length is pulled into range instead: -5 and 0 become 1, and 1 << 30 becomes 16384.
    const Bad bad[] = {
        {"another file", 1, 0, 100, 0, 0},     {"at the end", 0, 40000, 100, 0, 0},
        {"past the end", 0, 50000, 100, 0, 0}, {"negative wanted", 0, 100, -5, 40000, 1},
        {"zero wanted", 0, 100, 0, 40000, 1},  {"too much wanted", 0, 0, 1 << 30, 40000, 16384},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        r = ask(peer, b.index, b.offset, b.wanted, &keep);
        EXPECT_EQ(r.fileSize, b.size);
        EXPECT_EQ(r.data.size, b.pieceD);
    }
    // The last request of the table was a good one from offset 0, so the server has gone back from
    // all sent to sending.
    EXPECT_EQ(server.transferState, TRANSFER_SERVER_SENDING);
}

TEST_F(FileServer, OnlyAProbeFromTheLocalNetworkGetsTheExportersName) {
    RecordsDiscovery search;
    g_recordsProbeTargets = {platform::IPV4_LOOPBACK};
    ASSERT_TRUE(search.start(world.settings.ServerPort, 0));
    RecordsDiscovery::Result result = RecordsDiscovery::SEARCHING;
    EXPECT_TRUE(wait_until([&] {
        server.update();
        result = search.step(1);
        return result != RecordsDiscovery::SEARCHING;
    }));
    // Put back before the ASSERT below, which leaves the test when it fails and would pass the
    // loopback target on to later tests.
    g_recordsProbeTargets = {0xFFFFFFFFu};
    ASSERT_EQ(result, RecordsDiscovery::FOUND);
    EXPECT_EQ(search.answer().name, "Liisa");
    EXPECT_EQ(search.answer().port, world.settings.ServerPort);
    EXPECT_EQ(search.answer().address, platform::IPV4_LOOPBACK);

    // The first octet is the top byte. The values sit close to the borders: 0xAC1F is 172.31, the
    // last of the private 172.16 to 172.31 block, and 0xAC20 in the next list is 172.32, just
    // outside it.
    for (uint32_t a : {0x0A000001u, 0xAC1F0001u, 0xC0A80101u, 0xA9FE0001u, 0x7F000002u})
        EXPECT_TRUE(ipv4_is_local_network(a)) << a;
    // 0xC0A9 is 192.169 and 0x0B is 11, each one past a private range; a mask that is a bit too
    // short would let them in.
    for (uint32_t a : {0x08080808u, 0xAC200001u, 0xC0A90101u, 0x0B000001u})
        EXPECT_FALSE(ipv4_is_local_network(a)) << a;
}

TEST(RecordsDiscoveryAnswer, OnlyWholeAnswersRead) {
    const std::vector<uint8_t> good = records_answer_write(4500, "Liisa");
    RecordsExporterAnswer a;
    ASSERT_TRUE(records_answer_read(good.data(), good.size(), &a));
    EXPECT_EQ(a.port, 4500);
    EXPECT_EQ(a.name, "Liisa");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each copy differs from the good answer in one point, so a case can fail for that reason
    // alone.
    std::vector<uint8_t> shortened(good.begin(), good.end() - 1), longer = good, noPort = good,
                                                                  control = good, longName = good;
    longer.push_back('x');
    // As the changes show, bytes 12 and 13 hold the port, 14 the length of the name, and the name
    // starts at 15.
    noPort[12] = noPort[13] = 0;
    control[15] = 7;
    // Claims 200 bytes of name where five follow; a reader that believed it would run past the
    // end.
    longName[14] = 200;
    const Case cases[] = {{"cut", shortened},
                          {"longer", longer},
                          {"port 0", noPort},
                          {"control byte", control},
                          {"name past the end", longName},
                          {"a probe", records_probe_write()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(records_answer_read(c.bytes.data(), c.bytes.size(), &a));
    }
    // The probe itself is well formed, so its case above fails for being no answer. The temporary
    // vector lives until the end of the whole expression, which keeps the pointer valid during the
    // call.
    EXPECT_TRUE(records_probe_read(records_probe_write().data(), 12));
}

// The receiving client takes only the answer it asked for, whole and inside
// the limits; anything else fails the transfer and frees what it had.
TEST(DataTransferClientPieces, AnythingButThePieceAskedForFailsTheTransfer) {
    HostWorld world;
    const uint8_t bytes[16384] = {};
    auto answer = [&](int32_t index, int32_t size, int32_t offset, size_t d,
                      int32_t claimed = AS_WRITTEN) {
        std::vector<uint8_t> p = file_chunk_response_write(index, size, offset, bytes, d);
        // Overwrites only the length field and leaves the real bytes alone, so the message can
        // claim more than it carries, or a negative length.
        if (claimed != AS_WRITTEN) put_i32(p, frame_to_payload(24), claimed);
        return p;
    };
    struct Case {
        const char* name;
        int32_t sizeFirst; // the size the first answer gave; 0: none came
        std::vector<uint8_t> payload;
    };
    // The first six answer the size request, where the offset must be -1; the others come after a
    // good size, when the client expects the piece at offset 0. Several miss by one: 64 MiB plus 1
    // byte, 16385 claimed, 101 bytes of a 100-byte file.
    const Case cases[] = {
        {"size 0", 0, answer(0, 0, -1, 0)},
        {"size past the limit", 0, answer(0, 64 * 1024 * 1024 + 1, -1, 0)},
        {"another file", 0, answer(1, 100, -1, 0)},
        {"a piece for the size request", 0, answer(0, 100, 0, 10)},
        {"d past the frame", 0, answer(0, 100, -1, 4, 100)},
        {"negative d", 0, answer(0, 100, -1, 4, -1)},
        {"empty piece", 40000, answer(0, 40000, 0, 0)},
        {"piece too long", 40000, answer(0, 40000, 0, 16384, 16385)},
        {"another offset", 40000, answer(0, 40000, 100, 10)},
        {"past the size", 100, answer(0, 100, 0, 101)},
        {"the size changed", 40000, answer(0, 40001, 0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataTransferClient client;
        // Puts the client in the state of having asked for the size; no connection is needed for
        // that.
        client.requestChunk(0, -1);
        if (c.sizeFirst) {
            NetMessage* size = message_of(answer(0, c.sizeFirst, -1, 0));
            client.handleFileChunk(size);
            delete size;
            // Makes sure that the size was accepted, so the failure checked below comes from the
            // piece and not from this first answer.
            ASSERT_EQ(client.transferState, TRANSFER_CLIENT_RECEIVING);
        }
        NetMessage* m = message_of(c.payload);
        client.handleFileChunk(m);
        delete m;
        EXPECT_EQ(client.transferState, TRANSFER_CLIENT_FAILED);
        EXPECT_TRUE(client.file.empty());
    }
    // An answer nobody asked for.
    DataTransferClient idle;
    // The same kind of answer is accepted above after requestChunk; here it fails only because no
    // request went before it.
    NetMessage* m = message_of(answer(0, 100, -1, 0));
    idle.handleFileChunk(m);
    delete m;
    EXPECT_EQ(idle.transferState, TRANSFER_CLIENT_FAILED);
}

} // namespace
