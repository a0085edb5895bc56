// The largest numbers the device can send in the fields that the application casts into the
// screens' enumerations (scene slots, footswitch colours, looper functions, switch types, link
// groups) and in the looper's state and place, sent as the device's own reports through the SDK
// and the composition root to the models, which show each as the number it is. Run under the
// sanitizer build, the table is the evidence that no use of such a value is undefined or reads
// outside a table: a function sent again to its place is updated where it stands, a renamed or
// deleted scene outside the names changes none of them, and every footswitch is drawn again with
// the values in place, in the preset, song and effect layouts.

#include "RecordingDemoDevice.h"
#include "dsp4-utility/compression/Lz4.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QSignalSpy>

#include "Backend/Backend.h"
#include "Backend/Registration.h"
#include "EventLoopWait.h"
#include "FakeHidApi.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "FootswitchFunctions/FootswitchSceneFunction.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Footswitches/FootswitchDisplayUpdater.h"
#include "Footswitches/FootswitchUiModel.h"
#include "Footswitches/SongPresetFootswitchLedData.h"
#include "Looper/LooperManager.h"
#include "PresetSettings/PresetSettingsUiModel.h"
#include "Presets/PresetListSelector.h"
#include "SettingsPages/GlobalSettingsUiModel.h"
#include "SignalChain/SignalChainUiModel.h"
#include "Songs/SongUiModel.h"
#include "Songs/SongsManager.h"

namespace {

using Slot = PresetSceneSlot::Slot;
using Rgb = FootswitchColors::Rgb;

constexpr std::uint32_t kLargestSigned = 2147483647u;
constexpr std::uint32_t kLargestUnsigned = 4294967295u;
constexpr std::uint32_t kSong = 4;

struct EdgeBackend {
    FakeHidApi hid;
    DeviceInbox inbox;
    DeviceOutbox outbox;
    std::unique_ptr<Backend> backend;

    EdgeBackend() {
        registerMetaTypes();
        BackendOptions options;
        options.hid = &hid;
        options.offerSimulatedDevice = true;
        options.simulatedDeviceFactory = RecordingDemoDevice::factory(inbox, &outbox);
        options.watchUsb = false;
        backend = std::make_unique<Backend>(std::move(options));
    }
};

std::string withNumber(std::string text, std::uint32_t number) {
    const std::string value = std::to_string(number);
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + value.size())) {
        text.replace(at, 1, value);
    }
    return text;
}

// A looper function and a scene function whose every number field holds `number`.
std::string looperDocument(std::uint32_t number, const std::string& label = "") {
    return withNumber(R"({"func":"looper","looperType":@,"colorA":@,"colorB":@,"customLabel":")" + label +
                          R"(","switchType":@,"isActive":false,"linkGroup":@})",
                      number);
}
// The scene function's label follows its scene's name, so the second form differs in a switch.
std::string sceneDocument(std::uint32_t number, bool ampControl1 = false) {
    return withNumber(R"({"func":"scene","sceneSlot":@,"colorA":@,"colorB":@,"customLabel":"",)"
                      R"("switchType":@,"isActive":true,"linkGroup":@,"ampControl1":)" +
                          std::string(ampControl1 ? "true" : "false") + "}",
                      number);
}
std::string assignmentReport(std::uint32_t address, const std::string& document) {
    return "presetMessage { setFootswitchAssignment { footswitchAddress: " + std::to_string(address) +
           " functionIndex: 0 functionJson: '" + document + "' } }";
}

// A scene of `slot` loaded on the device: its document goes as one LZ4 block, written here in
// the text form's octal escapes.
std::string sceneLoadedReport(std::uint32_t slot) {
    const std::string document =
        R"({"sceneName":"Edge","guitarNodes":{"G1":{},"G2":{},"G3":{},"G4":{},"G5":{},"G6":{},"G7":{}},)"
        R"("micNodes":{"M1":{},"M2":{},"M3":{},"M4":{}},"splitMix":{"mixPoints":{},"splitPoints":{}},)"
        R"("fxLoop1SceneEdit":false,"fxLoop2SceneEdit":false})";
    std::string block(static_cast<std::size_t>(vlx::Lz4::compressBound(static_cast<int>(document.size()))), '\0');
    block.resize(static_cast<std::size_t>(vlx::Lz4::compress(document.data(), static_cast<int>(document.size()),
                                                             block.data(), static_cast<int>(block.size()))));
    std::string escaped;
    for (const char byte : block) {
        char octal[5];
        std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned int>(static_cast<unsigned char>(byte)));
        escaped += octal;
    }
    return "presetMessage { sceneLoaded { sceneSlot: " + std::to_string(slot) + " sceneJson: \"" + escaped + "\" } }";
}

TEST(DeviceNumbersAtTheEdge, TheLargestNumbersReachTheModelsAsTheNumbersTheyAre) {
    EdgeBackend edge;
    Backend& backend = *edge.backend;
    // The connection asks for the chain twice, in its status requests and again when the product
    // profile arrives. Each answer puts the stored preset's colours back, so the reports go once
    // both answers are in. (The requests leave from the GUI thread: none has gone yet.)
    QSignalSpy chains(backend.connectionManager(), &ConnectionManager::currSignalChainChanged);
    ASSERT_TRUE(waitFor([&] { return backend.connectionManager()->isDeviceConnected(); }));
    ASSERT_TRUE(waitFor([&] { return chains.count() >= 2; })) << chains.count();
    ScenesManager& scenes = *backend.scenesManager();
    PresetSettingsUiModel& presetSettings = *backend.signalChain()->currentPresetSettingsModel();
    PresetFootswitchAssignments& assignments = *backend.signalChain()->assignments();
    SongUiModel& song = *backend.songsManager()->activeSongModel();
    // The song whose places the reports fill.
    song.setSlot(kSong, true);

    const auto sceneNamed = [&scenes](const std::string& name) {
        for (const QString& scene : scenes.currentScenes()) {
            if (scene.toStdString() == name) {
                return true;
            }
        }
        return false;
    };
    const auto userPresetColors = [&backend](std::uint32_t active, std::uint32_t inactive) {
        for (const PresetListExchangeInfo& preset : backend.presetListSelector()->getPresets(Selection::My)) {
            if (preset.name == QStringLiteral("Edge") && preset.activeColor == active &&
                preset.inactiveColor == inactive) {
                return true;
            }
        }
        return false;
    };
    const auto looper = [&assignments]() -> const FootswitchLooperFunction* {
        return qobject_cast<const FootswitchLooperFunction*>(assignments.list(0)->firstFunction());
    };
    const auto sceneFunction = [&assignments]() -> const FootswitchSceneFunction* {
        return qobject_cast<const FootswitchSceneFunction*>(assignments.list(1)->firstFunction());
    };
    // What the scene roads leave behind: the names before the report, and what it raised.
    std::vector<QString> namesBefore;
    std::optional<std::pair<Slot, QString>> renamed;
    std::optional<Slot> deleted;
    QObject::connect(&scenes, &ScenesManager::sceneNameChanged, &scenes,
                     [&renamed](Slot slot, const QString& name) { renamed.emplace(slot, name); });
    QObject::connect(&scenes, &ScenesManager::sceneDeleted, &scenes, [&deleted](Slot slot) { deleted = slot; });
    // A function sent again to its place is updated where it stands, not replaced.
    const AbstractFootswitchFunction* held = nullptr;

    struct Road {
        const char* name;
        bool unsignedField; // a wire field: its largest number is 2^32 - 1; a document's is 2^31 - 1
        std::function<std::string(std::uint32_t)> report;
        std::function<bool(std::uint32_t)> arrived;
    };
    const Road roads[] = {
        {"scene loaded", true, [](std::uint32_t n) { return sceneLoadedReport(n); },
         [&](std::uint32_t n) { return scenes.currentSceneSlot() == static_cast<Slot>(n); }},
        {"scene moved", true,
         [](std::uint32_t n) {
             return withNumber("presetMessage { sceneMoved { oldSceneSlot: @ newSceneSlot: 3 } }", n);
         },
         [&](std::uint32_t) { return scenes.currentSceneSlot() == PresetSceneSlot::Scene4; }},
        {"scene created", true,
         [](std::uint32_t n) {
             return withNumber("presetMessage { sceneCreated { sceneSlot: @ sceneName: 'Edge @' } }", n);
         },
         [&](std::uint32_t n) { return sceneNamed("Edge " + std::to_string(n)); }},
        {"preset colours", true,
         [](std::uint32_t n) {
             return withNumber("presetMessage { presetFootswitchColorActiveChanged { value: @ } }", n);
         },
         [&](std::uint32_t n) { return presetSettings.presetFootswitchActiveColor() == static_cast<Rgb>(n); }},
        {"preset inactive colour", true,
         [](std::uint32_t n) {
             return withNumber("presetMessage { presetFootswitchColorInactiveChanged { value: @ } }", n);
         },
         [&](std::uint32_t n) { return presetSettings.presetFootswitchInactiveColor() == static_cast<Rgb>(n); }},
        {"user preset list colours", true,
         [](std::uint32_t n) {
             return withNumber("presetMessage { presetListResponse { listEnum: 1 record { displayName: 'Edge' "
                               "activeColor: @ inactiveColor: @ } } }",
                               n);
         },
         [&](std::uint32_t n) { return userPresetColors(n, n); }},
        {"song preset list", true,
         [](std::uint32_t n) {
             return withNumber("songMessage { songPresetListResponse { songSlot: 4 record { userPresetSlot: 1 "
                               "footswitchColor: @ presetSceneSlot: @ footswitchColorInactive: @ } } }",
                               n);
         },
         [&](std::uint32_t n) {
             const SongFootswitchAssignmentModel* place = song.getAssignment(0);
             return place->sceneSlot() == static_cast<Slot>(n) &&
                    place->activeFootswitchColor() == static_cast<Rgb>(n) &&
                    place->inactiveFootswitchColor() == static_cast<Rgb>(n);
         }},
        {"song place assigned", true,
         [](std::uint32_t n) {
             return withNumber("songMessage { songPresetAssigned { songSlot: 4 songPresetSlot: 2 userPresetSlot: 1 "
                               "footswitchColor: @ presetSceneSlot: @ footswitchColorInactive: @ } }",
                               n);
         },
         [&](std::uint32_t n) {
             const SongFootswitchAssignmentModel* place = song.getAssignment(1);
             return place->sceneSlot() == static_cast<Slot>(n) &&
                    place->activeFootswitchColor() == static_cast<Rgb>(n) &&
                    place->inactiveFootswitchColor() == static_cast<Rgb>(n);
         }},
        {"looper state and place", true,
         [](std::uint32_t n) {
             return withNumber("looperMessage { LooperDataChanged { voldB: -20 positionEnum: @ stateEnum: @ } }", n);
         },
         [&](std::uint32_t n) {
             const vlx::LooperData& data = backend.looperManager()->looperData();
             return data.state == static_cast<vlx::LooperState>(n) &&
                    data.position == static_cast<vlx::BVSLooperPosition>(n);
         }},
        {"looper function", false, [](std::uint32_t n) { return assignmentReport(0, looperDocument(n)); },
         [&](std::uint32_t n) {
             const FootswitchLooperFunction* function = looper();
             return function != nullptr && function->looperType() == static_cast<LooperFunctionTypes::Type>(n) &&
                    function->colorA() == static_cast<Rgb>(n) && function->colorB() == static_cast<Rgb>(n) &&
                    function->switchType() == static_cast<SwitchTypes::ActivationMethod>(n) &&
                    function->switchLink() == static_cast<SwitchLink::Link>(n);
         }},
        {"scene function", false, [](std::uint32_t n) { return assignmentReport(1, sceneDocument(n)); },
         [&](std::uint32_t n) {
             const FootswitchSceneFunction* function = sceneFunction();
             return function != nullptr && function->sceneSlot() == static_cast<vlx::SceneSlot>(n) &&
                    function->colorA() == static_cast<Rgb>(n) &&
                    function->switchLink() == static_cast<SwitchLink::Link>(n);
         }},
        {"looper function again", false,
         [&](std::uint32_t n) {
             held = looper();
             return assignmentReport(0, looperDocument(n, "AGAIN"));
         },
         [&](std::uint32_t n) {
             const FootswitchLooperFunction* function = looper();
             return function != nullptr && function == held && function->label() == QStringLiteral("AGAIN") &&
                    function->looperType() == static_cast<LooperFunctionTypes::Type>(n) &&
                    function->colorB() == static_cast<Rgb>(n);
         }},
        {"scene function again", false,
         [&](std::uint32_t n) {
             held = sceneFunction();
             return assignmentReport(1, sceneDocument(n, true));
         },
         [&](std::uint32_t n) {
             const FootswitchSceneFunction* function = sceneFunction();
             return function != nullptr && function == held && function->ampControl1() &&
                    function->sceneSlot() == static_cast<vlx::SceneSlot>(n) &&
                    function->colorB() == static_cast<Rgb>(n);
         }},
        {"song place changed", true,
         [](std::uint32_t n) {
             return withNumber("songMessage { songPresetChanged { record { songSlot: 4 songPresetSlot: 3 "
                               "userPresetSlot: 1 footswitchColor: @ presetSceneSlot: @ footswitchColorInactive: @ "
                               "} } }",
                               n);
         },
         [&](std::uint32_t n) {
             const SongFootswitchAssignmentModel* place = song.getAssignment(2);
             return place->sceneSlot() == static_cast<Slot>(n) &&
                    place->activeFootswitchColor() == static_cast<Rgb>(n) &&
                    place->inactiveFootswitchColor() == static_cast<Rgb>(n);
         }},
        // A slot past the names renames and removes none of them, in the scene manager and in
        // the preset lists' scene rows alike.
        {"scene renamed", true,
         [&](std::uint32_t n) {
             namesBefore = scenes.currentScenes();
             renamed.reset();
             return withNumber("presetMessage { sceneNameSet { sceneSlot: @ sceneName: 'Renamed @' } }", n);
         },
         [&](std::uint32_t n) {
             const QString name = QString::fromStdString("Renamed " + std::to_string(n));
             return renamed == std::make_pair(static_cast<Slot>(n), name) && scenes.currentScenes() == namesBefore;
         }},
        {"scene deleted", true,
         [&](std::uint32_t n) {
             namesBefore = scenes.currentScenes();
             deleted.reset();
             return withNumber("presetMessage { sceneDeleted { sceneSlot: @ } }", n);
         },
         [&](std::uint32_t n) { return deleted == static_cast<Slot>(n) && scenes.currentScenes() == namesBefore; }},
    };

    // The LED each footswitch was last drawn with.
    std::map<int, int> leds;
    FootswitchDisplayUpdater& display = *backend.footswitchDisplayUpdater();
    QObject::connect(&display, &FootswitchDisplayUpdater::ledUpdated, &display,
                     [&leds](int index, int color, int) { leds[index] = color; });
    FootswitchUiModel& footswitches = *backend.footswitchUiModel();

    SongPresetFootswitchLedData led;
    led.setAssignment(song.getAssignment(1));
    led.setFootswitchSettings(backend.globalSettings()->footswitchSettings());
    led.setPresetSettings(&presetSettings);
    led.setPresetDataProvider(backend.presetNavigator());
    led.setPresetListProvider(backend.presetListSelector());
    for (const std::uint32_t number : {kLargestSigned, kLargestUnsigned}) {
        for (const Road& road : roads) {
            if (number == kLargestUnsigned && !road.unsignedField) {
                continue;
            }
            const std::string name = std::string(road.name) + " " + std::to_string(number);
            ASSERT_TRUE(edge.outbox.send(road.report(number))) << name;
            EXPECT_TRUE(waitFor([&] { return road.arrived(number); })) << name;
        }
        // Every footswitch drawn with the numbers in place: in the preset layout, in the song
        // layout (footswitches 1, 2 and 3 show the song's places 0, 1 and 2, each lit with its own
        // colour) and in the effect layout (footswitches 0 and 1 show the looper and the scene
        // function).
        const Rgb value = static_cast<Rgb>(number);
        display.refreshDisplay();
        footswitches.setSongsModeActive(true, false);
        ASSERT_EQ(footswitches.footswitchType(3), FootswitchType::SongPreset) << number;
        leds.clear();
        display.refreshDisplay();
        for (const int footswitch : {1, 2, 3}) {
            EXPECT_EQ(leds[footswitch], static_cast<int>(value)) << number << " footswitch " << footswitch;
        }
        footswitches.setSongsModeActive(false, false);
        footswitches.onModeLayoutChanged(ModeLayout::Effect);
        ASSERT_EQ(footswitches.footswitchType(0), FootswitchType::Effect) << number;
        ASSERT_EQ(footswitches.footswitchType(1), FootswitchType::Effect) << number;
        leds.clear();
        display.refreshDisplay();
        // The documents went with the largest signed number only; both functions show their own
        // colours.
        for (const int footswitch : {0, 1}) {
            EXPECT_EQ(leds[footswitch], static_cast<int>(kLargestSigned)) << number << " footswitch " << footswitch;
        }
        footswitches.onModeLayoutChanged(ModeLayout::Preset);
        display.refreshDisplay();

        // The song place's LED: its own colour where it has one, the preset's for Default, and
        // no shade of a number without a name.
        EXPECT_EQ(led.ledColor(value, value, true), value) << number;
        EXPECT_EQ(led.ledColor(FootswitchColors::Default, FootswitchColors::Default, false), value) << number;
        EXPECT_EQ(led.ledColor(FootswitchColors::Dim, value, true), FootswitchColors::Off) << number;
        (void)led.color();
        if (const FootswitchSceneFunction* function = sceneFunction()) {
            (void)function->name();
            (void)function->active();
        }
    }
}

} // namespace
