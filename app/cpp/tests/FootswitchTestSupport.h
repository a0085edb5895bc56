/*
 * Records what a footswitch function object emits, so that a test can compare the order and values
 * of its signals with a list of strings. A FunctionSignalLog is connected on construction and
 * fills two lists, one of text entries and one of the records carried by dataChanged. Emissions
 * that are posted and not sent at once reach the log after runPostedEvents. The two builders make
 * minimal MIDI and scene records to feed in.
 */
#pragma once

// Test helpers of the footswitch models: a log of a function object's signals in the order they
// came, and record builders.

#include "FakeAssignmentServices.h"

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>

#include "FootswitchFunctions/AbstractFootswitchFunction.h"

// Each signal of the base as "<name> <value>"; `dataChanged` as "dataChanged".
class FunctionSignalLog {
public:
    // The lambdas capture this and are connected without a context object, so destroying the log
    // does not disconnect them: the log must outlive the last emission of the function. Enum
    // arguments convert to int, so the entries show numbers.
    explicit FunctionSignalLog(AbstractFootswitchFunction& function) {
        auto* f = &function;
        QObject::connect(f, &AbstractFootswitchFunction::labelChanged,
                         [this](const QString& v) { add("labelChanged " + v.toStdString()); });
        QObject::connect(f, &AbstractFootswitchFunction::colorAChanged,
                         [this](int v) { add("colorAChanged " + std::to_string(v)); });
        QObject::connect(f, &AbstractFootswitchFunction::colorBChanged,
                         [this](int v) { add("colorBChanged " + std::to_string(v)); });
        QObject::connect(f, &AbstractFootswitchFunction::switchTypeChanged,
                         [this](int v) { add("switchTypeChanged " + std::to_string(v)); });
        QObject::connect(f, &AbstractFootswitchFunction::switchLinkChanged,
                         [this](int v) { add("switchLinkChanged " + std::to_string(v)); });
        QObject::connect(f, &AbstractFootswitchFunction::activeChanged,
                         [this](bool v) { add(std::string("activeChanged ") + (v ? "true" : "false")); });
        // The record is stored beside its entry, so a test can check the content as well as the
        // position in the order.
        QObject::connect(f, &AbstractFootswitchFunction::dataChanged, [this](const vlx::FootswitchFunction& r) {
            records.push_back(r);
            add("dataChanged");
        });
    }

    void add(std::string entry) { entries.push_back(std::move(entry)); }
    // Empties the entries, so the next call returns what came since this one; records is left as
    // it is and keeps growing.
    std::vector<std::string> take() { return std::exchange(entries, {}); }

    std::vector<std::string> entries;
    std::vector<vlx::FootswitchFunction> records;
};

// Runs the posted zero-delay emissions.
inline void runPostedEvents() {
    // The second pass is for work that handlers of the first pass posted in turn.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Sets the controller number and label and leaves the other fields at their defaults.
inline vlx::FtswMidiFunction midiRecord(std::uint32_t cc, const std::string& label = {}) {
    vlx::FtswMidiFunction r;
    r.cc = cc;
    r.customLabel = label;
    return r;
}

// The plain number is wrapped in the SceneSlot type that the record needs.
inline vlx::FtswSceneFunction sceneRecord(std::int32_t slot) {
    vlx::FtswSceneFunction r;
    r.sceneSlot = vlx::SceneSlot{slot};
    return r;
}
