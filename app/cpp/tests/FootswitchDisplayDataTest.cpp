// The texts and layout of a footswitch button's little display, from its functions list, the
// signal chain and the looper, against fakes of the assignment, scene and looper services.

#include "source/DemoDevice/DemoDevice.h"

#include "FootswitchTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "ConnectionManager/ConnectionManager.h"
#include "FakeHidApi.h"
#include "FakeLooperReports.h"
#include "Footswitches/FootswitchDisplayData.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "Looper/LooperManager.h"
#include "SignalChain/SignalChainUiModel.h"

namespace {

using Format = AbstractFrontPanelItem::Formats;
using LooperState = vlx::LooperState;

struct DisplayFixture {
    FakeFootswitchAssignments service;
    FakeScenes scenes;
    FakeLooperReports looperService;
    LooperManager looper{&looperService};
    FakeHidApi hid;
    // Not connected: it stands in for every service of the (empty) signal chain.
    ConnectionManager settings{hid, vlx::demoDeviceFactory()};
    SignalChainUiModel chain{nullptr,   nullptr,   &settings, &settings, &settings, &settings,
                             &settings, &settings, &settings, &scenes,   nullptr,   nullptr};
    FootswitchFunctionsList list{&service, &scenes, nullptr, vlx::FootswitchAddress{4}};
    FootswitchDisplayData display;

    void state(LooperState looperState) {
        vlx::LooperData data;
        data.state = looperState;
        looperService.looperData.deliver(data);
    }
};

vlx::FtswLooperFunction looperRecord(vlx::LooperFunctionType type) {
    vlx::FtswLooperFunction r;
    r.looperType = type;
    return r;
}

vlx::FtswOnOffFunction onOff(std::size_t nodes) {
    vlx::FtswOnOffFunction r;
    for (std::size_t i = 0; i < nodes; ++i) {
        r.nodes.push_back({"G1", "ACD_Node" + std::to_string(i)});
    }
    return r;
}

} // namespace

TEST(FootswitchDisplayData, WithoutListOrChainItShowsNothing) {
    DisplayFixture f;
    f.list.setAssignments({midiRecord(1, "Lead")});
    f.display.setAssignments(&f.list);
    EXPECT_EQ(f.display.topText(), "");
    EXPECT_EQ(f.display.bottomText(), "");
    EXPECT_EQ(f.display.format(), Format::BigTopSmallBotFormat);
}

TEST(FootswitchDisplayData, TextsFollowTheFunctionsAndTheirCount) {
    vlx::FtswParameterChangeFunction missingNode;
    missingNode.groupId = "G1";
    missingNode.nodeId = "ACD_Gone";
    missingNode.parameterId = "gain";
    struct Case {
        const char* name;
        std::vector<vlx::FootswitchFunction> records;
        const char* top;
    };
    const std::vector<Case> cases{
        {"nothing assigned", {}, "+"},
        {"a label wins", {midiRecord(1, "Lead")}, "Lead"},
        {"three functions", {midiRecord(1), midiRecord(2), midiRecord(3)}, "MULTI"},
        {"on/off of two blocks", {onOff(2)}, "MULTI"},
        {"on/off of no block", {onOff(0)}, "N/A"},
        {"on/off of a block not in the chain", {onOff(1)}, "N/A"},
        {"parameter change of a block not in the chain", {missingNode}, "N/A"},
        {"amp control 1", {vlx::FtswAmpControl1Function{}}, "AMP CTRL 1"},
        {"tuner is not supported", {vlx::FtswTunerFunction{}}, "N/A"},
    };
    for (const Case& c : cases) {
        DisplayFixture f;
        f.list.setAssignments(c.records);
        f.display.setSignalChain(&f.chain);
        f.display.setAssignments(&f.list);
        EXPECT_EQ(f.display.topText(), c.top) << c.name;
        EXPECT_EQ(f.display.bottomText(), "") << c.name;
        EXPECT_EQ(f.display.format(), Format::BigTopSmallBotFormat) << c.name;
    }

    // A placeholder in place 1 ends the count: one function, named by itself.
    DisplayFixture f;
    f.list.setAssignments({midiRecord(1)});
    f.display.setSignalChain(&f.chain);
    f.display.setAssignments(&f.list);
    QSignalSpy top(&f.display, &FootswitchDisplayData::topTextChanged);
    f.service.reportChanged({vlx::FootswitchAddress{4}, 2}, midiRecord(3));
    EXPECT_EQ(f.display.topText(), f.list.firstFunction()->name());
    EXPECT_GE(top.count(), 1) << "a change of the list refreshes the texts";
}

TEST(FootswitchDisplayData, LooperHalvesNameWhatTheLooperDoes) {
    struct Case {
        const char* name;
        vlx::LooperFunctionType type;
        LooperState state;
        const char* top;
        const char* bottom;
        Format format;
    };
    const std::vector<Case> cases{
        {"play/stop playing", vlx::LooperFunctionType::PlayStop, LooperState::S_PLAY, "PLAYING", "STOP",
         Format::BigTopInvertedSmallBotFormat},
        {"play/stop stopped", vlx::LooperFunctionType::PlayStop, LooperState::S_STOP, "PLAY", "STOPPED",
         Format::SmallTopBigBotInvertedFormat},
        {"play/stop recording", vlx::LooperFunctionType::PlayStop, LooperState::S_RECORD, "PLAY", "STOP",
         Format::SmallTopSmallBotFormat},
        {"rec/dub overdubbing", vlx::LooperFunctionType::RecDub, LooperState::S_DUB, "RECORD", "OVERDUBBING",
         Format::SmallTopBigBotInvertedFormat},
        {"rec/dub recording", vlx::LooperFunctionType::RecDub, LooperState::S_RECORD, "RECORDING", "OVERDUB",
         Format::BigTopInvertedSmallBotFormat},
        {"undo", vlx::LooperFunctionType::Undo, LooperState::S_PLAY, "UNDO", "", Format::BigCenteredFormat},
        {"half speed", vlx::LooperFunctionType::HalfSpeed, LooperState::S_PLAY, "1/2 SPEED", "",
         Format::BigCenteredFormat},
    };
    for (const Case& c : cases) {
        DisplayFixture f;
        f.list.setAssignments({looperRecord(c.type)});
        f.display.setAssignments(&f.list);
        f.display.setSignalChain(&f.chain);
        EXPECT_EQ(f.display.topText(), "") << c.name << ": no looper manager";
        f.display.setLooperManager(&f.looper);
        QSignalSpy format(&f.display, &FootswitchDisplayData::formatChanged);
        f.state(c.state);
        EXPECT_EQ(format.count(), 1) << c.name << ": a looper report refreshes";
        EXPECT_EQ(f.display.topText(), c.top) << c.name;
        EXPECT_EQ(f.display.bottomText(), c.bottom) << c.name;
        EXPECT_EQ(f.display.format(), c.format) << c.name;
    }
}
