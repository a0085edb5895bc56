// The scenes manager with the connection manager's scene name list, the DAW mode manager, the
// block preset creator, each against a fake of its manager interface, and the Wi-Fi network list.
#include "Device/ScenesManager.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"
#include "ConnectionManager/SceneList.h"
#include "Device/BlockPresetCreator.h"
#include "Device/DawModeManager.h"
#include "FakeDawModeService.h"
#include "FakeScenesService.h"
#include "NodeLibraryFakes.h"
#include "SettingsPages/WifiNetworksListModel.h"

namespace {

// Slots count from 0, so slot(0) is Scene1 and slot(2) is Scene3. Slot 8 stands for the base
// scene, after the eight scene slots.
vlx::SceneSlot slot(int s) {
    return static_cast<vlx::SceneSlot>(s);
}

// Folding the names into one string lets a failed comparison print the whole list at once.
std::string joined(const std::vector<QString>& names) {
    std::string text;
    for (const QString& name : names) {
        text += (text.empty() ? "" : " ") + name.toStdString();
    }
    return text;
}

} // namespace

TEST(ScenesManager, SceneEventsKeepTheNamesAndTheCurrentSlot) {
    FakeScenesService fake;
    ScenesManager scenes(&fake);
    QSignalSpy changed(&scenes, &ScenesManager::currentPresetScenesChanged);
    QSignalSpy received(&scenes, &ScenesManager::currentPresetScenesReceived);
    QSignalSpy baseLoaded(&scenes, &ScenesManager::baseSceneLoadedChanged);
    QSignalSpy slotChanged(&scenes, &ScenesManager::currentSceneSlotChanged);
    EXPECT_EQ(scenes.currentSceneSlot(), PresetSceneSlot::BaseScene);
    EXPECT_TRUE(scenes.baseSceneLoaded());

    // The response to a list request raises both signals: received for the answer itself and
    // changed for the new names.
    fake.sceneListResponse({"A", "B", "C"});
    EXPECT_EQ(joined(scenes.currentScenes()), "A B C");
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(changed.count(), 1);

    fake.sceneCreated(slot(1), "D"); // appended whatever the slot
    fake.sceneNameChanged(slot(0), "A2");
    fake.sceneNameChanged(slot(7), "ghost"); // beyond the names: signal only
    fake.sceneDeleted(slot(1));
    fake.sceneDeleted(slot(6));
    // Starting from A B C, the events give A B C D, then A2 B C D, then A2 C D. The rename at slot
    // 7 and the deletion at slot 6 lie beyond the names and alter nothing.
    EXPECT_EQ(joined(scenes.currentScenes()), "A2 C D");
    EXPECT_EQ(changed.count(), 4); // created, renamed 0, deleted 1

    // The base scene event notifies even when nothing changed.
    fake.sceneLoaded(slot(8), "");
    // The base scene was already current, so the slot signal stays silent while
    // baseSceneLoadedChanged fires all the same. A listener to the latter must accept repeated
    // values.
    EXPECT_EQ(slotChanged.count(), 0);
    ASSERT_EQ(baseLoaded.count(), 1);
    EXPECT_TRUE(baseLoaded.takeFirst()[0].toBool());
    fake.sceneLoaded(slot(2), "D");
    EXPECT_EQ(scenes.currentSceneSlot(), PresetSceneSlot::Scene3);
    EXPECT_FALSE(scenes.baseSceneLoaded());
    EXPECT_EQ(slotChanged.count(), 1);

    // A partial load returns to the base scene; a device-reported load leaves it to the device.
    LoadedPresetInfo reported;
    scenes.onPresetLoaded(reported);
    EXPECT_EQ(scenes.currentSceneSlot(), PresetSceneSlot::Scene3);
    LoadedPresetInfo partial;
    partial.partially = true;
    scenes.onPresetLoaded(partial);
    EXPECT_EQ(scenes.currentSceneSlot(), PresetSceneSlot::BaseScene);
    // One change came from loading slot 2 and one from the partial load; the device-reported load
    // added none.
    EXPECT_EQ(slotChanged.count(), 2);
}

TEST(ScenesManager, TheCurrentSceneFollowsMoves) {
    struct Case {
        int current, from, to;
        int expected; // -1: unchanged, no signal
    };
    // Moving a scene from below the current one to its place or beyond shifts the current slot
    // down: with 3 current, 1->5 gives 2. The opposite direction shifts it up, so 5->1 gives 4.
    // Moving the current scene takes the slot along, as in 3->6. Moves that stay on one side
    // change nothing, and the base scene at 8 lies outside the range of any scene move.
    const Case cases[] = {
        {3, 1, 5, 2}, {3, 5, 1, 4}, {3, 3, 6, 6}, {3, 4, 6, -1}, {3, 0, 2, -1},
        {3, 1, 3, 2}, {3, 6, 3, 4}, {3, 3, 0, 0}, {8, 0, 7, -1},
    };
    for (const Case& c : cases) {
        FakeScenesService fake;
        ScenesManager scenes(&fake);
        fake.sceneListResponse({"A", "B", "C", "D", "E", "F", "G"});
        fake.sceneLoaded(slot(c.current), "");
        // The spies are attached after the starting scene is loaded, so they count only what the
        // move causes.
        QSignalSpy slotChanged(&scenes, &ScenesManager::currentSceneSlotChanged);
        QSignalSpy moved(&scenes, &ScenesManager::sceneMoved);
        fake.sceneMoved(slot(c.from), slot(c.to));
        const std::string name =
            "current " + std::to_string(c.current) + " move " + std::to_string(c.from) + "->" + std::to_string(c.to);
        // The move itself is announced even where the current slot stays the same.
        EXPECT_EQ(moved.count(), 1) << name;
        EXPECT_EQ(scenes.currentSceneSlot(), c.expected < 0 ? c.current : c.expected) << name;
        EXPECT_EQ(slotChanged.count(), c.expected < 0 ? 0 : 1) << name;
        EXPECT_EQ(joined(scenes.currentScenes()), "A B C D E F G") << name; // names stay in place
    }
}

TEST(ScenesManager, RequestsAndTheirGuards) {
    FakeScenesService fake;
    ScenesManager scenes(&fake);
    scenes.loadBaseScene(); // the base scene is current: nothing
    // These are the names held by the service. No list response has been sent, so the index check
    // below has to use them and not the manager's own copy.
    fake.names = {"A", "B"};
    scenes.loadSceneByIndex(2); // beyond the service's names
    scenes.loadSceneByIndex(-1);
    scenes.loadSceneByIndex(1);
    // Requesting a scene does not make it current; the service's report does. Only after this
    // event is index 1 refused as already loaded.
    fake.sceneLoaded(slot(1), "B");
    scenes.loadSceneByIndex(1); // current: nothing
    // Scene 1 is current now, so this request goes out, as slot 8. The fake reports nothing back,
    // so the slot does not change for the calls that follow.
    scenes.loadBaseScene();
    scenes.loadScene(PresetSceneSlot::Scene1);
    scenes.renameScene(PresetSceneSlot::Scene2, "Lead");
    scenes.moveScene(PresetSceneSlot::Scene1, PresetSceneSlot::Scene2);
    scenes.deleteScene(PresetSceneSlot::Scene2);
    // Calls stopped by a guard leave no entry: the first loadBaseScene, indexes 2 and -1, and the
    // second request for index 1.
    EXPECT_EQ(fake.requests, (std::vector<std::string>{"loadScene 1", "loadScene 8", "loadScene 0",
                                                       "setSceneName 1 Lead", "moveScene 0 1", "deleteScene 1"}));

    fake.sceneListResponse({"1", "2", "3", "4", "5", "6", "7"});
    EXPECT_FALSE(scenes.scenesLimitReached());
    // Seven names are still below the limit; the created scene makes eight, one for each scene
    // slot.
    fake.sceneCreated(slot(7), "8");
    EXPECT_TRUE(scenes.scenesLimitReached());
}

TEST(SceneList, OperationsOnTheNameList) {
    struct Case {
        const char* what;
        std::function<void(SceneList&)> apply;
        const char* expected;
    };
    // A move takes the name out first and then inserts it at the target position: moving 0 to 2
    // turns A B C D into B C D and then B C A D. Index 4 is one past the end of four names, so
    // move and removeAt ignore it and do not treat it as the end.
    const std::vector<Case> cases{
        {"move 0 to 2", [](SceneList& l) { l.move(0, 2); }, "B C A D"},
        {"move 3 to 1", [](SceneList& l) { l.move(3, 1); }, "A D B C"},
        {"move beyond", [](SceneList& l) { l.move(1, 4); }, "A B C D"},
        {"remove 1", [](SceneList& l) { l.removeAt(1); }, "A C D"},
        {"remove beyond", [](SceneList& l) { l.removeAt(4); }, "A B C D"},
        {"rename 3", [](SceneList& l) { l.rename(3, "Z"); }, "A B C Z"},
        {"rename beyond", [](SceneList& l) { l.rename(9, "Z"); }, "A B C D"},
        {"append", [](SceneList& l) { l.append("E"); }, "A B C D E"},
        {"reset", [](SceneList& l) { l.reset({"X"}); }, "X"},
    };
    for (const Case& c : cases) {
        SceneList list;
        // Each case gets a new list with the same four names, so the results do not depend on the
        // order of the table.
        list.reset({"A", "B", "C", "D"});
        c.apply(list);
        EXPECT_EQ(joined(list.names()), c.expected) << c.what;
    }
    SceneList list;
    list.reset({"A"});
    EXPECT_EQ(list.nameAt(0), "A");
    // An index past the end yields an empty name, which callers cannot tell apart from a scene
    // whose name is empty.
    EXPECT_EQ(list.nameAt(1), "");
}

TEST(SceneList, ReadersGetWholeCopiesWhileAnotherThreadWrites) {
    SceneList list;
    std::thread writer([&list] {
        for (int i = 0; i < 2000; ++i) {
            // Appending comes first, so position 0 exists whenever the move and the removal below
            // run.
            list.append(QStringLiteral("scene"));
            list.move(0, 0);
            if (i % 3 == 0) {
                list.removeAt(0);
            }
        }
    });
    std::size_t last = 0;
    for (int i = 0; i < 2000; ++i) {
        // The names are checked on a local copy, so the writer cannot change them during the inner
        // loop. A torn or half-moved entry would show up as a different name.
        const std::vector<QString> copy = list.names();
        for (const QString& name : copy) {
            ASSERT_EQ(name, QStringLiteral("scene"));
        }
        last = copy.size();
    }
    writer.join();
    // The bound relies on the writer's iteration count. Of 2000 rounds, 667 remove a name, leaving
    // 1333, and the last round (1999 % 3 = 1) only appends, so no earlier moment had more. With
    // 1999 rounds the list would end at 1332 after briefly holding 1333, and a reader could catch
    // the larger size.
    EXPECT_LE(last, list.names().size());
}

TEST(DawModeManager, EachReportSetsItsOwnStateAndNotifiesOnChangeOnly) {
    FakeDawModeService fake;
    DawModeManager daw(&fake);
    // Building the manager registers one callback per state. The keys in the table below must
    // match the fake's, since reports.at() throws on an unknown one.
    ASSERT_EQ(fake.reports.size(), 8u);
    const std::map<std::string, bool (DawModeManager::*)() const> accessors{
        {"click", &DawModeManager::clickActive},      {"preRoll", &DawModeManager::preRollActive},
        {"punchIn", &DawModeManager::punchInActive},  {"loop", &DawModeManager::loopActive},
        {"returnToZero", &DawModeManager::returnToZeroActive}, {"stop", &DawModeManager::stopActive},
        {"play", &DawModeManager::playActive},        {"record", &DawModeManager::recordActive}};
    QSignalSpy changed(&daw, &DawModeManager::dawModeStateChanged);
    for (const auto& [name, accessor] : accessors) {
        for (const auto& [other, otherAccessor] : accessors) {
            // All eight states must be off as a round begins, which relies on the false report
            // near the end of the round before.
            EXPECT_FALSE((daw.*otherAccessor)()) << "before " << name << ": " << other;
        }
        fake.reports.at(name)(true);
        fake.reports.at(name)(true); // unchanged: no second signal
        EXPECT_TRUE((daw.*accessor)()) << name;
        EXPECT_EQ(changed.count(), 1) << name;
        fake.reports.at(name)(false);
        // Two true reports count once and the false report once more, which makes 2; clearing the
        // spy lets the next round count from zero.
        EXPECT_EQ(changed.count(), 2) << name;
        changed.clear();
    }

    daw.sendDawClick();
    daw.sendDawPreRoll();
    daw.sendDawPunchIn();
    daw.sendDawLoop();
    // Return to zero is the one command here that takes a state, and both values have to reach the
    // service as separate messages.
    daw.sendDawReturnToZero(true);
    daw.sendDawReturnToZero(false);
    daw.sendDawStop();
    daw.sendDawPlay();
    daw.sendDawRecord();
    EXPECT_EQ(fake.sent, (std::vector<std::string>{"click", "preRoll", "punchIn", "loop", "rtz on", "rtz off", "stop",
                                                   "play", "record"}));
}

namespace {

// The node library's block-preset fake, also recording the requests this creator makes.
class RecordingBlockPresets : public FakeBlockPresetManager {
public:
    // All requests go into one list in call order, so a test can check their sequence across the
    // different kinds.
    std::vector<std::string> made;
    // This and the overrides below do not call the base class, so a request is recorded and
    // triggers no report back to the creator.
    void getNodeDefaultDisplayNames(const QString& modelId) override {
        made.push_back("names " + modelId.toStdString());
    }
    void saveBlockPreset(const NodeId& node, const QString& name) override {
        made.push_back("save " + node.toString().toStdString() + " " + name.toStdString());
    }
    void updateBlockPreset(const NodeId& node, unsigned int index) override {
        made.push_back("update " + node.toString().toStdString() + " " + std::to_string(index));
    }
    void renameBlockPreset(const QString& modelId, unsigned int index, const QString& name) override {
        made.push_back("rename " + modelId.toStdString() + " " + std::to_string(index) + " " + name.toStdString());
    }
};

// Makes count presets called prefix0, prefix1 and so on. deviceList puts an opening entry before
// them that is not a preset name and does not count towards the limit.
std::vector<vlx::BlockPresetData> presetsNamed(int count, const std::string& prefix) {
    std::vector<std::pair<std::string, bool>> presets;
    for (int i = 0; i < count; ++i) {
        presets.emplace_back(prefix + std::to_string(i), false);
    }
    return deviceList(false, presets);
}

} // namespace

TEST(BlockPresetCreator, NamesFollowTheDeviceAndTheLimitCountsAllModels) {
    RecordingBlockPresets fake;
    BlockPresetCreator creator(&fake);
    EXPECT_EQ(creator.property("totalBlockPresetsLimit").toInt(), 500);
    QSignalSpy received(&creator, &BlockPresetCreator::blockPresetNamesReceived);

    fake.reportUpdated("Amp", deviceList(false, {})); // the opening entry alone: no names
    EXPECT_TRUE(creator.getPresetsForBlock("Amp").isEmpty());
    // The signal follows any update for a model, even one that brings no names, so a screen
    // waiting for an answer still gets one.
    ASSERT_EQ(received.count(), 1);
    // An update replaces what was held for that model. The names keep the order of the device, and
    // the differing flags have no effect on them.
    fake.reportUpdated("Amp", deviceList(false, {{"Crunch", false}, {"Lead", true}}));
    EXPECT_EQ(creator.getPresetsForBlock("Amp"), (QStringList{"Crunch", "Lead"}));
    EXPECT_EQ(received.last()[1].toStringList(), (QStringList{"Crunch", "Lead"}));
    EXPECT_TRUE(creator.getPresetsForBlock("Never").isEmpty());

    // 300 + 199 = 499 presets over both models, one below the limit. Were the two opening entries
    // counted as well, the total would be 501 and the limit already reached.
    fake.reportAll({{"Drive", presetsNamed(300, "d")}, {"Delay", presetsNamed(199, "e")}});
    EXPECT_TRUE(creator.getPresetsForBlock("Amp").isEmpty()); // gone with the new map
    EXPECT_FALSE(creator.blockPresetsLimitReached());         // 499
    EXPECT_EQ(received.count(), 2);                           // the whole map brings no signal
    // Delay's 199 names are exchanged for 200 and not added to, so the total is 300 + 200 = 500.
    // Reaching the limit exactly is enough.
    fake.reportUpdated("Delay", presetsNamed(200, "e"));
    EXPECT_TRUE(creator.blockPresetsLimitReached()); // 500

    const NodeId node("Amp1", "G1");
    creator.saveBlockPreset(node, "Mine");
    creator.updateBlockPreset(node, 2);
    creator.renameBlockPreset("Amp", 1, "New");
    creator.requestPresetsForBlock("Amp");
    // The expected text is built with the node's own toString(), so the test does not depend on
    // how a node id is written out.
    EXPECT_EQ(fake.made, (std::vector<std::string>{"save " + node.toString().toStdString() + " Mine",
                                                   "update " + node.toString().toStdString() + " 2", "rename Amp 1 New",
                                                   "names Amp"}));
    EXPECT_EQ(creator.getPresetsForBlock("Drive").size(), 300); // requests change no names
}

namespace {

// The signal strength is fixed at 40 so that the signal role has a known value to return.
vlx::WifiNetworkInfo network(const std::string& ssid, int security, bool saved = false) {
    vlx::WifiNetworkInfo n;
    n.ssid = ssid;
    n.security = vlx::WifiSecurity{static_cast<std::uint32_t>(security)};
    n.isSaved = saved;
    n.rss = 40;
    return n;
}

std::string ssids(const WifiNetworksListModel& list) {
    std::string text;
    for (int row = 0; row < list.rowCount(); ++row) {
        text += (text.empty() ? "" : " ") + list.data(list.index(row), Qt::DisplayRole).toString().toStdString();
    }
    return text;
}

} // namespace

TEST(WifiNetworksListModel, PasswordNeedAndRemovalByNameAndSecurity) {
    WifiNetworksListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    // Security 1 is the open kind and needs no password, and neither does a saved network such as
    // "home" in row 1. Every other row asks for one, including "odd" with security 0. The two
    // extra "home" rows are there for the removal below.
    list.setNetworks({network("open", 1), network("home", 3, true), network("odd", 0), network("cafe", 2),
                      network("home", 3), network("home", 2)});
    struct Case {
        int row;
        bool requiresPassword;
    };
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        EXPECT_EQ(list.data(list.index(c.row), WifiNetworksListModel::RequiresPasswordRole).toBool(),
                  c.requiresPassword)
            << ssids(list) << " row " << c.row;
    }
    EXPECT_EQ(list.data(list.index(0), WifiNetworksListModel::SignalRole).toUInt(), 40u);
    // Six networks occupy rows 0 to 5, so row 6 has no valid index and gives an invalid value.
    EXPECT_FALSE(list.data(list.index(6), Qt::DisplayRole).isValid());

    list.removeNetwork(network("cafe", 3)); // same name, other security: nothing
    EXPECT_EQ(ssids(list), "open home odd cafe home home");
    // The match looks at name and security and ignores the saved flag: this argument is not saved,
    // yet it removes the saved entry in row 1.
    list.removeNetwork(network("home", 3)); // the first of the two rows of that network only
    EXPECT_EQ(ssids(list), "open odd cafe home home");
    // Row 3 is the former row 4, "home" with security 3 but not saved. That it asks for a password
    // shows that the saved row is the one that went.
    EXPECT_TRUE(list.data(list.index(3), WifiNetworksListModel::RequiresPasswordRole).toBool());
    list.setNetworks({});
    EXPECT_EQ(list.rowCount(), 0);
    // The two setNetworks calls account for both resets. Removing a network must be announced as a
    // row removal, which lets a view keep its place in the list.
    EXPECT_EQ(resets.count(), 2);
}
