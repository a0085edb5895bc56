/*
 * Stores an endpoint list as segments, then maps a knob value to a segment and interpolates along
 * it.
 */
#include "dsp4-math/TaperPiecewiseLinear.h"

#include <algorithm>

#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "TaperPiecewiseLinear";
}

// A second call adds its segments after the existing ones and so shifts the whole curve. Both
// branches leave at least one segment, which calc relies on once initialized_ is set.
void TaperPiecewiseLinear::init(std::vector<float> endpoints) {
    if (endpoints.size() >= 2) {
        for (size_t i = 0; i + 1 < endpoints.size(); ++i) {
            segments_.emplace_back(endpoints[i], endpoints[i + 1]);
            vlx::VelmarLogger::log(kTag, "added segment: min=%f, max=%f", endpoints[i], endpoints[i + 1]);
        }
    } else {
        VLX_LOG_ERROR("need at least 2 segment endpoints to use this class");
        segments_.emplace_back(0.0f, 1.0f);
    }
    initialized_ = true;
}

float TaperPiecewiseLinear::calc(float knob) const {
    if (!initialized_) {
        VLX_LOG_ERROR("calc called before endpoints initialized");
        return 0.0f;
    }
    // max first, so that a NaN knob also lands at 0.
    knob = std::min(1.0f, std::max(0.0f, knob));
    const int count = static_cast<int>(segments_.size());
    const float k = static_cast<float>(count) * knob;
    // At knob 1, k equals count, so the index is held to the last segment and the offset becomes
    // 1, its end value. With endpoints 0, 0.2, 1, a knob of 0.75 gives k = 1.5, index 1, offset
    // 0.5 and value 0.6.
    const int index = std::min(static_cast<int>(k), count - 1);
    const float offset = k - static_cast<float>(index);
    const auto& [start, end] = segments_[static_cast<size_t>(index)];
    const float value = (end - start) * offset + start;
    vlx::VelmarLogger::log(kTag, "knob=%0.1f, index=%d, offset=%0.2f, min=%0.3f, max=%0.3f, value=%0.3f", knob, index,
                           offset, start, end, value);
    return value;
}
