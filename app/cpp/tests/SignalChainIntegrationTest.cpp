// The signal-chain model over the real connection manager and the simulated device: the chain
// shown is the demo preset's (once a product profile that lists its amp is in), loading another
// preset rebuilds it, the amp's panel shows its knobs, and a knob turned there reaches the wire.

#include "RecordingDemoDevice.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"

#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include "Assets/AssetsProvider.h"
#include "ConnectionManager/ConnectionManager.h"
#include "EventLoopWait.h"
#include "FakeHidApi.h"
#include "Parameters/ContinuousParameters.h"
#include "Parameters/Translator.h"
#include "SignalChain/SignalChainUiModel.h"

namespace {

const char* const kDemoAmp = "ACD_AC30Brilliant";

struct DemoChain {
    FakeHidApi hid;
    DeviceInbox inbox;
    ConnectionManager manager{hid, RecordingDemoDevice::factory(inbox)};
    AssetsProvider assets;
    ConnectionManagerTranslation translation{manager};
    Translator translator{&translation};
    SignalChainUiModel model{&assets,  &manager, &manager, &manager, &manager,   &manager, &manager,
                             &manager, &manager, &manager, nullptr,  &translator};

    // Wired as the device model wires it: the manager's chain and parameter signals reach the
    // model's slots on the GUI thread.
    DemoChain() {
        QObject::connect(&manager, &ConnectionManager::currSignalChainChanged, &model,
                         &SignalChainUiModel::onCurrentSignalChainChanged);
        QObject::connect(&manager, &ConnectionManager::parameterUpdateReceived, &model,
                         &SignalChainUiModel::onParameterUpdateReceived);
    }

    bool connect() {
        QSignalSpy established(&manager, &ConnectionManager::deviceConnectionEstablished);
        manager.onConnectDevice(vlx::makeDemoDeviceInfo());
        return established.wait(10000) && manager.isDeviceConnected();
    }

    NodeUiModel* amp() const {
        GroupUiModel* g1 = model.guitarGroupModelForIndex(0);
        return g1 != nullptr ? g1->nodeModelForId(NodeId(kDemoAmp, "G1")) : nullptr;
    }
};

} // namespace

TEST(SignalChainWithTheDemoDevice, ShowsTheDemoPresetAndRebuildsOnAnotherLoad) {
    DemoChain demo;
    QSignalSpy profiles(&demo.manager, &ConnectionManager::productProfileReceived);
    QSignalSpy chains(&demo.manager, &ConnectionManager::currSignalChainChanged);
    ASSERT_TRUE(demo.connect());
    // The simulated device's product profile lists every model, its amps without a cabinet as
    // heads.
    ASSERT_TRUE(waitFor([&] { return profiles.count() > 0 && chains.count() > 0; }));
    ASSERT_TRUE(waitFor([&] { return demo.amp() != nullptr && demo.amp()->isAmp(); }));

    NodeUiModel* amp = demo.amp();
    EXPECT_EQ(demo.model.numOfGuitarGroups(), 7);
    EXPECT_EQ(demo.model.numOfMicGroups(), 4);
    EXPECT_EQ(demo.model.templateType(), SignalPathTemplate::Type::GtrMicSeries);
    EXPECT_EQ(demo.model.mixerGroupModel(), nullptr);
    EXPECT_FALSE(demo.model.isEmpty());
    EXPECT_EQ(amp->nodeCategory(), "Amp Heads");
    EXPECT_EQ(demo.model.getNodesCount(GroupType::Guitar), 1);

    // The amp's panel shows its knobs.
    ParametersModel* panel = amp->parametersModel();
    ASSERT_NE(panel, nullptr);
    for (const char* knob : {"volume", "treble", "bass", "cut"}) {
        EXPECT_NE(qobject_cast<KnobParameter*>(panel->parameterById(vlx::ParameterId(knob))), nullptr) << knob;
    }

    // A knob turned on the panel leaves for the device.
    const std::size_t from = demo.inbox.size();
    auto* volume = qobject_cast<KnobParameter*>(panel->parameterById(vlx::ParameterId("volume")));
    ASSERT_NE(volume, nullptr);
    volume->setPosition(0.25f);
    amp = nullptr; // from here on the groups may be rebuilt by any chain the device sends
    EXPECT_TRUE(waitFor([&] {
        for (const std::string& request : demo.inbox.requestsSince(from)) {
            if (request.find("changeParameter") != std::string::npos && request.find("volume") != std::string::npos) {
                return true;
            }
        }
        return false;
    }));

    // Another preset: the groups are built anew.
    // Taken again: a chain that arrived meanwhile (the answer to the change) rebuilt the groups.
    ASSERT_TRUE(waitFor([&] { return demo.amp() != nullptr; }));
    QPointer<NodeUiModel> shown = demo.amp();
    QSignalSpy loaded(&demo.model, &SignalChainUiModel::signalChainLoaded);
    demo.manager.loadPreset(Selection::My, 3, false);
    ASSERT_TRUE(waitFor([&] { return loaded.count() > 0 && demo.amp() != nullptr; }));
    EXPECT_TRUE(shown.isNull()); // the old node model went with its group
    EXPECT_TRUE(demo.model.containsNodeWithVelmarId(kDemoAmp));
}
