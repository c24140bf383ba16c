// The host list's rows: setters that mark a change only when the value
// differs, descriptions cut to 100 characters, and the sort keys of each
// table column.
#include "online/network_game_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/list.h"

TEST(NetworkGameInfo, ASetterMarksAChangeOnlyWhenTheValueDiffers) {
    NetworkGameInfo row;
    EXPECT_EQ(row.port, 4500);
    EXPECT_EQ(row.http, 1);
    EXPECT_FALSE(row.trusted.has_value());

    struct Step {
        const char* name;
        void (*set)(NetworkGameInfo&);
    };
    const Step steps[] = {
        {"lake", [](NetworkGameInfo& r) { r.setLake("Iso lampi"); }},
        {"players", [](NetworkGameInfo& r) { r.setPlayers(3); }},
        {"password", [](NetworkGameInfo& r) { r.setPasswordFlag(1); }},
        {"trusted", [](NetworkGameInfo& r) { r.setTrusted(""); }},
        {"port", [](NetworkGameInfo& r) { r.setPort(4600); }},
        {"local address", [](NetworkGameInfo& r) { r.setLocalAddress(2, "192.168.1.5"); }},
        {"description", [](NetworkGameInfo& r) { r.setDescription(0, "Tervetuloa"); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        row.changed = 0;
        s.set(row);
        EXPECT_EQ(row.changed, 1);
        row.changed = 0;
        s.set(row);
        EXPECT_EQ(row.changed, 0);
    }
    ASSERT_TRUE(row.trusted.has_value());
    EXPECT_EQ(*row.trusted, "");
    row.setLocalAddress(3, "10.0.0.1");
    row.setDescription(-1, "x");
    EXPECT_EQ(row.changed, 0);
}

TEST(NetworkGameInfo, DescriptionsKeepTheirFirstHundredCharacters) {
    NetworkGameInfo row;
    const std::string long150(150, 'k');
    row.setDescription(1, long150.c_str());
    EXPECT_EQ(row.getDescription(1), std::string(100, 'k'));
    row.changed = 0;
    row.setDescription(1, (std::string(100, 'k') + "different tail").c_str());
    EXPECT_EQ(row.changed, 0);
    EXPECT_EQ(&row.getDescription(7), &row.getDescription(1));
    EXPECT_EQ(&row.getDescription(-3), &row.getDescription(1));
}

TEST(NetworkGameInfo, RowsSortByTheKeyOfTheirColumn) {
    struct Row {
        const char* host;
        const char* lake;
        int players;
        uint8_t records, password, autohost;
        const char* nation;
    };
    const Row rows[] = {
        {"Beta", "Ab", 10, 0, 0, 0, "FIN"},   {"alpha", "Ab", 2, 1, 0, 0, "RUS"},
        {"Gamma", "Aa", 7, 1, 0, 1, "EST"},   {"delta", "aa", 0, 0, 1, 0, "F"},
        {"Eps", "Ab", 3, 0, 0, 1, "FINLAND"},
    };
    std::vector<std::unique_ptr<NetworkGameInfo>> owned;
    List list;
    for (const Row& r : rows) {
        auto row = std::make_unique<NetworkGameInfo>();
        row->setHostName(r.host);
        row->setLake(r.lake);
        row->setPlayers(r.players);
        row->setRecordsFlag(r.records);
        row->setPasswordFlag(r.password);
        row->setAutohost(r.autohost);
        row->setNationality(r.nation);
        list.append(row.get());
        owned.push_back(std::move(row));
    }
    auto order = [&](int column) {
        for (auto& r : owned)
            r->sortColumn = column;
        list.sortByName();
        std::string names;
        for (int i = 0; i < list.count; ++i)
            names += std::string(static_cast<NetworkGameInfo*>(list.itemAt(i))->hostName) + " ";
        return names;
    };
    EXPECT_EQ(order(GAME_SORT_HOST_NAME), "alpha Beta delta Eps Gamma ");
    EXPECT_EQ(order(GAME_SORT_LAKE), "delta Gamma alpha Beta Eps ");
    EXPECT_EQ(order(GAME_SORT_PLAYERS), "delta alpha Eps Gamma Beta ");
    // Records with automatic host (-010), records (0000), password (0900),
    // automatic host (0990), nothing (1000).
    EXPECT_EQ(order(GAME_SORT_FLAGS), "Gamma alpha delta Eps Beta ");
    EXPECT_STREQ(owned[2]->nameKey(), "-010");
    EXPECT_EQ(order(GAME_SORT_NATIONALITY), "Gamma delta Beta Eps alpha ");
    owned[0]->sortColumn = GAME_SORT_LAKE;
    EXPECT_STREQ(owned[0]->nameKey(), "Ab        Beta");
    owned[0]->setHostName(std::string(80, 'h').c_str());
    EXPECT_EQ(std::string(owned[0]->nameKey()).size(), 49u);
    list.clear();
}
