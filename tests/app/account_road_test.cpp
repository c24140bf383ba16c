// A profile's online account played on the player edit screen against the
// service double on loopback: a new account is made (the e-mail stored in
// lower case), registered and signed in, the nick changed through the
// service, a known e-mail at registration asks to sign in with it, the
// advertisement pictures come down after a sign-in (a short one is
// refused), the account change resets the challenge, the first registration
// of a run is told that it goes over plain HTTP, and neither the
// account's password nor its session reaches any file but the secret store.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../online/service_double.h"
#include "campaign_road.h"
#include "career/challenge/challenge_game.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/text_table.h"
#include "menus/campaign/campaign_shared.h"
#include "menus/frontend/question_dialog.h"
#include "menus/online/campaign_net.h"
#include "online/account_requests.h"
#include "online/http_request.h"
#include "ui/widgets/table_view.h"

namespace {

namespace fs = std::filesystem;

constexpr int ROW_ACCOUNT = 12; // the first account row of the table

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AccountRoad : public CampaignRoad {
protected:
    void start(ServiceDouble& services) {
        ASSERT_GT(services.port, 0);
        to_main_menu_with_profile();
        if (HasFatalFailure()) return;
        ServiceAddresses& s = g_settings->services;
        std::snprintf(s.netRecordsHost, sizeof s.netRecordsHost, "127.0.0.1");
        s.netRecordsPort = services.port;
        std::snprintf(s.netRecordsPage, sizeof s.netRecordsPage, "%s",
                      (std::string("http://127.0.0.1") + ACCOUNT_TARGET).c_str());
        go(MENU_CAMPAIGN_PLAYER_EDIT);
        frame();
    }
    // A click on a row of the field table: the whole row answers, at the
    // height of its value (a row without a label has a label of no height).
    void click_row(int row) {
        ASSERT_NE(campaign_table, nullptr);
        // The wheel over the table brings the account rows into view.
        point_at(campaign_table->x + 100, campaign_table->y + 100);
        g_mouseWheel = 10;
        frame();
        g_mouseWheel = 0;
        frame();
        menuitem* label = campaign_table->firstColumn()->get_item(row);
        menuitem* value = campaign_table->columns[1]->get_item(row);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(value, nullptr);
        menuitem* tall = label->height() > 0 ? label : value;
        click_at(label->absX + 20, tall->absY + tall->height() / 2);
    }
    std::string value_of_row(int row) {
        if (!campaign_table || !campaign_table->columns[1]) return {};
        auto* item = dynamic_cast<fontitem*>(campaign_table->columns[1]->get_item(row));
        return item ? item->text : "";
    }
    // Frames until the player edit screen runs again, answering a notice
    // with Enter on the way; the notice's title, or "" when none came.
    std::string back_to_edit() {
        std::string notice;
        for (int i = 0; i < 3000 && !running(MENU_CAMPAIGN_PLAYER_EDIT) && !HasFatalFailure();
             ++i) {
            if (running(MENU_QUESTION)) {
                notice = question_texts[0];
                key(13);
                continue;
            }
            frame();
        }
        EXPECT_TRUE(running(MENU_CAMPAIGN_PLAYER_EDIT)) << "at " << current();
        frame();
        return notice;
    }
    // Makes a new account from the table: e-mail, then nick.
    void create_account(const char* mail, const char* nick) {
        click_row(ROW_ACCOUNT); // <Create a new account..>
        frame();
        ASSERT_TRUE(campaign_entry_open_now());
        type(mail);
        key(13);
        frame();
        ASSERT_TRUE(campaign_entry_open_now()) << "the nick follows";
        type(nick);
        key(13);
        frame();
        frame();
    }

    void sign_in_with_adverts(const char* mode, std::string pictures[3], std::string paths[3]);
    // The question on screen is the notice that registration goes over
    // plain HTTP.
    static bool plain_http_notice_shows() {
        for (const std::string& line : question_texts)
            if (line.find("HTTP)") != std::string::npos) return true;
        return false;
    }
};

TEST_F(AccountRoad, RegistrationOverPlainHttpIsToldOnceARunBeforeAnythingGoes) {
    ServiceDouble services("ok", 1.0);
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    create_account("ahven@example.org", "Ahven");
    click_row(ROW_ACCOUNT + 3); // <SEND THE REQUEST>
    run_until(MENU_QUESTION);
    ASSERT_TRUE(plain_http_notice_shows()) << ::testing::PrintToString(question_texts);
    EXPECT_EQ(question_texts[0], get_text(982));
    picture("account_plain_http_notice.png");
    key(27); // not now: nothing is sent
    run_until(MENU_CAMPAIGN_PLAYER_EDIT);
    frame();
    EXPECT_EQ(services.requests().size(), 0u);
    EXPECT_EQ(profile->accountState, ACCOUNT_NEW);

    // Told once: the next registration goes at once.
    click_row(ROW_ACCOUNT + 3);
    run_until_shown(MENU_HTTP_CONNECT);
    EXPECT_EQ(back_to_edit(), get_text(987));
    EXPECT_EQ(services.count("reg"), 1u);
    EXPECT_EQ(profile->accountState, ACCOUNT_KNOWN);
}

TEST_F(AccountRoad, ANewAccountIsRegisteredSignedInAndItsNickChanged) {
    ServiceDouble services("ok", 1.0);
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    create_account("Aino.Kala@Example.ORG", "Ahvenaino");
    EXPECT_EQ(profile->mail, "aino.kala@example.org") << "lower case while creating";
    EXPECT_EQ(profile->accountState, ACCOUNT_NEW);
    EXPECT_EQ(profile->accountPassword.size(), 8u);
    picture("account_66_new.png");
    click_row(ROW_ACCOUNT + 3); // <SEND THE REQUEST>
    // The first registration of a run is told that it goes in the clear.
    run_until(MENU_QUESTION);
    EXPECT_TRUE(plain_http_notice_shows());
    EXPECT_EQ(services.count("reg"), 0u) << "nothing goes before the answer";
    key(13);
    run_until_shown(MENU_HTTP_CONNECT);
    EXPECT_EQ(back_to_edit(), get_text(987));
    EXPECT_EQ(profile->accountState, ACCOUNT_KNOWN);
    EXPECT_EQ(services.count("reg"), 1u);

    click_row(ROW_ACCOUNT + 4); // <SIGN IN>
    run_until_shown(MENU_HTTP_CONNECT);
    EXPECT_EQ(back_to_edit(), "");
    EXPECT_EQ(profile->accountState, ACCOUNT_SIGNED_IN);
    EXPECT_EQ(services.count("login_init"), 1u);
    EXPECT_EQ(services.count("login_ext2"), 1u);
    EXPECT_TRUE(profile->account.valid) << "the checked block was taken";
    EXPECT_EQ(profile->account.h_t, "Hei\nkalastaja");
    EXPECT_EQ(profile->accountNumber, 77u);
    picture("account_66_signed_in.png");
    // At 1280 x 720 every row of the signed-in profile that says something
    // shows without scrolling, and the long labels stand whole.
    ASSERT_NE(campaign_table, nullptr);
    int shown = 0;
    for (int row = 0; row < campaign_table->firstColumn()->item_count(); ++row)
        if (!value_of_row(row).empty()) shown = row + 1;
    EXPECT_EQ(shown, ROW_ACCOUNT + 5);
    EXPECT_GE(campaign_table->visibleRows(), shown);
    for (const auto& [row, text] : {std::pair{2, 608},
                                    {3, 609},
                                    {6, 611},
                                    {8, 612},
                                    {ROW_ACCOUNT, 615},
                                    {ROW_ACCOUNT + 4, 625}}) {
        auto* label = dynamic_cast<fontitem*>(campaign_table->firstColumn()->get_item(row));
        ASSERT_NE(label, nullptr) << row;
        EXPECT_EQ(label->text, std::string(get_text(text))) << row;
    }

    // Signed in, the nick changes at the service.
    EXPECT_EQ(value_of_row(ROW_ACCOUNT + 3), "Ahvenaino");
    click_row(ROW_ACCOUNT + 3);
    frame();
    ASSERT_TRUE(campaign_entry_open_now());
    for (int i = 0; i < 20; ++i)
        key_queue_push(8, false);
    frame();
    type("Hauki");
    key(13);
    run_until_shown(MENU_HTTP_CONNECT);
    EXPECT_EQ(back_to_edit(), get_text(989));
    EXPECT_EQ(profile->nick, "Hauki");
    EXPECT_EQ(services.count("nick"), 1u);
    const std::vector<std::string> sent = services.requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().find("nick=Hauki"), std::string::npos) << sent.back();

    // Neither the password nor the session lies in the clear in any file
    // of the data folder or the logs; the secret store keeps the password.
    const std::string password = profile->accountPassword, session = profile->signInTexts[0];
    ASSERT_FALSE(password.empty());
    ASSERT_FALSE(session.empty());
    ASSERT_TRUE(g_settings->commit());
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(home.path)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string text = file_text(entry.path());
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(text.find(password), std::string::npos);
        EXPECT_EQ(text.find(session), std::string::npos);
    }
    EXPECT_GT(files, 3);
    key(27);
    run_until(MENU_CAMPAIGN_SELECT);
}

TEST_F(AccountRoad, AKnownEmailAtRegistrationAsksToSignInWithIt) {
    ServiceDouble services("ok", 1.0, {"--account", "kala@example.org,piece,Kalle"});
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    create_account("kala@example.org", "Kalle");
    click_row(ROW_ACCOUNT + 3);
    run_until(MENU_QUESTION);
    if (plain_http_notice_shows()) {
        key(13);
        run_until_shown(MENU_HTTP_CONNECT);
        run_until(MENU_QUESTION);
    }
    EXPECT_EQ(question_texts[0], "Account exists");
    EXPECT_EQ(question_texts[1], get_text(1007));
    key(13); // yes
    run_until(MENU_CAMPAIGN_PLAYER_EDIT);
    EXPECT_EQ(profile->accountState, ACCOUNT_KNOWN);
    EXPECT_TRUE(profile->accountPassword.empty()) << "the password of the known account is asked";
}

// A sign-in with the account's block naming three pictures; the pictures
// the service holds, and where the profile keeps them.
void AccountRoad::sign_in_with_adverts(const char* mode, std::string pictures[3],
                                       std::string paths[3]) {
    ServiceDouble services(mode, 1.0, {"--adverts", "--account", "kala@example.org,piece,Kalle"});
    pictures[0] = "first picture";
    pictures[1] = "second";
    pictures[2] = "third one";
    for (int n = 0; n < 3; ++n)
        std::ofstream(services.folder() + "/ad" + std::to_string(n + 1) + ".pcx", std::ios::binary)
            << pictures[n];
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    profile->setMail("kala@example.org");
    profile->setPassword("piece");
    profile->accountState = ACCOUNT_KNOWN;
    go(MENU_MAIN);
    g_menuMachine->currentState->goToState(campaign_net_start_login(MENU_MAIN, MENU_MAIN));
    run_until_shown(MENU_HTTP_CONNECT);
    run_until(MENU_MAIN);
    EXPECT_EQ(profile->accountState, ACCOUNT_SIGNED_IN);
    EXPECT_EQ(campaign_net_advert_stage(), 4) << "the downloads have ended";
    EXPECT_EQ(services.count("login_ext2"), 1u);
    profile->advertPicturePaths(&paths[0], &paths[1], &paths[2]);
}

TEST_F(AccountRoad, ASignInFetchesTheAdvertisementPictures) {
    std::string pictures[3], paths[3];
    sign_in_with_adverts("ok", pictures, paths);
    ASSERT_FALSE(HasFatalFailure());
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_FALSE(paths[n].empty());
        EXPECT_EQ(file_text(paths[n]), pictures[n]);
    }
}

TEST_F(AccountRoad, APictureShorterThanItsLengthIsRefused) {
    std::string pictures[3], paths[3];
    sign_in_with_adverts("shortfile", pictures, paths);
    ASSERT_FALSE(HasFatalFailure());
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_FALSE(paths[n].empty());
        EXPECT_FALSE(fs::exists(paths[n]));
    }
}

// Selecting a profile with a known account signs it in on the way to the
// main menu; without a records address it goes straight on.
TEST_F(AccountRoad, SelectingAProfileWithAnAccountSignsItIn) {
    ServiceDouble services("ok", 1.0, {"--account", "kala@example.org,piece,Kalle"});
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    profile->setMail("kala@example.org");
    profile->setPassword("piece");
    for (bool withService : {true, false}) {
        SCOPED_TRACE(withService ? "records address set" : "no records address");
        if (!withService) g_settings->services.netRecordsHost[0] = 0;
        profile->accountState = ACCOUNT_KNOWN;
        go(MENU_CAMPAIGN_SELECT);
        frame();
        ASSERT_NE(campaign_table, nullptr);
        ASSERT_EQ(campaign_table->rowCount, 2) << "the guest and Aino";
        menuitem* row = campaign_table->firstColumn()->get_item(1);
        click_at(row->absX + 20, row->absY + row->height() / 2);
        click_item(campaign_menu, 0); // Select
        std::vector<int32_t> seen;
        for (int i = 0; i < 3000 && !running(MENU_MAIN) && !HasFatalFailure(); ++i) {
            if (seen.empty() || seen.back() != current()) seen.push_back(current());
            frame();
        }
        ASSERT_TRUE(running(MENU_MAIN)) << "at " << current();
        const bool waited = std::find(seen.begin(), seen.end(), MENU_HTTP_CONNECT) != seen.end();
        EXPECT_EQ(waited, withService);
        EXPECT_EQ(profile->accountState, withService ? ACCOUNT_SIGNED_IN : ACCOUNT_KNOWN);
    }
    EXPECT_EQ(services.count("login_init"), 1u);
}

TEST_F(AccountRoad, TheAccountChangeResetsTheChallengeAndGivesTheAccountUp) {
    ServiceDouble services;
    start(services);
    ASSERT_FALSE(HasFatalFailure());
    profile->setMail("kala@example.org");
    profile->accountState = ACCOUNT_KNOWN;
    ASSERT_NE(profile->challenge, nullptr);
    profile->challenge->setOwnerMail("kala@example.org");
    uint32_t medals[CHALLENGE_BIT_WORDS] = {1};
    profile->challenge->applyMedalBits(medals);
    ASSERT_GT(profile->challenge->countMedals(), 0);
    go(MENU_CAMPAIGN_PLAYER_EDIT);
    frame();
    click_row(ROW_ACCOUNT + 6); // <Create a new account..>
    run_until(MENU_QUESTION);
    EXPECT_EQ(question_texts[0], get_text(601));
    key(13); // yes
    run_until(MENU_CAMPAIGN_PLAYER_EDIT);
    EXPECT_EQ(profile->accountState, ACCOUNT_NONE);
    EXPECT_EQ(profile->challenge->countMedals(), 0);
    EXPECT_EQ(services.requests().size(), 0u) << "nothing is sent for the change";
}

} // namespace
