#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "dsp4-math/AutoCorrelator.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/FastHPFLPF.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/XFadeDelay.h"

namespace {

constexpr float kRate = 44100.0f;

// The records of the building blocks the effects' records come through: a tap beyond the line, a
// feedback outside -1..1, a pitch detector's stride below 1.
TEST(MathLogRecords, BuildingBlocksLogTheirRecords) {
    vlx::testing::expectRecords({
        {"tap beyond the line", [] { ConstFractDelay({30.0f}, {1.0f}, 10.0f, 0.0f, kRate); }, "Error", "Libraries/dsp4-math/ConstFractDelay", "invalid tap size, greater than requested max delay.", 85},
        {"feedback above 1", [] { ConstFractDelay({5.0f}, {1.0f}, 10.0f, 0.0f, kRate).setFeedback(1.5f); }, "Error", "Libraries/dsp4-math/ConstFractDelay", "Is this right? See ConstFractDelay::setFeedback."},
        {"feedback below -1", [] { ConstFractDelay({5.0f}, {1.0f}, 10.0f, 0.0f, kRate).setFeedback(-2.0f); }, "Error", "Libraries/dsp4-math/ConstFractDelay", "Is this right? See ConstFractDelay::setFeedback."},
        {"tap index beyond the taps", [] { ConstFractDelay({5.0f}, {1.0f}, 10.0f, 0.0f, kRate).setTapDelay(2.0f, 1, kRate); }, "Error", "Libraries/dsp4-math/ConstFractDelay", "requested tap index out of range."},
        {"hold neither 0 nor 1", [] { XFadeDelay(64, kRate, 4096, 0.01f, 0.02f, 0.005f, 0.1f, 5.0f).setHold(2); }, "Error", "Libraries/dsp4-math/XFadeDelay", "Invalid hold set"},
        {"stride below 1", [] { AutoCorrelator(kRate, 1024, 10, 0, -60.0f); }, "Error", "Libraries/dsp4-math/AutoCorrelator", "calculationStride < 1"},
    });
}

// The tap record's bound from both sides: a tap whose whole samples, ceil(d), reach the longest
// delay exactly (10 samples at 1 kHz in a 10 ms line) builds without a record; one that rounds up
// past it (10.5 samples) logs once.
TEST(MathLogRecords, OnlyATapRoundingUpPastTheLongestDelayIsLogged) {
    const struct {
        float tapMs;
        std::size_t records;
    } cases[] = {{9.5f, 0u}, {10.0f, 0u}, {10.5f, 1u}, {11.0f, 1u}};
    for (const auto& c : cases) {
        vlx::testing::LogCapture capture;
        ConstFractDelay({c.tapMs}, {1.0f}, 10.0f, 0.0f, 1000.0f);
        EXPECT_EQ(capture.records().size(), c.records) << c.tapMs << " ms";
    }
}

// A tap delay past the line is clamped with a record of the requested and the longest delay.
TEST(MathLogRecords, TapDelayPastTheLineIsLogged) {
    ConstFractDelay delay({5.0f}, {1.0f}, 10.0f, 0.0f, kRate);
    vlx::testing::LogCapture capture;
    delay.setTapDelay(30.0f, 0, kRate);
    const std::vector<vlx::testing::LogRecord> records = capture.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, "Error");
    EXPECT_EQ(records[0].source, "Libraries/dsp4-math/ConstFractDelay");
    const std::string& text = records[0].text;
    EXPECT_EQ(text.rfind("dlyTime=1323.000000, dlyLine.size()=", 0), 0u) << text;
    const std::string tail = ", numExtraInterpSamples=3";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
}

// The comb bank traces its construction under "LPBaseRvb": a begin, each line's two corners as set,
// an end; a later corner change traces itself the same way.
TEST(MathLogRecords, TheCombBankTracesItsConstructionAndCorners) {
    const FastHPFLPF::Tap taps[] = {{10.0f, 3000.0f, 100.0f, 0.5f}, {20.0f, 5000.0f, 50.0f, 0.4f}};
    std::vector<std::string> texts;
    {
        vlx::testing::LogCapture capture;
        FastHPFLPF bank(taps, 2, kRate);
        bank.setLPFFreq(1, 4000.0f);
        bank.setHPFFreq(0, 80.0f);
        for (const vlx::testing::LogRecord& r : capture.records()) {
            EXPECT_EQ(r.level, "Debug") << r.text;
            EXPECT_EQ(r.source, "LPBaseRvb") << r.text;
            texts.push_back(r.text);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "FastHPFLPF Constructor begin", "setLPFFreq, idx 0, freq 3000.000000",
                         "setHPFFreq, idx 0, freq 100.000000", "setLPFFreq, idx 1, freq 5000.000000",
                         "setHPFFreq, idx 1, freq 50.000000", "FastHPFLPF Constructor end",
                         "setLPFFreq, idx 1, freq 4000.000000", "setHPFFreq, idx 0, freq 80.000000"}));
}

// The shelf traces every design under "FirstOrderShelf": the construction and each setter log their
// call with one decimal, then the design its coefficients, a pair per call in that order.
TEST(MathLogRecords, TheFirstOrderShelfTracesEachCallAndItsDesign) {
    std::vector<std::string> texts;
    {
        vlx::testing::LogCapture capture;
        FirstOrderShelf shelf(1, kRate, 0.0f, -3.0f, 13000.0f);
        shelf.setGainDcDB(6.0f);
        shelf.setGainPiDB(-6.0f);
        shelf.setCenterFreqHz(1000.0f);
        shelf.setAllParameters(-12.0f, 3.0f, 300.0f);
        for (const vlx::testing::LogRecord& r : capture.records()) {
            EXPECT_EQ(r.level, "Debug") << r.text;
            EXPECT_EQ(r.source, "FirstOrderShelf") << r.text;
            texts.push_back(r.text);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "setAllParameters(0.0, -3.0, 13000.0)", "b0,b1=0.862177 0.194006, a0 a1=1.000000 0.056183",
                         "setGainDcDB(6.0)", "b0,b1=1.276986 0.486969, a0 a1=1.000000 -0.115928",
                         "setGainPiDB(-6.0)", "b0,b1=1.098770 0.497314, a0 a1=1.000000 -0.200063",
                         "setCenterFreqHz(1000.0)", "b0,b1=0.552776 -0.414987, a0 a1=1.000000 -0.930942",
                         "setAllParameters(-12.0, 3.0, 300.0)", "b0,b1=1.356512 -1.332276, a0 a1=1.000000 -0.903516"}));
}

} // namespace
