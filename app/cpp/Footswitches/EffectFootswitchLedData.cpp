/*
 * Recomputes a footswitch's LED colour when its functions list, the first function's colours or
 * the looper report a change. The setters swap pointers and signal connections, while the result
 * comes from color(), which reads the current inputs afresh and stores nothing. Later changes run
 * through the inherited updateColor(); setAssignments() emits the new colour itself.
 */
#include "FootswitchFunctions/FixedFootswitchFunctions.h"

#include "Footswitches/EffectFootswitchLedData.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "Footswitches/FunctionsListFollowing.h"
#include "Looper/LooperManager.h"

EffectFootswitchLedData::EffectFootswitchLedData(QObject* parent) : FootswitchLedData(parent) {}

FootswitchFunctionsList* EffectFootswitchLedData::assignments() const {
    return assignments_;
}

LooperManager* EffectFootswitchLedData::looperManager() const {
    return looperManager_;
}

void EffectFootswitchLedData::setAssignments(FootswitchFunctionsList* assignments) {
    // The new first function is heard before the colour is recomputed from it.
    const auto onListChange = [this] {
        connectFirstFunction();
        updateColor();
    };
    if (!followFunctionsList(assignments_, assignments, this, onListChange, &AbstractFootswitchFunction::colorAChanged,
                             &AbstractFootswitchFunction::colorBChanged)) {
        return;
    }
    connectFirstFunction();
    Q_EMIT assignmentsChanged(assignments_);
    Q_EMIT colorChanged(color());
}

void EffectFootswitchLedData::setLooperManager(LooperManager* looperManager) {
    if (looperManager_ == looperManager) {
        return;
    }
    // A destroyed manager reads as null through the QPointer, and Qt has dropped its connections
    // by then, so there is nothing to undo.
    if (looperManager_ != nullptr) {
        // The null slot removes every connection from this one signal to this object.
        disconnect(looperManager_, &LooperManager::looperDataChanged, this, nullptr);
    }
    looperManager_ = looperManager;
    if (looperManager_ != nullptr) {
        connect(looperManager_, &LooperManager::looperDataChanged, this, &FootswitchLedData::updateColor);
    }
    Q_EMIT looperManagerChanged(looperManager_);
}

void EffectFootswitchLedData::connectFirstFunction() {
    if (assignments_ == nullptr) {
        return;
    }
    // The LED's state comes from QML, so only the colours of the function are heard. Unique
    // connections: a function already heard is not connected twice.
    AbstractFootswitchFunction* first = assignments_->firstFunction();
    if (first == nullptr) {
        return;
    }
    // Qt can recognise a duplicate here because the slot is a member function; a lambda would be
    // connected again on each list change.
    connect(first, &AbstractFootswitchFunction::colorAChanged, this, &FootswitchLedData::updateColor,
            Qt::UniqueConnection);
    connect(first, &AbstractFootswitchFunction::colorBChanged, this, &FootswitchLedData::updateColor,
            Qt::UniqueConnection);
}

FootswitchColors::Rgb EffectFootswitchLedData::color() const {
    if (assignments_ == nullptr) {
        return FootswitchColors::Off;
    }
    const AbstractFootswitchFunction* first = assignments_->firstFunction();
    if (first == nullptr) {
        return FootswitchColors::Off;
    }
    bool isActive = active();
    if (const auto* looper = qobject_cast<const FootswitchLooperFunction*>(first)) {
        const LooperFunctionTypes::Type type = looper->looperType();
        // These cases stay dark even while active() is true: the two types have no looper state to
        // show, and without a manager there is no state to ask for.
        if (type == LooperFunctionTypes::Single || type == LooperFunctionTypes::Undo || looperManager_ == nullptr) {
            return FootswitchColors::Off;
        }
        // The looper can light the LED but not darken it. With active() false, a PlayStop function
        // in S_PLAY turns isActive true; in S_STOP it stays false.
        if (!isActive) {
            isActive = looperStateActive(type);
        }
    }
    return footswitchLedColor(first->colorA(), first->colorB(), isActive);
}

// Tells whether the looper is now doing what the given function type stands for. Single and Undo
// fall to the default, though color() returns before asking about them.
bool EffectFootswitchLedData::looperStateActive(LooperFunctionTypes::Type looperType) const {
    if (looperManager_ == nullptr) {
        return false;
    }
    using State = vlx::LooperState;
    const vlx::LooperData& data = looperManager_->looperData();
    switch (looperType) {
    case LooperFunctionTypes::PlayStop:
        return data.state == State::S_PLAY;
    case LooperFunctionTypes::RecDub:
        return data.state == State::S_RECORD || data.state == State::S_DUB;
    case LooperFunctionTypes::OneShot:
        return data.state == State::S_ONE_SHOT;
    case LooperFunctionTypes::HalfSpeed:
        return data.speed == 1;
    case LooperFunctionTypes::Reverse:
        return data.direction == 1;
    default:
        return false;
    }
}
