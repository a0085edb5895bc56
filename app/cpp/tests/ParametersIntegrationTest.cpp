// A block's parameter panel over the real connection manager and the simulated device: a knob
// written on the screen leaves as one parameter change with the snapped value, and a device
// update with the local flag off moves the knob and its text.
//
// The SDK's parameter notifications do not reach the connection manager's signal yet (the
// parameter operations adapter is not in the program); the device-side update is therefore
// built with the real translation and handed to the panel as that adapter will hand it.

#include "RecordingDemoDevice.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"
#include "source/Shared/BuiltInModels.h"

#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"

#include <mutex>
#include <optional>
#include <regex>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include "ConnectionManager/ConnectionManager.h"
#include "EventLoopWait.h"
#include "FakeHidApi.h"
#include "Parameters/ParametersModel.h"
#include "Parameters/ParametricEq.h"
#include "Parameters/Translator.h"

namespace {

struct KnobOfTheChain {
    NodeGroup group;
    vlx::NodeData node;
    std::string parameterId;
    vlx::KnobControlData description;
};

// The first knob with a step grid of at least ten steps in the guitar groups.
std::optional<KnobOfTheChain> firstKnob(const vlx::SignalChain& chain) {
    for (std::size_t g = 0; g < chain.guitarGroups.size(); ++g) {
        for (const vlx::NodeData& node : chain.guitarGroups[g]) {
            for (const auto& [id, control] : node.parameters) {
                const auto* knob = std::get_if<vlx::KnobControlData>(&control);
                if (knob != nullptr && knob->displayRange.step > 0.0f &&
                    (knob->displayRange.max - knob->displayRange.min) / knob->displayRange.step >= 10.0f) {
                    return KnobOfTheChain{makeNodeGroup(false, static_cast<int>(g)), node, id, *knob};
                }
            }
        }
    }
    return std::nullopt;
}

// The parameters of a freshly added block of a model, each at its default, as the SDK describes
// them from the built-in catalogue.
std::vector<std::pair<vlx::ParameterId, vlx::ControlDataVariant>> defaultParameters(const std::string& modelId) {
    const CddAcdTranslator catalogue(vlx::builtInControlDescriptions(), vlx::builtInModelDescriptors());
    const acd::ModelDefinition* model = acd::findModelDefinition(modelId);
    std::vector<std::pair<vlx::ParameterId, vlx::ControlDataVariant>> parameters;
    for (const UiElement& element : catalogue.getUiElements(modelId)) {
        for (const acd::ControlDefinition& control : model->controls) {
            if (control.controlId == element.controlId) {
                parameters.emplace_back(control.controlId,
                                        catalogue.getParameterControlData(modelId, control.controlId, control.defaultValue));
                break;
            }
        }
    }
    return parameters;
}

// The real connection manager over the simulated device, whose requests the inbox records.
struct DemoConnection {
    FakeHidApi hid;
    DeviceInbox inbox;
    ConnectionManager manager{hid, RecordingDemoDevice::factory(inbox)};

    // True once connected.
    bool connect() {
        QSignalSpy established(&manager, &ConnectionManager::deviceConnectionEstablished);
        manager.onConnectDevice(vlx::makeDemoDeviceInfo());
        return established.wait(10000) && manager.isDeviceConnected();
    }
};

} // namespace

TEST(ParametersIntegration, AKnobTravelsToTheSimulatedDeviceAndBack) {
    DemoConnection demo;
    ASSERT_TRUE(demo.connect());
    ConnectionManager& manager = demo.manager;
    DeviceInbox& inbox = demo.inbox;

    // The chain and the SDK's own echoes, taken from the worker thread.
    std::mutex mutex;
    std::optional<vlx::SignalChain> chain;
    std::vector<std::pair<vlx::DisplayDataVariant, bool>> echoes;
    vlx::PresetInterface& presets = manager.core()->presetInterface;
    const boost::signals2::scoped_connection chainConnection = presets.signalChainUpdated.connect([&](vlx::SignalChain c, bool) {
        std::lock_guard<std::mutex> lock(mutex);
        chain = std::move(c);
    });
    const boost::signals2::scoped_connection echoConnection = presets.parameterChanged.connect(
        [&](std::string, std::string, std::string, vlx::DisplayDataVariant data, bool isLocal) {
            std::lock_guard<std::mutex> lock(mutex);
            echoes.emplace_back(std::move(data), isLocal);
        });
    presets.getCurrentSignalChain();
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return chain.has_value();
    }));
    std::optional<KnobOfTheChain> target;
    {
        std::lock_guard<std::mutex> lock(mutex);
        target = firstKnob(*chain);
    }
    ASSERT_TRUE(target.has_value()) << "the simulated device's current preset has no knob";

    ConnectionManagerTranslation translation(manager);
    Translator translator(&translation);
    ParametersModel panel(nullptr, &manager, &manager, &translator);
    panel.setNode(target->group, target->node.nodeId, target->node.velmarId, false);
    panel.buildParameters(target->node.parameters);
    QObject::connect(&panel, &ParametersModel::paramUpdateRequested, &manager,
                     [&manager](NodeId node, vlx::ParameterId id, vlx::DisplayDataVariant data) {
                         manager.changeParameter(node, id, std::move(data));
                     });
    auto* knob = qobject_cast<KnobParameter*>(panel.parameterById(target->parameterId));
    ASSERT_NE(knob, nullptr) << target->parameterId;

    // Between grid points 3 and 4 from the minimum, away from the knob's current position.
    const DisplayRange range = target->description.displayRange;
    const float grid = std::fabs(knob->position() - (range.min + 3 * range.step)) < range.step ? 6.0f : 3.0f;
    const float snapped = range.min + grid * range.step;
    const std::size_t before = inbox.size();
    knob->setPosition(snapped + 0.4f * range.step);
    EXPECT_FLOAT_EQ(knob->position(), snapped);

    const auto changes = [&] {
        std::vector<std::string> found;
        for (const std::string& request : inbox.requestsSince(before)) {
            if (request.rfind("presetMessage.changeParameter", 0) == 0) {
                found.push_back(request);
            }
        }
        return found;
    };
    ASSERT_TRUE(waitFor([&] { return !changes().empty(); }));
    QThread::msleep(50);
    const std::vector<std::string> sent = changes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("parameterId: \"" + target->parameterId + "\""), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("nodeId: \"" + target->node.nodeId + "\""), std::string::npos) << sent[0];
    const QVariant wire = translator.translatePositionValue(QString::fromStdString(target->node.velmarId),
                                                            target->parameterId,
                                                            QVariant(knob->normalizedPosition(snapped)));
    std::smatch value;
    ASSERT_TRUE(std::regex_search(sent[0], value, std::regex("floatVal: ([-0-9.e]+)"))) << sent[0];
    EXPECT_NEAR(std::stof(value[1].str()), wire.toFloat(), 1e-4f) << sent[0];

    // The SDK's echo comes back local: stored, the knob stays where it was written.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(mutex);
        return !echoes.empty();
    }));
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(echoes.front().second);
        panel.onParameterUpdateReceived(NodeId(target->node.nodeId, target->group), target->parameterId,
                                        echoes.front().first, true);
    }
    EXPECT_FLOAT_EQ(knob->position(), snapped);

    // A device update with the local flag off moves the knob and its text.
    const float moved = range.min + (grid + 2) * range.step;
    const QVariant movedWire = translator.translatePositionValue(QString::fromStdString(target->node.velmarId),
                                                                 target->parameterId,
                                                                 QVariant(knob->normalizedPosition(moved)));
    const vlx::DisplayDataVariant update =
        translator.displayDataForValue(QString::fromStdString(target->node.velmarId), target->parameterId, movedWire);
    QSignalSpy values(knob, &AbstractRegularParameter::valueChanged);
    panel.onParameterUpdateReceived(NodeId(target->node.nodeId, target->group), target->parameterId, update, false);
    EXPECT_NEAR(knob->position(), moved, range.step * 0.01f);
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(knob->value(), QString::fromStdString(std::get<vlx::KnobDisplayData>(update).displayValue.name32));

    // A raw wire value goes straight to the device, without touching the knob.
    const std::size_t beforeWire = inbox.size();
    knob->setWireValue(NodeId(target->node.nodeId, target->group), 0.25f);
    const auto wireChanges = [&] {
        std::vector<std::string> found;
        for (const std::string& request : inbox.requestsSince(beforeWire)) {
            if (request.rfind("presetMessage.changeParameter", 0) == 0) {
                found.push_back(request);
            }
        }
        return found;
    };
    ASSERT_TRUE(waitFor([&] { return !wireChanges().empty(); }));
    EXPECT_NE(wireChanges()[0].find("floatVal: 0.25"), std::string::npos) << wireChanges()[0];
    EXPECT_NEAR(knob->position(), moved, range.step * 0.01f);
}

// The five-band EQ's panel on the built-in catalogue: every band finds its frequency, gain and Q
// knobs, its type list and its bypass, and moving a band's gain asks for the change with the
// wire value the connected device's catalogue gives it.
TEST(ParametersIntegration, TheFiveBandEqPanelShowsAndSendsEveryBand) {
    DemoConnection demo;
    ASSERT_TRUE(demo.connect());
    ConnectionManager& manager = demo.manager;

    const std::string modelId = "ACD_FiveBandParamEQ";
    ConnectionManagerTranslation translation(manager);
    Translator translator(&translation);
    ParametersModel panel(nullptr, &manager, &manager, &translator);
    const NodeGroup group = makeNodeGroup(false, 0);
    panel.setNode(group, "eq", modelId, false);
    panel.buildParameters(defaultParameters(modelId));
    ASSERT_NE(panel.parametricEqLevel(), nullptr);

    ParametricEqBandListModel bands(QString::fromStdString(modelId), &panel);
    ASSERT_EQ(bands.rowCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const ParametricEqBandModel* band = bands.get(i);
        const std::string prefix = "filter" + std::to_string(i + 1);
        ASSERT_NE(band->frequencyParameter(), nullptr) << prefix;
        ASSERT_NE(band->gainParameter(), nullptr) << prefix;
        ASSERT_NE(band->qParameter(), nullptr) << prefix;
        ASSERT_NE(band->filterTypeParameter(), nullptr) << prefix;
        ASSERT_NE(band->bypassParameter(), nullptr) << prefix;
        EXPECT_EQ(band->frequencyParameter()->id(), prefix + "frequency");
        EXPECT_EQ(band->gainParameter()->id(), prefix + "gaindb");
        EXPECT_EQ(band->qParameter()->id(), prefix + "q");
        // The unit's start values: a high cut at 1000 Hz, Q 0.707, 0 dB.
        EXPECT_EQ(band->filterType(), ParametricEqBandModel::FilterType::LOWPASS) << prefix;
        EXPECT_NEAR(band->frequency(), 1000.0f, 1.0f) << prefix;
        EXPECT_NEAR(band->qParameter()->position(), 0.707f, 0.01f) << prefix;
        EXPECT_NEAR(band->gainParameter()->position(), 0.0f, 0.01f) << prefix;
    }
    // Five bands of three knobs each (a cut band offers its frequency alone), then the level.
    EXPECT_EQ(bands.getExpAssignmentParameters().size(), 5u + 1u);

    ParametricEqBandModel* band2 = bands.get(1);
    band2->filterTypeParameter()->setSelectedIndex(2);
    EXPECT_EQ(band2->filterType(), ParametricEqBandModel::FilterType::PEAK);
    QSignalSpy requests(&panel, &ParametersModel::paramUpdateRequested);
    band2->gainParameter()->setPosition(6.0f);
    EXPECT_NEAR(band2->gain(), 6.0f, 0.01f);
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).value<NodeId>(), NodeId("eq", group));
    EXPECT_EQ(requests.at(0).at(1).value<std::string>(), "filter2gaindb");
    const auto data = requests.at(0).at(2).value<vlx::DisplayDataVariant>();
    ASSERT_TRUE(std::holds_alternative<vlx::KnobDisplayData>(data));
    const QVariant wire = translator.translatePositionValue(QString::fromStdString(modelId), "filter2gaindb",
                                                            QVariant(std::get<vlx::KnobDisplayData>(data).position));
    EXPECT_NEAR(wire.toFloat(), 6.0f, 0.01f);
}
