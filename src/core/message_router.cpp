#include "core/message_router.h"

#include "core/debug_log.h"

namespace {

// Made on first use and never destroyed: clients freed during exit, after
// every static object, may still take the lock.
std::recursive_mutex& router_lock() {
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

// The registered clients, in registration order; made by the first
// registration, freed by message_router_shutdown.
List* g_routerClients = nullptr;

// While a dispatch walks the client list: the index of the client being
// handled, so that a client leaving the list (even from inside its own
// handler) does not make the walk skip or repeat one. -1 outside a walk.
int32_t g_dispatchIndex = -1;

RouterMessage* pop_oldest(List& queue) {
    if (queue.count == 0) return nullptr;
    RouterMessage* message = static_cast<RouterMessage*>(queue.itemAt(0));
    queue.removeAt(0);
    return message;
}

void delete_messages(List& queue) {
    for (ListNode* node = queue.head->next; node != queue.tail; node = node->next)
        router_message_drop(static_cast<RouterMessage*>(node->item));
    queue.clear();
}

} // namespace

void router_message_drop(RouterMessage* message) {
    if (!message) return;
    if (message->pointer && message->dropPointer) message->dropPointer(message->pointer);
    delete message;
}

RouterMessage::RouterMessage() : words{} {
    words[1] = ROUTER_ID_LAKE;
    words[2] = 1;
}

MessageClient::MessageClient() = default;

MessageClient::~MessageClient() {
    ScopedLock lock(router_lock());
    if (registration) MessageRouter::unregisterClient(this);
    delete_messages(inQueue);
    delete_messages(outQueue);
}

int MessageClient::processMessage() {
    delete popMessage();
    return 0;
}

void MessageClient::post(RouterMessage* message) {
    if (!message) return;
    ScopedLock lock(router_lock());
    outQueue.append(message);
}

void MessageClient::deliver(RouterMessage* message) {
    if (!message) return;
    ScopedLock lock(router_lock());
    inQueue.append(message);
}

RouterMessage* MessageClient::popMessage() {
    ScopedLock lock(router_lock());
    return pop_oldest(inQueue);
}

RouterMessage* MessageClient::popOutgoing() {
    ScopedLock lock(router_lock());
    return pop_oldest(outQueue);
}

int MessageRouter::registerClient(MessageClient* client, int32_t id) {
    if (!client) return -1;
    ScopedLock lock(router_lock());
    if (!g_routerClients) g_routerClients = new List;
    if (g_routerClients->indexOf(client) >= 0) {
        debug_log_text_int("Client allready registered in MessageRouter. ClientID: ", id);
        return -1;
    }
    client->clientId = id;
    client->registration = g_routerClients;
    g_routerClients->append(client);
    return 0;
}

void MessageRouter::unregisterClient(MessageClient* client) {
    if (!client) return;
    ScopedLock lock(router_lock());
    if (g_routerClients) {
        int32_t index = g_routerClients->indexOf(client);
        if (index >= 0) {
            g_routerClients->removeAt(index);
            if (g_dispatchIndex >= 0 && index <= g_dispatchIndex) --g_dispatchIndex;
        }
    }
    client->registration = nullptr;
}

std::recursive_mutex& message_router_lock() {
    return router_lock();
}

MessageClient* message_router_find_client(int32_t id) {
    ScopedLock lock(router_lock());
    if (!g_routerClients) return nullptr;
    for (int32_t i = 0; i < g_routerClients->count; ++i) {
        MessageClient* client = static_cast<MessageClient*>(g_routerClients->itemAt(i));
        if (client->clientId == id) return client;
    }
    return nullptr;
}

int message_router_deliver(RouterMessage* message) {
    if (!message) return -1;
    ScopedLock lock(router_lock());
    if (message->target() == 0) {
        debug_log_text_int("MSG send fail! MsgTarget == NULL. SenderID:", message->sender());
        router_message_drop(message);
        return -1;
    }
    MessageClient* target = message_router_find_client(message->target());
    if (!target) {
        debug_log_text_int("MSG send fail! Target not found. SenderID:", message->sender());
        router_message_drop(message);
        return -1;
    }
    target->deliver(message);
    return 0;
}

void message_router_dispatch() {
    ScopedLock lock(router_lock());
    if (!g_routerClients) return;

    // Move. Delivery runs no handler, so the list does not change here.
    for (int32_t i = 0; i < g_routerClients->count; ++i) {
        MessageClient* client = static_cast<MessageClient*>(g_routerClients->itemAt(i));
        while (RouterMessage* message = client->popOutgoing()) {
            message->sender() = client->clientId;
            message_router_deliver(message);
        }
    }

    // Handle. A handler may post (that waits for the next dispatch), register
    // clients (appended, handled in this walk) or free clients.
    int32_t outerIndex = g_dispatchIndex;
    for (g_dispatchIndex = 0; g_routerClients && g_dispatchIndex < g_routerClients->count;
         ++g_dispatchIndex) {
        MessageClient* client =
            static_cast<MessageClient*>(g_routerClients->itemAt(g_dispatchIndex));
        client->processMessage();
    }
    g_dispatchIndex = outerIndex;
}

void message_router_shutdown() {
    ScopedLock lock(router_lock());
    if (!g_routerClients) return;
    for (int32_t i = 0; i < g_routerClients->count; ++i)
        static_cast<MessageClient*>(g_routerClients->itemAt(i))->registration = nullptr;
    g_routerClients->clear();
    delete g_routerClients;
    g_routerClients = nullptr;
    g_dispatchIndex = -1;
}

void critical_section_delete(std::recursive_mutex*& lock) {
    delete lock;
    lock = nullptr;
}
