/*
 * Keeps three rows of routing flags and offers them to Qt views as a list model. A whole chain
 * refills the rows through updateFromSignalChain, a device event changes one flag through
 * onOutputStateChanged, and an edit in the view enters through setData, which stores the flag
 * before sending it. Flags shown or edited in the view go through flagRowOf, which may point to
 * another row than the one asked for. A source's position in kSources ties together its row, its
 * vlx::OutputType and its place in the chain's routing flags.
 */
#include "SignalChain/OutputsListModel.h"

#include <array>
#include <optional>

#include "Core/SignalPathTemplate.h"
#include "Logging/AppLogger.h"

namespace {

// The name is both the text shown in the grid and the key by which sourceNamed finds the type
// again, so two entries must not share one.
struct Source {
    vlx::OutputType type;
    const char* name;
};

// Row order of the grid.
constexpr std::array<Source, 3> kSources{{
    {vlx::OutputType::InstrumentOutput, "Upper Path"},
    {vlx::OutputType::ComboOutput, "Lower Path"},
    {vlx::OutputType::USB12Input, "USB 1/2"},
}};

// These are positions in kSources and must change with its order.
constexpr int kLowerPathRow = 1;
constexpr int kUsbRow = 2;

// Only the lower path depends on the template; the other two rows count as active in each of them.
// A template number without a case leaves the lower path inactive.
bool isSourceActive(int row, int templateType) {
    if (row != kLowerPathRow) {
        return true;
    }
    using T = SignalPathTemplate::Type;
    switch (static_cast<T>(templateType)) {
    case T::GtrMicSeries:
    case T::GtrMicParallel:
    case T::GtrSplit:
    case T::MicSplit:
        return true;
    default:
        return false;
    }
}

bool isMicOnlyTemplate(int templateType) {
    using T = SignalPathTemplate::Type;
    return templateType == static_cast<int>(T::MicSeries) || templateType == static_cast<int>(T::MicParallel1);
}

// The match is exact and case-sensitive. The empty name of a row that no chain has filled yet
// matches nothing and gives nullopt.
std::optional<vlx::OutputType> sourceNamed(const QString& name) {
    for (const Source& source : kSources) {
        if (name == QLatin1String(source.name)) {
            return source.type;
        }
    }
    return std::nullopt;
}

} // namespace

OutputsListModel::OutputsListModel(IOutputAssignManager* outputAssign) : outputAssign_(outputAssign) {
    beginResetModel();
    // The rows exist from the start, so an output event that comes before the first chain finds a
    // row to write to.
    rows_.assign(kSources.size(), Row{});
    endResetModel();
    if (outputAssign_ == nullptr) {
        return;
    }
    // The callbacks carry a state and a source but not the output concerned, so each lambda adds
    // the role that selects the column.
    outputAssign_->subscribeHeadphoneOutputStateChanged(
        this, [this](bool state, vlx::OutputType source) { onOutputStateChanged(state, source, Headphones); });
    outputAssign_->subscribeOutput1StateChanged(
        this, [this](bool state, vlx::OutputType source) { onOutputStateChanged(state, source, Out1); });
    outputAssign_->subscribeOutput2StateChanged(
        this, [this](bool state, vlx::OutputType source) { onOutputStateChanged(state, source, Out2); });
}

int OutputsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QHash<int, QByteArray> OutputsListModel::roleNames() const {
    return {{InputName, "inputName"},
            {InputEnabled, "inputEnabled"},
            {Headphones, "headphones"},
            {Out1, "out1"},
            {Out2, "out2"}};
}

// In a microphone-only template rows 0, 1 and 2 map to 1, 1 and 2; in the others each row maps to
// itself.
int OutputsListModel::flagRowOf(int row) const {
    return isMicOnlyTemplate(templateType_) && row != kUsbRow ? kLowerPathRow : row;
}

// A role other than Headphones and Out1 falls through to out2, so callers must admit the three
// flag roles alone.
bool& OutputsListModel::flagOf(Row& row, int role) {
    return role == Headphones ? row.headphones : role == Out1 ? row.out1 : row.out2;
}

bool OutputsListModel::flagOf(const Row& row, int role) {
    return role == Headphones ? row.headphones : role == Out1 ? row.out1 : row.out2;
}

QVariant OutputsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case InputName:
        return row.inputName;
    case InputEnabled:
        return row.inputEnabled;
    case Headphones:
    case Out1:
    case Out2:
        // Only the flags are redirected; name and enabled state come from the row that was asked
        // for.
        return flagOf(rows_[static_cast<std::size_t>(flagRowOf(index.row()))], role);
    default:
        return {};
    }
}

bool OutputsListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() ||
        (role != Headphones && role != Out1 && role != Out2)) {
        return false;
    }
    Row& target = rows_[static_cast<std::size_t>(flagRowOf(index.row()))];
    const bool enabled = value.toBool();
    // An unchanged value ends here, so a view that writes back what it has just read sends no
    // command to the device.
    if (flagOf(target, role) == enabled) {
        return false;
    }
    // Before the first chain the rows carry no source name: nothing can be sent, and the flag
    // stays as it was so that the grid keeps showing what the device has.
    const std::optional<vlx::OutputType> source = sourceNamed(target.inputName);
    if (!source) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                                  "OutputsListModel: Invalid name \"" + target.inputName.toStdString() + "\"");
        return false;
    }
    flagOf(target, role) = enabled;
    // The column is reported for all rows because one stored flag can be on show in two of them.
    Q_EMIT dataChanged(this->index(0), this->index(rowCount() - 1), {role});
    if (outputAssign_ != nullptr) {
        // The command carries all three outputs of the source, so the two flags that were not
        // edited go along with their present values. An edit of row 0 in a microphone-only
        // template is sent for ComboOutput, because target is then row 1.
        vlx::OutputAssign assign;
        assign.headphone = target.headphones;
        assign.output1 = target.out1;
        assign.output2 = target.out2;
        outputAssign_->enableOutput(*source, assign);
    }
    return true;
}

void OutputsListModel::updateFromSignalChain(const vlx::SignalChain& chain) {
    // Stored before the loop, which needs it for isSourceActive; flagRowOf uses it for later reads
    // and edits.
    templateType_ = static_cast<int>(chain.templateType);
    rows_.clear();
    for (std::size_t r = 0; r < kSources.size(); ++r) {
        Row row;
        row.inputName = QString::fromLatin1(kSources[r].name);
        row.inputEnabled = isSourceActive(static_cast<int>(r), templateType_);
        // The routing is a flat array with three flags per source, in the order headphones, output
        // 1, output 2: the lower path, r = 1, takes elements 3, 4 and 5.
        row.headphones = chain.outputRouting[3 * r];
        row.out1 = chain.outputRouting[3 * r + 1];
        row.out2 = chain.outputRouting[3 * r + 2];
        rows_.push_back(row);
    }
    // The row count is the same before and after the refill, so reporting changed data is enough
    // and views need no model reset.
    Q_EMIT dataChanged(index(0), index(rowCount() - 1), {});
}

// The event is stored in the row of its own source, without the redirection of flagRowOf. A source
// that is not in kSources is ignored.
void OutputsListModel::onOutputStateChanged(bool state, vlx::OutputType source, int role) {
    for (std::size_t r = 0; r < kSources.size(); ++r) {
        if (kSources[r].type == source) {
            flagOf(rows_[r], role) = state;
            Q_EMIT dataChanged(index(0), index(rowCount() - 1), {role});
            return;
        }
    }
}
