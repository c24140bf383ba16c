#pragma once
// A message of a body writer's payload, for the host's sends.

#include <cstring>
#include <vector>

#include "net/net_message.h"

inline NetMessage* host_message(const std::vector<uint8_t>& payload) {
    NetMessage* m = new NetMessage(static_cast<int32_t>(payload.size()));
    std::memcpy(m->payload(), payload.data(), payload.size());
    return m;
}
