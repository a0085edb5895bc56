/*
 * Presents the preset's on-load messages as a fixed five-row list and turns user edits into
 * service calls. An edit copies the selected entry into a message, replaces one field, checks its
 * range and sends it with the entry's index, leaving entries_ untouched. The handlers subscribed
 * in the constructor add, change and remove entries and then signal the views. The selection
 * exists only here, as a flag on at most one entry, and the handlers keep or renew it as reports
 * arrive.
 */
#include "PresetSettings/PresetMidiSettingsUiModel.h"

#include <algorithm>

#include "Logging/AppLogger.h"
#include "SettingsPages/CheckedLookup.h"
#include "SettingsPages/ProtocolRanges.h"

namespace ranges = protocol_ranges;
using settings_pages::checkRange;

PresetMidiSettingsUiModel::PresetMidiSettingsUiModel(IPresetMidiSettingsManager* service, QObject* parent)
    : QAbstractListModel(parent), service_(service) {
    service_->subscribeMidiMsgAssignmentAdded(
        this, [this](const vlx::OnLoadMidiMessageFunction& message) { onAdded(message); });
    service_->subscribeMidiMsgAssignmentChanged(
        this, [this](unsigned int index, const vlx::OnLoadMidiMessageFunction& message) { onChanged(index, message); });
    service_->subscribeMidiMsgAssignmentRemoved(this, [this](unsigned int index) { onRemoved(index); });
    service_->subscribeMidiMsgAssignmentsUpdated(
        this, [this](const vlx::OnLoadMidiMsgAssignments& messages) { onUpdated(messages); });
}

int PresetMidiSettingsUiModel::rowCount(const QModelIndex& parent) const {
    // The count stays at capacity whatever the number of messages, so an added or removed message
    // is announced with dataChanged and not with row insertion or removal. A valid parent gets 0
    // because a flat list has no children.
    return parent.isValid() ? 0 : kCapacity;
}

QVariant PresetMidiSettingsUiModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= kCapacity) {
        return {};
    }
    static const Entry placeholder{true, false, 0, 0, 0, 0};
    // With two messages, rows 0 and 1 read entries_ and rows 2 to 4 read the placeholder, whose
    // empty flag is true.
    const Entry& entry = index.row() < size() ? entries_[static_cast<std::size_t>(index.row())] : placeholder;
    switch (role) {
    case EmptyRole:
        return entry.empty;
    case SelectedRole:
        return entry.selected;
    case ChannelRole:
        return entry.channel;
    case ProgramChangeRole:
        return entry.programChange;
    case NumberRole:
        return entry.number;
    case ValueRole:
        return entry.value;
    default:
        return {};
    }
}

QHash<int, QByteArray> PresetMidiSettingsUiModel::roleNames() const {
    return {{EmptyRole, "empty"},     {SelectedRole, "selected"},
            {ChannelRole, "channel"}, {ProgramChangeRole, "programChange"},
            {NumberRole, "number"},   {ValueRole, "value"}};
}

void PresetMidiSettingsUiModel::addAssignment(int channel) {
    if (size() >= kCapacity) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn, "MIDI assignment limit has been reached");
        return;
    }
    if (channel < ranges::kFirstMidiChannel || channel > ranges::kLastMidiChannel) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::err, "Invalid MIDI channel value");
        return;
    }
    vlx::OnLoadMidiMessageFunction message;
    message.channel = static_cast<uint32_t>(channel);
    message.pcValue = 0;
    message.ccNumber = ranges::kNoControlChange;
    message.ccValue = 0;
    service_->addOnLoadMidiMsgAssignment(message);
}

void PresetMidiSettingsUiModel::changeMidiChannel(int channel) {
    auto message = selectedMessage();
    // The selection is tested first, so nothing is range-checked without one. The message is a
    // copy, which leaves the entry as it was when the number is refused.
    if (message && checkRange(channel, ranges::kFirstMidiChannel, ranges::kLastMidiChannel, "On-load MIDI channel")) {
        message->channel = static_cast<uint32_t>(channel);
        service_->changeOnLoadMidiMsgAssignment(static_cast<unsigned int>(*selectedIndex()), *message);
    }
}

void PresetMidiSettingsUiModel::changeMidiPCNumber(int number) {
    auto message = selectedMessage();
    if (message && checkRange(number, 0, ranges::kLastMidiDataValue, "On-load MIDI program number")) {
        message->pcValue = static_cast<uint32_t>(number);
        service_->changeOnLoadMidiMsgAssignment(static_cast<unsigned int>(*selectedIndex()), *message);
    }
}

void PresetMidiSettingsUiModel::changeMidiCCNumber(int number) {
    auto message = selectedMessage();
    // The upper bound is kNoControlChange and not kLastMidiDataValue, because that marker has to
    // get through as a choice. Choosing 128 resets the value to 0, while choosing 64 keeps the
    // value the entry already had.
    if (message && checkRange(number, 0, ranges::kNoControlChange, "On-load MIDI controller number")) {
        message->ccNumber = static_cast<uint32_t>(number);
        if (number == ranges::kNoControlChange) {
            message->ccValue = 0;
        }
        service_->changeOnLoadMidiMsgAssignment(static_cast<unsigned int>(*selectedIndex()), *message);
    }
}

void PresetMidiSettingsUiModel::changeMidiCCValue(int value) {
    auto message = selectedMessage();
    if (message && checkRange(value, 0, ranges::kLastMidiDataValue, "On-load MIDI controller value")) {
        message->ccValue = static_cast<uint32_t>(value);
        service_->changeOnLoadMidiMsgAssignment(static_cast<unsigned int>(*selectedIndex()), *message);
    }
}

void PresetMidiSettingsUiModel::removeCurrentAssignment() {
    if (const auto index = selectedIndex()) {
        service_->removeOnLoadMidiMsgAssignment(static_cast<unsigned int>(*index));
    }
}

void PresetMidiSettingsUiModel::select(int index) {
    if (index < 0 || index >= size()) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::err, "Invalid MIDI assignment index");
        clearSelection();
        return;
    }
    // Dropping the old flag before setting the new one keeps at most one entry selected. Going
    // from row 1 to row 3 emits dataChanged for row 1, then for row 3; the empty role list tells
    // views that any role may have changed.
    clearSelection();
    entries_[static_cast<std::size_t>(index)].selected = true;
    Q_EMIT dataChanged(this->index(index), this->index(index), {});
}

PresetMidiSettingsUiModel::Entry PresetMidiSettingsUiModel::entryFrom(const vlx::OnLoadMidiMessageFunction& message) {
    // Both flags start false: a message says nothing of selection, so code that replaces an entry
    // has to restore it.
    return Entry{false,
                 false,
                 static_cast<int>(message.channel),
                 static_cast<int>(message.pcValue),
                 static_cast<int>(message.ccNumber),
                 static_cast<int>(message.ccValue)};
}

std::optional<int> PresetMidiSettingsUiModel::selectedIndex() const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.selected; });
    if (found == entries_.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - entries_.begin());
}

std::optional<vlx::OnLoadMidiMessageFunction> PresetMidiSettingsUiModel::selectedMessage() const {
    const auto index = selectedIndex();
    if (!index) {
        return std::nullopt;
    }
    const Entry& entry = entries_[static_cast<std::size_t>(*index)];
    vlx::OnLoadMidiMessageFunction message;
    message.channel = static_cast<uint32_t>(entry.channel);
    message.pcValue = static_cast<uint32_t>(entry.programChange);
    message.ccNumber = static_cast<uint32_t>(entry.number);
    message.ccValue = static_cast<uint32_t>(entry.value);
    return message;
}

void PresetMidiSettingsUiModel::clearSelection() {
    if (const auto index = selectedIndex()) {
        entries_[static_cast<std::size_t>(*index)].selected = false;
        Q_EMIT dataChanged(this->index(*index), this->index(*index), {});
    }
}

void PresetMidiSettingsUiModel::announceAllRows() {
    Q_EMIT dataChanged(index(0), index(kCapacity - 1), {});
}

void PresetMidiSettingsUiModel::onAdded(const vlx::OnLoadMidiMessageFunction& message) {
    if (size() >= kCapacity) {
        return;
    }
    // The entry must be stored before select runs, as select refuses an index at or past size().
    entries_.push_back(entryFrom(message));
    announceAllRows();
    Q_EMIT sizeChanged(size());
    select(size() - 1);
}

void PresetMidiSettingsUiModel::onChanged(unsigned int index, const vlx::OnLoadMidiMessageFunction& message) {
    if (index >= entries_.size()) {
        return;
    }
    Entry& entry = entries_[index];
    // entryFrom clears the flag, so it is saved here and put back after the overwrite; otherwise a
    // change to the selected message would end its selection and the next edit would do nothing.
    const bool selected = entry.selected;
    entry = entryFrom(message);
    entry.selected = selected;
    const int row = static_cast<int>(index);
    Q_EMIT dataChanged(this->index(row), this->index(row), {});
}

void PresetMidiSettingsUiModel::onRemoved(unsigned int index) {
    if (index >= entries_.size()) {
        return;
    }
    const bool wasSelected = entries_[index].selected;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    // Selection moves to the entry before the removed one: removing row 2 of three gives clamp(1,
    // 0, 1) = 1, removing row 0 gives clamp(-1, 0, 1) = 0. The empty test guards clamp, whose
    // upper bound would otherwise be -1, below the lower one. Removing an unselected entry needs
    // no step here, since the flag moves along with its entry.
    if (wasSelected && !entries_.empty()) {
        select(std::clamp(static_cast<int>(index) - 1, 0, size() - 1));
    }
    announceAllRows();
    Q_EMIT sizeChanged(size());
}

void PresetMidiSettingsUiModel::onUpdated(const vlx::OnLoadMidiMsgAssignments& messages) {
    // The reset spans clearing, refilling and selecting the first message, so views read
    // everything again after endResetModel. The former selection is not carried over.
    beginResetModel();
    entries_.clear();
    // A preset read from a document may carry more than five messages; all are kept, five shown.
    for (const auto& message : messages.messages()) {
        entries_.push_back(entryFrom(message));
    }
    if (!entries_.empty()) {
        entries_.front().selected = true;
    }
    endResetModel();
    Q_EMIT sizeChanged(size());
}
