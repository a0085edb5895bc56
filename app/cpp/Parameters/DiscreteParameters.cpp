/*
 * Turns user choices on lists, switches and the bypass into updateRequested signals, and incoming
 * display data into property changes. The setters send requests whose names are empty;
 * updateFromDisplayData brings states back in. The classes differ in when a user's change shows:
 * MultiParameter usually shows it right after the request, SwitchParameter waits for
 * updateFromDisplayData, and BypassParameter shows it before requesting. The constructor that ran
 * fixes requestKind_, which selects the structure a request carries. State that is already held is
 * filtered out, so an echo of it raises no property signal.
 */
#include "Parameters/DiscreteParameters.h"

#include <utility>

#include "Assets/AssetsProvider.h"
#include "Constants/SpecialBlockIds.h"
#include "Core/NodeId.h"
#include "Parameters/Translator.h"

namespace {

// Keeps order and count, so a position in the result is the same index that requests and display
// data use.
std::vector<QString> firstTexts(const std::vector<DisplayNames>& items) {
    std::vector<QString> texts;
    texts.reserve(items.size());
    for (const DisplayNames& item : items) {
        texts.push_back(QString::fromStdString(item.name32));
    }
    return texts;
}

// The entry index clamped to a list of `count` entries; -1 for an empty list.
int clampToList(int index, std::size_t count) {
    // The cast comes before the subtraction: an empty list gives -1 here, where an unsigned 0 - 1
    // would wrap to a huge number.
    const int last = static_cast<int>(count) - 1;
    if (index > last) {
        return last;
    }
    // With three entries, 5 has already become 2 above, and -4 becomes 0 here; the inner test
    // keeps a negative index on an empty list at -1.
    return index < 0 ? (last < 0 ? -1 : 0) : index;
}

// False for the two models whose selection must not move ahead of incoming display data;
// setSelectedIndex and updateFromDisplayData both depend on this answer.
bool appliesLocallyFor(const std::string& modelId) {
    return modelId != EXTERNAL_CAB_VELMAR_ID && QString::fromStdString(modelId) != USER_IR_VELMAR_ID;
}

} // namespace

// ---- MultiParameter

MultiParameter::MultiParameter(ParameterContext context, const vlx::MultiControlData& description,
                               Translator* translator, bool hasImages)
    : AbstractRegularParameter(std::move(context), description, hasImages), translator_(translator),
      requestKind_(1), appliesLocally_(appliesLocallyFor(modelId())), values_(firstTexts(description.displayListItems)),
      selectedIndex_(description.displayData.index) {
    value_ = QString::fromStdString(description.displayData.displayValue.name32);
    shortValue_ = QString::fromStdString(description.displayData.displayValue.name8);
    // updateImage reads values_ and selectedIndex_, both set by the initialiser list by now. No
    // signal is needed during construction.
    if (hasImages_) {
        updateImage();
    }
}

MultiParameter::MultiParameter(ParameterContext context, const vlx::MultiPositionKnobControlData& description,
                               Translator* translator, bool hasImages)
    : AbstractRegularParameter(std::move(context), description, hasImages), translator_(translator),
      requestKind_(2), appliesLocally_(appliesLocallyFor(modelId())), values_(firstTexts(description.displayListItems)),
      selectedIndex_(description.displayData.index) {
    value_ = QString::fromStdString(description.displayData.displayValue.name32);
    shortValue_ = QString::fromStdString(description.displayData.displayValue.name8);
    if (hasImages_) {
        updateImage();
    }
    currentDisplayData_ = description.displayData;
}

// Expresses the selection as a percentage of the way through the list: index 1 of 4 entries is 1 /
// 3 × 100, rounded to 33. Fewer than two entries give 0, which avoids dividing by zero.
void MultiParameter::updateImage() {
    const int percent =
        values_.size() < 2
            ? 0
            : parameters::roundHalfAway(static_cast<double>(selectedIndex_) / static_cast<double>(values_.size() - 1) *
                                        100.0);
    if (assets_ != nullptr) {
        control_ = QUrl(assets_->positionImageForValue(assetModelId(), assetParameterId(), percent, selectedIndex_));
    }
}

void MultiParameter::setSelectedIndex(int index) {
    const int clamped = clampToList(index, values_.size());
    if (clamped < 0) {
        parameters::logWarning("Multi: \"" + id_ + "\" has no entries; nothing is requested.");
        return;
    }
    // Compared after clamping, so asking for an entry beyond the end while the last one is
    // selected sends nothing.
    if (clamped == selectedIndex_) {
        return;
    }
    // Display data of the kind this parameter was built from: 1 is the plain list, 2 the stepped
    // knob. Only the index matters in a request, so the names stay empty.
    if (requestKind_ == 1) {
        Q_EMIT updateRequested(vlx::MultiDisplayData{DisplayNames{"", ""}, clamped});
    } else {
        Q_EMIT updateRequested(vlx::MultiPositionKnobDisplayData{DisplayNames{"", ""}, clamped});
    }
    if (!appliesLocally_ || translator_ == nullptr) {
        return;
    }
    // The index goes to its wire value and back to display data, which supplies the long and short
    // texts that a bare index lacks.
    const QVariant wire = translator_->translatePositionValue(velmarId_, id_, QVariant(clamped));
    const vlx::DisplayDataVariant shown = translator_->displayDataForValue(velmarId_, id_, wire);
    if (const auto* multi = std::get_if<vlx::MultiDisplayData>(&shown)) {
        applySelection(multi->index, multi->displayValue.name32, multi->displayValue.name8);
    } else if (const auto* knob = std::get_if<vlx::MultiPositionKnobDisplayData>(&shown)) {
        applySelection(knob->index, knob->displayValue.name32, knob->displayValue.name8);
    }
}

// Shared by the local path and incoming updates. The index alone decides whether anything changed;
// all fields are set before the first signal, so a handler that reads several properties sees one
// consistent selection.
void MultiParameter::applySelection(int index, const std::string& text, const std::string& shortText) {
    if (index == selectedIndex_) {
        return;
    }
    selectedIndex_ = index;
    value_ = QString::fromStdString(text);
    shortValue_ = QString::fromStdString(shortText);
    if (hasImages_) {
        // Must follow the assignment of selectedIndex_, from which the image is derived.
        updateImage();
        Q_EMIT controlChanged(control_);
    }
    Q_EMIT valueChanged(value_);
    Q_EMIT shortValueChanged(shortValue_);
    Q_EMIT selectedIndexChanged(selectedIndex_);
}

void MultiParameter::updateFromDisplayData(const vlx::DisplayDataVariant& data, bool isLocal) {
    // Stored before any filtering, so even a skipped local update or data of the wrong kind is
    // recorded.
    currentDisplayData_ = data;
    // setSelectedIndex has already shown a local change for these models, so repeating it here is
    // unnecessary.
    if (isLocal && appliesLocally_) {
        return;
    }
    if (const auto* multi = std::get_if<vlx::MultiDisplayData>(&data)) {
        applySelection(multi->index, multi->displayValue.name32, multi->displayValue.name8);
    } else if (const auto* knob = std::get_if<vlx::MultiPositionKnobDisplayData>(&data)) {
        applySelection(knob->index, knob->displayValue.name32, knob->displayValue.name8);
    } else {
        parameters::logMismatch("Multi", data.index(), requestKind_);
    }
}

// Moves the selection without emitting updateRequested. An index outside the list is ignored
// rather than clamped, and the list's long text serves as the short text too.
void MultiParameter::setSelectedIndexLocally(int index) {
    if (index == selectedIndex_ || index < 0 || index >= static_cast<int>(values_.size())) {
        return;
    }
    selectedIndex_ = index;
    value_ = values_[static_cast<std::size_t>(index)];
    shortValue_ = value_;
    Q_EMIT valueChanged(value_);
    Q_EMIT shortValueChanged(shortValue_);
    Q_EMIT selectedIndexChanged(selectedIndex_);
}

// The first entry that matches, ignoring case, wins. True means the text was found, not that a
// request went out: an entry already selected sends none.
bool MultiParameter::setSelectedIndexByValue(QString value) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (values_[i].compare(value, Qt::CaseInsensitive) == 0) {
            setSelectedIndex(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

// ---- SwitchParameter

SwitchParameter::SwitchParameter(ParameterContext context, const vlx::TwoPositionSwitchControlData& description,
                                 bool hasImages)
    : AbstractRegularParameter(std::move(context), description, hasImages),
      values_(firstTexts(description.displayListItems)), requestKind_(3) {
    // A two-position state is held as 0 or 1, so both switch kinds share position_. The false
    // suppresses signals during construction.
    applyPosition(description.displayData.position ? 1 : 0, description.displayData.displayValue.name32, false);
    currentDisplayData_ = description.displayData;
}

SwitchParameter::SwitchParameter(ParameterContext context, const vlx::ThreePositionSwitchControlData& description,
                                 bool hasImages)
    : AbstractRegularParameter(std::move(context), description, hasImages),
      values_(firstTexts(description.displayListItems)), requestKind_(4) {
    applyPosition(description.displayData.position, description.displayData.displayValue.name32, false);
}

// Stores the state and, if asked, announces it. The image lookup depends on requestKind_: kind 3
// asks for an on/off image, kind 4 for one by position number.
void SwitchParameter::applyPosition(int position, const std::string& text, bool notify) {
    position_ = position;
    value_ = QString::fromStdString(text);
    if (hasImages_ && assets_ != nullptr) {
        control_ = QUrl(requestKind_ == 3
                            ? assets_->switchPositionImage(assetModelId(), assetParameterId(), position != 0)
                            : assets_->positionImage(assetModelId(), assetParameterId(), position));
        if (notify) {
            Q_EMIT controlChanged(control_);
        }
    }
    if (notify) {
        Q_EMIT valueChanged(value_);
        Q_EMIT positionChanged(position_);
    }
}

// Leaves position_ untouched; it moves only when updateFromDisplayData delivers a different
// position. Until then, repeating the call sends the request again.
void SwitchParameter::setPosition(int position) {
    const int clamped = clampToList(position, values_.size());
    if (clamped < 0) {
        parameters::logWarning("Switch: \"" + id_ + "\" has no entries; nothing is requested.");
        return;
    }
    if (clamped == position_) {
        return;
    }
    if (requestKind_ == 4) {
        Q_EMIT updateRequested(vlx::ThreePositionSwitchDisplayData{DisplayNames{"", ""}, clamped});
    } else {
        // The two-position request carries a bool, so index 0 is off and any other index is on.
        Q_EMIT updateRequested(vlx::TwoPositionSwitchDisplayData{DisplayNames{"", ""}, clamped != 0});
    }
}

bool SwitchParameter::setPositionByValue(QString value) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (values_[i].compare(value, Qt::CaseInsensitive) == 0) {
            setPosition(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

// The local flag is ignored, because setPosition never shows a change itself and a local update
// must therefore still move the switch.
void SwitchParameter::updateFromDisplayData(const vlx::DisplayDataVariant& data, bool) {
    currentDisplayData_ = data;
    if (const auto* two = std::get_if<vlx::TwoPositionSwitchDisplayData>(&data)) {
        // Position decides alone: new text for an unchanged position is not taken over.
        if (two->position != (position_ != 0)) {
            applyPosition(two->position ? 1 : 0, two->displayValue.name32, true);
        }
    } else if (const auto* three = std::get_if<vlx::ThreePositionSwitchDisplayData>(&data)) {
        if (three->position != position_) {
            applyPosition(three->position, three->displayValue.name32, true);
        }
    } else {
        parameters::logMismatch("Switch", data.index(), requestKind_);
    }
}

// ---- BypassParameter

BypassParameter::BypassParameter(ParameterContext context, const vlx::TwoPositionSwitchControlData& description)
    : AbstractParameter(std::move(context), description), toggled_(description.displayData.position) {
    currentDisplayData_ = description.displayData;
}

void BypassParameter::setToggledState(bool toggled) {
    if (toggled == toggled_) {
        return;
    }
    // Set before the signals, so a handler that answers the request at once with the same state
    // finds nothing left to change.
    toggled_ = toggled;
    Q_EMIT toggledChanged(toggled_);
    Q_EMIT updateRequested(vlx::TwoPositionSwitchDisplayData{DisplayNames{"", ""}, toggled_});
}

void BypassParameter::updateFromDisplayData(const vlx::DisplayDataVariant& data, bool) {
    currentDisplayData_ = data;
    const auto* two = std::get_if<vlx::TwoPositionSwitchDisplayData>(&data);
    if (two == nullptr) {
        // 3 is the kind number that SwitchParameter also uses for two-position data.
        parameters::logMismatch("Bypass", data.index(), 3);
        return;
    }
    if (two->position != toggled_) {
        toggled_ = two->position;
        Q_EMIT toggledChanged(toggled_);
    }
}
