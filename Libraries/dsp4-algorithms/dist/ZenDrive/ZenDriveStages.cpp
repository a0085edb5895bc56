/*
 * Filters the ZenDrive's oversampled block in place on either side of its clipping curve: a
 * fifth-order gain and voice network before it, a second-order tone and volume network after it,
 * each followed by a high shelf. Setters only hand targets to smoothers; each process call steps
 * those once, rebuilds the digital coefficients from the results and runs the samples. Filter
 * state carries over between calls, so blocks have to arrive in order.
 */
#include "dist/ZenDrive/ZenDriveStages.h"

#include <algorithm>
#include <array>

#include "dist/common/BilinearTransform.h"
#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/ZenDriveTables.h"

namespace {

constexpr TimeConstantSec kStageGlide{0.01f};
constexpr double kGainPot = 481000.0;
constexpr double kGainPotSeries = 984.0;
constexpr double kVoicePot = 9680.0;
constexpr double kVoicePotSeries = 1000.0;

// A coefficient of the gain network: c0 + c1 g + c2 m + c3 g m.
struct Term {
    double c0;
    double c1;
    double c2;
    double c3;

    double at(double g, double m) const { return c0 + c1 * g + c2 * m + c3 * g * m; }
};

// D0..D5 and N1..N4; N0 = 0 and N5 = D5.
constexpr std::array<Term, 6> kDenominator{{
    {2.136383785378e22, 2.923351e14, 0.0, 0.0},
    {4.7240764382139e21, 6.81737651904223e13, 2.136383785378e15, 29233510.0},
    {1.06159341885689e18, 7.95215987575551e11, 4.7240764382139e14, 6817376.51904223},
    {5.40849609755396e13, 143961435.88797, 106159341885.689, 79521.5987575551},
    {0.0, 5663.29073143385, 5408496.09755396, 14.396143588797},
    {0.0, 0.0, 0.0, 0.000566329073143385},
}};
constexpr std::array<Term, 4> kNumerator{{
    {4.7192717819e21, 6.457682359e13, 0.0, 0.0},
    {1.06134857973975e18, 4.72721742589533e14, 4.7192717819e14, 6457682.359},
    {5.40849609755396e13, 106278793772.513, 106134857973.975, 79456.4399533281},
    {0.0, 5414159.3882854, 5408496.09755396, 14.3935798537443},
}};

} // namespace

// The smoothers step once per process call, so their rate is that of blocks of length samples;
// calls with another count would change the 0.01 s glide. Members initialise in declaration order,
// so k has to be declared before its powers.
ZenDriveGainStage::ZenDriveGainStage(int length, float rate)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k), k3(k2 * k), k4(k3 * k), k5(k4 * k),
      highShelf(-3.2f, 2500.0f, 0.7f, rate), shelfGain(-3.2f, kStageGlide, drive_controls::blockRate(length, rate)),
      gainResistance(241484.0f, kStageGlide, drive_controls::blockRate(length, rate)),
      voiceResistance(5840.0f, kStageGlide, drive_controls::blockRate(length, rate)) {
    voiceShelfLaw.init(tables::endpoints(tables::kZenDriveVoiceShelfLaw));
    voiceLaw.init(tables::endpoints(tables::kZenDriveVoiceLaw));
}

void ZenDriveGainStage::setGainResistance(float fraction, bool immediate) {
    const double c = std::clamp(fraction, 0.0f, 1.0f);
    // A fraction of 0.5 gives 481000 x 0.5 + 984 = 241484, the constructor's starting value; 0
    // still leaves 984.
    gainResistance.setTarget(static_cast<float>(kGainPot * c + kGainPotSeries), immediate);
}

void ZenDriveGainStage::setVoice(float knob, bool immediate) {
    const double fraction = voiceLaw.calc(knob);
    // The resistance falls as the fraction rises: 0 gives 10680, 0.5 the starting 5840 and 1
    // leaves 1000.
    voiceResistance.setTarget(static_cast<float>((1.0 - fraction) * kVoicePot + kVoicePotSeries), immediate);
    shelfGain.setTarget(voiceShelfLaw.calc(knob), immediate);
}

// The controls' step and the redesign once a call, then the call's samples in order, in place.
void ZenDriveGainStage::process(float* buffer, int count) {
    highShelf.setGainDB(shelfGain.process());
    const double g = gainResistance.process();
    const double m = voiceResistance.process();
    std::array<double, 6> numerator{};
    std::array<double, 6> denominator{};
    // Inside these two loops k is the index and hides the member k; kPowers below sits outside
    // them and reads the member, 2 x rate.
    for (std::size_t k = 0; k < kDenominator.size(); ++k) {
        denominator[k] = kDenominator[k].at(g, m);
    }
    for (std::size_t k = 0; k < kNumerator.size(); ++k) {
        numerator[k + 1] = kNumerator[k].at(g, m);
    }
    // Equal top coefficients give the network a gain of 1 at the Nyquist frequency, while
    // numerator[0], left at zero, blocks DC.
    numerator[5] = denominator[5];
    // b0..b5 and a1..a5 normalised by a0 once here.
    const std::array<double, 6> kPowers{1.0, k, k2, k3, k4, k5};
    b = bilinear_transform::transform<5>(numerator, kPowers);
    a = bilinear_transform::transform<5>(denominator, kPowers);
    // A copy, because the first pass turns a[0] into 1 and the later ones still need the old
    // divisor.
    const double a0 = a[0];
    for (std::size_t j = 0; j < b.size(); ++j) {
        b[j] = b[j] / a0;
        a[j] = a[j] / a0;
    }

    // Transposed direct form II in double: y = b0 x + s1; s1 = b1 x - a1 y + s2; ...; s5 = b5 x - a5 y.
    for (int i = 0; i < count; ++i) {
        const double x = buffer[i];
        const double y = b[0] * x + s[0];
        // Each state reads the next one's value from the previous sample, so the updates must run
        // upwards from s[0].
        s[0] = b[1] * x - a[1] * y + s[1];
        s[1] = b[2] * x - a[2] * y + s[2];
        s[2] = b[3] * x - a[3] * y + s[3];
        s[3] = b[4] * x - a[4] * y + s[4];
        s[4] = b[5] * x - a[5] * y;
        buffer[i] = static_cast<float>(y);
    }
    highShelf.processInPlace(buffer, count);
}

ZenDriveToneStage::ZenDriveToneStage(int length, float rate)
    : length(length), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k), highShelf(0.0f, 3000.0f, 0.4f, rate),
      shelfGain(0.0f, kStageGlide, drive_controls::blockRate(length, rate)),
      tone(0.5f, kStageGlide, drive_controls::blockRate(length, rate)),
      volume(0.5f, kStageGlide, drive_controls::blockRate(length, rate)) {
    volumeShelfLaw.init(tables::endpoints(tables::kZenDriveVolumeShelfLaw));
}

void ZenDriveToneStage::setTone(float position, bool immediate) {
    tone.setTarget(position, immediate);
}

void ZenDriveToneStage::setVolume(float knob, float position, bool immediate) {
    // The shelf's law reads the plain knob, while position has already been through ZenDrive's
    // volume law.
    shelfGain.setTarget(volumeShelfLaw.calc(knob), immediate);
    volume.setTarget(position, immediate);
}

void ZenDriveToneStage::process(float* buffer, int count) {
    highShelf.setGainDB(shelfGain.process());
    const double v = volume.process();
    const double t = tone.process();
    const std::array<double, 3> kPowers{1.0, k, k2};
    const std::array<double, 3> numerator = bilinear_transform::transform<2>({0.0, 0.041924 * v, 0.0}, kPowers);
    // Tone mainly moves this band-pass's upper corner: the last coefficient falls from 7.5686e-6
    // at 0 to about 1.399e-6 at 1, taking the corner from about 890 Hz to 4.8 kHz.
    const std::array<double, 3> denominator =
        bilinear_transform::transform<2>({1.0, 0.04257253 - 1.4553e-4 * t, 7.56860082e-6 - 6.16959882e-6 * t}, kPowers);
    b0 = numerator[0];
    b1 = numerator[1];
    b2 = numerator[2];
    a0 = denominator[0];
    a1 = denominator[1];
    a2 = denominator[2];

    // y = (b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2) / a0 in double, the coefficients not normalised.
    for (int i = 0; i < count; ++i) {
        const double x = buffer[i];
        const double y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        // The older pair shifts first, before x1 and y1 are overwritten; y1 keeps the double
        // result, not the rounded float in the buffer.
        x2 = x1;
        y2 = y1;
        x1 = x;
        y1 = y;
        buffer[i] = static_cast<float>(y);
    }
    highShelf.processInPlace(buffer, count);
}
