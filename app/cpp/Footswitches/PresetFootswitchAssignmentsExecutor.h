#pragma once

// Carries out the functions of one footswitch address of the current preset when the button on
// screen is switched: blocks change their bypass, a parameter moves to its active or inactive
// value, MIDI messages go out, the amp controls switch (the preset's on the base scene, the
// scene's otherwise) and looper commands are sent. Switching also turns off the active functions
// of every other footswitch that shares this one's switch link (A to D).
//
// The screens create it and bind its five inputs; every input is a guarded pointer that reads as
// none once its target is destroyed. It never changes the `active` state of this footswitch's own
// functions, only that of the linked footswitches it turns off.
//
// GUI thread only; all calls come from QML.

#include "Core/ConnectionTypes.h"

#include "Core/NodeId.h"

#include <unordered_map>

#include <QObject>
#include <QPointer>

class AbstractFootswitchFunction;
class FootswitchFunctionsList;
class FootswitchMidiFunction;
class FootswitchMidiPCFunction;
class FootswitchOnOffFunction;
class FootswitchParamChangeFunction;
class FootswitchLooperFunction;
class LooperManager;
class ScenesManager;
class SignalChainUiModel;
class Translator;

class PresetFootswitchAssignmentsExecutor : public QObject {
    Q_OBJECT
    Q_PROPERTY(FootswitchFunctionsList* assignments READ assignments WRITE setAssignments NOTIFY assignmentsChanged)
    Q_PROPERTY(SignalChainUiModel* signalChain READ signalChain WRITE setSignalChain NOTIFY signalChainChanged)
    Q_PROPERTY(Translator* translator READ translator WRITE setTranslator NOTIFY translatorChanged)
    Q_PROPERTY(ScenesManager* scenesManager READ scenesManager WRITE setScenesManager NOTIFY scenesManagerChanged)
    Q_PROPERTY(LooperManager* looperManager READ looperManager WRITE setLooperManager NOTIFY looperManagerChanged)

public:
    explicit PresetFootswitchAssignmentsExecutor(QObject* parent = nullptr);
    ~PresetFootswitchAssignmentsExecutor() override;

    FootswitchFunctionsList* assignments() const;
    void setAssignments(FootswitchFunctionsList* assignments);
    SignalChainUiModel* signalChain() const;
    void setSignalChain(SignalChainUiModel* signalChain);
    Translator* translator() const;
    void setTranslator(Translator* translator);
    ScenesManager* scenesManager() const;
    void setScenesManager(ScenesManager* scenesManager);
    LooperManager* looperManager() const;
    void setLooperManager(LooperManager* looperManager);

    // Runs this footswitch's functions for its new state, after turning off the linked
    // footswitches. Needs the list and the signal chain; without either it does nothing. Without
    // a translator, list and switch parameters are not moved; without a scenes manager the amp
    // controls act on the preset; without a looper manager looper functions send nothing.
    Q_INVOKABLE void onFootswitchStateChanged(bool state);

Q_SIGNALS:
    void assignmentsChanged(FootswitchFunctionsList* assignments);
    void signalChainChanged(SignalChainUiModel* signalChain);
    void translatorChanged(Translator* translator);
    void scenesManagerChanged(ScenesManager* scenesManager);
    void looperManagerChanged(LooperManager* looperManager);

private:
    void countLinkedNodes(const FootswitchOnOffFunction& function);
    void deactivateLinkedFootswitches();
    // Toggles the bypass of each node the function names, except nodes that a linked footswitch
    // switches in the same call (switching them twice would leave them as they are).
    void executeOnOff(const FootswitchOnOffFunction& function);
    void executeParamChange(const FootswitchParamChangeFunction& function, bool state);
    void executeAmpControl(int control, bool state);
    void executeMidiCC(const FootswitchMidiFunction& function, bool state);
    void executeMidiPC(const FootswitchMidiPCFunction& function, bool state);
    void executeLooper(const FootswitchLooperFunction& function);

    QPointer<FootswitchFunctionsList> assignments_;
    QPointer<SignalChainUiModel> signalChain_;
    QPointer<Translator> translator_;
    QPointer<ScenesManager> scenesManager_;
    QPointer<LooperManager> looperManager_;
    // How many on/off functions of this call switch each node; rebuilt on every state change.
    std::unordered_map<NodeId, int> nodeUseCounts_;
};
