#include "amp/common/Kdz100SToneNetwork.h"

#include "amp/common/TonestackCore.h"

Kdz100SToneNetwork::Kdz100SToneNetwork(int blockSize, float sampleRate, Network network)
    : network_(network), blockSize_(blockSize > 0 ? blockSize : 0), k_(2.0 * static_cast<double>(sampleRate)),
      bass_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate), mid_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      treble_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate) {}

void Kdz100SToneNetwork::setPosition(SmoothedValue& smoother, float position, bool immediate) {
    const float p = position > 0.0001f ? (position < 0.999f ? position : 0.999f) : 0.0001f;
    smoother.setTarget(p, immediate);
}

void Kdz100SToneNetwork::process(float* block) {
    for (int i = 0; i < blockSize_; ++i) {
        const std::array<float, 3> now = {bass_.process(), mid_.process(), treble_.process()};
        if (!designed_ || now != applied_) {
            const TonestackCoefficients c = tonestackBilinear(network_(now[0], now[1], now[2]), k_);
            b_ = c.b;
            a_ = c.a;
            applied_ = now;
            designed_ = true;
        }
        const double x = block[i];
        const double y = (b_[0] * x + b_[1] * x_[0] + b_[2] * x_[1] + b_[3] * x_[2] + b_[4] * x_[3] - a_[1] * y_[0] -
                          a_[2] * y_[1] - a_[3] * y_[2] - a_[4] * y_[3]) /
                         a_[0];
        x_ = {x, x_[0], x_[1], x_[2]};
        y_ = {y, y_[0], y_[1], y_[2]};
        block[i] = static_cast<float>(y);
    }
}

Kdz100SGreenToneNetwork::Kdz100SGreenToneNetwork(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), bass_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      mid_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      treble_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate), network_(sampleRate) {}

void Kdz100SGreenToneNetwork::process(float* block) {
    for (int i = 0; i < blockSize_; ++i) {
        const std::array<float, 3> now = {bass_.process(), mid_.process(), treble_.process()};
        if (!designed_ || now != applied_) {
            network_.setAnalog(thirdOrderNetwork(kdz100SGreenToneNetworkPolynomials(now[0], now[1], now[2])));
            applied_ = now;
            designed_ = true;
        }
        block[i] = static_cast<float>(network_.processSample(block[i]));
    }
}
