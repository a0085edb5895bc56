#pragma once

// The footswitch function that loads one scene of the current preset (slots 0 to 7; 8 is the
// base scene). Its name is its scene's name, its active state is whether its scene is the
// current one, and it can create, rename, delete, load and unload its scene through the scene
// service. It also holds the MIDI messages sent with the scene.
//
// The functions list hands it the scene service and the current-scene info right after building
// it; one built by QML has neither until the screen shares them. Without them the name is empty,
// the function is inactive and the scene requests do nothing.
//
// GUI thread only; the scene service delivers its reports queued to this thread.

#include "FootswitchFunctions/AbstractFootswitchFunction.h"

#include <vector>

#include <QAbstractListModel>
#include <QMetaObject>

class CurrentSceneInfo;
class IScenesManager;

// The MIDI messages of one scene. Edits that add or remove a message only ask (`listChanged`
// with the wanted list) and show when the device's record comes back; edits of one field change
// the row at once and ask as well.
class SceneMIDIList : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
    Q_PROPERTY(int pcOffValue READ pcOffValue CONSTANT)
    Q_PROPERTY(int ccOffValue READ ccOffValue CONSTANT)

public:
    enum Roles { ChannelRole = Qt::UserRole + 1, ProgramChangeRole, CcNumberRole, CcValueRole };
    // Just above the MIDI data range: a program change or control change that is off.
    static constexpr int kPcOffValue = 129;
    static constexpr int kCcOffValue = 128;

    explicit SceneMIDIList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool empty() const { return messages_.empty(); }
    int pcOffValue() const { return kPcOffValue; }
    int ccOffValue() const { return kCcOffValue; }
    const std::vector<vlx::OnLoadMidiMessageFunction>& messages() const { return messages_; }

    void setMessages(const std::vector<vlx::OnLoadMidiMessageFunction>& messages);

    Q_INVOKABLE void append(int channel, int pc, int ccNumber, int ccValue);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE void updateChannel(int index, int channel);
    Q_INVOKABLE void updatePC(int index, int pc);
    Q_INVOKABLE void updateCC(int index, int cc);
    Q_INVOKABLE void updateCCValue(int index, int ccValue);

Q_SIGNALS:
    void listChanged(std::vector<vlx::OnLoadMidiMessageFunction> data);
    void emptyChanged(bool empty);

private:
    void updateField(int index, std::uint32_t vlx::OnLoadMidiMessageFunction::*field, int value);

    std::vector<vlx::OnLoadMidiMessageFunction> messages_;
};

class FootswitchSceneFunction : public AbstractFootswitchFunction {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString shortName READ shortName NOTIFY shortNameChanged)
    Q_PROPERTY(bool ampControl1 READ ampControl1 WRITE setAmpControl1 NOTIFY ampControl1Changed)
    Q_PROPERTY(bool ampControl2 READ ampControl2 WRITE setAmpControl2 NOTIFY ampControl2Changed)
    Q_PROPERTY(bool spillover READ spillover WRITE setSpillover NOTIFY spilloverChanged)
    Q_PROPERTY(SceneMIDIList* midiList READ midiList CONSTANT)

public:
    explicit FootswitchSceneFunction(QObject* parent = nullptr);
    explicit FootswitchSceneFunction(const vlx::FtswSceneFunction& record, QObject* parent = nullptr);
    ~FootswitchSceneFunction() override;

    // Both must outlive this object (or be replaced before they die).
    void setScenesManager(IScenesManager* scenes);
    void setCurrentSceneInfo(CurrentSceneInfo* info);

    vlx::SceneSlot sceneSlot() const;
    void setSceneSlot(vlx::SceneSlot slot);

    bool ampControl1() const;
    bool ampControl2() const;
    bool spillover() const;
    SceneMIDIList* midiList() { return &midiList_; }

    // Asks the device to rename the scene (QML writes only); the name follows its report.
    void setName(const QString& name, bool emitDataChanged = true);
    // NOTIFY posted to the next event-loop turn.
    void setAmpControl1(bool value, bool emitDataChanged = true);
    void setAmpControl2(bool value, bool emitDataChanged = true);
    void setSpillover(bool value, bool emitDataChanged = true);

    // Re-reads the scene's name and state: `nameChanged` and `shortNameChanged` when the label
    // differs from the name, and `activeChanged` every time.
    void refresh();

    QString name() const override;
    QString shortName() const override;
    bool active() const override;
    // The record with the live active state and the scene's name as label.
    std::optional<vlx::FootswitchFunction> toFootswitchFunction() const override;
    void updateFrom(const vlx::FootswitchFunction& record) override;
    // A user write loads or unloads the scene and changes nothing here; a device update re-reads
    // the state.
    void setActive(bool active, bool emitDataChanged = true) override;

    Q_INVOKABLE void createAssociatedScene(const QString& name, PresetSceneSlot::Slot sourceSceneSlot);
    Q_INVOKABLE void deleteAssociatedScene();
    Q_INVOKABLE void loadAssociatedScene();
    Q_INVOKABLE void unloadAssociatedScene();
    Q_INVOKABLE bool sceneIsLoaded() const;

Q_SIGNALS:
    void nameChanged(QString name);
    void shortNameChanged(QString shortName);
    void ampControl1Changed(bool ampControl1);
    void ampControl2Changed(bool ampControl2);
    void spilloverChanged(bool spillover);
    void sceneCreated();
    void sceneDeleted();

private:
    void applyFlag(bool vlx::FtswSceneFunction::*field, bool value, bool emitDataChanged,
                   void (FootswitchSceneFunction::*notify)(bool));

    IScenesManager* scenes_ = nullptr;
    CurrentSceneInfo* currentSceneInfo_ = nullptr;
    SceneMIDIList midiList_;
    QString pendingSceneName_;
    std::vector<QMetaObject::Connection> sceneConnections_;
    QMetaObject::Connection currentSceneConnection_;
};
