#pragma once
// The host's lake list for the in-game host tests: "Lake 00" to "Lake 41"
// (lake00.lak ...), each at version 1.0 and open to game type 1, and the
// same lakes as a scripted client that has all of them claims them.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/list.h"
#include "lake/lake_file.h"
#include "net/messages/connection_messages.h"

struct HostLakeList {
    static constexpr int32_t COUNT = 42;

    HostLakeList() {
        for (int32_t i = 0; i < COUNT; ++i) {
            auto* e = new LakeListEntry;
            std::snprintf(e->displayName, sizeof e->displayName, "Lake %02d", i);
            std::snprintf(e->fileName, sizeof e->fileName, "lake%02d.lak", i);
            e->version = 1.0;
            e->gameTypes[1] = 1;
            list.append(e);
        }
    }
    ~HostLakeList() {
        for (ListNode* n = list.head->next; n != list.tail; n = n->next)
            delete static_cast<LakeListEntry*>(n->item);
        list.clear();
    }
    HostLakeList(const HostLakeList&) = delete;
    HostLakeList& operator=(const HostLakeList&) = delete;

    std::vector<ChallengeLake> claimed() const {
        std::vector<ChallengeLake> out;
        for (ListNode* n = list.head->next; n != list.tail; n = n->next)
            out.push_back(ChallengeLake{static_cast<LakeListEntry*>(n->item)->displayName, 1.0});
        return out;
    }

    List list;
};
