// ImpedanceCurves: the registry of the generated curves and the two lookups.

#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "cabsim/ImpedanceCurves/ImpedanceCurveFacts.h"
#include "common/ImpedanceModelFactory.h"

namespace impedance {

namespace {

// The registered names in insertion order, checked against the cabinet table (cabsim/CabinetTable.h).
constexpr std::array<const char*, 68> kCurveNames = {
    "Ampeg810E",
    "DorrickTV115",
    "PellumIV_CelestionTypeA",
    "PellumIV_Jensen_C12N",
    "Bogner_412STU_Celestion_G12H",
    "Bogner_412STU_Celestion_G12_V30",
    "British212Greenback",
    "Diezel412FV",
    "Kdz6240iii_412st",
    "Kdz6240iii_4x12_Celestion_G12_KDZ",
    "Vel57Wrennet",
    "Vel57CustomSablin_eminence",
    "Vel57SablinBlue",
    "Vel65SablinGB",
    "Vel65SablinJBLD120f",
    "Vel65MorvelJBLD120f",
    "Vel68SablinG12V70",
    "Vel68KelderanG10R30",
    "VelGrindel412V30",
    "VelDorrick115Neo",
    "VelDorrick410Neo",
    "VelDorrick610Neo",
    "VelDorrick810Neo",
    "VelDorrickGB",
    "VelDorrick_Jensen_Special",
    "VelPellumZUV_JensenSpecial",
    "VelSeprenKelderanCS12",
    "VelSeprenKelderanJenC10R",
    "VelSablinRvbBVCream_g12neo",
    "VelSablinRvb_c12k",
    "VelKelderanGB",
    "VelKelderanRvb_jensen",
    "VelAlcorn_p10r",
    "VelQuenby100_412SLST_v30",
    "VelMorvelEmi15",
    "VelMorvelRvbBVCream_g12neo",
    "VelMorvelRvb_Jensen_C12K",
    "VelHalvard_p10rf",
    "VelHalvard_2x12_v30",
    "Vel_Grindel_Celestion_G12V_70",
    "FlipTop",
    "Fried_BE4x12_Greenback_V30",
    "Fried_BE4x12_V30_Greenback",
    "GKCX410",
    "Hiwatt412Fane",
    "Corvint_112",
    "Kasino_CTS_137_7014",
    "Mar1960aV30",
    "Mar1960aV30Alt",
    "Mar1960tvGB",
    "Mar212Cent100",
    "Mar412Cent100",
    "Mar412G1265",
    "MarG12H30BB",
    "Marshall_JCM800_1960A",
    "Mbg412HBBSClosed",
    "Mbg_MkIICPlus_EVM12L",
    "Mbg_RectifierTrad_CelestionV30",
    "Msh_Jubilee_Slant_Celestion_G12Vintage",
    "None",
    "OrangePPC412",
    "Peavey6240_4x12_Sheffield_1200",
    "Ochrel210",
    "RolJazzChorus_JC120",
    "Sol_4x12_Slant_G12H",
    "User",
    "VoxAC30_Celestion_G12_Alinco_Blue",
    "VoxAC30_Celestion_Greenback",
};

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

class CurveStore {
public:
    CurveStore() {
        for (const char* name : kCurveNames) {
            curves_.emplace_back(curveOf(name));
        }
        for (std::size_t i = 0; i < kCurveNames.size(); ++i) {
            registry_.emplace(kCurveNames[i], &curves_[i]);
        }
        none_ = registry_.at("None");
        hundredths_.clear();
    }

    const std::unordered_map<std::string, const ImpedanceCurve*>& registry() const { return registry_; }
    const ImpedanceCurve& none() const { return *none_; }

private:
    // Memoised, so a curve copied from another is generated after it whatever the order.
    ImpedanceCurve curveOf(const std::string& name) {
        const std::vector<int>& h = generated(name);
        ImpedanceCurve curve(h.size());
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
        const auto position = [](const std::string& n) { return std::find(kCurveNames.begin(), kCurveNames.end(), n); };
        for (const CurveDifference& d : facts.differences) {
            if (position(d.name) < position(name)) {
                before.emplace(d.name, &generated(d.name));
            }
        }
        return hundredths_.emplace(name, generateImpedanceCurveHundredths(facts, source, before)).first->second;
    }

    std::map<std::string, std::vector<int>> hundredths_; // only while building
    std::vector<ImpedanceCurve> curves_;                 // complete before the registry takes their addresses
    std::unordered_map<std::string, const ImpedanceCurve*> registry_;
    const ImpedanceCurve* none_ = nullptr;
};

const CurveStore& store() {
    static const CurveStore instance;
    return instance;
}

} // namespace

const std::vector<std::string>& impedanceCurveNames() {
    static const std::vector<std::string> names(kCurveNames.begin(), kCurveNames.end());
    return names;
}

const std::unordered_map<std::string, const ImpedanceCurve*>& impedanceCurves() {
    return store().registry();
}

const ImpedanceCurve& getImpedanceCurve(const std::string& name) {
    const CurveStore& s = store();
    const auto found = s.registry().find(name);
    return found != s.registry().end() ? *found->second : s.none();
}

std::size_t frequencyToCurveIndex(float freqHz) {
    // A NaN fails both clamps and would reach the conversion, whose result is undefined for it.
    if (!(freqHz >= 20.0f)) {
        return 0;
    }
    if (freqHz > 20000.0f) {
        freqHz = 20000.0f;
    }
    const float position = ((freqHz - 20.0f) / 19980.0f) * 19979.0f;
    return static_cast<std::size_t>(position);
}

const ImpedanceCurve& impedanceCurveByName(const std::string& name) {
    return getImpedanceCurve(name);
}
const ImpedanceCurve& sicCurve(const std::string& name) {
    return getImpedanceCurve(name);
}
std::size_t impedanceCurveIndex(float freqHz) {
    return frequencyToCurveIndex(freqHz);
}
std::size_t sicCurveIndex(float freqHz) {
    return frequencyToCurveIndex(freqHz);
}

double curveElementFrequencyHz(std::size_t element) {
    return 20.0 + static_cast<double>(element) * 19980.0 / 19979.0;
}

} // namespace impedance
