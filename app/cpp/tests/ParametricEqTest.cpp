// The parametric-EQ bands over a block's parameter objects: the bands each model id gets, the
// fourth-order Q map and the order's cutoff factor, forced and unforced recomputation, the
// combined response, and the five-band EQ's filter-type switch and assignment lists.

#include "ParameterTestSupport.h"

#include <set>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "Parameters/ParametersModel.h"
#include "Parameters/ParametricEq.h"

namespace {

using FilterType = ParametricEqBandModel::FilterType;
using FilterOrder = ParametricEqBandModel::FilterOrder;

// The last argument is a fraction of the range, not a value in its units: 0.25 on -12..12 stands
// for -12 + 0.25 * 24 = -6.
ParameterEntry knob(const std::string& id, float min, float max, float normalized) {
    return {id, knobDescription(min, max, 0.01f, normalized)};
}

// The flag is stored directly as the switch position, so false selects "Off" and true selects
// "On", the second item.
ParameterEntry toggle(const std::string& id, bool on) {
    vlx::TwoPositionSwitchControlData data;
    data.displayListItems = listItems({"Off", "On"});
    data.displayData.position = on;
    return {id, data};
}

// Member order matters: translator keeps the address of translation and panel that of translator,
// so each must be constructed before the one that uses it and destroyed after it. Tests declare
// their list models after the fixture for the same reason.
struct EqFixture {
    FakeTranslation translation;
    Translator translator{&translation};
    ParametersModel panel{nullptr, nullptr, nullptr, &translator};

    // Knob ranges: frequency 20..20000 Hz, gain -12..12 dB, Q 0.1..10.
    void build(const std::string& modelId, const std::vector<ParameterEntry>& entries) {
        // The fake translation is filled before the panel builds its parameters, so ranges and
        // item names are there when they are looked up. Two-position switches match neither branch
        // and register nothing.
        for (const auto& [id, control] : entries) {
            if (const auto* k = std::get_if<vlx::KnobControlData>(&control)) {
                translation.ranges[id] = {k->displayRange.min, k->displayRange.max};
            }
            if (const auto* m = std::get_if<vlx::MultiControlData>(&control)) {
                for (const DisplayNames& item : m->displayListItems) {
                    // Names are appended, so building twice on one fixture with the same ids would
                    // double the item lists.
                    translation.entries[id].push_back(item.name32);
                }
            }
        }
        panel.setNode(NodeGroup{}, "eq", modelId, false);
        panel.buildParameters(entries);
    }

    // Each band starts as a peak (item 2 of the type list) with its gain at 0.75 of -12..12, which
    // is +6 dB. With six entries per band and one level knob, the block has 31 parameters.
    void buildFiveBand() {
        std::vector<ParameterEntry> entries;
        for (int n = 1; n <= 5; ++n) {
            const std::string p = "filter" + std::to_string(n);
            entries.push_back({p + "type", multiDescription({"High Pass", "Low Shelf", "Peak", "High Shelf", "Low Pass"}, 2)});
            // The fraction grows from 0.05 to 0.25 with n, so no two bands share a frequency.
            entries.push_back(knob(p + "frequency", 20, 20000, 0.05f * n));
            entries.push_back(knob(p + "gaindb", -12, 12, 0.75f));
            entries.push_back(knob(p + "q", 0.1f, 10, 0.1f));
            entries.push_back(toggle(p + "bypass", false));
            entries.push_back(toggle(p + "order", false));
        }
        entries.push_back(knob("leveldb", -12, 12, 0.5f));
        build("ACD_FiveBandParamEQ", entries);
    }
};

// An entry that is not an AbstractParameter becomes "null", so a wrong list shows up as a readable
// difference and not as a crash.
std::vector<std::string> idsOf(const std::vector<QVariant>& list) {
    std::vector<std::string> ids;
    for (const QVariant& v : list) {
        auto* p = qobject_cast<AbstractParameter*>(v.value<QObject*>());
        ids.push_back(p != nullptr ? p->id() : "null");
    }
    return ids;
}

} // namespace

TEST(ParametricEqBands, FourthOrderQAndTheOrdersCutoff) {
    EXPECT_NEAR(ParametricEqBandModel::fourthOrderQ(1.09f), 0.9f, 1e-5f);
    EXPECT_NEAR(ParametricEqBandModel::fourthOrderQ(10.0f), 3.1f, 1e-5f);
    // An input under the fixture's lowest Q of 0.1 comes back as 0.1.
    EXPECT_NEAR(ParametricEqBandModel::fourthOrderQ(0.05f), 0.1f, 1e-5f);
    // An eighth-order low-pass at 18000 Hz ends at 20000 Hz, the top of the frequency knobs'
    // range.
    EXPECT_FLOAT_EQ(ParametricEqBandModel::cutoffFor(FilterType::LOWPASS, FilterOrder::EIGHTH, 18000), 20000);
    // High-pass cutoffs move down instead: 25 Hz becomes about 20.035 Hz, a factor near 0.80.
    EXPECT_NEAR(ParametricEqBandModel::cutoffFor(FilterType::HIGHPASS, FilterOrder::FOURTH, 25), 20.035f, 0.01f);
    // A peak ignores the order and keeps its frequency.
    EXPECT_FLOAT_EQ(ParametricEqBandModel::cutoffFor(FilterType::PEAK, FilterOrder::EIGHTH, 18000), 18000);
}

TEST(ParametricEqBands, EachModelGetsItsBands) {
    EqFixture f;
    // The "gain" knob belongs to neither filter, which the id list of the second band confirms
    // below.
    f.build("ACD_HighLowPass", {knob("hpffrequency", 20, 20000, 0.1f), toggle("hpforder", true),
                                knob("lpffrequency", 20, 20000, 0.9f), knob("gain", -12, 12, 0.5f)});
    ParametricEqBandListModel list(QStringLiteral("ACD_HighLowPass"), &f.panel);
    // In Fatal mode a breach of Qt's item model rules ends the test program at once.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(list.eqType(), ParametricEqBandListModel::EqType::HIGHLOWPASS);
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.get(0)->filterType(), FilterType::HIGHPASS);
    EXPECT_EQ(list.get(0)->filterOrder(), FilterOrder::FOURTH);
    EXPECT_EQ(list.get(1)->filterType(), FilterType::LOWPASS);
    EXPECT_EQ(idsOf(list.get(1)->parameters()), (std::vector<std::string>{"lpffrequency"}));
    EXPECT_FLOAT_EQ(list.get(1)->q(), 0.7f); // no Q knob
    EXPECT_EQ(list.get(2), nullptr);
    EXPECT_EQ(list.get(-1), nullptr);
    EXPECT_EQ(list.indexOf(list.get(1)), 1);
    EXPECT_EQ(list.data(list.index(0), ParametricEqBandListModel::PointModelRole).value<ParametricEqBandModel*>(),
              list.get(0));

    EqFixture other;
    // A frequency knob alone earns no band: the model id decides.
    other.build("ACD_Chorus", {knob("frequency", 20, 20000, 0.5f)});
    ParametricEqBandListModel none(QStringLiteral("ACD_Chorus"), &other.panel);
    EXPECT_EQ(none.eqType(), ParametricEqBandListModel::EqType::UNKNOWN);
    EXPECT_EQ(none.rowCount(), 0);
}

TEST(ParametricEqBands, RecomputesWhenForcedOrChangedAndDrawsTheEnabledBands) {
    EqFixture f;
    f.build("ACD_NotchFilter", {knob("frequency", 20, 20000, 0.05f), knob("gaindb", -12, 12, 0.25f),
                                knob("q", 0.1f, 10, 0.5f)});
    ParametricEqBandListModel list(QStringLiteral("ACD_NotchFilter"), &f.panel);
    ParametricEqBandModel* band = list.get(0);
    ASSERT_NE(band, nullptr);
    // The notch is handled as a peak with negative gain, so the response at its centre equals the
    // gain, here -6 dB.
    EXPECT_EQ(band->filterType(), FilterType::PEAK);
    EXPECT_NEAR(band->gain(), -6.0f, 1e-3f);
    EXPECT_NEAR(list.getResponseAt(band->frequency()), -6.0f, 0.1f);

    QSignalSpy gains(band, &ParametricEqBandModel::gainChanged);
    // The values equal the current ones and the last argument does not force, so nothing is
    // recomputed or signalled.
    band->updateResponse(band->gain(), band->frequency(), band->q(), false);
    EXPECT_EQ(gains.count(), 0);
    band->gainParameter()->setPosition(6.0f); // the gain handler always recomputes
    ASSERT_EQ(gains.count(), 1);
    EXPECT_NEAR(list.getResponseAt(band->frequency()), 6.0f, 0.1f);

    // The block's own bypass is no band switch: a single band is always drawn.
    EXPECT_EQ(band->bypassParameter(), nullptr);
    EXPECT_TRUE(band->bandEnabled());
}

TEST(ParametricEqBands, TheFiveBandEqFollowsItsTypeListsAndOffersItsKnobs) {
    EqFixture f;
    f.buildFiveBand();
    ParametricEqBandListModel list(QStringLiteral("ACD_FiveBandParamEQ"), &f.panel);
    ASSERT_EQ(list.rowCount(), 5);
    ParametricEqBandModel* band3 = list.get(2);
    EXPECT_EQ(band3->filterType(), FilterType::PEAK);

    std::vector<std::string> order;
    QObject::connect(band3, &ParametricEqBandModel::filterTypeChanged, [&] { order.push_back("band type"); });
    QObject::connect(&list, &ParametricEqBandListModel::filterTypeChanged, [&] { order.push_back("list type"); });
    QObject::connect(&list, &ParametricEqBandListModel::paramChangeAssignmentParametersChanged,
                     [&] { order.push_back("param-change list"); });
    QObject::connect(&list, &ParametricEqBandListModel::expAssignmentParametersChanged,
                     [&] { order.push_back("exp list"); });
    QObject::connect(band3, &ParametricEqBandModel::gainChanged, [&] { order.push_back("gain"); });
    QObject::connect(band3, &ParametricEqBandModel::typeBoundParametersChanged, [&] { order.push_back("bound"); });
    // Moves the type from item 2, "Peak", to item 0, "High Pass".
    band3->filterTypeParameter()->setSelectedIndex(0);
    // The type change and its relays through the list (whose own connections run before this
    // test's observers) all come before the gain and the bound knobs.
    ASSERT_EQ(order.size(), 6u);
    // A set is compared because the order among these four is left open. Together with the size
    // check it shows that each of the six signals came exactly once.
    EXPECT_EQ(std::set<std::string>(order.begin(), order.begin() + 4),
              (std::set<std::string>{"band type", "list type", "param-change list", "exp list"}));
    EXPECT_EQ(std::vector<std::string>(order.begin() + 4, order.end()), (std::vector<std::string>{"gain", "bound"}));
    EXPECT_EQ(band3->filterType(), FilterType::HIGHPASS);
    // A high-pass band gives up its gain and Q knobs and gains the order switch.
    EXPECT_EQ(idsOf(band3->typeBoundParameters()), (std::vector<std::string>{"filter3frequency", "filter3order"}));

    // Band 3 now offers only its frequency, so the list has 4 * 3 + 1 knobs plus the level, 14 in
    // all.
    const std::vector<std::string> expected = {
        "filter1frequency", "filter1gaindb", "filter1q", "filter2frequency", "filter2gaindb", "filter2q",
        "filter3frequency", "filter4frequency", "filter4gaindb", "filter4q", "filter5frequency", "filter5gaindb",
        "filter5q", "leveldb"};
    EXPECT_EQ(idsOf(list.getExpAssignmentParameters()), expected);
    // Two more parameters for each of five bands, three knobs for each of the four peaks,
    // frequency and order for band 3, and the level: 10 + 12 + 2 + 1 = 25.
    EXPECT_EQ(list.getParamChangeAssignmentParameters().size(), 5u * 2 + 4 * 3 + 2 + 1);

    // Every band bypassed: a flat curve.
    for (int i = 0; i < 5; ++i) {
        QSignalSpy enabled(list.get(i), &ParametricEqBandModel::bandEnabledChanged);
        // The switch reads the other way round from the band: position true means bypassed, so
        // bandEnabledChanged carries false.
        list.get(i)->bypassParameter()->updateFromDisplayData(vlx::TwoPositionSwitchDisplayData{DisplayNames{}, true},
                                                              false);
        ASSERT_EQ(enabled.count(), 1);
        EXPECT_FALSE(enabled.at(0).at(0).toBool());
    }
    EXPECT_FLOAT_EQ(list.getResponseAt(1000.0f), 0.0f);

    // Without its gain or Q knob a band cannot change type.
    EqFixture bare;
    // Only the type list exists here, set to "Peak", so the band has no gain or Q knob.
    bare.build("ACD_FiveBandParamEQ",
               {{"filter1type", multiDescription({"High Pass", "Low Shelf", "Peak", "High Shelf", "Low Pass"}, 2)}});
    ParametricEqBandListModel bareList(QStringLiteral("ACD_FiveBandParamEQ"), &bare.panel);
    // The refused change leaves the type as it was and writes a log line, which is checked as
    // well.
    bareList.get(0)->setFilterType(0);
    EXPECT_EQ(bareList.get(0)->filterType(), FilterType::PEAK);
    EXPECT_TRUE(logFileText().contains("Setting filter type but gain / q params are invalid"));
}
