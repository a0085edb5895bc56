/*
 * Ties a footswitch function to one scene slot and keeps the list of MIDI messages stored with it.
 * Name and active state are not kept as facts of their own: they are read from the scene service
 * and the current-scene info, and refresh announces them after a report or a slot change. User
 * actions become service requests or a dataChanged with the whole record, while updateFrom applies
 * device records without sending them back. SceneMIDIList passes its edits on through listChanged,
 * which the function writes into its record before sending it.
 */
#include "FootswitchFunctions/FootswitchSceneFunction.h"

#include <QQmlEngine>
#include <QTimer>

#include "Scenes/CurrentSceneInfo.h"

namespace {
// Leaving a scene is done by loading this slot; see unloadAssociatedScene.
constexpr vlx::SceneSlot kBaseScene{8};
} // namespace

SceneMIDIList::SceneMIDIList(QObject* parent) : QAbstractListModel(parent) {
    registerFootswitchMetaTypes();
}

int SceneMIDIList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(messages_.size());
}

QVariant SceneMIDIList::data(const QModelIndex& index, int role) const {
    // Rejects rows outside the stored messages before the vector is indexed.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    const auto& message = messages_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ChannelRole:
        return message.channel;
    case ProgramChangeRole:
        return message.pcValue;
    case CcNumberRole:
        return message.ccNumber;
    case CcValueRole:
        return message.ccValue;
    default:
        return {};
    }
}

QHash<int, QByteArray> SceneMIDIList::roleNames() const {
    return {{ChannelRole, "channel"},
            {ProgramChangeRole, "programChange"},
            {CcNumberRole, "ccNumber"},
            {CcValueRole, "ccValue"}};
}

// Takes over a list from outside without emitting listChanged, so a device record is not echoed
// back as an edit. The empty state is noted before the change, so emptyChanged fires just when it
// flips: going from two messages to three does not emit it.
void SceneMIDIList::setMessages(const std::vector<vlx::OnLoadMidiMessageFunction>& messages) {
    const bool wasEmpty = empty();
    beginResetModel();
    messages_ = messages;
    endResetModel();
    if (wasEmpty != empty()) {
        Q_EMIT emptyChanged(empty());
    }
}

// Works on a copy, so messages_ and the rows stay as they are until setMessages brings the new
// list. The values are stored without a range check, and the off values 129 and 128 pass like
// other numbers.
void SceneMIDIList::append(int channel, int pc, int ccNumber, int ccValue) {
    auto wanted = messages_;
    wanted.push_back({static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(pc),
                      static_cast<std::uint32_t>(ccNumber), static_cast<std::uint32_t>(ccValue)});
    Q_EMIT listChanged(wanted);
}

// An index outside the list is ignored and asks for nothing.
void SceneMIDIList::remove(int index) {
    if (index < 0 || index >= rowCount()) {
        return;
    }
    auto wanted = messages_;
    wanted.erase(wanted.begin() + index);
    Q_EMIT listChanged(wanted);
}

// Shared path of the four update methods; the member pointer selects the field. The stored message
// changes first, so listChanged already carries the new value.
void SceneMIDIList::updateField(int index, std::uint32_t vlx::OnLoadMidiMessageFunction::*field, int value) {
    if (index < 0 || index >= rowCount()) {
        return;
    }
    auto& stored = messages_[static_cast<std::size_t>(index)].*field;
    // Writing the value a field already has stops here, so an editor that writes back what it
    // shows causes no request.
    if (stored == static_cast<std::uint32_t>(value)) {
        return;
    }
    stored = static_cast<std::uint32_t>(value);
    Q_EMIT listChanged(messages_);
    const QModelIndex row = this->index(index);
    Q_EMIT QAbstractListModel::dataChanged(row, row, {});
}

void SceneMIDIList::updateChannel(int index, int channel) {
    updateField(index, &vlx::OnLoadMidiMessageFunction::channel, channel);
}

void SceneMIDIList::updatePC(int index, int pc) {
    updateField(index, &vlx::OnLoadMidiMessageFunction::pcValue, pc);
}

void SceneMIDIList::updateCC(int index, int cc) {
    updateField(index, &vlx::OnLoadMidiMessageFunction::ccNumber, cc);
}

void SceneMIDIList::updateCCValue(int index, int ccValue) {
    updateField(index, &vlx::OnLoadMidiMessageFunction::ccValue, ccValue);
}

FootswitchSceneFunction::FootswitchSceneFunction(QObject* parent)
    : FootswitchSceneFunction(vlx::FtswSceneFunction{}, parent) {}

FootswitchSceneFunction::FootswitchSceneFunction(const vlx::FtswSceneFunction& record, QObject* parent)
    : AbstractFootswitchFunction(record, parent) {
    // The list is a member, not a heap object of its own, so the QML engine must never try to
    // delete it.
    QQmlEngine::setObjectOwnership(&midiList_, QQmlEngine::CppOwnership);
    connect(&midiList_, &SceneMIDIList::listChanged, this,
            [this](const std::vector<vlx::OnLoadMidiMessageFunction>& messages) {
                // The record has to take the new messages before dataChanged, because the signal
                // carries the whole record.
                recordAs<vlx::FtswSceneFunction>().midiData = messages;
                Q_EMIT dataChanged(this->record());
            });
    // The label follows the scene's name, upper-cased, without being sent.
    connect(this, &FootswitchSceneFunction::nameChanged, this,
            [this](const QString& name) { setLabel(name, false); });
    // Although the connection above exists already, this sends nothing: setMessages does not emit
    // listChanged.
    midiList_.setMessages(record.midiData);
    auto& label = recordAs<vlx::FtswSceneFunction>().customLabel;
    // Converted through QString so that letters beyond ASCII are upper-cased as well.
    label = QString::fromStdString(label).toUpper().toStdString();
    Q_EMIT labelChanged(QString::fromStdString(label));
}

FootswitchSceneFunction::~FootswitchSceneFunction() = default;

// May be called again with another service or null. The old subscriptions are cut first, otherwise
// reports from the former service would still trigger refreshes. The function is not refreshed
// here.
void FootswitchSceneFunction::setScenesManager(IScenesManager* scenes) {
    for (const auto& connection : sceneConnections_) {
        QObject::disconnect(connection);
    }
    sceneConnections_.clear();
    scenes_ = scenes;
    if (scenes_ == nullptr) {
        return;
    }
    sceneConnections_.push_back(scenes_->subscribeSceneCreated(this, [this](vlx::SceneSlot slot, const QString& name) {
        // The slot is known only when the report arrives, so a request is matched to its report by
        // name. If the new scene is in slot 3, the record's slot becomes 3, and sceneCreated
        // follows once that is stored.
        if (name == pendingSceneName_) {
            setSceneSlot(slot);
            Q_EMIT sceneCreated();
        }
        refresh();
    }));
    // Once its own scene is gone the function stays silent, edits included, until a scene is
    // created for it or another scene is deleted.
    sceneConnections_.push_back(scenes_->subscribeSceneDeleted(this, [this](vlx::SceneSlot slot) {
        // Set before refresh, so for its own deleted scene the record's active state is still
        // updated but no signal leaves the object.
        blockSignals(slot == sceneSlot());
        refresh();
    }));
    sceneConnections_.push_back(
        scenes_->subscribeSceneNameChanged(this, [this](vlx::SceneSlot, const QString&) { refresh(); }));
    sceneConnections_.push_back(
        scenes_->subscribeSceneMoved(this, [this](vlx::SceneSlot, vlx::SceneSlot) { refresh(); }));
}

// Cutting the former connection keeps an info object that was replaced from causing refreshes. On
// the first call the connection is still empty, and disconnecting it has no effect.
void FootswitchSceneFunction::setCurrentSceneInfo(CurrentSceneInfo* info) {
    QObject::disconnect(currentSceneConnection_);
    currentSceneInfo_ = info;
    if (currentSceneInfo_ != nullptr) {
        currentSceneConnection_ =
            connect(currentSceneInfo_, &CurrentSceneInfo::currentSceneChanged, this, [this] { refresh(); });
    }
}

vlx::SceneSlot FootswitchSceneFunction::sceneSlot() const {
    return recordAs<vlx::FtswSceneFunction>().sceneSlot;
}

// Name and active state both depend on the slot, hence the refresh. The change itself is not sent
// through dataChanged.
void FootswitchSceneFunction::setSceneSlot(vlx::SceneSlot slot) {
    auto& stored = recordAs<vlx::FtswSceneFunction>().sceneSlot;
    if (stored != slot) {
        stored = slot;
        refresh();
    }
}

bool FootswitchSceneFunction::ampControl1() const {
    return recordAs<vlx::FtswSceneFunction>().ampControl1;
}

bool FootswitchSceneFunction::ampControl2() const {
    return recordAs<vlx::FtswSceneFunction>().ampControl2;
}

bool FootswitchSceneFunction::spillover() const {
    return recordAs<vlx::FtswSceneFunction>().spillover;
}

// Nothing is stored, since name() reads from the service; the rename report then triggers refresh.
// With `emitDataChanged` false the call has no effect.
void FootswitchSceneFunction::setName(const QString& name, bool emitDataChanged) {
    if (emitDataChanged && scenes_ != nullptr) {
        scenes_->setSceneName(sceneSlot(), name);
    }
}

// Common setter for the three flags. An equal value ends it early, with neither a request nor a
// notification.
void FootswitchSceneFunction::applyFlag(bool vlx::FtswSceneFunction::*field, bool value, bool emitDataChanged,
                                        void (FootswitchSceneFunction::*notify)(bool)) {
    auto& stored = recordAs<vlx::FtswSceneFunction>().*field;
    if (stored == value) {
        return;
    }
    stored = value;
    if (emitDataChanged) {
        Q_EMIT dataChanged(record());
    }
    // The value is captured at the call, so switching on and off within one event-loop turn
    // delivers true, then false. Passing `this` as context cancels the call if the function is
    // destroyed first.
    QTimer::singleShot(0, this, [this, notify, value] { (this->*notify)(value); });
}

void FootswitchSceneFunction::setAmpControl1(bool value, bool emitDataChanged) {
    applyFlag(&vlx::FtswSceneFunction::ampControl1, value, emitDataChanged,
              &FootswitchSceneFunction::ampControl1Changed);
}

void FootswitchSceneFunction::setAmpControl2(bool value, bool emitDataChanged) {
    applyFlag(&vlx::FtswSceneFunction::ampControl2, value, emitDataChanged,
              &FootswitchSceneFunction::ampControl2Changed);
}

void FootswitchSceneFunction::setSpillover(bool value, bool emitDataChanged) {
    applyFlag(&vlx::FtswSceneFunction::spillover, value, emitDataChanged, &FootswitchSceneFunction::spilloverChanged);
}

// Emitting nameChanged is also what updates the label, through the connection made in the
// constructor. While signals are blocked, the label therefore keeps its old text.
void FootswitchSceneFunction::refresh() {
    const QString currentName = name();
    if (label() != currentName) {
        Q_EMIT nameChanged(currentName);
        Q_EMIT shortNameChanged(currentName);
    }
    const bool isActive = active();
    // Stored so that records sent through dataChanged, and sceneIsLoaded when no current scene is
    // known, use the latest state.
    recordAs<vlx::FtswSceneFunction>().isActive = isActive;
    Q_EMIT activeChanged(isActive);
}

QString FootswitchSceneFunction::name() const {
    if (scenes_ == nullptr) {
        return {};
    }
    return scenes_->getSceneName(static_cast<unsigned int>(sceneSlot()));
}

QString FootswitchSceneFunction::shortName() const {
    return name();
}

// With no known current scene the answer is false, whatever slot the record holds.
bool FootswitchSceneFunction::active() const {
    return currentSceneInfo_ != nullptr && currentSceneInfo_->hasCurrentScene() &&
           currentSceneInfo_->currentScene() == sceneSlot();
}

// Unlike active(), this falls back to the state last stored in the record when no current scene is
// known.
bool FootswitchSceneFunction::sceneIsLoaded() const {
    if (currentSceneInfo_ != nullptr && currentSceneInfo_->hasCurrentScene()) {
        return currentSceneInfo_->currentScene() == sceneSlot();
    }
    return recordAs<vlx::FtswSceneFunction>().isActive;
}

// Fills in a copy, so asking for the record changes nothing here. Without a scene service the
// label in the copy is empty.
std::optional<vlx::FootswitchFunction> FootswitchSceneFunction::toFootswitchFunction() const {
    auto copy = recordAs<vlx::FtswSceneFunction>();
    copy.isActive = active();
    copy.customLabel = name().toStdString();
    return vlx::FootswitchFunction{std::move(copy)};
}

// Passing false to the flag setters keeps the device's own values from being sent back to it. A
// record of another kind stops after the base class has handled it. The closing refresh is needed
// because setSceneSlot refreshes only when the slot differs.
void FootswitchSceneFunction::updateFrom(const vlx::FootswitchFunction& update) {
    AbstractFootswitchFunction::updateFrom(update);
    const auto* scene = std::get_if<vlx::FtswSceneFunction>(&update);
    if (scene == nullptr) {
        return;
    }
    setSceneSlot(scene->sceneSlot);
    setAmpControl1(scene->ampControl1, false);
    setAmpControl2(scene->ampControl2, false);
    setSpillover(scene->spillover, false);
    midiList_.setMessages(scene->midiData);
    refresh();
}

void FootswitchSceneFunction::setActive(bool active, bool emitDataChanged) {
    // Here the `active` argument is ignored: the state comes from the current-scene info, not from
    // the caller.
    if (!emitDataChanged) {
        const bool isActive = this->active();
        recordAs<vlx::FtswSceneFunction>().isActive = isActive;
        Q_EMIT activeChanged(isActive);
        return;
    }
    // A request goes out only if the wish differs from the live state. Switching off a function
    // whose scene is not current does nothing, so it cannot unload a scene that belongs to another
    // footswitch.
    if (this->active()) {
        if (!active) {
            unloadAssociatedScene();
        }
    } else if (active) {
        loadAssociatedScene();
    }
}

void FootswitchSceneFunction::createAssociatedScene(const QString& name, PresetSceneSlot::Slot sourceSceneSlot) {
    if (name.isEmpty()) {
        return;
    }
    // The object may have been silenced when its former scene was deleted; without this,
    // sceneCreated and later edits would not get out.
    blockSignals(false);
    // Has to be set before the request, because the created report is recognised by this name.
    pendingSceneName_ = name;
    if (scenes_ != nullptr) {
        scenes_->createScene(name, static_cast<vlx::SceneSlot>(sourceSceneSlot));
    }
}

// Clears no assignment itself. The functions list uses it for its scene functions when all places
// are to be emptied.
void FootswitchSceneFunction::deleteAssociatedScene() {
    if (scenes_ != nullptr) {
        scenes_->deleteScene(sceneSlot());
    }
}

void FootswitchSceneFunction::loadAssociatedScene() {
    if (scenes_ != nullptr) {
        scenes_->loadScene(sceneSlot());
    }
}

void FootswitchSceneFunction::unloadAssociatedScene() {
    if (scenes_ != nullptr) {
        scenes_->loadScene(kBaseScene);
    }
}
