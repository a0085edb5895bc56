// A stand-in for the main screen, so that the program runs without the product's screens. It
// logs what it sees through the back end and quits:
// - at once without "--demo" (and never with "--stay-open");
// - with "--demo", once the simulated device's user presets are listed and one has been loaded.
// It also logs each device message the snackbar would show ("snackbar: " and its text).
import QtQuick 2.15
import QtQuick.Window 2.15
import Velmar.Enums 1.0
import Velmar.Mailbox 1.0

Window {
    id: root
    width: 320
    height: 200
    visible: true

    readonly property var args: Qt.application.arguments
    readonly property bool demo: args.indexOf("--demo") >= 0
    readonly property bool stayOpen: args.indexOf("--stay-open") >= 0
    readonly property var userList: presetListSelector.getPresetsModel(Selection.My)
    readonly property int loadRow: 2
    property int step: 0
    property int loadDisplayIndex: -1
    property int elapsedMs: 0

    function report(text) {
        backend.logInfo("Fixture screen: " + text)
    }

    Component.onCompleted: {
        report("root context: backend=" + (backend !== null) + " imageHelper=" + (imageHelper !== null)
               + " portal=" + (portal !== null) + " presetListSelector=" + (presetListSelector !== null)
               + " presetNavigator=" + (presetNavigator !== null)
               + " presetsListFilterModel=" + (presetsListFilterModel !== null)
               + " songsListFilterModel=" + (songsListFilterModel !== null)
               + " blockPlaceholderImagePath=" + blockPlaceholderImagePath
               + " isRunningOnHardware=" + isRunningOnHardware
               + " isTouchZoneHighlightingEnabled=" + isTouchZoneHighlightingEnabled
               + " usingHardwareAssets=" + usingHardwareAssets + " appVersion=" + appVersion
               + " appBuildNumber=" + appBuildNumber + " appUrlScheme=" + appUrlScheme)
    }

    Mailbox {
        tags.include: ["hardware"]
        onMessageChanged: {
            if (!isEmpty) {
                root.report("snackbar: " + message.text)
            }
        }
    }

    Timer {
        interval: 50
        repeat: true
        running: true
        onTriggered: {
            root.elapsedMs += interval
            if (root.stayOpen) {
                return
            }
            if (!root.demo) {
                Qt.quit()
                return
            }
            if (root.elapsedMs > 30000) {
                backend.logCritical("Fixture screen: the simulated device did not answer in time")
                Qt.exit(3)
                return
            }
            if (root.step === 0 && root.userList.size >= 10) {
                root.report(root.userList.size + " user presets listed")
                root.loadDisplayIndex = root.userList.getDisplayIndex(root.loadRow)
                presetNavigator.loadPreset(Selection.My, root.loadDisplayIndex)
                root.step = 1
            } else if (root.step === 1 && presetNavigator.currentDisplayIndex === root.loadDisplayIndex
                       && presetNavigator.currentPresetType === Selection.My) {
                root.report("loaded user preset " + root.loadDisplayIndex + " \""
                            + root.userList.getListItemName(root.loadRow) + "\"")
                root.step = 2
                Qt.quit()
            }
        }
    }
}
