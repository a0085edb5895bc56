/*
 * Feeds one taper with mix for gainB and with 1 - mix for gainA, so the gains mirror.
 */
#include "dsp4-math/MNTaper.h"

MNTaper::MNTaper(const char* taperType, float knee)
    : taper_(taperType), threshold_(1.0f - knee) {}

void MNTaper::calc(float mix, float& gainA, float& gainB) {
    gainB = mix >= threshold_ ? 1.0f : taper_.calc(mix / threshold_);
    const float dry = 1.0f - mix;
    gainA = dry >= threshold_ ? 1.0f : taper_.calc(dry / threshold_);
}
