// The hole view as the fishing machine sees it: every question the machine
// asks and every request it makes, answered from the one view, its human,
// lake, HUD and game. Kept apart from IceWin so that the view's own members
// (the panels, the depths, the pose) keep the names the program uses.
#include <algorithm>

#include "career/challenge/challenge_game.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "icewin/external_controller.h"
#include "icewin/hole_view_hud.h"
#include "icewin/ice_win.h"
#include "icewin/rod_model.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/network_relay.h"
#include "ui/widgets/menu.h"

namespace {

// The view's message period and pane line.
constexpr int32_t kMessageMs = 5000;
constexpr int32_t kSplashSound = 9;

// Adapts one IceWin to the FishingView interface. Nearly every method forwards to the view or to
// an object it links to, and the adapter keeps no state besides the pointer, so each answer
// reflects the view at the moment of the call. Rod, HUD, human, lake, menu and client may each be
// absent. Requests to a missing one are dropped and questions get a neutral answer, so the fishing
// machine needs no null checks of its own for those calls.
class IceWinFishingSide final : public FishingView {
public:
    // The view is stored without a null check and is not owned, so it must be valid and outlive
    // this object.
    explicit IceWinFishingSide(IceWin* view) : w_(view) {}

    // Handed out by reference: what the machine writes here is what drawScene reads for the lure's
    // place and the water's clarity.
    HoleDepths& depths() override { return w_->depths; }
    // This is the view's poses member, not its pose member. Drawing uses both: the fish's own
    // angle comes from poses, the lure's placement and the rod's turn from pose.
    FishingPose& pose() override { return w_->poses; }
    int32_t holeSize() override { return w_->holeSize; }
    int32_t screenWidth() override { return IceWin::screenWidth(); }
    int32_t screenHeight() override { return IceWin::screenHeight(); }
    int32_t viewLeft() override { return w_->viewLeft(); }
    int32_t viewTop() override { return w_->viewTop(); }
    // Falls back to the global game time while no game timer exists.
    uint32_t gameTime() override {
        return g_gameTimer ? g_gameTimer->currentTime : g_gameTime.load();
    }

    int32_t inputMode() override { return w_->inputMode(); }
    void moveRodByInput(bool rebase, bool tipTension) override {
        w_->moveRodByInput(rebase, tipTension);
    }
    int32_t jigPointY() override {
        RodPoint p;
        if (w_->rod) w_->rod->jigPoint(&p);
        return p.y;
    }
    // Zero when there is no rod or the rod has no tip.
    int32_t jerkPeriod() override { return w_->rod && w_->rod->tip ? w_->rod->tip->jerkPeriod : 0; }
    // Without a rod the factor is 1.0, which leaves a weight multiplied by it unchanged.
    double rodWeightFactor(int32_t grams) override {
        return w_->rod ? w_->rod->weightFactor(grams) : 1.0;
    }
    void lureDepthFromRod() override { w_->lureDepthFromRod(); }
    int32_t sinkTime() override { return w_->sinkTime(); }
    int32_t rodReturnTime(bool doubled) override { return w_->rodReturnTime(doubled); }
    // A writable reference: drawScene passes the same value to the jig's tip load, so a change
    // here alters how far the rod bends when next drawn.
    double& lureWeight() override { return w_->lureWeight; }
    void setLureAnimation(int32_t kind) override { w_->setLureAnimation(kind); }
    void startRipple(int32_t direction) override { w_->startRipple(direction); }
    ScreenPoint lureLinePoint() override { return w_->lureLinePoint(); }
    // Writable as well. An entry with both coordinates zero counts as none, and drawScene then
    // leaves out the line below the surface.
    LineEntry& lineEntry() override { return w_->lineEntry; }
    void updateLineEntry(int32_t nextState, int32_t previousState) override {
        w_->updateLineEntry(nextState, previousState);
    }
    // The view's method returns 0 on success, which is turned into true here.
    bool currentFishPose(int32_t* a, int32_t* b) override { return w_->currentFishPose(a, b) == 0; }
    bool isLegalSize(int32_t species, int32_t grams) override {
        // A client's catch is judged by the rule of the host's version.
        ClientRelay* client = relay_client();
        // The limit itself is legal: a fish weighing exactly the minimum passes. Outside a client
        // game the version is null.
        return grams >= minimum_catch_weight(species, client ? client->hostVersionText() : nullptr);
    }

    TackleBox* tackleBox() override { return w_->tackle(); }
    LiveBait* activeLiveBait() override { return w_->activeLiveBait(); }
    LurePanel* lurePanel() override { return w_->lurePanel; }
    BaitPanel* baitPanel() override { return w_->baitPanel; }
    RodPanel* rodPanel() override { return w_->rodPanel; }
    DepthBar* depthBar() override { return w_->depthBar; }
    void setLureIcon(int32_t group, int32_t index) override {
        w_->setLureIcon(group, index, false);
    }
    void setBaitIcon(int32_t baitNumber) override { w_->setBaitIcon(baitNumber, false); }
    void setRodIcon(int32_t rod) override { w_->setRodIcon(rod, false); }
    void useBait() override { w_->useBait(); }
    // Any nonzero flag is stored as 1.
    void setLureChoice(int32_t flag) override { w_->lureChoiceClick = flag ? 1 : 0; }
    void startSidebarWorker(int32_t mode) override { w_->startSidebarWorker(mode); }
    bool sidebarWorkerDone() override { return w_->sidebarWorkerDone(); }
    void finishSidebarUpdate() override { w_->finishSidebarUpdate(); }

    bool hasIconMenu() override { return w_->iconMenu != nullptr; }
    void setIconItemShown(int32_t item, bool shown) override {
        if (!w_->iconMenu) return;
        if (shown)
            w_->iconMenu->show_item(item);
        else
            w_->iconMenu->hide_item(item);
    }
    void setIconItemEnabled(int32_t item, bool enabled) override {
        if (!w_->iconMenu) return;
        if (enabled)
            w_->iconMenu->enable_item(item);
        else
            w_->iconMenu->disable_item(item);
    }
    void showMessage(int32_t textId, uint32_t colour, bool blankLine) override {
        if (w_->hudLink) w_->hudLink->showMessage(kMessageMs, get_text(textId), colour, blankLine);
    }
    void showHudText(int32_t textId, uint32_t colour) override {
        if (w_->hudLink) w_->hudLink->showText(get_text(textId), colour);
    }
    void startOverlay(int32_t face, int32_t durationMs) override {
        if (w_->hudLink) w_->hudLink->startOverlay(face, durationMs);
    }
    // Without a HUD startOverlay shows nothing, so the overlay counts as finished at once;
    // answering false would leave a caller waiting for an end that never comes.
    bool overlayFinished() override { return !w_->hudLink || w_->hudLink->overlayFinished(); }
    bool depthDragAllowed() override { return w_->hudLink != nullptr; }

    bool hasHuman() override { return w_->attachedHuman != nullptr; }
    void humanSpeakHooked(const BiteResult& bite) override {
        if (human* h = w_->attachedHuman) h->speak(&bite, 0, 0, 1, -1);
    }
    void humanSpeakBait(int32_t baitNumber) override {
        human* h = w_->attachedHuman;
        TackleBox* box = w_->tackle();
        // A missing tackle box or an unknown bait number both end as kind -1 in the call below.
        const BaitItem* bait = box ? box->bait(baitNumber) : nullptr;
        if (h) h->speak(nullptr, 0, 0, 0, bait ? bait->kind : -1);
    }
    void humanBeginTakeUp() override {
        if (human* h = w_->attachedHuman) h->begin_take_up();
    }
    void humanEndTakeUp() override {
        if (human* h = w_->attachedHuman) h->end_take_up();
    }
    void humanResumeFishing() override {
        if (human* h = w_->attachedHuman) h->resume_fishing();
    }
    void humanLureStolen(const BiteResult& bite) override {
        if (human* h = w_->attachedHuman) {
            // A lost fish is recorded with the weight of the bite itself, while humanAddCatch
            // takes the weight from its caller.
            HumanBiteRecord r = record(bite, bite.weight());
            h->on_lure_stolen(&r);
        }
    }
    void humanFishGotAway(const BiteResult& bite) override {
        if (human* h = w_->attachedHuman) {
            HumanBiteRecord r = record(bite, bite.weight());
            h->on_fish_got_away(&r);
        }
    }
    void humanAddCatch(const BiteResult& bite, int32_t grams) override {
        if (human* h = w_->attachedHuman) {
            HumanBiteRecord r = record(bite, grams);
            h->add_catch(&r, nullptr);
        }
    }
    void announceCatch(const BiteResult& bite, int32_t grams) override {
        // The weight is changed on a copy, so the caller's bite keeps its own. The view reads the
        // weight back from the bite for both the record rank and the announced text.
        BiteResult shown = bite;
        shown.setWeight(grams);
        w_->announceCatch(shown);
    }
    // Gives 0 without a human, unlike ownIndex, which looks the human up in the list and gives -1.
    int32_t humanIndex() override { return w_->attachedHuman ? w_->attachedHuman->index() : 0; }
    void humanPosition(int32_t* x, int32_t* y) override {
        *x = w_->attachedHuman ? w_->attachedHuman->x : 0;
        *y = w_->attachedHuman ? w_->attachedHuman->y : 0;
    }

    // Tests the same two sources that askBite can use, so a view with only a bite source also
    // counts as having a lake.
    bool hasLake() override { return w_->lakeLink != nullptr || w_->biteSource != nullptr; }
    void askBite(const TackleSetup& setup, BiteResult* answer) override {
        // The bite source takes precedence over the lake. With neither, the answer is left as the
        // caller passed it.
        if (w_->biteSource)
            w_->biteSource(setup, answer);
        else if (w_->lakeLink)
            w_->lakeLink->check_bite(setup, answer);
    }
    ClientRelay* gameClient() override { return relay_client(); }
    void sendCatch(int32_t biteId, int32_t hookValue, int32_t forced) override {
        if (ClientRelay* client = relay_client())
            client->sendCatch(ownIndex(), biteId, hookValue, forced);
    }
    void sendLureLost(int32_t group, int32_t index) override {
        if (ClientRelay* client = relay_client()) client->sendLureLost(group, index);
    }
    void sendBaitUsage() override {
        if (ClientRelay* client = relay_client()) client->sendBaitUsage(w_->tackle());
    }
    bool holeOutsideArea() override {
        HoleViewGame* game = w_->gameLink;
        int32_t x = 0, y = 0;
        // Outside an area game, or when the hole's position can't be had, the hole is never
        // reported as outside.
        if (!game || !game->isAreaGame() || !w_->holePosition(&x, &y)) return false;
        // With no HUD object the inner test is false, so the hole counts as outside.
        return !(g_holeViewHud && g_holeViewHud->inActiveArea(x, y));
    }
    // Judges the given point by the game's current area, whereas holeOutsideArea asks the HUD
    // about the hole's own position.
    bool catchOutsideArea(int32_t x, int32_t y) override {
        HoleViewGame* game = w_->gameLink;
        if (!game || !game->isAreaGame()) return false;
        return !game->inCurrentArea(x, y);
    }
    ChallengeLevel* challengeLevel() override { return g_currentChallengeLevel; }
    void playSplash() override {
        if (w_->lakeLink) w_->lakeLink->soundEmitters.play(kSplashSound, 1.0);
    }

    void pointerPosition(int32_t* x, int32_t* y) override {
        *x = g_pointerX;
        *y = g_pointerY;
    }
    bool pointerButtonHeld() override { return g_leftHeld != 0; }
    bool controllerActive() override {
        return g_externalController && g_externalController->buttons().active;
    }
    int32_t controllerReading() override {
        int32_t x = 0;
        // Only the first coordinate is wanted; it stays 0 when there is no controller.
        if (g_externalController) g_externalController->interpolatedXY(&x, nullptr);
        return x;
    }

private:
    // What the human keeps of a bite: the answer, where the fish was taken
    // and the bait's life.
    HumanBiteRecord record(const BiteResult& bite, int32_t grams) {
        HumanBiteRecord r;
        r.bite = bite;
        // Must follow the assignment of the whole bite, which would otherwise overwrite the weight
        // given by the caller.
        r.bite.setWeight(grams);
        r.catchX = bite.lureX;
        r.catchY = bite.lureY;
        r.catchDepth = bite.lureDepth;
        r.baitLife = bite.baitLiveliness;
        return r;
    }
    int32_t ownIndex() const {
        // -1 when there is no human list or no attached human; sendCatch passes it on unchecked.
        return g_humanList && w_->attachedHuman ? g_humanList->indexOf(w_->attachedHuman) : -1;
    }

    IceWin* w_;
};

} // namespace

// The caller owns the returned object but not the view behind it, so the object has to be dropped
// before the view is destroyed.
std::unique_ptr<FishingView> make_fishing_side(IceWin* view) {
    return std::make_unique<IceWinFishingSide>(view);
}
