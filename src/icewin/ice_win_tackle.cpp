// What the hole view shows of the fisher's tackle: the lure, bait, rod and
// drill icons of the HUD bar (built on the sidebar worker into a cache and
// swapped in by the main thread), the lure and rod models, the rod's
// placement by type, the lure's moves and the live bait kept on a lure.
#include <algorithm>
#include <mutex>

#include "core/app_locks.h"
#include "core/settings.h"
#include "icewin/fishing_states.h"
#include "icewin/hole_view_hud.h"
#include "icewin/ice_win.h"
#include "icewin/rod_model.h"
#include "icewin/tackle_panels.h"
#include "icewin/tackle_sidebar.h"
#include "people/network_relay.h"
#include "render/hier_anim_registry.h"
#include "render/hier_moves.h"
#include "render/hier_obj.h"
#include "tackle/live_bait.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

extern thread_local bool t_onSidebarWorker;

BaitItem* lure_bait_of(const TackleBox* box) {
    const Lure* lure = box ? box->activeLure() : nullptr;
    return lure ? lure->bait : nullptr;
}

namespace {

spritem* icon_item(const IconFiles& f) {
    // Normal, highlighted (the active picture), and the greyed picture (d)
    // both for an icon that cannot be chosen and for a pressed one.
    return new spritem(f.normal.c_str(), f.active.c_str(), f.disabled.c_str(), f.disabled.c_str(),
                       MENUITEM_NORMAL);
}

} // namespace

void IceWin::seatIcon(IconCache* cache, int32_t slot, int32_t a, int32_t b, bool cacheOnly) {
    if (cache->item && (cache->a != a || cache->b != b)) {
        delete cache->item;
        cache->item = nullptr;
    }
    if (cacheOnly && cache->item) return;
    menuitem* item = cache->item;
    cache->item = nullptr;
    if (!item) {
        IconFiles files;
        if (slot == HOLE_BAR_LURE)
            files = lure_icon_files(a, b);
        else if (slot == HOLE_BAR_BAIT)
            files = bait_icon_files(a);
        else
            files = rod_icon_files(a);
        item = icon_item(files);
    }
    if (cacheOnly) {
        cache->item = item;
        cache->a = a;
        cache->b = b;
        return;
    }
    if (!iconMenu) {
        delete item;
        return;
    }
    if (auto* old = dynamic_cast<spritem*>(iconMenu->get_item(slot)))
        if (auto* fresh = dynamic_cast<spritem*>(item)) fresh->copy_state_from(*old);
    if (iconMenu->replace_item(slot, item) != 0) delete item;
}

void IceWin::setLureIcon(int32_t group, int32_t index, bool cacheOnly) {
    seatIcon(&lureIcon, HOLE_BAR_LURE, group, index, cacheOnly);
}

void IceWin::setBaitIcon(int32_t baitNumber, bool cacheOnly) {
    seatIcon(&baitIcon, HOLE_BAR_BAIT, baitNumber, 0, cacheOnly);
}

void IceWin::setRodIcon(int32_t rodNumber, bool cacheOnly) {
    seatIcon(&rodIcon, HOLE_BAR_ROD, rodNumber, 0, cacheOnly);
}

void IceWin::takeIconBar() {
    if (iconMenu || !g_holeViewHud) return;
    iconMenu = g_holeViewHud->iconBar();
    if (!iconMenu) return;
    seatTackleIcons();
    if (machine) machine->iconMenuReplaced();
}

void IceWin::setDrillIcon(int32_t drillSize) {
    takeIconBar();
    if (!iconMenu) return;
    spritem* item = icon_item(drill_icon_files(drillSize == 1 ? 1 : 0));
    if (auto* old = dynamic_cast<spritem*>(iconMenu->get_item(HOLE_BAR_DRILL)))
        item->copy_state_from(*old);
    if (iconMenu->replace_item(HOLE_BAR_DRILL, item) != 0) delete item;
}

void IceWin::rebuildTackleIcons() {
    TackleBox* box = tackle();
    createTacklePanels(box, nullptr, 0.0, 0.0);
    buildRodModel();
    buildLureModel();
    restoreLiveBait();
    tackleChanged = 0;
    seatTackleIcons();
}

void IceWin::seatTackleIcons() {
    TackleBox* box = tackle();
    const Lure* lure = box ? box->activeLure() : nullptr;
    setLureIcon(lure ? lure->group : -1, lure ? lure->index : -1, false);
    const BaitItem* bait = lure_bait_of(box);
    setBaitIcon(bait ? bait->number : -1, false);
    setRodIcon(box ? box->activeRod : 0, false);
    const DrillSlot* drill = box ? box->drill(box->selectedDrill) : nullptr;
    setDrillIcon(drill ? drill->size : 0);
}

void IceWin::setLureAnimation(int32_t kind) {
    TackleBox* box = tackle();
    const BaitItem* bait = lure_bait_of(box);
    LiveBait* live = activeLiveBait();
    const std::string name = lure_move_name(kind, bait ? bait->kind : -1, bait ? bait->variant : 0,
                                            live ? live->life() : 0);
    if (lureModel && lureModel->moves) {
        const int move = lureModel->moves->find_move(name.c_str());
        if (move >= 0 && move != lureModel->currentMove) lureModel->set_move(move);
    }
    if (kind == 1) {
        // The fish's model may still be building on the worker since the
        // strike: it is waited for, so that the two never fill the model
        // cache at once (one of them would be lost in the same slot).
        if (workerMode == SIDEBAR_FISH_MODEL) endWorker();
        hookedFish = fishModelForWeight(bites.record.weight(), bites.record.species);
        if (hookedFish) {
            hookedFish->set_camera(view);
            hookedFish->set_clip_height(true, 250);
        }
    } else if (kind == 2) {
        startSidebarWorker(SIDEBAR_FISH_MODEL);
    }
}

void IceWin::setRodLayout(int32_t rodType) {
    RodPlacement r, b;
    if (!rod_layout(rodType, holeSize, &r, &b)) return;
    rest = r;
    base = b;
}

void IceWin::saveLiveBait() {
    TackleBox* box = tackle();
    save_live_bait(box ? box->activeLure() : nullptr, activeLiveBait());
}

void IceWin::restoreLiveBait() {
    TackleBox* box = tackle();
    Lure* lure = box ? box->activeLure() : nullptr;
    if (!lure || !lure->bait) return;
    restore_live_bait(lure, activeLiveBait());
    setLureAnimation(0);
}

void IceWin::spendLiveBait() {
    TackleBox* box = tackle();
    spend_live_bait(box ? box->activeLure() : nullptr);
}

void IceWin::useBait() {
    TackleBox* box = tackle();
    const BaitItem* bait = lure_bait_of(box);
    const bool ranOut =
        use_bait(box, activeLiveBait(), bait ? bait->kind : -1, bait ? bait->variant : 0);
    if (ranOut && baitPanel) baitPanel->updateButtons(box ? box->activeLure() : nullptr);
    setLureAnimation(0);
}

void IceWin::buildRodModel() {
    TackleBox* box = tackle();
    RodSlot* slot = box ? box->rod(box->activeRod) : nullptr;
    const int32_t type = slot ? slot->rodType : 1;
    if (rod && rod->type == type) return;
    delete rod;
    rod = nullptr;
    // The new rod is made whole before the view sees it.
    auto* fresh = new RodModel(type);
    fresh->setCamera(view);
    setRodLayout(type);
    fresh->setTipTension(std::clamp(tipTension(), 0, 100));
    fresh->bend(10.0);
    fullBend = 0;
    rod = fresh;
    // The view's reset touches what the main thread draws and steps: on the
    // worker it is left to the main thread's next frame.
    if (t_onSidebarWorker)
        rodResetPending = 1;
    else
        resetFishing(3, 3);
}

void IceWin::buildLureModel() {
    TackleBox* box = tackle();
    const Lure* lure = box ? box->activeLure() : nullptr;
    if (!lure) return;
    auto* model = new Hier_obj(lure_model_file(lure->group, lure->index).c_str());
    model->set_camera(view);
    model->show();
    {
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        hier_anim_register(model);
    }
    if (model->moves) model->currentMove = -1;
    const double scale = lure->modelScale * HOLE_LURE_SCALE;
    model->scale_geometry(scale, scale, scale);
    model->set_detail_level(g_settings && g_settings->Details3D <= 1 ? 0 : 1);
    model->set_clip_height(true, 250);
    model->set_render_ready(visible != 0);
    Hier_obj* old = lureModel;
    lureModel = model;
    if (old) {
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        hier_anim_unregister(old);
    }
    delete old;
    lureWeight = lure->weightClass;
}
