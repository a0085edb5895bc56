/*
 * Mirrors the active state and switch type of a list's first function, and writes a toggle back to
 * the functions. Reports travel from the first function through storeActive() and
 * storeActivationMethod() to the screens. toggleActive() writes to the functions and not to
 * active_, which moves when the first function reports or is newly connected.
 */
#include "FootswitchFunctions/BlockFootswitchFunctions.h"

#include "Footswitches/FootswitchActiveData.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "Footswitches/FunctionsListFollowing.h"

FootswitchActiveData::FootswitchActiveData(QObject* parent) : QObject(parent) {
    registerFootswitchMetaTypes();
}

void FootswitchActiveData::setAssignments(FootswitchFunctionsList* assignments) {
    if (!followFunctionsList(assignments_, assignments, this, &FootswitchActiveData::connectFirstFunction,
                             &AbstractFootswitchFunction::activeChanged,
                             &AbstractFootswitchFunction::switchTypeChanged)) {
        return;
    }
    connectFirstFunction();
    Q_EMIT assignmentsChanged(assignments_);
}

void FootswitchActiveData::connectFirstFunction() {
    if (assignments_ == nullptr) {
        return;
    }
    AbstractFootswitchFunction* first = assignments_->firstFunction();
    // Unique connections: connecting again to a function already heard has no further effect.
    connect(first, &AbstractFootswitchFunction::activeChanged, this, &FootswitchActiveData::storeActive,
            Qt::UniqueConnection);
    connect(first, &AbstractFootswitchFunction::switchTypeChanged, this, &FootswitchActiveData::storeActivationMethod,
            Qt::UniqueConnection);
    // The signals tell only of later changes, so the current values are copied here, and any
    // difference is announced before assignmentsChanged.
    storeActive(first->active());
    storeActivationMethod(first->switchType());
}

void FootswitchActiveData::storeActive(bool active) {
    if (active_ != active) {
        active_ = active;
        Q_EMIT activeChanged(active_);
    }
}

void FootswitchActiveData::storeActivationMethod(SwitchTypes::ActivationMethod method) {
    if (activationMethod_ != method) {
        activationMethod_ = method;
        Q_EMIT activationMethodChanged(activationMethod_);
    }
}

void FootswitchActiveData::toggleActive() {
    // Fixed before the loop, because writing the first function can run storeActive() and flip
    // active_; reading !active_ again would then give the second function the opposite value.
    const bool newState = !active_;
    if (assignments_ == nullptr || assignments_->rowCount() == 0) {
        return;
    }
    const auto functions = assignments_->functions();
    if (qobject_cast<FootswitchLooperFunction*>(functions[0]) != nullptr) {
        return;
    }
    if (auto* onOff = qobject_cast<FootswitchOnOffFunction*>(functions[0])) {
        // One block alone stops here; two blocks, or one block followed by a second function, go
        // on to the loop.
        if (onOff->nodes().size() <= 1 && qobject_cast<PlaceholderFootswitchFunction*>(functions[1]) != nullptr) {
            return;
        }
    }
    for (AbstractFootswitchFunction* function : functions) {
        if (qobject_cast<PlaceholderFootswitchFunction*>(function) != nullptr) {
            break;
        }
        function->setProperty("active", newState);
    }
}
