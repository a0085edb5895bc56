#include "dsp4-core/DspUnitSystem/Runlist.h"

#include <algorithm>
#include <utility>

#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-utility/VelmarLogger.h"

Runlist::Runlist() : active(&a), edit(&b) {}

void Runlist::pushBack(IDspUnit* unit) {
    edit->push_back(unit);
}

void Runlist::pushFront(IDspUnit* unit) {
    edit->insert(edit->begin(), unit);
}

void Runlist::insertBefore(IDspUnit* unit, IDspUnit* before) {
    const auto it = before == nullptr ? edit->end() : std::find(edit->begin(), edit->end(), before);
    edit->insert(it, unit);
}

void Runlist::remove(IDspUnit* unit) {
    edit->erase(std::remove(edit->begin(), edit->end(), unit), edit->end());
}

void Runlist::replace(IDspUnit* oldUnit, IDspUnit* newUnit) {
    const auto it = std::find(edit->begin(), edit->end(), oldUnit);
    if (it == edit->end()) {
        VLX_LOG_ERROR("doh");
        return;
    }
    *it = newUnit;
}

int Runlist::indexOf(IDspUnit* unit) const {
    const auto it = std::find(edit->begin(), edit->end(), unit);
    return it == edit->end() ? -1 : static_cast<int>(it - edit->begin());
}

IDspUnit* Runlist::next(IDspUnit* unit) const {
    auto it = std::find(edit->begin(), edit->end(), unit);
    if (it == edit->end() || ++it == edit->end()) {
        return nullptr;
    }
    return *it;
}

IDspUnit* Runlist::back() const {
    return edit->empty() ? nullptr : edit->back();
}

void Runlist::clear() {
    edit->clear();
}

void Runlist::revert() {
    *edit = *active;
}

Runlist::List Runlist::copyActive() const {
    return *active;
}

void Runlist::commit() {
    std::swap(active, edit);
    *edit = *active;
}

void Runlist::process() {
    for (IDspUnit* unit : *active) {
        unit->process();
    }
}
