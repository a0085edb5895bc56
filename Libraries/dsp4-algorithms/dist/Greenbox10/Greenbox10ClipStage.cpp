#include "dist/Greenbox10/Greenbox10ClipStage.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/GreenboxTables.h"
#include "tables/fitted/Greenbox10Curves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr int kOversampling = 5;
constexpr int kFilterOrder = 10;
constexpr float kLeastPosition = 0.001f;
constexpr float kMostPosition = 0.999f;

// The bass capacitor of each switch position, in farads.
constexpr double kStockCapacitance = 4.7e-8;
constexpr double kBassCapacitance = 6.9e-8;
constexpr double kDeepBassCapacitance = 1.15e-7;

const tables::FittedSpline<256>* const kClipCurves[] = {
    &tables::kGreenbox10ClipCurve0, &tables::kGreenbox10ClipCurve1,  &tables::kGreenbox10ClipCurve2,
    &tables::kGreenbox10ClipCurve3, &tables::kGreenbox10ClipCurve4,  &tables::kGreenbox10ClipCurve5,
    &tables::kGreenbox10ClipCurve6, &tables::kGreenbox10ClipCurve7,  &tables::kGreenbox10ClipCurve8,
    &tables::kGreenbox10ClipCurve9, &tables::kGreenbox10ClipCurve10,
};

float potPosition(float position) {
    return std::min(std::max(position, kLeastPosition), kMostPosition);
}

// Sets a pot position; true when immediate, so that the caller clears the network's history. A NaN
// is ignored: it passes the hold and would stay in the smoother, and the network designed from it,
// for good.
bool setPosition(SmoothedValue& smoother, float position, bool immediate) {
    if (std::isnan(position)) {
        return false;
    }
    smoother.setTarget(potPosition(position), immediate);
    return immediate;
}

template <int N> CubicSpline<N, float> splineOf(const tables::FittedSpline<N>& curve) {
    return CubicSpline<N, float>(curve.rows, curve.scale, curve.lo, curve.hi);
}

} // namespace

Greenbox10DriveFilter::Greenbox10DriveFilter(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), k(2.0 * static_cast<double>(this->sampleRate)), k2(k * k), k3(k2 * k),
      alpha(blockRate(this->blockSize, this->sampleRate)), capacitance(blockRate(this->blockSize, this->sampleRate)) {}

void Greenbox10DriveFilter::setDrive(float position, bool immediate) {
    if (setPosition(alpha, position, immediate)) {
        clearHistory();
    }
}

void Greenbox10DriveFilter::setBassMode(int mode) {
    const double farads = mode == 0 ? kStockCapacitance : mode == 1 ? kBassCapacitance : kDeepBassCapacitance;
    capacitance.setTarget(static_cast<float>(farads));
}

void Greenbox10DriveFilter::step() {
    alpha.process();
    capacitance.process();
    updateCoefficients();
}

void Greenbox10DriveFilter::updateCoefficients() {
    const double position = alpha.getCurrent();
    const double cb = capacitance.getCurrent();
    // The network's resistors, pot and capacitors multiplied out.
    const double n1 = 0.01;
    const double n2 = cb * (557.0 + 5000.0 * position) + 2.55e-7 * position + 2.601e-8;
    const double n3 = cb * (1.22247e-4 + 1.1985e-3 * position);
    const double d1 = 0.010224601 + 4700.0 * cb + 2.55e-5 * position;
    const double d2 = 2.6587422e-8 + 2.60661e-7 * position + cb * (48.0556247 + 0.11985 * position);
    const double d3 = cb * (1.249608834e-4 + 1.2251067e-3 * position);
    setCoefficients(third_order_section::digital({0.0, n1, n2, n3}, k, k2, k3),
                    third_order_section::digital({1.0, d1, d2, d3}, k, k2, k3));
}

void Greenbox10DriveFilter::process(const float* in, float* out, int count) {
    step();
    if (out != in) {
        std::copy(in, in + count, out);
    }
    third_order_section::History h = history();
    third_order_section::run(numerator(), denominator(), h, out, count);
    storeHistory(h);
}

Greenbox10Clipper::Greenbox10Clipper(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), outputCurve(splineOf(tables::kGreenbox10OutputCurve)) {
    clipCurves.reserve(std::size(kClipCurves));
    for (const tables::FittedSpline<256>* curve : kClipCurves) {
        clipCurves.push_back(splineOf(*curve));
    }
}

void Greenbox10Clipper::setMorph(float morph) {
    // A NaN passes the hold below and would pick no curve (its index would be undefined).
    if (std::isnan(morph)) {
        return;
    }
    // Held within 0..1: the position picks curves by index, and a morph past either end would
    // read beyond the eleven curves.
    this->morph = std::min(std::max(morph, 0.0f), 1.0f);
}

void Greenbox10Clipper::processMorph(float* buffer, int count) {
    // morph is held within 0..1 by setMorph, so the whole part is a curve index 0..10.
    const float position = 10.0f * morph;
    whole = std::floor(position);
    fraction = position - whole;
    nextOffset = morph == 1.0f ? 0 : 1;
    const auto index = static_cast<std::size_t>(whole);
    CubicSpline<256, float>& lower = clipCurves[index];
    CubicSpline<256, float>& upper = clipCurves[index + static_cast<std::size_t>(nextOffset)];
    const double f = fraction;
    // The two curves over a piece at a time, then the blend.
    constexpr int kPiece = 64;
    float upperPiece[kPiece];
    for (int start = 0; start < count; start += kPiece) {
        const int m = std::min(kPiece, count - start);
        float* piece = buffer + start;
        upper.calcBlockWide(piece, upperPiece, m);
        lower.calcBlockWide(piece, piece, m);
        for (int i = 0; i < m; ++i) {
            const double a = piece[i];
            const double b = upperPiece[i];
            piece[i] = static_cast<float>(a * (1.0 - f) + b * f);
        }
    }
}

void Greenbox10Clipper::processOutput(float* buffer, int count) {
    outputCurve.calcBlockWide(buffer, buffer, count);
}

// A negative block size is taken as 0 (no samples a block): it would give negative buffer and
// oversampled lengths.
Greenbox10ClipStage::Greenbox10ClipStage(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), oversampledLength(this->blockSize * kOversampling),
      upDown(this->blockSize, kOversampling, kFilterOrder), input(lengthOf(this->blockSize)),
      filtered(lengthOf(oversampledLength)), upsampled(lengthOf(oversampledLength)),
      driveFilter(oversampledLength, kOversampling * this->sampleRate),
      clipper(oversampledLength, kOversampling * this->sampleRate),
      lowShelf(-6.0f, 75.0f, 0.6f, sampleRate), drive(blockRate(blockSize, sampleRate)) {
    shelfGain.init(tables::endpoints(tables::kGreenbox10LowShelfGain));
    shelfFrequency.init(tables::endpoints(tables::kGreenbox10LowShelfFrequency));
    shelfQ.init(tables::endpoints(tables::kGreenbox10LowShelfQ));
}

void Greenbox10ClipStage::setDrive(float taperedDrive, float rawDrive, bool immediate) {
    driveFilter.setDrive(taperedDrive, immediate);
    clipper.setMorph(rawDrive);
    // Kept out of the smoother for the same reason as a NaN pot position.
    if (!std::isnan(rawDrive)) {
        drive.setTarget(rawDrive, immediate);
    }
}

void Greenbox10ClipStage::setBassMode(int mode) {
    driveFilter.setBassMode(mode);
}

void Greenbox10ClipStage::process(float* buffer) {
    processOversampled(buffer);
    SVStep shelf = shelfStep();
    for (int i = 0; i < blockSize; ++i) {
        buffer[i] = shelf(buffer[i]);
    }
    storeShelf(shelf);
}

SVStep Greenbox10ClipStage::shelfStep() {
    const float d = drive.process();
    lowShelf.setAllParameters(shelfGain.calc(d), shelfFrequency.calc(d), shelfQ.calc(d));
    return SVStep(lowShelf);
}

void Greenbox10ClipStage::processOversampled(float* buffer) {
    const int n = blockSize;
    const int size = n * kOversampling;
    float* up = upsampled.data();
    float* work = filtered.data();
    std::copy_n(buffer, n, input.data());
    upDown.getUpsampler().upsample(input.data(), up, n, kOversampling);
    driveFilter.step();
    // The up-filtered input: its feedback network output limited by the morphing
    // curve, taken from the input (the curves invert: the difference is the input plus the limited
    // feedback), then the output swing limited, in place. The difference goes back into the
    // up-filtered buffer rather than into the network's buffer and is curved and decimated from
    // there: each sample is written after its last read, so the values are the same bits as
    // curving it in the network's buffer, and the decimation reads the buffer the filter ran over.
    upDown.getUpFilter()->process(up, up + size, up);
    float* limited = work;
    // 64 samples a part: the curves of one part overlap the network's next part.
    driveFilter.filterThen<64>(up, limited, size, [&](int start, int n) {
        float* piece = up + start;
        float* limitedPiece = limited + start;
        clipper.processMorph(limitedPiece, n);
        for (int j = 0; j < n; ++j) {
            piece[j] = piece[j] - limitedPiece[j];
        }
        clipper.processOutput(piece, n);
    });
    upDown.getDownFilter()->process(up, up + size, up);
    upDown.getDownsampler().downsample(up, buffer, n, kOversampling);
}

Greenbox10ToneStage::Greenbox10ToneStage(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), k(2.0 * static_cast<double>(this->sampleRate)), k2(k * k), k3(k2 * k),
      tone(blockRate(this->blockSize, this->sampleRate)), level(blockRate(this->blockSize, this->sampleRate)) {}

void Greenbox10ToneStage::setTone(float position, bool immediate) {
    if (setPosition(tone, position, immediate)) {
        clearHistory();
    }
}

void Greenbox10ToneStage::setLevel(float position, bool immediate) {
    if (setPosition(level, position, immediate)) {
        clearHistory();
    }
}

void Greenbox10ToneStage::process(float* buffer, int count) {
    third_order_section::Steps step = steps();
    for (int i = 0; i < count; ++i) {
        buffer[i] = static_cast<float>(step(buffer[i]));
    }
    store(step);
}

third_order_section::Steps Greenbox10ToneStage::steps() {
    tone.process();
    level.process();
    updateCoefficients();
    return {numerator(), denominator(), history()};
}

void Greenbox10ToneStage::updateCoefficients() {
    const float t = tone.getCurrent();
    const double l = level.getCurrent();
    const double tt = t;
    const double t2 = static_cast<double>(t * t);
    const double n1 = 2e7 * l;
    const double n2 = l * (960.0 + 100800.0 * tt - 96000.0 * t2);
    const double d0 = 2.2e8;
    const double d1 = 22322560.0 + 1008000.0 * tt - 1056000.0 * t2;
    const double d2 = 10360.672 + 102019.2 * tt - 106867.2 * t2;
    const double d3 = 0.213312 + 21.3312 * tt - 21.3312 * t2;
    setCoefficients(third_order_section::digital({0.0, n1, n2, 0.0}, k, k2, k3),
                    third_order_section::digital({d0, d1, d2, d3}, k, k2, k3));
}
