// The control classes (continuous, list and switch controls) and the catalogue's conversions
// of one control's value by model id and control id.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/CddAcdTranslator/CddControlCab.h"
#include "dsp4-core/CddAcdTranslator/CddControlKnob.h"
#include "dsp4-core/CddAcdTranslator/CddControlMulti.h"
#include "dsp4-core/CddAcdTranslator/CddControlMultiPositionKnob.h"
#include "dsp4-core/CddAcdTranslator/CddControlSlider.h"
#include "dsp4-core/CddAcdTranslator/CddControlThreePositionToggle.h"
#include "dsp4-core/CddAcdTranslator/CddControlTwoPositionToggle.h"
#include "dsp4-core/CddAcdTranslator/CddMeterDisplay.h"
#include "dsp4-utility/Exception.h"

namespace {

using vlx::WireValueVariant;

AcdParameter parameter(const std::string& type, std::optional<float> min = std::nullopt,
                       std::optional<float> max = std::nullopt, std::vector<std::string> items = {}) {
    AcdParameter p;
    p.controlId = "control";
    p.controlType = type;
    p.min = min;
    p.max = max;
    p.listItems = std::move(items);
    return p;
}

UiElement shown(std::vector<std::string> entries = {}, std::vector<std::int32_t> map = {}) {
    UiElement e;
    e.controlId = "control";
    for (const std::string& entry : entries) {
        e.displayListItems.push_back({entry, entry.substr(0, 1)});
    }
    e.acdListMap = std::move(map);
    return e;
}

UiElement knobWith(float min, float max, float step, const char* taper, const char* units, int precision) {
    UiElement e = shown();
    e.displayMap = {min, max, step, taper, units, precision};
    return e;
}

// ---- Continuous controls ----------------------------------------------------------------------

TEST(ContinuousControls, DisplayTextAndPosition) {
    struct Case {
        const char* what;
        UiElement element;
        AcdParameter range;
        float wire;
        float position;
        const char* knobText;
        const char* sliderText;
    };
    UiElement downward = shown();
    downward.acdMap = {1.0f, 0.0f};
    UiElement flat = knobWith(0, 10, 0, "t50", "", 2);
    const Case cases[] = {
        {"default map, middle", shown(), parameter("continuous", 0, 1), 0.5f, 0.5f, "50", "50"},
        {"default map, above", shown(), parameter("continuous", 0, 1), 1.7f, 1.0f, "100", "100"},
        {"default map, below", shown(), parameter("continuous", 0, 1), -0.2f, 0.0f, "0", "0"},
        {"t10 shows the position percentage", knobWith(0, 100, 1, "t10", "%", 0), parameter("continuous", 0, 1), 0.1f,
         0.5f, "50", "10"},
        {"t20r", knobWith(0, 100, 1, "t20r", "%", 0), parameter("continuous", 0, 1), 0.5f, 0.162f, "16", "50"},
        {"-50..50", knobWith(-50, 50, 1, "t50", "", 0), parameter("continuous", 0, 1), 0.25f, 0.25f, "-25", "-25"},
        {"t5 over 20..20000", knobWith(20, 20000, 1, "t5", "Hz", 0), parameter("continuous", 20, 20000), 1000.0f,
         0.497f, "1000", "1000"},
        {"minus zero", knobWith(-12, 12, 0.1f, "t50", "dB", 1), parameter("continuous", -12, 12), -0.04f, 0.4983f,
         "-0.0", "-0.0"},
        {"negative step", knobWith(-50, 50, -1, "t50", "", 0), parameter("continuous", 0, 1), 0.254f, 0.254f, "-25",
         "-25"},
        {"two decimals", knobWith(0.1f, 10, 0.01f, "t50", "", 2), parameter("continuous", 0.1f, 10), 5.0f, 0.4949f,
         "5.00", "5.00"},
        {"no decimals", knobWith(0.1f, 10, 0.01f, "t50", "", 0), parameter("continuous", 0.1f, 10), 5.0f, 0.4949f, "5",
         "5"},
        {"downward override", downward, parameter("continuous", 0, 1), 0.3f, 0.7f, "70", "70"},
        {"downward override top", downward, parameter("continuous", 0, 1), 1.0f, 0.0f, "0", "0"},
        {"equal bounds", shown(), parameter("continuous", 1, 1), 1.0f, 0.0f, "0", "0"},
        {"step 0", flat, parameter("continuous", 0, 1), 0.33f, 0.33f, "3.30", "3.30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const vlx::KnobDisplayData knob = CddControlKnob::update(c.element, c.range, c.wire);
        const vlx::SliderDisplayData slider = CddControlSlider::update(c.element, c.range, c.wire);
        const vlx::MeterDisplayData meter = CddMeterDisplay::update(c.element, c.range, c.wire);
        EXPECT_NEAR(knob.position, c.position, 5e-4f);
        EXPECT_EQ(slider.position, knob.position);
        EXPECT_EQ(knob.displayValue.name32, c.knobText);
        EXPECT_EQ(knob.displayValue.name8, "");
        EXPECT_EQ(meter.displayValue.name32, c.knobText);
        EXPECT_EQ(slider.displayValue.name32, c.sliderText);
        EXPECT_EQ(knob.units, c.element.displayMap.units);
    }
}

TEST(ContinuousControls, WireValueSurvivesTheWayThroughTheDisplay) {
    UiElement downward = shown();
    downward.acdMap = {1.0f, 0.0f};
    const struct {
        UiElement element;
        AcdParameter range;
    } controls[] = {
        {shown(), parameter("continuous", 0, 1)},
        {knobWith(20, 20000, 1, "t5", "Hz", 0), parameter("continuous", 20, 20000)},
        {knobWith(0, 100, 1, "t20r", "%", 0), parameter("continuous", 0, 1)},
        {knobWith(0, 100, 1, "t25rsi", "%", 0), parameter("continuous", -60, 0)},
        {downward, parameter("continuous", 0, 1)},
    };
    for (const auto& control : controls) {
        const float lo = control.element.acdMap.min.value_or(*control.range.min);
        const float hi = control.element.acdMap.max.value_or(*control.range.max);
        for (int i = 0; i <= 20; ++i) {
            const float wire = lo + (hi - lo) * static_cast<float>(i) / 20.0f;
            const vlx::KnobDisplayData shownData = CddControlKnob::update(control.element, control.range, wire);
            const float back = std::get<float>(CddControlKnob::getWireValue(control.element, control.range, shownData));
            EXPECT_NEAR(back, wire, 1e-4f * std::max(1.0f, std::fabs(hi - lo)))
                << control.element.displayMap.taper << " at " << wire;
        }
    }
}

TEST(ContinuousControls, ListValuesAndRefusedAlternatives) {
    const UiElement twoEntries = shown({"Low", "High"});
    const AcdParameter items = parameter("list", {}, {}, {"lo", "hi"});

    const auto second = CddControlKnob::getDisplayData(twoEntries, items, std::string("hi"));
    EXPECT_EQ(second.displayValue, (DisplayNames{"High", "H"}));
    EXPECT_EQ(second.position, 1.0f);
    EXPECT_EQ(second.units, "");
    EXPECT_EQ(CddMeterDisplay::getDisplayData(twoEntries, items, std::string("unknown")).displayValue.name32, "Low");

    const vlx::KnobDisplayData none = CddControlKnob::getDisplayData(shown(), items, true);
    EXPECT_EQ(none.displayValue, (DisplayNames{"?", "?"}));
    EXPECT_EQ(none.position, 0.0f);

    const AcdParameter range = parameter("continuous", 0, 1);
    EXPECT_EQ(CddControlKnob::getDisplayData(shown(), range, 1).displayValue.name32, "?");
    EXPECT_EQ(CddMeterDisplay::getDisplayData(shown(), range, 1).displayValue.name32, "?");
    EXPECT_EQ(CddControlSlider::getDisplayData(twoEntries, items, std::string("hi")).displayValue.name32, "?");
    EXPECT_EQ(CddControlSlider::getDisplayData(twoEntries, range, true).displayValue.name32, "?");
    EXPECT_THROW(CddControlKnob::update(shown(), parameter("continuous"), 0.5f), std::bad_optional_access);
}

// ---- List and switch controls -------------------------------------------------------------------

TEST(ListControls, MultiAndStepperSelectTheirEntry) {
    const UiElement three = shown({"A", "B", "C"});
    const AcdParameter zeroToFour = parameter("discrete", 0, 4);

    const auto entry2 = CddControlMulti::getDisplayData(three, zeroToFour, 2);
    EXPECT_EQ(entry2.index, 2);
    EXPECT_EQ(entry2.displayValue.name32, "C");
    EXPECT_EQ(CddControlMulti::getDisplayData(three, zeroToFour, 4).index, 0); // beyond the list
    EXPECT_EQ(CddControlMultiPositionKnob::getDisplayData(three, zeroToFour, 4).index, 0);

    const UiElement reversed = shown({"A", "B", "C"}, {2, 1, 0});
    EXPECT_EQ(CddControlMulti::getDisplayData(reversed, zeroToFour, false).index, 2);
    EXPECT_EQ(CddControlMulti::getDisplayData(reversed, zeroToFour, true).index, 1);
    EXPECT_EQ(CddControlMulti::getDisplayData(shown({"A", "B", "C"}, {2, 3}), zeroToFour, true).index, 0);

    // An empty list (the user-IR "file" control before the names arrive) gives the failure record.
    const AcdParameter names = parameter("list", {}, {}, {"Room"});
    for (const WireValueVariant& wire :
         {WireValueVariant(0), WireValueVariant(std::string("Room")), WireValueVariant(true)}) {
        const auto multi = CddControlMulti::getDisplayData(shown(), names, wire);
        EXPECT_EQ(multi.displayValue, (DisplayNames{"?", "?"}));
        EXPECT_EQ(multi.index, 0);
        EXPECT_EQ(CddControlMultiPositionKnob::getDisplayData(shown(), names, wire).displayValue.name32, "?");
    }
    EXPECT_EQ(CddControlMulti::getDisplayData(three, zeroToFour, 1.0f).displayValue.name32, "?");
    EXPECT_EQ(CddControlMultiPositionKnob::getDisplayData(three, zeroToFour, 1.0f).displayValue.name32, "?");
}

TEST(ListControls, TwoPositionSwitch) {
    const UiElement plain = shown({"Off", "On"});
    const UiElement inverted = shown({"Off", "On"}, {1, 0});
    const AcdParameter level = parameter("continuous", 0, 1);
    struct Case {
        const char* what;
        const UiElement& element;
        WireValueVariant wire;
        bool position;
        const char* name;
    } cases[] = {
        {"0.5", plain, 0.5f, true, "On"},
        {"0.49", plain, 0.49f, false, "Off"},
        {"1.2 is 1", plain, 1.2f, true, "On"},
        {"-3 is 0", plain, -3.0f, false, "Off"},
        {"inverted 0.5", inverted, 0.5f, false, "Off"},
        {"inverted true", inverted, true, false, "Off"},
        {"int 1", plain, 1, true, "On"},
    };
    for (const Case& c : cases) {
        const auto data = CddControlTwoPositionToggle::getDisplayData(c.element, level, c.wire);
        EXPECT_EQ(data.position, c.position) << c.what;
        EXPECT_EQ(data.displayValue.name32, c.name) << c.what;
    }
    // A list of one entry has no entry 1: entry 0, position false.
    const auto single = CddControlTwoPositionToggle::getDisplayData(shown({"Only"}), level, 0.9f);
    EXPECT_EQ(single.displayValue.name32, "Only");
    EXPECT_FALSE(single.position);
    EXPECT_EQ(CddControlTwoPositionToggle::getDisplayData(shown(), level, 0.9f).displayValue.name32, "?");

    EXPECT_EQ(CddControlTwoPositionToggle::getWireValue(plain, level, {{"", ""}, true}), WireValueVariant(1.0f));
    EXPECT_EQ(CddControlTwoPositionToggle::getWireValue(inverted, parameter("bool"), {{"", ""}, true}),
              WireValueVariant(false));
}

TEST(ListControls, ThreePositionSwitch) {
    const UiElement three = shown({"Lo", "Mid", "Hi"}, {2, 1, 0});
    const AcdParameter sag = parameter("discrete", 0, 2);
    const auto hi = CddControlThreePositionToggle::getDisplayData(three, sag, 0);
    EXPECT_EQ(hi.position, 2);
    EXPECT_EQ(hi.displayValue.name32, "Hi");
    EXPECT_EQ(CddControlThreePositionToggle::getDisplayData(three, sag, 1.0f).displayValue.name32, "?");
    EXPECT_EQ(CddControlThreePositionToggle::getDisplayData(three, sag, true).displayValue.name32, "?");
    // No entries, no entry 0 to fall back to.
    EXPECT_EQ(CddControlThreePositionToggle::getDisplayData(shown(), parameter("list", {}, {}, {"a"}), std::string("a"))
                  .displayValue.name32,
              "?");

    EXPECT_EQ(CddControlThreePositionToggle::getWireValue(three, sag, {{"", ""}, 2}), WireValueVariant(0));
    EXPECT_THROW(CddControlThreePositionToggle::getWireValue(three, sag, {{"", ""}, 3}), vlx::Exception);
}

TEST(ListControls, CabinetSelectorsAndTheImpedanceCurve) {
    UiElement cab = shown({"1x8", "1x10", "1x12", "8x10"});
    cab.cabIds = {"Vel57Wrennet", "VelKelderanGB", "Corvint_112", "Ampeg810E"};
    const AcdParameter cabinets = parameter(
        "list", {}, {}, {"Ampeg810E", "British212AlnicoBlue", "Corvint_112", "Vel57Wrennet", "VelKelderanGB"});

    const auto eight = CddControlCab::getDisplayData(cab, cabinets, std::string("Ampeg810E"));
    EXPECT_EQ(eight.cabId, "Ampeg810E");
    EXPECT_EQ(eight.displayValue.name32, "8x10");
    const auto unlisted = CddControlCab::getDisplayData(cab, cabinets, std::string("British212AlnicoBlue"));
    EXPECT_EQ(unlisted.cabId, "Vel57Wrennet");
    EXPECT_EQ(CddControlCab::getDisplayData(cab, cabinets, 3).cabId, "?");
    EXPECT_EQ(CddControlCab::getDisplayData(shown({"x"}), cabinets, std::string("Ampeg810E")).cabId, "?");
    EXPECT_EQ(CddControlCab::getWireValue(cab, cabinets, {{"whatever", ""}, "Corvint_112"}),
              WireValueVariant(std::string("Corvint_112")));

    // "sicid": a multi control that goes through cabIds; "None" is the last entry.
    UiElement sic = cab;
    sic.cabIds.push_back("None");
    sic.displayListItems.push_back({"None", "None"});
    AcdParameter sicid = cabinets;
    sicid.controlId = "sicid";
    sicid.listItems.push_back("None");
    const auto none = CddControlMulti::getDisplayData(sic, sicid, std::string("None"));
    EXPECT_EQ(none.index, 4);
    EXPECT_EQ(none.displayValue, (DisplayNames{"None", "None"}));
    EXPECT_EQ(CddControlMulti::getWireValue(sic, sicid, none), WireValueVariant(std::string("None")));
    EXPECT_THROW(CddControlMulti::getWireValue(sic, sicid, {{"", ""}, 5}), vlx::Exception);
    EXPECT_THROW(CddControlMulti::getWireValue(sic, sicid, {{"", ""}, -1}), vlx::Exception);
}

TEST(ListControls, PositionsTowardsTheWireMustNameAnEntry) {
    const UiElement three = shown({"off", "low", "mid"});
    const AcdParameter items = parameter("list", {}, {}, {"off", "low", "mid", "high"});
    EXPECT_EQ(CddControlMulti::getWireValue(three, items, {{"", ""}, 2}), WireValueVariant(std::string("mid")));
    EXPECT_THROW(CddControlMulti::getWireValue(three, items, {{"", ""}, 3}), vlx::Exception);
    EXPECT_THROW(CddControlMultiPositionKnob::getWireValue(three, items, {{"", ""}, -1}), vlx::Exception);
    EXPECT_THROW(CddControlMulti::getWireValue(shown(), items, {{"", ""}, 0}), vlx::Exception);
}

// ---- The catalogue's conversions ----------------------------------------------------------------

const char* const kConvCdd =
    R"({"velmarId":"ACD_Conv","info":{"displayNames":{"name32":"Conv","name8":"Conv"}},"ui":[)"
    R"({"controlId":"gain","displayNames":{"name32":"Gain","name8":"G"},"displayType":"knob"},)"
    R"({"controlId":"meter","displayNames":{"name32":"Meter","name8":"M"},"displayType":"meter"},)"
    R"({"controlId":"odd","displayNames":{"name32":"Odd","name8":"O"},"displayType":"Knob"},)"
    R"({"controlId":"ratio","displayNames":{"name32":"Ratio","name8":"R"},"displayType":"multi","displayListItems":[)"
    R"({"name32":"A","name8":""},{"name32":"B","name8":""},{"name32":"C","name8":""},{"name32":"D","name8":""},{"name32":"E","name8":""}]},)"
    R"({"controlId":"cabsimid","displayNames":{"name32":"Cabinet","name8":"Cab"},"displayType":"cab"}]})";

const char* const kConvAcd =
    R"({"VelmarId":"ACD_Conv","info":{"tapTempo":"none","tapTempoParam":"none","algoRootFolder":"C","comments":[]},)"
    R"("io":{"hasBypass":true,"inputs":2,"outputs":2},"parameters":[)"
    R"({"controlId":"gain","controlType":"continuous","min":-10,"max":10},)"
    R"({"controlId":"meter","controlType":"continuous","min":0,"max":1},)"
    R"({"controlId":"odd","controlType":"continuous","min":0,"max":1},)"
    R"({"controlId":"ratio","controlType":"list","listItems":["a","b","c","d","e"]},)"
    R"({"controlId":"cabsimid","controlType":"list","listItems":["Ampeg810E","FlipTop","Vel57Wrennet"]}]})";

const CddAcdTranslator& convCatalogue() {
    static const CddAcdTranslator catalogue({kConvCdd}, {kConvAcd});
    return catalogue;
}

TEST(ParameterConversion, ControlDataCarriesTheControlsDescription) {
    const CddAcdTranslator& catalogue = convCatalogue();
    const auto knob = std::get<vlx::KnobControlData>(catalogue.getParameterControlData("ACD_Conv", "gain", 5.0f));
    EXPECT_EQ(knob.displayRange, (DisplayRange{0.0f, 100.0f, 1.0f}));
    EXPECT_EQ(knob.displayData.position, 0.75f);
    EXPECT_EQ(knob.displayNames, (DisplayNames{"Gain", "G"}));

    const auto cab = std::get<vlx::CabControlData>(
        catalogue.getParameterControlData("ACD_Conv", "cabsimid", std::string("FlipTop")));
    ASSERT_EQ(cab.cabIds.size(), 62u);
    EXPECT_EQ(cab.cabIds.front(), "Vel57Wrennet");
    EXPECT_EQ(cab.displayData.cabId, "FlipTop");
    EXPECT_EQ(cab.displayData.displayValue.name32, "1x15 Rampage Bass");

    const auto ratio =
        std::get<vlx::MultiControlData>(catalogue.getParameterControlData("ACD_Conv", "ratio", std::string("c")));
    EXPECT_EQ(ratio.displayListItems.size(), 5u);
    EXPECT_EQ(ratio.displayData.index, 2);
}

TEST(ParameterConversion, Failures) {
    const CddAcdTranslator& catalogue = convCatalogue();
    EXPECT_THROW(catalogue.getParameterDisplayValue("ACD_Conv", "odd", 0.5f), vlx::Exception);
    EXPECT_THROW(catalogue.getParameterControlData("ACD_Conv", "odd", 0.5f), vlx::Exception);
    EXPECT_THROW(catalogue.getParameterWireValue("ACD_None", "gain", vlx::KnobDisplayData{}), vlx::Exception);
    EXPECT_THROW(catalogue.getParameterWireValue("ACD_Conv", "none", vlx::KnobDisplayData{}), vlx::Exception);
    try {
        catalogue.getParameterWireValue("ACD_None", "gain", vlx::KnobDisplayData{});
    } catch (const vlx::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("CddId not found in the Cdd database"), std::string::npos);
    }
    try {
        catalogue.getParameterDisplayValue("ACD_Conv", "odd", 0.5f);
    } catch (const vlx::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Ui Element type not found: Knob"), std::string::npos);
    }
}

TEST(ParameterConversion, WireValuesFromDisplayData) {
    const CddAcdTranslator& catalogue = convCatalogue();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(catalogue.getParameterWireValue("ACD_Conv", "gain", vlx::KnobDisplayData({"", ""}, 0.25f, "")),
              WireValueVariant(-5.0f));
    // A NaN knob position is taken as 0; a NaN meter position never reaches the wire.
    EXPECT_EQ(catalogue.getParameterWireValue("ACD_Conv", "gain", vlx::KnobDisplayData({"", ""}, nan, "")),
              WireValueVariant(-10.0f));
    EXPECT_EQ(catalogue.getParameterWireValue("ACD_Conv", "gain", vlx::SliderDisplayData({"", ""}, nan, "")),
              WireValueVariant(-10.0f));
    EXPECT_THROW(catalogue.getParameterWireValue("ACD_Conv", "meter", vlx::MeterDisplayData({"", ""}, nan, "")),
                 vlx::Exception);
    // The display data's kind chooses the conversion, whatever the control shows.
    EXPECT_EQ(catalogue.getParameterWireValue("ACD_Conv", "gain", vlx::TwoPositionSwitchDisplayData{{"", ""}, true}),
              WireValueVariant(10.0f));
    EXPECT_EQ(catalogue.getParameterWireValue("ACD_Conv", "ratio", vlx::MultiDisplayData{{"", ""}, 4}),
              WireValueVariant(std::string("e")));
    EXPECT_EQ(catalogue.getParameterWireValue("ACD_Conv", "cabsimid", vlx::CabDisplayData{{"", ""}, "Ampeg810E"}),
              WireValueVariant(std::string("Ampeg810E")));
}

TEST(ParameterConversion, Stepping) {
    const CddAcdTranslator& catalogue = convCatalogue();
    const vlx::ControlDataVariant knob = vlx::KnobControlData{{0, 100, 1}, {{"50", ""}, 0.5f, "%"}, {"Gain", "G"}};
    EXPECT_NEAR(
        std::get<vlx::KnobDisplayData>(catalogue.stepParameterDisplayValue("ACD_Conv", "gain", knob, 3)).position,
        0.53f, 1e-6f);
    EXPECT_EQ(
        std::get<vlx::KnobDisplayData>(catalogue.stepParameterDisplayValue("ACD_Conv", "gain", knob, 80)).position,
        1.0f);
    const auto stepped =
        std::get<vlx::KnobDisplayData>(catalogue.stepParameterDisplayValue("ACD_Conv", "gain", knob, -1));
    EXPECT_EQ(stepped.displayValue, (DisplayNames{"", ""}));
    EXPECT_EQ(stepped.units, "%");

    const std::vector<DisplayNames> five(5, {"x", ""});
    const vlx::ControlDataVariant multi = vlx::MultiControlData{five, {{"E", ""}, 4}, {"Ratio", "R"}};
    EXPECT_EQ(std::get<vlx::MultiDisplayData>(catalogue.stepParameterDisplayValue("ACD_Conv", "ratio", multi, 1)).index,
              4);
    EXPECT_EQ(
        std::get<vlx::MultiDisplayData>(catalogue.stepParameterDisplayValue("ACD_Conv", "ratio", multi, -9)).index, 0);
    const vlx::ControlDataVariant empty = vlx::MultiControlData{{}, {{"E", ""}, 4}, {"Ratio", "R"}};
    EXPECT_EQ(std::get<vlx::MultiDisplayData>(catalogue.stepParameterDisplayValue("ACD_Conv", "ratio", empty, 1)).index,
              4);

    const vlx::ControlDataVariant cab = vlx::CabControlData{{"a", "b", "c"}, {{"", ""}, "b"}, {"Cab", "C"}};
    EXPECT_EQ(std::get<vlx::CabDisplayData>(catalogue.stepParameterDisplayValue("ACD_Conv", "cabsimid", cab, 5)).cabId,
              "c");

    const auto fallback = catalogue.stepParameterDisplayValue("ACD_Conv", "nothing", knob, 1);
    EXPECT_EQ(std::get<vlx::KnobDisplayData>(fallback).displayValue, (DisplayNames{"?", "?"}));
    EXPECT_EQ(std::get<vlx::KnobDisplayData>(catalogue.stepParameterDisplayValue("ACD_None", "gain", knob, 1))
                  .displayValue.name32,
              "?");
}

} // namespace
