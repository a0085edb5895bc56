#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <type_traits>
#include <vector>

#include "AllocationCounter.h"

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/ReverbShelf.h"

namespace {

constexpr double kPi = 3.141592653589793;

double shelfGainDb(const ReverbShelf& shelf, double freqHz, double sampleRate) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * freqHz / sampleRate);
    const std::complex<double> h =
        (double(shelf.getB0()) + double(shelf.getB1()) * z1) / (1.0 + double(shelf.getA1()) * z1);
    return 20.0 * std::log10(std::abs(h));
}

TEST(ReverbShelf, ReachesItsDcAndNyquistGainsWithTheTransitionNearItsFrequency) {
    struct Case {
        float dcDb, nyquistDb, freqHz;
        double atHz, expectedDb, toleranceDb;
    };
    const Case cases[] = {
        // The three transition figures to their printed hundredths of a dB.
        {-0.1f, -12.5f, 1000.0f, 100.0, -0.73, 0.005},   {-0.1f, -12.5f, 1000.0f, 1000.0, -9.66, 0.005},
        {-0.1f, -12.5f, 1000.0f, 5000.0, -12.35, 0.005}, {0.0f, -6.0f, 1000.0f, 0.0, 0.0, 1e-4},
        {0.0f, -6.0f, 1000.0f, 22050.0, -6.0, 1e-3},    {3.0f, -9.0f, 0.0f, 300.0, -9.0, 1e-3},
        {3.0f, -9.0f, 0.0f, 10000.0, -9.0, 1e-3},       {-4.0f, -4.0f, 1000.0f, 1000.0, -4.0, 1e-4},
    };
    for (const Case& c : cases) {
        const ReverbShelf shelf(c.dcDb, c.nyquistDb, c.freqHz, 44100.0f);
        EXPECT_NEAR(shelfGainDb(shelf, c.atHz, 44100.0), c.expectedDb, c.toleranceDb)
            << c.dcDb << "/" << c.nyquistDb << " dB at " << c.freqHz << " Hz, measured at " << c.atHz << " Hz";
    }
}

// A transition at 0 Hz is a flat gain of the Nyquist gain: b0 = f to its printed digits (the
// cloud reverb's early shelf 0.2371374, its side shelves 0.1778279), b1 = -b0, a1 = -1. Each output
// is b0 x (a hall's -9 dB early shelf: 0.3548134), and once the input falls silent the output is silence, a signal with DC in it included
// (a pole at 1 would keep a sum of it).
TEST(ReverbShelf, AZeroHzTransitionIsAFlatGainThatFallsSilentWithItsInput) {
    const struct {
        float dcDb, nyquistDb;
        double gain;
    } cases[] = {{-0.1f, -12.5f, 0.2371374}, {-0.01f, -15.0f, 0.1778279}, {3.0f, -9.0f, 0.3548134}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dcDb << "/" << c.nyquistDb << " dB");
        ReverbShelf shelf(c.dcDb, c.nyquistDb, 0.0f, 44100.0f);
        EXPECT_NEAR(shelf.getB0(), c.gain, 5e-8);
        EXPECT_EQ(shelf.getB1(), -shelf.getB0());
        EXPECT_EQ(shelf.getA1(), -1.0f);
        std::vector<float> in(20000, 0.0f), out(in.size());
        for (std::size_t i = 0; i < 12000; ++i) {
            in[i] = 0.3f + 0.5f * static_cast<float>(std::sin(0.0123 * static_cast<double>(i) * (1.0 + 1e-4 * i)));
        }
        shelf.process(in.data(), in.data() + in.size(), out.data(), 1.0f);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(out[i], shelf.getB0() * in[i]) << "sample " << i;
        }
    }
}

TEST(ReverbShelf, RunsInPlaceWithItsOutputGainAndAllocatesNothing) {
    ReverbShelf shelf(0.0f, -6.0f, 1000.0f, 44100.0f);
    std::vector<float> block(64, 1.0f);
    {
        AllocationCounter counter;
        for (int i = 0; i < 200; ++i) {
            std::fill(block.begin(), block.end(), 1.0f);
            shelf.process(block.data(), block.data() + 64, block.data(), 0.5f);
        }
        EXPECT_EQ(counter.count(), 0u);
    }
    EXPECT_NEAR(block.back(), 0.5f, 1e-4f); // DC at 0 dB, then the output gain
}

TEST(AllpassDiffuserChain, AnElementEchoesItsInputOneLineLengthApart) {
    // 3 samples at 1 kHz; input gain -1, feedback 0.5. A length of 2.9 samples is cut to 2.
    const AllpassDiffuserChain::Element table[] = {{3.0f, -1.0f, 0.5f}, {2.0f, 1.0f, 0.0f}, {2.9f, 1.0f, 0.0f}};
    AllpassDiffuserChain chain(table, 3, 1000.0f);
    EXPECT_EQ(chain.getLength(0), 3);
    EXPECT_EQ(chain.getLength(1), 2);
    EXPECT_EQ(chain.getLength(2), 2);
    std::vector<float> x(12, 0.0f);
    x[0] = 1.0f;
    chain.processElement(0, x.data(), x.data() + 12, x.data());
    const std::vector<float> expected{-1, 0, 0, 1, 0, 0, 0.5f, 0, 0, 0.25f, 0, 0};
    EXPECT_EQ(x, expected);

    // Element numbers outside the chain leave the output alone.
    std::vector<float> out(12, 7.0f);
    chain.processElement(3, x.data(), x.data() + 12, out.data());
    chain.processElement(-1, x.data(), x.data() + 12, out.data());
    EXPECT_EQ(out, std::vector<float>(12, 7.0f));

    chain.setInputGain(1, 0.0f);
    chain.setFeedbackGain(1, 0.0f);
    std::vector<float> impulse(6, 0.0f);
    impulse[0] = 1.0f;
    out.resize(6);
    chain.processElement(1, impulse.data(), impulse.data() + 6, out.data());
    EXPECT_EQ(out, (std::vector<float>{0, 0, 1, 0, 0, 0}));
}

// The element's read and write position is unsigned; the reverbs' diffusion delay, whose step it
// shares, keeps an int one.
static_assert(std::is_same_v<AllpassDiffuser::Position, unsigned>, "AllpassDiffuser's position is unsigned");
static_assert(std::is_same_v<DiffusionDelay::Position, int>, "DiffusionDelay's position is an int");

TEST(AllpassDiffuser, AnElementIsBuiltFlatAndTakesItsLengthAndGains) {
    // Built with no line, input gain 1 and feedback gain 0: the input passes as it comes.
    AllpassDiffuser element;
    EXPECT_EQ(element.getLength(), 0);
    EXPECT_EQ(element.getInputGain(), 1.0f);
    EXPECT_EQ(element.getFeedbackGain(), 0.0f);
    EXPECT_EQ(element.process(0.75f), 0.75f);

    // Length 3, input gain -1, feedback gain 0.5: -1 at 0, then 1, 0.5, 0.25 three samples apart.
    element.setLength(3);
    element.setInputGain(-1.0f);
    element.setFeedbackGain(0.5f);
    std::vector<float> x(12, 0.0f);
    x[0] = 1.0f;
    element.process(x.data(), x.data() + 12, x.data());
    EXPECT_EQ(x, (std::vector<float>{-1, 0, 0, 1, 0, 0, 0.5f, 0, 0, 0.25f, 0, 0}));

    // A new length empties the line: nothing of the last tail comes back.
    element.setLength(2);
    EXPECT_EQ(element.getLength(), 2);
    std::vector<float> silence(6, 0.0f);
    element.process(silence.data(), silence.data() + 6, silence.data());
    EXPECT_EQ(silence, std::vector<float>(6, 0.0f));
}

TEST(AllpassDiffuserChain, SetLengthGivesOneElementANewEmptyLine) {
    const AllpassDiffuserChain::Element table[] = {{3.0f, 1.0f, 0.5f}, {2.0f, 1.0f, 0.0f}};
    AllpassDiffuserChain chain(table, 2, 1000.0f);
    std::vector<float> x(3, 0.0f);
    x[0] = 1.0f;
    chain.processElement(0, x.data(), x.data() + 3, x.data());

    chain.setLength(0, 5);
    chain.setLength(7, 9); // outside the chain: nothing changes
    EXPECT_EQ(chain.getLength(0), 5);
    EXPECT_EQ(chain.getLength(1), 2);
    // The impulse written before is gone; a new one comes back five samples on, at the gains kept.
    std::vector<float> y(11, 0.0f);
    y[0] = 1.0f;
    chain.processElement(0, y.data(), y.data() + 11, y.data());
    EXPECT_EQ(y, (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f}));
}

} // namespace
