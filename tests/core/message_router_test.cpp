/*
 * Runs clients through the router and checks who receives which message, in what order, and what
 * is logged when delivery fails. A message passes from a sender's out-queue to the target's
 * in-queue during message_router_dispatch, which then runs the clients' processMessage. Clients of
 * one fixture test write what they handle into one shared vector, so its order shows the order
 * across clients. The router and the log path are global, so TearDown empties both before the next
 * test. The last test covers ScopedLock alone, without the fixture.
 */
#include "core/message_router.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/debug_log.h"
#include "temp_home.h"

namespace {

// One handled message: who got it, from whom, of which type and tag.
struct Seen {
    // The id of the client that popped the message, not the message's target word, so a misrouted
    // message would show up here.
    int32_t receiver;
    int32_t sender;
    int32_t type;
    int32_t tag; // word 3
    bool operator==(const Seen&) const = default;
};

// A client that handles its whole in-queue per dispatch and writes what it
// handled into a shared record; a hook may act on each message.
class RecordingClient : public MessageClient {
public:
    // The vector is borrowed and must outlive the client. The tests pass the fixture's member,
    // which is destroyed only after the test body has ended.
    explicit RecordingClient(std::vector<Seen>* out) : seen(out) {}

    // popMessage hands over ownership, so each message is deleted here once it is recorded. When
    // onHandle returns true the object is already gone, and the method must return without
    // touching a member again; that is also why handlerCalls is raised before the hook runs.
    int processMessage() override {
        ++handlerCalls;
        if (onHandle && onHandle(this)) return 0; // it freed this client
        while (RouterMessage* message = popMessage()) {
            seen->push_back({clientId, message->sender(), message->type(), message->words[3]});
            if (onMessage) onMessage(this, message);
            delete message;
        }
        return 0;
    }

    int handlerCalls = 0;
    // Runs first; returns true when it has freed the client.
    std::function<bool(RecordingClient*)> onHandle;
    // Runs after the message is recorded and before it is deleted. A hook may read the message but
    // must neither delete it nor keep the pointer; an answer has to be a new message.
    std::function<void(RecordingClient*, RouterMessage*)> onMessage;

private:
    std::vector<Seen>* seen;
};

// Allocates on the heap because the message changes owner as it travels: post or deliver takes it,
// and the handler that pops it deletes it. The sender word is not set here, since the router
// stamps it when it empties an out-queue.
RouterMessage* make_message(int32_t target, int32_t type, int32_t tag) {
    auto* message = new RouterMessage;
    message->target() = target;
    message->type() = type;
    message->words[3] = tag;
    return message;
}

// A fresh data folder for the log; the router is emptied after each test.
class MessageRouterTest : public ::testing::Test {
protected:
    // home is a member and so already built when the log paths are set up.
    void SetUp() override { debug_log_init_paths(); }
    void TearDown() override {
        // A failed ASSERT leaves the test body early and can leave a heap client registered.
        // Shutting down here keeps such a client out of the next test.
        message_router_shutdown();
        // The path is global and outlives home, so it is emptied before home is destroyed.
        g_logPath.clear();
    }
    // Reads the whole file again on each call, so text logged since the last call is included.
    std::string log() const { return read_file_bytes(g_logPath); }

    std::vector<Seen> seen;
    TempHome home;
};

// HUMAN_1 appears as 65537 in the expected log lines, which puts the base at 65536; the lake
// appears as 131072.
constexpr int32_t HUMAN_0 = ROUTER_ID_HUMAN_BASE;
constexpr int32_t HUMAN_1 = ROUTER_ID_HUMAN_BASE + 1;

TEST_F(MessageRouterTest, NewMessageAddressesTheLakeWithType1) {
    RouterMessage message;
    EXPECT_EQ(message.target(), ROUTER_ID_LAKE);
    EXPECT_EQ(message.type(), 1);
    // Words 1 and 2 are skipped because they hold the two nonzero defaults, the target and the
    // type.
    for (int i = 0; i < 14; ++i)
        if (i != 1 && i != 2) {
            EXPECT_EQ(message.words[i], 0) << "word " << i;
        }
    EXPECT_EQ(message.pointer, nullptr);
}

TEST_F(MessageRouterTest, MessagesArriveInPostingAndRegistrationOrderAtTheNextDispatch) {
    RecordingClient lake(&seen), first(&seen), second(&seen);
    // Registration order here matches neither the ids nor the posting order. Sorting by id would
    // put the lake last, and going by posting time would put tag 20 ahead of tag 10, so the
    // expected list can come only from registration order.
    ASSERT_EQ(MessageRouter::registerClient(&first, HUMAN_0), 0);
    ASSERT_EQ(MessageRouter::registerClient(&lake, ROUTER_ID_LAKE), 0);
    ASSERT_EQ(MessageRouter::registerClient(&second, HUMAN_1), 0);

    // Posting only fills the sender's out-queue.
    second.post(make_message(ROUTER_ID_LAKE, 1, 20));
    first.post(make_message(ROUTER_ID_LAKE, 1, 10));
    first.post(make_message(ROUTER_ID_LAKE, 1, 11));
    second.post(make_message(HUMAN_0, 2, 21));
    EXPECT_EQ(lake.inQueue.count, 0);
    EXPECT_EQ(first.outQueue.count, 2);

    message_router_dispatch();
    // Moved client by client in registration order, each out-queue oldest
    // first, the sender stamped; then handled client by client.
    const std::vector<Seen> expected = {
        {HUMAN_0, HUMAN_1, 2, 21},
        {ROUTER_ID_LAKE, HUMAN_0, 1, 10},
        {ROUTER_ID_LAKE, HUMAN_0, 1, 11},
        {ROUTER_ID_LAKE, HUMAN_1, 1, 20},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(first.outQueue.count, 0);
    EXPECT_EQ(second.outQueue.count, 0);
    // Every client's handler runs once per dispatch, with or without mail.
    EXPECT_EQ(first.handlerCalls, 1);
    EXPECT_EQ(lake.handlerCalls, 1);
    EXPECT_EQ(second.handlerCalls, 1);
}

TEST_F(MessageRouterTest, SenderWordIsOverwrittenByTheRouter) {
    RecordingClient lake(&seen), human(&seen);
    MessageRouter::registerClient(&lake, ROUTER_ID_LAKE);
    MessageRouter::registerClient(&human, HUMAN_1);
    RouterMessage* forged = make_message(ROUTER_ID_LAKE, 1, 5);
    // The preset value is a valid id of another client, so a router that stamped only empty sender
    // words would let it through.
    forged->sender() = ROUTER_ID_LAKE;
    human.post(forged);
    message_router_dispatch();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].sender, HUMAN_1);
}

TEST_F(MessageRouterTest, UndeliverableMessagesAreLoggedWithTheSenderAndDropped) {
    struct Case {
        const char* name;
        // 0 means no target at all. 0x30000 is 196608, an id that neither client below has, so the
        // two cases reach different log lines.
        int32_t target;
        const char* line;
    };
    const Case cases[] = {
        {"no target", 0, "MSG send fail! MsgTarget == NULL. SenderID: 65537\r\n"},
        {"target never registered", 0x30000,
         "MSG send fail! Target not found. SenderID: 65537\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        debug_log_write_header();
        // The vector belongs to the fixture and would otherwise still hold the record of the case
        // before.
        seen.clear();
        RecordingClient lake(&seen), human(&seen);
        MessageRouter::registerClient(&lake, ROUTER_ID_LAKE);
        MessageRouter::registerClient(&human, HUMAN_1);
        human.post(make_message(c.target, 1, 1));
        human.post(make_message(ROUTER_ID_LAKE, 1, 2)); // the next one still goes through

        message_router_dispatch();
        EXPECT_NE(log().find(c.line), std::string::npos) << log();
        const std::vector<Seen> expected = {{ROUTER_ID_LAKE, HUMAN_1, 1, 2}};
        EXPECT_EQ(seen, expected);
        // A message that cannot be delivered leaves the out-queue as well; it is not kept for
        // another try.
        EXPECT_EQ(human.outQueue.count, 0);
        // Unregisters both clients while they still exist, so the next case can use the same ids
        // again.
        message_router_shutdown();
    }
}

TEST_F(MessageRouterTest, DeliverDirectlyRefusesUnknownTargets) {
    RecordingClient lake(&seen);
    MessageRouter::registerClient(&lake, ROUTER_ID_LAKE);
    RouterMessage* lost = make_message(HUMAN_0, 2, 0);
    // Direct delivery passes no out-queue, so nothing stamps the sender. It is set by hand, and
    // the log line shows it as 131072, the lake's id.
    lost->sender() = ROUTER_ID_LAKE;
    // The test does not free the message after the refusal: it counts on the router owning it on
    // failure as well as on success.
    EXPECT_EQ(message_router_deliver(lost), -1);
    EXPECT_NE(log().find("MSG send fail! Target not found. SenderID: 131072\r\n"),
              std::string::npos);
    // Goes straight into the in-queue without a dispatch, which the count of 1 below shows. Type 0
    // is no ground for refusal.
    EXPECT_EQ(message_router_deliver(make_message(ROUTER_ID_LAKE, 0, 0)), 0);
    EXPECT_EQ(lake.inQueue.count, 1);
    EXPECT_EQ(message_router_deliver(nullptr), -1);
}

TEST_F(MessageRouterTest, MessagePostedInsideAHandlerWaitsForTheNextDispatch) {
    RecordingClient lake(&seen), human(&seen);
    // The human is registered first, so it is also handled first. With the order reversed, an
    // answer that slipped into the same dispatch could not be told from a mistake in the walk.
    MessageRouter::registerClient(&human, HUMAN_0);
    MessageRouter::registerClient(&lake, ROUTER_ID_LAKE);
    // The lake answers a request at once; the human, handled before the lake
    // in the same dispatch, must not see the answer until the next one.
    lake.onMessage = [](RecordingClient* self, RouterMessage* request) {
        // Only type 1 is answered, and the answer has type 2. The request's tag 7 is copied so
        // that the answer can be matched to it.
        if (request->type() == 1) self->post(make_message(request->sender(), 2, request->words[3]));
    };
    human.post(make_message(ROUTER_ID_LAKE, 1, 7));

    message_router_dispatch();
    std::vector<Seen> expected = {{ROUTER_ID_LAKE, HUMAN_0, 1, 7}};
    EXPECT_EQ(seen, expected);
    // The out-queues were emptied before the handlers ran, so the answer stays here until the next
    // dispatch moves it.
    EXPECT_EQ(lake.outQueue.count, 1);

    message_router_dispatch();
    expected.push_back({HUMAN_0, ROUTER_ID_LAKE, 2, 7});
    EXPECT_EQ(seen, expected);

    message_router_dispatch(); // nothing more
    EXPECT_EQ(seen, expected);
}

TEST_F(MessageRouterTest, HandlerMayTakeMessagesOneAtATime) {
    // A plain client handles (drops) one message per dispatch.
    MessageClient plain;
    RecordingClient sender(&seen);
    MessageRouter::registerClient(&plain, HUMAN_0);
    MessageRouter::registerClient(&sender, HUMAN_1);
    for (int i = 0; i < 3; ++i)
        sender.post(make_message(HUMAN_0, 1, i));
    // All three messages are moved at once, but the plain handler drops only tag 0. Tags 1 and 2
    // remain.
    message_router_dispatch();
    EXPECT_EQ(plain.inQueue.count, 2);
    RouterMessage* oldest = plain.popMessage();
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest->words[3], 1);
    // popMessage gave the message to the caller, so the test has to free it. The next dispatch
    // then drops tag 2, and both queues return null when empty.
    delete oldest;
    message_router_dispatch();
    EXPECT_EQ(plain.inQueue.count, 0);
    EXPECT_EQ(plain.popMessage(), nullptr);
    EXPECT_EQ(plain.popOutgoing(), nullptr);
}

TEST_F(MessageRouterTest, ClientDestroyedWithQueuedMessagesLeavesTheRouter) {
    RecordingClient lake(&seen);
    MessageRouter::registerClient(&lake, ROUTER_ID_LAKE);
    auto* human = new RecordingClient(&seen);
    MessageRouter::registerClient(human, HUMAN_0);
    human->post(make_message(ROUTER_ID_LAKE, 1, 1)); // still outgoing
    human->deliver(make_message(HUMAN_0, 2, 2));     // still incoming
    lake.post(make_message(HUMAN_0, 2, 3));          // on its way to it
    EXPECT_EQ(message_router_find_client(HUMAN_0), human);

    // Tag 1 dies in the human's out-queue and never reaches the lake. Tag 3 is still in the lake's
    // out-queue, so its target is missing at the dispatch; that gives the log line with sender
    // 131072.
    delete human; // frees its queues
    EXPECT_EQ(message_router_find_client(HUMAN_0), nullptr);

    message_router_dispatch();
    EXPECT_TRUE(seen.empty());
    EXPECT_NE(log().find("MSG send fail! Target not found. SenderID: 131072\r\n"),
              std::string::npos);
    EXPECT_EQ(lake.handlerCalls, 1);
}

TEST_F(MessageRouterTest, ClientsFreedDuringDispatchDoNotUpsetTheWalk) {
    // Four clients; the second frees itself and the third from its handler.
    // The fourth is still handled once, and nothing freed is called again.
    RecordingClient a(&seen), d(&seen);
    auto* b = new RecordingClient(&seen);
    auto* c = new RecordingClient(&seen);
    MessageRouter::registerClient(&a, 1);
    MessageRouter::registerClient(b, 2);
    MessageRouter::registerClient(c, 3);
    MessageRouter::registerClient(&d, 4);
    RecordingClient* late = nullptr;
    b->onHandle = [&](RecordingClient* self) {
        // c is the client the walk would reach next, so the router must not go on from a next
        // pointer it saved before calling the handler.
        delete c;
        c = nullptr;
        late = new RecordingClient(&seen); // registered mid-walk: handled in it
        MessageRouter::registerClient(late, 5);
        // Comes last because it destroys the hook's owner. Returning true then tells
        // processMessage to stop at once.
        delete self;
        return true;
    };
    // Moved to client 4 before any handler runs, so it arrives although its sender is gone by the
    // time client 4 handles it.
    b->post(make_message(4, 1, 0));
    message_router_dispatch();
    EXPECT_EQ(a.handlerCalls, 1);
    EXPECT_EQ(d.handlerCalls, 1);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->handlerCalls, 1);
    EXPECT_EQ(message_router_find_client(2), nullptr);
    EXPECT_EQ(message_router_find_client(3), nullptr);
    const std::vector<Seen> expected = {{4, 2, 1, 0}};
    EXPECT_EQ(seen, expected);

    message_router_dispatch();
    EXPECT_EQ(a.handlerCalls, 2);
    EXPECT_EQ(d.handlerCalls, 2);
    EXPECT_EQ(late->handlerCalls, 2);
    // The test owns late, since the router does not free its clients. Its destructor takes it out
    // of the router.
    delete late;
}

TEST_F(MessageRouterTest, RegisteringTwiceIsRefusedAndKeepsTheFirstId) {
    RecordingClient human(&seen);
    EXPECT_EQ(MessageRouter::registerClient(&human, HUMAN_0), 0);
    EXPECT_EQ(MessageRouter::registerClient(&human, HUMAN_1), -1);
    // The line names the refused id, 65537, and not the id 65536 that the client keeps.
    EXPECT_NE(log().find("Client allready registered in MessageRouter. ClientID:  65537\r\n"),
              std::string::npos)
        << log();
    EXPECT_EQ(human.clientId, HUMAN_0);
    EXPECT_EQ(message_router_find_client(HUMAN_0), &human);
    EXPECT_EQ(message_router_find_client(HUMAN_1), nullptr);
    EXPECT_EQ(MessageRouter::registerClient(nullptr, 9), -1);

    // Two clients may share an id; the first registered is found.
    RecordingClient twin(&seen);
    // Ids need not be unique, only client objects. A lookup returns the earlier registration, so
    // the twin is not found by id while human is registered.
    EXPECT_EQ(MessageRouter::registerClient(&twin, HUMAN_0), 0);
    EXPECT_EQ(message_router_find_client(HUMAN_0), &human);
}

TEST_F(MessageRouterTest, ShutdownUnregistersEveryClient) {
    auto* lake = new RecordingClient(&seen);
    RecordingClient human(&seen);
    MessageRouter::registerClient(lake, ROUTER_ID_LAKE);
    MessageRouter::registerClient(&human, HUMAN_0);
    human.post(make_message(ROUTER_ID_LAKE, 1, 0));
    message_router_shutdown();
    EXPECT_EQ(lake->registration, nullptr);
    EXPECT_EQ(human.registration, nullptr);
    EXPECT_EQ(message_router_find_client(ROUTER_ID_LAKE), nullptr);
    message_router_dispatch(); // nothing registered: nothing moves
    // Shutdown drops the registrations but leaves a client's queues alone, so the posted message
    // is still waiting.
    EXPECT_EQ(human.outQueue.count, 1);
    delete lake; // freed after shutdown: still takes the lock safely

    // The router works again after a shutdown.
    EXPECT_EQ(MessageRouter::registerClient(&human, HUMAN_0), 0);
    EXPECT_NE(human.registration, nullptr);
}

TEST_F(MessageRouterTest, WorkerThreadsPostWhileTheMainThreadDispatches) {
    constexpr int WORKERS = 4;
    constexpr int EACH = 200;
    RecordingClient lake(&seen);
    MessageRouter::registerClient(&lake, ROUTER_ID_LAKE);
    std::vector<std::unique_ptr<RecordingClient>> humans;
    for (int w = 0; w < WORKERS; ++w) {
        // The router keeps the client's address, so each client lives in its own allocation. The
        // vector may then grow without moving a registered client.
        humans.push_back(std::make_unique<RecordingClient>(&seen));
        MessageRouter::registerClient(humans.back().get(), ROUTER_ID_HUMAN_BASE + w);
    }
    std::vector<std::thread> threads;
    for (int w = 0; w < WORKERS; ++w)
        threads.emplace_back([&, w] {
            // The vector of clients is complete before the first thread starts and is only read
            // here. Handlers run inside dispatch on the main thread, so seen needs no lock.
            for (int i = 0; i < EACH; ++i)
                humans[static_cast<size_t>(w)]->post(make_message(ROUTER_ID_LAKE, 1, i));
        });
    // Dispatch while they post; the dispatch count is bounded.
    for (int round = 0; round < 100000 && seen.size() < size_t{WORKERS * EACH}; ++round) {
        message_router_dispatch();
        // Gives the workers a chance to post on a machine with few cores, where this loop could
        // otherwise use up its rounds.
        if (round % 64 == 0) std::this_thread::yield();
    }
    // Joining first means that nothing can be posted after the last dispatch, which collects what
    // arrived after the loop ended. In total 4 * 200 = 800 messages must be there.
    for (std::thread& t : threads)
        t.join();
    message_router_dispatch();

    ASSERT_EQ(seen.size(), size_t{WORKERS * EACH});
    std::vector<int> nextTag(WORKERS, 0);
    // How the senders interleave depends on timing, so only the order within each sender is
    // checked: its tags must run 0, 1, 2 and on to 199.
    for (const Seen& s : seen) {
        const int w = s.sender - ROUTER_ID_HUMAN_BASE;
        // ASSERT rather than EXPECT, because w is used as an index below.
        ASSERT_GE(w, 0);
        ASSERT_LT(w, WORKERS);
        EXPECT_EQ(s.tag, nextTag[static_cast<size_t>(w)]++); // each sender's order kept
    }
}

TEST(ScopedLock, HoldsTheLockForItsScope) {
    // Allocated with new because critical_section_delete frees it and sets the pointer to null.
    auto* lock = new std::recursive_mutex;
    {
        ScopedLock held(*lock);
        bool otherGotIt = true;
        // The lock is recursive, so try_lock on this thread would succeed even while it is held.
        // Only another thread can show that it is taken.
        std::thread([&] { otherGotIt = lock->try_lock(); }).join();
        EXPECT_FALSE(otherGotIt);
    }
    bool otherGotIt = false;
    std::thread([&] {
        otherGotIt = lock->try_lock();
        // A mutex must be unlocked by the thread that locked it and must not be destroyed while
        // held, so the helper thread releases it before it ends.
        if (otherGotIt) lock->unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
    critical_section_delete(lock);
    EXPECT_EQ(lock, nullptr);
}

} // namespace
