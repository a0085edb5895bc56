/*
 * Mirrors the transport flags that the device reports and forwards transport requests to the same
 * interface. The constructor ties each subscription to one flag, and every report then passes
 * through store(), which signals real changes only. A request leaves the flags alone; they move
 * when a report comes back.
 */
#include "Device/DawModeManager.h"

#include "ConnectionManager/ManagerInterfaces.h"

DawModeManager::DawModeManager(IDawModeManager* dawMode) : dawMode_(dawMode) {
    using Subscribe = QMetaObject::Connection (IDawModeManager::*)(QObject*, std::function<void(bool)>);
    // Pairs each subscribe method with the flag it feeds, through member pointers, so one loop
    // makes all the connections. A new state needs a row here as well as its field.
    const struct {
        Subscribe subscribe;
        bool DawModeManager::*state;
    } table[] = {
        {&IDawModeManager::subscribeDawModeClickChanged, &DawModeManager::click_},
        {&IDawModeManager::subscribeDawModePreRollChanged, &DawModeManager::preRoll_},
        {&IDawModeManager::subscribeDawModePunchInChanged, &DawModeManager::punchIn_},
        {&IDawModeManager::subscribeDawModeLoopChanged, &DawModeManager::loop_},
        {&IDawModeManager::subscribeDawModeRecordChanged, &DawModeManager::record_},
        {&IDawModeManager::subscribeDawModeReturnToZeroChanged, &DawModeManager::returnToZero_},
        {&IDawModeManager::subscribeDawModeStopChanged, &DawModeManager::stop_},
        {&IDawModeManager::subscribeDawModePlayChanged, &DawModeManager::play_},
    };
    for (const auto& row : table) {
        // Copied out so that the lambda captures it by value: the table is gone once the
        // constructor returns, while the reports come later.
        bool DawModeManager::*state = row.state;
        (dawMode_->*row.subscribe)(this, [this, state](bool value) { store(this->*state, value); });
    }
}

// Flags start as false, so a first report of false emits nothing. The value is written before the
// signal, and handlers read the new state.
void DawModeManager::store(bool& state, bool value) {
    if (state != value) {
        state = value;
        Q_EMIT dawModeStateChanged();
    }
}

void DawModeManager::sendDawClick() {
    dawMode_->sendDawClick();
}

void DawModeManager::sendDawPreRoll() {
    dawMode_->sendDawPreRoll();
}

void DawModeManager::sendDawPunchIn() {
    dawMode_->sendDawPunchIn();
}

void DawModeManager::sendDawLoop() {
    dawMode_->sendDawLoop();
}

void DawModeManager::sendDawReturnToZero(bool pressed) {
    dawMode_->sendDawReturnToZero(pressed);
}

void DawModeManager::sendDawStop() {
    dawMode_->sendDawStop();
}

void DawModeManager::sendDawPlay() {
    dawMode_->sendDawPlay();
}

void DawModeManager::sendDawRecord() {
    dawMode_->sendDawRecord();
}
