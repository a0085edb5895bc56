#pragma once

// A DAW-control service for the tests: every command it is asked to send is recorded as text
// ("click", "rtz on", ...), and every subscription is kept by report name ("click", "preRoll",
// "punchIn", "loop", "returnToZero", "stop", "play", "record") for the test to play.

#include "ConnectionManager/ManagerInterfaces.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class FakeDawModeService : public IDawModeManager {
public:
    std::vector<std::string> sent;
    std::map<std::string, std::function<void(bool)>> reports;

    void sendDawClick() override { sent.push_back("click"); }
    void sendDawPreRoll() override { sent.push_back("preRoll"); }
    void sendDawPunchIn() override { sent.push_back("punchIn"); }
    void sendDawLoop() override { sent.push_back("loop"); }
    void sendDawReturnToZero(bool pressed) override { sent.push_back(pressed ? "rtz on" : "rtz off"); }
    void sendDawStop() override { sent.push_back("stop"); }
    void sendDawPlay() override { sent.push_back("play"); }
    void sendDawRecord() override { sent.push_back("record"); }

#define FAKE_DAW_REPORT(subscribe, name)                                                                               \
    QMetaObject::Connection subscribe(QObject*, std::function<void(bool)> callback) override {                         \
        reports[name] = std::move(callback);                                                                           \
        return {};                                                                                                     \
    }
    FAKE_DAW_REPORT(subscribeDawModeClickChanged, "click")
    FAKE_DAW_REPORT(subscribeDawModePreRollChanged, "preRoll")
    FAKE_DAW_REPORT(subscribeDawModePunchInChanged, "punchIn")
    FAKE_DAW_REPORT(subscribeDawModeLoopChanged, "loop")
    FAKE_DAW_REPORT(subscribeDawModeReturnToZeroChanged, "returnToZero")
    FAKE_DAW_REPORT(subscribeDawModeStopChanged, "stop")
    FAKE_DAW_REPORT(subscribeDawModePlayChanged, "play")
    FAKE_DAW_REPORT(subscribeDawModeRecordChanged, "record")
#undef FAKE_DAW_REPORT
};
