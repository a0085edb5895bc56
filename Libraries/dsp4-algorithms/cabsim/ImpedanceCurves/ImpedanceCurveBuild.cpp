// ImpedanceCurveBuild: every registered curve generated from its facts, a curve copied from or
// steered by another generated after that one.

#include "cabsim/ImpedanceCurves/ImpedanceCurveBuild.h"

#include <algorithm>
#include <map>
#include <string>

#include "cabsim/ImpedanceCurves/ImpedanceCurveFacts.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurveNames.h"
#include "common/ImpedanceModelFactory.h"

namespace impedance {

namespace {

// A name without a data file yet follows its model's rounded response with no further facts;
// "None" and "User" are zero until their files say otherwise.
CurveFacts defaultFacts(const std::string& name) {
    CurveFacts f;
    f.name = name;
    if (findImpedanceModel(name) != nullptr) {
        f.source = CurveSource::Model;
        f.sourceName = name;
    } else {
        f.source = CurveSource::Flat;
    }
    return f;
}

class CurveBuilder {
public:
    std::vector<float> curveOf(const std::string& name) {
        const std::vector<int>& h = generated(name);
        std::vector<float> curve(h.size());
        for (std::size_t i = 0; i < h.size(); ++i) {
            curve[i] = hundredthsToFloat(h[i]);
        }
        // Hundredths carry no sign of zero: the data states where a zero is negative.
        if (const CurveFacts* facts = findImpedanceCurveFacts(name)) {
            for (const ElementRange& zeros : facts->negativeZeros) {
                for (std::size_t i = zeros.from; i <= zeros.to; ++i) {
                    curve[i] = -0.0f;
                }
            }
        }
        return curve;
    }

private:
    // Memoised, so a curve copied from another is generated after it whatever the order.
    const std::vector<int>& generated(const std::string& name) {
        auto found = hundredths_.find(name);
        if (found != hundredths_.end()) {
            return found->second;
        }
        const CurveFacts* stated = findImpedanceCurveFacts(name);
        const CurveFacts facts = stated != nullptr ? *stated : defaultFacts(name);
        const std::vector<int>* source = nullptr;
        if (facts.source == CurveSource::CopyOf && facts.sourceName != name) {
            source = &generated(facts.sourceName);
        }
        // A difference to a curve registered before this one steers this curve by that curve's
        // values; one to a curve registered after it, by that curve's stated values only.
        std::map<std::string, const std::vector<int>*> before;
        const auto position = [](const std::string& n) {
            return std::find(kImpedanceCurveNames.begin(), kImpedanceCurveNames.end(), n);
        };
        for (const CurveDifference& d : facts.differences) {
            if (position(d.name) < position(name)) {
                before.emplace(d.name, &generated(d.name));
            }
        }
        return hundredths_.emplace(name, generateImpedanceCurveHundredths(facts, source, before)).first->second;
    }

    std::map<std::string, std::vector<int>> hundredths_;
};

} // namespace

std::vector<std::vector<float>> buildImpedanceCurves() {
    CurveBuilder builder;
    std::vector<std::vector<float>> curves;
    curves.reserve(kImpedanceCurveNames.size());
    for (const char* name : kImpedanceCurveNames) {
        curves.push_back(builder.curveOf(name));
    }
    return curves;
}

} // namespace impedance
