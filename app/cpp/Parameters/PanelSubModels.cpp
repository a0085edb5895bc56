/*
 * Keeps the parameter objects of the cabinet, split/mix and impulse-response panels in maps keyed
 * by id, and derives display values from them. Objects arrive through addParameter, later changes
 * through updateParameter, and typed getters look them up on each call, returning null when the id
 * is absent or the object has another type. The second cabinet reuses the first one's getters by
 * replacing the ids they look up. The impulse-response model also keeps a set of filters that must
 * be redesigned after a knob changes and before its response is read.
 */
#include "Parameters/PanelSubModels.h"

#include <algorithm>

#include "dsp4-math/BiQuad.h"

#include "UiModels/BiquadResponse.h"

namespace {

// This file's own instance of the speaker-impedance-curve control id (internal linkage), built
// from its own text: its initialiser reads no other constant, so the order in which source files
// build their statics cannot matter to it. The parameters model and the impulse-response panel
// each hold one and compare with it (SIC_PARAMETER_ID is the shared form of the same id).
const std::string sicParameterId = "sicid";

// An exact, case-sensitive lookup; a value that is not in the table gives an empty string, which
// the caller takes as having no text to show.
QString placementText(const QString& value, const std::vector<std::pair<const char*, const char*>>& table) {
    for (const auto& [key, text] : table) {
        if (value == QLatin1String(key)) {
            return QString::fromLatin1(text);
        }
    }
    return {};
}

} // namespace

// ---- CabinetParametersModel

CabinetParametersModel::CabinetParametersModel() = default;
CabinetParametersModel::~CabinetParametersModel() = default;

void CabinetParametersModel::addParameter(const std::string& id, std::unique_ptr<AbstractParameter> parameter) {
    if (parameters_.count(id) != 0) {
        return; // the first object for an id wins; the new one is destroyed here
    }
    parameters_.emplace(id, std::move(parameter));
}

void CabinetParametersModel::updateParameter(const std::string& id, const vlx::DisplayDataVariant& displayData,
                                             bool isLocal) {
    // An update for an id this panel does not hold is ignored.
    const auto it = parameters_.find(id);
    if (it == parameters_.end()) {
        return;
    }
    it->second->updateFromDisplayData(displayData, isLocal);
    // The placement text is built from these two parameters, so either one makes it stale. The
    // signal goes out even if the parameter skipped a local update, since setSelectedIndex may
    // already have moved the selection.
    if (id == micPositionId_ || id == micDistanceId_) {
        Q_EMIT updateMicPositionDisplayString();
    }
}

// Destroys the owned parameters, so pointers obtained from the getters earlier must not be used
// afterwards. With its switch gone, the second cabinet's enabled() reads false, in line with the
// signal.
void CabinetParametersModel::clearParameters() {
    parameters_.clear();
    Q_EMIT enabledChanged(false);
}

CabinetParameter* CabinetParametersModel::cabinet() const {
    const auto it = parameters_.find(cabinetId_);
    return it == parameters_.end() ? nullptr : qobject_cast<CabinetParameter*>(it->second.get());
}

// The list has two entries, low cut first; a missing knob appears as a null pointer inside its
// QVariant.
std::vector<QVariant> CabinetParametersModel::frequencyParameters() const {
    return {QVariant::fromValue(lowCutFilter()), QVariant::fromValue(highCutFilter())};
}

// A missing parameter reads as 0, the same as its first entry.
int CabinetParametersModel::currentMicPositionIndex() const {
    const MultiParameter* position = micPosition();
    return position != nullptr ? position->selectedIndex() : 0;
}

int CabinetParametersModel::currentMicDistanceIndex() const {
    const MultiParameter* distance = micDistance();
    return distance != nullptr ? distance->selectedIndex() : 0;
}

// Joins both selected texts after translating them through the tables: "capEdge" with "05inch"
// gives CAP EDGE: 0.5''. The result is empty if either parameter is missing or its value is not
// listed, so half a placement is never shown.
QString CabinetParametersModel::micPositionDisplayString() const {
    static const std::vector<std::pair<const char*, const char*>> kPositions{
        {"cap", "CAP"}, {"capEdge", "CAP EDGE"}, {"cone", "CONE"}, {"coneEdge", "CONE EDGE"}};
    static const std::vector<std::pair<const char*, const char*>> kDistances{
        {"0inch", "0"}, {"05inch", "0.5"}, {"1inch", "1"}, {"2inch", "2"},
        {"3inch", "3"}, {"4inch", "4"},    {"5inch", "5"}, {"6inch", "6"}};
    const MultiParameter* position = micPosition();
    const MultiParameter* distance = micDistance();
    if (position == nullptr || distance == nullptr) {
        return {};
    }
    const QString positionText = placementText(position->value(), kPositions);
    const QString distanceText = placementText(distance->value(), kDistances);
    if (positionText.isEmpty() || distanceText.isEmpty()) {
        return {};
    }
    return positionText + QStringLiteral(": ") + distanceText + QStringLiteral("''");
}

void CabinetParametersModel::setMicPositionByIndex(int index) {
    if (MultiParameter* position = micPosition()) {
        // The range matches the four positions in the table above, so 9 becomes 3;
        // setSelectedIndex then clamps again to the entries the parameter really has.
        position->setSelectedIndex(std::clamp(index, 0, 3));
    }
}

void CabinetParametersModel::setMicDistanceByIndex(int index) {
    if (MultiParameter* distance = micDistance()) {
        // Eight distances, so the last index is 7.
        distance->setSelectedIndex(std::clamp(index, 0, 7));
    }
}

// ---- Cabinet2ParametersModel

Cabinet2ParametersModel::Cabinet2ParametersModel() {
    // The inherited getters read these members on each lookup, so replacing them is enough to
    // redirect them. Each must equal the id under which addParameter stores the object.
    micPositionId_ = "micpositioncab2";
    micDistanceId_ = "micdistancecab2";
    microphoneId_ = "miccab2";
    micAxisId_ = "micaxiscab2";
    cabinetId_ = "cab2simid";
    lowCutId_ = "hpfcab2";
    highCutId_ = "lpfcab2";
    panId_ = "pancab2";
}

// Without a stored switch the second cabinet counts as off; position 1 means on.
bool Cabinet2ParametersModel::enabled() const {
    const SwitchParameter* onOff = find<SwitchParameter>(CAB_SIM_2_ENABLED_ID);
    return onOff != nullptr && onOff->position() == 1;
}

void Cabinet2ParametersModel::setEnabled(bool on) {
    if (SwitchParameter* onOff = find<SwitchParameter>(CAB_SIM_2_ENABLED_ID)) {
        // This only requests the position. enabledChanged follows once an update moves the switch.
        onOff->setPosition(on ? 1 : 0);
    }
}

void Cabinet2ParametersModel::addParameter(const std::string& id, std::unique_ptr<AbstractParameter> parameter) {
    // A second switch for the id is destroyed by the base and must not be followed twice.
    const bool stored = id == CAB_SIM_2_ENABLED_ID && parameters_.count(id) == 0;
    CabinetParametersModel::addParameter(id, std::move(parameter));
    if (!stored) {
        return;
    }
    // The pointer was moved into the map, so the object is fetched from there; an object of
    // another type gives null and is not followed.
    SwitchParameter* onOff = find<SwitchParameter>(id);
    if (onOff == nullptr) {
        return;
    }
    // Storing the switch can itself change what enabled() returns, since it was false without one,
    // so the initial state is announced too.
    Q_EMIT enabledChanged(onOff->position() == 1);
    // Qt drops this connection when the switch or this model is destroyed, so a switch added after
    // clearParameters is again followed just once.
    connect(onOff, &SwitchParameter::positionChanged, this, [this](int index) { Q_EMIT enabledChanged(index == 1); });
}

// ---- SplitMixParametersModel

SplitMixParametersModel::SplitMixParametersModel() = default;
SplitMixParametersModel::~SplitMixParametersModel() = default;

// Null when the id is absent or its object is not a KnobParameter.
KnobParameter* SplitMixParametersModel::knob(const std::string& id) const {
    const auto it = parameters_.find(id);
    return it == parameters_.end() ? nullptr : qobject_cast<KnobParameter*>(it->second.get());
}

void SplitMixParametersModel::addParameter(const std::string& id, std::unique_ptr<AbstractParameter> parameter) {
    if (parameters_.count(id) == 0) {
        parameters_.emplace(id, std::move(parameter));
    } // else the new object is destroyed here
}

void SplitMixParametersModel::updateParameter(const std::string& id, const vlx::DisplayDataVariant& data,
                                              bool isLocal) {
    const auto it = parameters_.find(id);
    if (it != parameters_.end()) {
        it->second->updateFromDisplayData(data, isLocal);
    }
}

// ---- IRParametersModel

IRParametersModel::IRParametersModel()
    : lowCut_(makeHighPassBiquad(20.0f, 0.707f)), lowResonance_(makePeakBiquad(7.0f, 55.0f, 1.5f)),
      cabinetResonance1_(makePeakBiquad(2.0f, 250.0f, 8.0f)), cabinetResonance2_(makePeakBiquad(2.0f, 350.0f, 8.0f)),
      highResonance_(makePeakBiquad(3.0f, 2500.0f, 0.2f)), highCut_(makeLowPassBiquad(20000.0f, 0.707f)) {}

// Defined here because the header only forward-declares DesignedBiQuad, and destroying the
// unique_ptr members needs the complete type.
IRParametersModel::~IRParametersModel() = default;

KnobParameter* IRParametersModel::knob(const std::string& id) const {
    const auto it = parameters_.find(id);
    return it == parameters_.end() ? nullptr : qobject_cast<KnobParameter*>(it->second.get());
}

SicParameter* IRParametersModel::sicId() const {
    const auto it = parameters_.find(sicParameterId);
    return it == parameters_.end() ? nullptr : qobject_cast<SicParameter*>(it->second.get());
}

// Without a curve parameter this is false, which leaves just the two cuts in both the knob list
// and the response.
bool IRParametersModel::isUserCurve() const {
    const SicParameter* sic = sicId();
    return sic != nullptr && sic->isUserSic();
}

// The order is part of the result: low cut first, high cut last, and the seven resonance knobs
// between them for a user curve. That makes two or nine entries, where a missing knob is a null
// pointer.
std::vector<QVariant> IRParametersModel::typeBoundParameters() const {
    std::vector<QVariant> knobs{QVariant::fromValue(lowCutFilter())};
    if (isUserCurve()) {
        for (KnobParameter* resonance : {lowFreq(), lowFreqResonance(), lowFreqQ(), cabinetResonance(), highFreq(),
                                         highFreqResonance(), highFreqQ()}) {
            knobs.push_back(QVariant::fromValue(resonance));
        }
    }
    knobs.push_back(QVariant::fromValue(highCutFilter()));
    return knobs;
}

void IRParametersModel::addParameter(const std::string& id, std::unique_ptr<AbstractParameter> parameter) {
    if (parameters_.count(id) == 0) {
        // The argument is empty after the move, so the code continues with a raw pointer to the
        // object the map now owns.
        AbstractParameter* stored = parameters_.emplace(id, std::move(parameter)).first->second.get();
        if (auto* sic = qobject_cast<SicParameter*>(stored); sic != nullptr && id == sicParameterId) {
            // Switching to or from the user curve changes which knobs belong in the list, so the
            // new list is sent along.
            connect(sic, &SicParameter::isUserSicChanged, this,
                    [this](bool) { Q_EMIT typeBoundParametersChanged(typeBoundParameters()); });
        }
    }
    recomputeFilters();
}

void IRParametersModel::updateParameter(const std::string& id, const vlx::DisplayDataVariant& data, bool isLocal) {
    const auto it = parameters_.find(id);
    if (it == parameters_.end()) {
        return;
    }
    // The order matters: the parameter takes its new value, the filters are designed from it, and
    // only then are listeners told to read the response again.
    it->second->updateFromDisplayData(data, isLocal);
    recomputeFilters();
    Q_EMIT responseDataChanged();
}

void IRParametersModel::clearParameters() {
    parameters_.clear();
}

// Rebuilds the filters from the current knob positions. A missing cut knob falls back to 20 or
// 20000 Hz; a missing resonance knob keeps the value of the filter being replaced, which starts
// from the constructor's defaults.
void IRParametersModel::recomputeFilters() {
    const auto positionOr = [this](const char* id, float fallback) {
        const KnobParameter* k = knob(id);
        return k != nullptr ? k->position() : fallback;
    };
    lowCut_ = makeHighPassBiquad(positionOr("hpf", 20.0f), 0.707f);
    if (isUserCurve()) {
        // The arguments are evaluated before the assignment, so the old filter still exists while
        // its gain, frequency and Q are read.
        lowResonance_ = makePeakBiquad(positionOr("lowfreqresonance", lowResonance_->getGain()),
                                       positionOr("lowfreq", lowResonance_->getFreq()),
                                       positionOr("lowfreqq", lowResonance_->getQ()));
        // One knob drives both cabinet peaks, the second at half the gain in dB: 6 gives 6 and 3.
        // The fallback reads the first filter because it holds the full gain; reading the halved
        // one would shrink the gain on every call.
        const float cabinetGainDb = positionOr("cabinetresonance", cabinetResonance1_->getGain());
        cabinetResonance1_ = makePeakBiquad(cabinetGainDb, cabinetResonance1_->getFreq(), cabinetResonance1_->getQ());
        cabinetResonance2_ =
            makePeakBiquad(cabinetGainDb * 0.5f, cabinetResonance2_->getFreq(), cabinetResonance2_->getQ());
        highResonance_ = makePeakBiquad(positionOr("highfreqresonance", highResonance_->getGain()),
                                        positionOr("highfreq", highResonance_->getFreq()),
                                        positionOr("highfreqq", highResonance_->getQ()));
    }
    highCut_ = makeLowPassBiquad(positionOr("lpf", 20000.0f), 0.707f);
}

// Multiplying complex responses models filters in series. Squaring a cut doubles its effect in dB,
// so a stage at -3 dB contributes -6, and the conversion to dB happens once, on the finished
// product.
float IRParametersModel::getResponseAt(float freq) const {
    const std::complex<float> lowCut = biquadResponse(*lowCut_, freq);
    std::complex<float> product = lowCut * lowCut;
    if (isUserCurve()) {
        product *= biquadResponse(*lowResonance_, freq);
        product *= biquadResponse(*cabinetResonance1_, freq);
        product *= biquadResponse(*cabinetResonance2_, freq);
        product *= biquadResponse(*highResonance_, freq);
    }
    const std::complex<float> highCut = biquadResponse(*highCut_, freq);
    product *= highCut * highCut;
    return complexMagnitudeDb(product);
}
