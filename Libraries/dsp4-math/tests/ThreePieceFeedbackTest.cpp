// The three-piece feedback curve's vector forms against their plain forms (the difference rounded once
// and the piece rounded first), bit for bit: samples on,
// above and below both thresholds, past every piece's range, NaN and infinities, and a tail past the
// last whole four.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/ThreePieceFeedback.h"

namespace {

// A curve of seven interior segments over [lo, hi] and its two end rows, shaped by tilt.
struct Piece {
    double rows[9][4];
    wide_spline::CurveConstants curve;

    Piece(double lo, double hi, double tilt, double scale) {
        for (int r = 0; r < 9; ++r) {
            rows[r][0] = tilt * 0.01 * (r - 4);
            rows[r][1] = -0.02 * tilt;
            rows[r][2] = 1.0 - 0.05 * r;
            rows[r][3] = 0.1 * tilt * (r % 3);
        }
        curve = {rows, hi, lo, 7.0 / (hi - lo), scale, 6, 8, 7};
    }
};

TEST(ThreePieceFeedback, TheLanesGiveThePlainFormBitForBit) {
    inEachFloatMode([&] {
        const Piece lower(-3.0, -0.4, 1.5, 1.0);
        const Piece middle(-0.6, 0.6, -0.7, 0.95);
        const Piece upper(0.4, 3.0, 2.5, 1.1);
        const threepiecefeedback::Pieces pieces{lower.curve, middle.curve, upper.curve, -0.5f, 0.5f};
        std::vector<float> v{-0.5f,
                             std::nextafter(-0.5f, 0.0f),
                             std::nextafter(-0.5f, -1.0f),
                             0.5f,
                             std::nextafter(0.5f, 0.0f),
                             std::nextafter(0.5f, 1.0f),
                             0.0f,
                             -0.0f,
                             9.0f,
                             -9.0f,
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
        for (int i = 0; i < 120; ++i) {
            v.push_back(4.0f * std::sin(0.11f * static_cast<float>(i)));
        }
        v.push_back(0.25f);
        std::vector<float> dry(v.size());
        for (std::size_t i = 0; i < dry.size(); ++i) {
            dry[i] = 0.3f * std::cos(0.07f * static_cast<float>(i));
        }
        using Form = void (*)(const threepiecefeedback::Pieces&, const float*, float*, int);
        const struct {
            const char* name;
            Form lanes;
            Form plain;
        } forms[] = {{"difference rounded", threepiecefeedback::run, threepiecefeedback::runPlain},
                     {"piece rounded", threepiecefeedback::runRounded, threepiecefeedback::runRoundedPlain}};
        for (const auto& form : forms) {
            std::vector<float> fast = v;
            std::vector<float> plain = v;
            form.lanes(pieces, dry.data(), fast.data(), static_cast<int>(v.size()));
            form.plain(pieces, dry.data(), plain.data(), static_cast<int>(v.size()));
            for (std::size_t i = 0; i < v.size(); ++i) {
                ASSERT_EQ(bitsOf(fast[i]), bitsOf(plain[i])) << form.name << ", sample " << i << " (" << v[i] << ")";
            }
        }
    });
}

} // namespace

// The breaks are places: a sample at the lower threshold itself takes the lower piece and one a
// float above it the middle; one at the upper threshold takes the upper piece and one a float below
// it the middle. Each sample against the same run with every piece that one piece.
TEST(ThreePieceFeedback, EachThresholdBelongsToItsOuterPiece) {
    const Piece lower(-3.0, -0.4, 1.5, 1.0);
    const Piece middle(-0.6, 0.6, -0.7, 0.95);
    const Piece upper(0.4, 3.0, 2.5, 1.1);
    const threepiecefeedback::Pieces pieces{lower.curve, middle.curve, upper.curve, -0.5f, 0.5f};
    const auto only = [](const Piece& p) {
        return threepiecefeedback::Pieces{p.curve, p.curve, p.curve, -0.5f, 0.5f};
    };
    using Form = void (*)(const threepiecefeedback::Pieces&, const float*, float*, int);
    for (const Form form : {Form{threepiecefeedback::runPlain}, Form{threepiecefeedback::runRoundedPlain},
                            Form{threepiecefeedback::run}, Form{threepiecefeedback::runRounded}}) {
        const auto at = [form](const threepiecefeedback::Pieces& p, float x) {
            const float dry = 0.1f;
            float v = x;
            form(p, &dry, &v, 1);
            return bitsOf(v);
        };
        const struct {
            float x;
            const Piece* piece;
            const Piece* not_;
        } cases[] = {{-0.5f, &lower, &middle},
                     {std::nextafter(-0.5f, 0.0f), &middle, &lower},
                     {0.5f, &upper, &middle},
                     {std::nextafter(0.5f, 0.0f), &middle, &upper}};
        for (const auto& c : cases) {
            EXPECT_EQ(at(pieces, c.x), at(only(*c.piece), c.x)) << c.x;
            EXPECT_NE(at(pieces, c.x), at(only(*c.not_), c.x)) << c.x;
        }
    }
}
