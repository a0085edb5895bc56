/*
 * Turns the parameter objects of an EQ block into filter bands and one response curve. The list
 * model picks its bands from the model id; each band finds its parameters by id, subscribes to
 * them and designs a biquad. Later knob and order changes run through updateResponse() and type
 * changes through setFilterType(). For drawing, the list multiplies the complex responses of its
 * bands and converts the product to dB. A band keeps the knob's Q in q_, while filter_ holds the Q
 * it was designed with, and the two can differ for fourth-order bands.
 */
#include "Parameters/ParametricEq.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/BiQuad.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

#include <QQmlEngine>

#include "Constants/AppConstantTables.h"
#include "Parameters/ParametersModel.h"
#include "UiModels/BiquadResponse.h"

namespace {

using FilterType = ParametricEqBandModel::FilterType;
using FilterOrder = ParametricEqBandModel::FilterOrder;

// High- and low-pass bands are the ones whose order shapes the curve: they cascade sections, shift
// their cutoff and offer an order parameter where the other types offer gain and Q.
bool isPass(FilterType type) {
    return type == FilterType::HIGHPASS || type == FilterType::LOWPASS;
}

// The band filter of a type, designed once at the device's sample rate; none outside the types.
std::unique_ptr<DesignedBiQuad> designFilter(FilterType type, float gainDb, float frequencyHz, float q) {
    // The high- and low-pass cases ignore gainDb; the peak and both shelves use all three values.
    switch (type) {
    case FilterType::HIGHPASS:
        return makeHighPassBiquad(frequencyHz, q);
    case FilterType::LOWSHELF:
        return makeLowShelfBiquad(gainDb, frequencyHz, q);
    case FilterType::PEAK:
        return makePeakBiquad(gainDb, frequencyHz, q);
    case FilterType::HIGHSHELF:
        return makeHighShelfBiquad(gainDb, frequencyHz, q);
    case FilterType::LOWPASS:
        return makeLowPassBiquad(frequencyHz, q);
    }
    // Reached when a list index outside 0..4 was cast to FilterType. The band then has no filter,
    // so gain() answers 0 and response() falls back to 1.
    return nullptr;
}

// A filter redesigned with the linear factor 10^(gain/40) that every biquad's parameter setter
// takes: the peak and shelves read it as their gain in dB, the high- and low-pass sections as
// their linear output gain (half the dB).
std::unique_ptr<DesignedBiQuad> redesignFilter(FilterType type, float gainDb, float cutoffHz, float q) {
    // 10^(g/40) is the same factor as an amplitude gain of g/2 dB, hence the halving for the two
    // pass types: 6 dB goes in as 3 dB, a factor of about 1.41.
    if (type == FilterType::HIGHPASS) {
        return std::make_unique<BqHpf>(gainDb * 0.5f, cutoffHz, q, kResponseSampleRateHz);
    }
    if (type == FilterType::LOWPASS) {
        return std::make_unique<BqLpf>(gainDb * 0.5f, cutoffHz, q, kResponseSampleRateHz);
    }
    return designFilter(type, gainDb, cutoffHz, q);
}

// An entry that holds no parameter yields an empty id, so it matches none of the band prefixes and
// is left out of every prefixed band.
std::string parameterIdOf(const QVariant& value) {
    const auto* parameter = value.value<AbstractParameter*>();
    return parameter != nullptr ? parameter->id() : std::string();
}

} // namespace

// ---- ParametricEqBandModel

ParametricEqBandModel::ParametricEqBandModel(FilterType type, std::vector<QVariant> parameters,
                                             std::optional<std::string> idPrefix, QObject* parent)
    : QObject(parent), filterType_(type), parameters_(std::move(parameters)), idPrefix_(std::move(idPrefix)) {
    // Comes last because the lookups read parameters_ and idPrefix_, and the first filter is
    // designed from filterType_.
    bindParameters();
}

ParametricEqBandModel::ParametricEqBandModel(std::vector<QVariant> parameters, std::optional<std::string> idPrefix,
                                             QObject* parent)
    : QObject(parent), parameters_(std::move(parameters)), idPrefix_(std::move(idPrefix)) {
    // The type has to be known before bindParameters() designs the filter. Without a type list the
    // band stays at the member default, PEAK.
    if (MultiParameter* list = filterTypeParameter()) {
        // The list's index is used directly as the enum value, so the entries must follow the
        // FilterType numbering: index 2 is PEAK.
        filterType_ = static_cast<FilterType>(list->selectedIndex());
        connect(list, &MultiParameter::selectedIndexChanged, this, &ParametricEqBandModel::setFilterType);
    }
    bindParameters();
}

// Defined here rather than in the header, where DesignedBiQuad is only forward-declared:
// destroying the unique_ptr needs the complete type.
ParametricEqBandModel::~ParametricEqBandModel() = default;

// Looks up a parameter by prefix plus candidate name, trying the candidates in order of
// preference. With the prefix "hpf" and the candidates "frequency" and "fc", it searches all
// entries for "hpffrequency" before it tries "hpffc". The result is null when no id matches or the
// match is not a T, so callers must check it.
template <typename T> T* ParametricEqBandModel::findParameter(const std::vector<const char*>& candidates) const {
    for (const char* candidate : candidates) {
        const std::string id = idPrefix_.value_or(std::string()) + candidate;
        for (const QVariant& entry : parameters_) {
            auto* parameter = entry.value<AbstractParameter*>();
            if (parameter != nullptr && parameter->id() == id) {
                if (T* found = qobject_cast<T*>(parameter)) {
                    return found;
                }
                // Leaves only the inner loop: a parameter with the right id but the wrong class
                // ends this candidate, and the next name is tried.
                break; // the first parameter of that id decides
            }
        }
    }
    return nullptr;
}

KnobParameter* ParametricEqBandModel::frequencyParameter() const {
    return findParameter<KnobParameter>({"frequency", "fc"});
}
KnobParameter* ParametricEqBandModel::gainParameter() const {
    return findParameter<KnobParameter>({"gaindb", "gain", "cutdb"});
}
KnobParameter* ParametricEqBandModel::qParameter() const {
    return findParameter<KnobParameter>({"q"});
}
SwitchParameter* ParametricEqBandModel::bypassParameter() const {
    return findParameter<SwitchParameter>({"bypass"});
}
MultiParameter* ParametricEqBandModel::filterTypeParameter() const {
    return findParameter<MultiParameter>({"type"});
}
// The order may be a two-way switch or a list under the same id. Each lookup rejects the other
// class, so the second one runs when "order" is absent or not a switch. Callers cast the result to
// learn which kind they have.
AbstractRegularParameter* ParametricEqBandModel::orderParameter() const {
    if (SwitchParameter* order = findParameter<SwitchParameter>({"order"})) {
        return order;
    }
    return findParameter<MultiParameter>({"order"});
}

// Read back from the filter rather than from the knob, so it follows the last design.
float ParametricEqBandModel::gain() const {
    return filter_ != nullptr ? filter_->getGain() : 0.0f;
}

// For a fourth-order pass band redesigned by updateResponse() this is the mapped Q, not the knob
// position; q_ is the fallback when there is no filter.
float ParametricEqBandModel::q() const {
    return filter_ != nullptr ? filter_->getQ() : q_;
}

// A band without a bypass switch counts as enabled; otherwise position 0 means active and any
// other position means bypassed.
bool ParametricEqBandModel::bandEnabled() const {
    const SwitchParameter* bypass = bypassParameter();
    return bypass == nullptr || bypass->position() == 0;
}

// Scales Q 0.1..10 to a taper position of 0..1 and reads the curve there. Q 0.1 gives position 0
// and Q 10 gives position 1, the two ends of the table.
float ParametricEqBandModel::fourthOrderQ(float q) {
    // Built once, on the first call, and shared by all bands.
    static const TaperPiecewiseLinear taper = [] {
        TaperPiecewiseLinear t;
        t.init({0.1f, 0.9f, 1.3f, 1.6f, 1.9f, 2.15f, 2.4f, 2.6f, 2.7f, 2.9f, 3.1f});
        return t;
    }();
    return taper.calc((q - 0.1f) / 9.9f);
}

// Cascading equal sections adds up their attenuation at the corner, so each section's cutoff is
// moved outwards to keep the combined corner near the requested frequency. For a fourth-order band
// at 1000 Hz, a high-pass section goes to about 801 Hz and a low-pass section to 1247.8 Hz. Types
// other than the two passes return the frequency untouched and unclamped.
float ParametricEqBandModel::cutoffFor(FilterType type, FilterOrder order, float frequencyHz) {
    if (!isPass(type)) {
        return frequencyHz;
    }
    // FIRST and SECOND use at most one section and need no shift.
    const float factor = order == FilterOrder::FOURTH ? 1.2478f
                         : order == FilterOrder::SIXTH ? 1.4f
                         : order == FilterOrder::EIGHTH ? 1.51f
                                                        : 1.0f;
    const float cutoff = type == FilterType::HIGHPASS ? frequencyHz / factor : frequencyHz * factor;
    // The shift can leave the audio range: an eighth-order low-pass at 18000 Hz would give 27180
    // Hz and is held at 20000 Hz.
    return std::clamp(cutoff, 20.0f, 20000.0f);
}

// Subscribes to whichever parameters exist, reads their current values and designs the first
// filter. The order is read before the filter is designed because it affects the Q used. Both
// constructors call this once; a second call would double the connections.
void ParametricEqBandModel::bindParameters() {
    if (SwitchParameter* bypass = bypassParameter()) {
        connect(bypass, &SwitchParameter::positionChanged, this, [this] { Q_EMIT bandEnabledChanged(bandEnabled()); });
    }
    if (auto* orderSwitch = qobject_cast<SwitchParameter*>(orderParameter())) {
        filterOrder_ = orderSwitch->position() != 0 ? FilterOrder::FOURTH : FilterOrder::SECOND;
        connect(orderSwitch, &SwitchParameter::positionChanged, this, [this](int value) { onOrderChanged(value, true); });
    } else if (auto* orderList = qobject_cast<MultiParameter*>(orderParameter())) {
        // The list's index is the enum value, so index 3 means SIXTH.
        filterOrder_ = static_cast<FilterOrder>(orderList->selectedIndex());
        connect(orderList, &MultiParameter::selectedIndexChanged, this,
                [this](int value) { onOrderChanged(value, false); });
    }
    KnobParameter* qKnob = qParameter();
    // Without a Q knob the band works with 0.7; a missing gain or frequency knob counts as 0
    // below.
    q_ = qKnob != nullptr ? qKnob->position() : 0.7f;
    if (qKnob != nullptr) {
        connect(qKnob, &ContinuousParameter::positionChanged, qKnob, [this](float position) {
            // q_ keeps the raw knob position. updateResponse() maps its own copy, so later gain,
            // frequency or order changes start from the unmapped Q and never map it twice.
            q_ = position;
            updateResponse(gain(), frequency_, q_, true);
        });
    }
    KnobParameter* gainKnob = gainParameter();
    KnobParameter* frequencyKnob = frequencyParameter();
    const float gainDb = gainKnob != nullptr ? gainKnob->position() : 0.0f;
    frequency_ = frequencyKnob != nullptr ? frequencyKnob->position() : 0.0f;
    if (gainKnob != nullptr) {
        connect(gainKnob, &ContinuousParameter::positionChanged, gainKnob,
                [this](float position) { updateResponse(position, frequency_, q_, true); });
    }
    if (frequencyKnob != nullptr) {
        // The one unforced path: a repeated frequency with unchanged gain and Q causes no redesign
        // and no signals.
        connect(frequencyKnob, &ContinuousParameter::positionChanged, frequencyKnob,
                [this](float position) { updateResponse(gain(), position, q_, false); });
    }
    const float firstQ = filterOrder_ == FilterOrder::FOURTH ? fourthOrderQ(q_) : q_;
    filter_ = designFilter(filterType_, gainDb, frequency_, firstQ);
}

// The same number means different orders by source: 1 is FOURTH from a switch but SECOND from a
// list, so the caller has to say which kind sent it.
void ParametricEqBandModel::onOrderChanged(int value, bool isSwitch) {
    filterOrder_ = isSwitch ? (value != 0 ? FilterOrder::FOURTH : FilterOrder::SECOND) : static_cast<FilterOrder>(value);
    // Forced, since a new order can change the response while gain, frequency and Q stay the same.
    // It runs before the signal so that receivers see the new filter.
    updateResponse(gain(), frequency_, q_, true);
    Q_EMIT filterOrderChanged(filterOrder_);
}

void ParametricEqBandModel::updateResponse(float gainDb, float frequencyHz, float q, bool force) {
    // Changes only the local q, which is then compared with the filter's Q, designed in and
    // signalled; q_ stays as it was.
    if (isPass(filterType_) && filterOrder_ == FilterOrder::FOURTH) {
        q = fourthOrderQ(q);
    }
    // With no filter there is nothing to redesign, but the frequency is still remembered for a
    // later setFilterType(). No signal goes out.
    if (filter_ == nullptr) {
        frequency_ = frequencyHz;
        return;
    }
    // Q is compared with a relative tolerance, gain and frequency exactly.
    if (!force && !parameters::differsRelative(filter_->getQ(), q) && filter_->getGain() == gainDb &&
        frequency_ == frequencyHz) {
        frequency_ = frequencyHz;
        return;
    }
    // The requested corner is stored, not the shifted cutoff, so frequency() matches the knob and
    // the shift is worked out afresh for each redesign.
    frequency_ = frequencyHz;
    filter_ = redesignFilter(filterType_, gainDb, cutoffFor(filterType_, filterOrder_, frequencyHz), q);
    // All three signals go out after any redesign, even if one value changed. Filter and frequency
    // are already updated, so handlers can read the band at once.
    Q_EMIT qChanged(q);
    Q_EMIT gainChanged(gainDb);
    Q_EMIT frequencyChanged(frequencyHz);
}

void ParametricEqBandModel::setFilterType(int type) {
    // A type change needs both knobs, because their positions feed the new design. If either is
    // missing, the old type and filter stay and nothing is signalled.
    KnobParameter* gainKnob = gainParameter();
    KnobParameter* qKnob = qParameter();
    if (gainKnob == nullptr || qKnob == nullptr) {
        parameters::logCritical("Setting filter type but gain / q params are invalid");
        return;
    }
    if (type >= 0 && type <= static_cast<int>(FilterType::LOWPASS)) {
        filter_ = designFilter(static_cast<FilterType>(type), gainKnob->position(), frequency_, qKnob->position());
    }
    filterType_ = static_cast<FilterType>(type);
    Q_EMIT filterTypeChanged(filterType_);
    Q_EMIT gainChanged(gainKnob->position());
    // The set of parameters offered depends on the type, so views must read typeBoundParameters()
    // again.
    Q_EMIT typeBoundParametersChanged();
}

// Gives the knobs in their stored order, then the order parameter, which the knob test would
// otherwise drop because it is a switch or a list.
std::vector<QVariant> ParametricEqBandModel::regularParameters() const {
    std::vector<QVariant> list;
    for (const QVariant& entry : parameters_) {
        if (qobject_cast<KnobParameter*>(entry.value<AbstractParameter*>()) != nullptr) {
            list.push_back(entry);
        }
    }
    if (AbstractRegularParameter* order = orderParameter()) {
        list.push_back(QVariant::fromValue(static_cast<AbstractParameter*>(order)));
    }
    return list;
}

// Frequency comes first, then order for a pass band or gain and Q for the others. Absent
// parameters stay in the list as null entries. The knobs are stored as KnobParameter*, so even a
// null one keeps its type, which getExpAssignmentParameters() relies on; the order is stored as
// AbstractParameter* and is not mistaken for an absent knob.
std::vector<QVariant> ParametricEqBandModel::typeBoundParameters() const {
    std::vector<QVariant> list{QVariant::fromValue(frequencyParameter())};
    if (isPass(filterType_)) {
        list.push_back(QVariant::fromValue(static_cast<AbstractParameter*>(orderParameter())));
    } else {
        list.push_back(QVariant::fromValue(gainParameter()));
        list.push_back(QVariant::fromValue(qParameter()));
    }
    return list;
}

std::complex<float> ParametricEqBandModel::response(float freq) const {
    if (!bandEnabled()) {
        return {1.0f, 0.0f};
    }
    // A first-order pass band has a one-pole response computed straight from the frequency. It
    // uses neither the biquad nor Q, so it is handled before the filter check.
    if (filterOrder_ == FilterOrder::FIRST && isPass(filterType_)) {
        const float c = onePoleCoefficient(frequency_);
        return filterType_ == FilterType::HIGHPASS ? onePoleHighPassResponse(freq, c)
                                                   : onePoleLowPassResponse(freq, c);
    }
    if (filter_ == nullptr) {
        return {1.0f, 0.0f};
    }
    const std::complex<float> stage = biquadResponse(*filter_, freq);
    std::complex<float> product = stage;
    // Sections are identical, so one evaluation is enough and the rest are repeated
    // multiplications. For SIXTH, value 3, the loop runs twice and yields stage cubed. Non-pass
    // types use a single section whatever their order.
    if (isPass(filterType_) && filterOrder_ >= FilterOrder::FOURTH) {
        for (int i = 1; i < static_cast<int>(filterOrder_); ++i) {
            product *= stage; // FOURTH, SIXTH, EIGHTH: 2, 3, 4 cascaded sections
        }
    }
    return product;
}

// ---- ParametricEqBandListModel

// The QML-facing type carries the table's kinds under the same numbers, plus UNKNOWN.
namespace eq_kind_check {
using Kind = constant_tables::ParametricEqKind;
using Type = ParametricEqBandListModel::EqType;
// These checks guard the plain number cast in eqTypeOf(): renumbering one enum without the other
// stops the build instead of selecting the wrong bands.
static_assert(static_cast<int>(Type::HIGHPASS) == static_cast<int>(Kind::HighPass));
static_assert(static_cast<int>(Type::LOWPASS) == static_cast<int>(Kind::LowPass));
static_assert(static_cast<int>(Type::HIGHLOWPASS) == static_cast<int>(Kind::HighLowPass));
static_assert(static_cast<int>(Type::NOTCH) == static_cast<int>(Kind::Notch));
static_assert(static_cast<int>(Type::FIVEBAND) == static_cast<int>(Kind::FiveBand));
} // namespace eq_kind_check

// A model id missing from the table gives UNKNOWN, which leads to a list without bands.
ParametricEqBandListModel::EqType ParametricEqBandListModel::eqTypeOf(const std::string& modelId) {
    const constant_tables::ParametricEqKind* kind = constant_tables::parametricEqKindByModel.find(modelId);
    return kind == nullptr ? EqType::UNKNOWN : static_cast<EqType>(static_cast<int>(*kind));
}

ParametricEqBandListModel::ParametricEqBandListModel(const QString& modelId, ParametersModel* parameters,
                                                     QObject* parent)
    : QAbstractListModel(parent), parameters_(parameters), eqType_(eqTypeOf(modelId.toStdString())) {
    // A null panel gives an empty set; the bands of a known type are still created, just without
    // parameters.
    const std::vector<QVariant> all = parameters_ != nullptr ? parameters_->regularParameters() : std::vector<QVariant>{};
    const auto startingWith = [&all](const std::string& prefix) {
        std::vector<QVariant> part;
        for (const QVariant& entry : all) {
            // rfind() with start position 0 can match only at the beginning, which makes it a
            // prefix test.
            if (parameterIdOf(entry).rfind(prefix, 0) == 0) {
                part.push_back(entry);
            }
        }
        return part;
    };
    switch (eqType_) {
    case EqType::HIGHPASS:
        // A single-band block uses bare ids such as "frequency", so it gets the whole panel and no
        // prefix.
        addBand(new ParametricEqBandModel(FilterType::HIGHPASS, all, std::nullopt, this));
        break;
    case EqType::LOWPASS:
        addBand(new ParametricEqBandModel(FilterType::LOWPASS, all, std::nullopt, this));
        break;
    case EqType::NOTCH:
        addBand(new ParametricEqBandModel(FilterType::PEAK, all, std::nullopt, this));
        break;
    case EqType::HIGHLOWPASS:
        addBand(new ParametricEqBandModel(FilterType::HIGHPASS, startingWith("hpf"), std::string("hpf"), this));
        addBand(new ParametricEqBandModel(FilterType::LOWPASS, startingWith("lpf"), std::string("lpf"), this));
        break;
    case EqType::FIVEBAND:
        // Bands are numbered from 1, so the first one reads ids such as "filter1frequency". Their
        // types come from the parameters, not from this constructor.
        for (int n = 1; n <= 5; ++n) {
            const std::string prefix = "filter" + std::to_string(n);
            auto* band = new ParametricEqBandModel(startingWith(prefix), prefix, this);
            connect(band, &ParametricEqBandModel::filterTypeChanged, this, &ParametricEqBandListModel::filterTypeChanged);
            addBand(band);
        }
        // A new type swaps a band's order entry for gain and Q or the reverse, which changes both
        // assignment lists, so one band's type change announces both.
        connect(this, &ParametricEqBandListModel::filterTypeChanged, this, [this] {
            Q_EMIT paramChangeAssignmentParametersChanged();
            Q_EMIT expAssignmentParametersChanged();
        });
        break;
    case EqType::UNKNOWN:
        break;
    }
}

// Called only while constructing, so the rows are fixed afterwards and no row-insertion signals
// are needed. Explicit C++ ownership keeps the QML garbage collector from deleting a band that
// bands_ still points to.
void ParametricEqBandListModel::addBand(ParametricEqBandModel* band) {
    QQmlEngine::setObjectOwnership(band, QQmlEngine::CppOwnership);
    bands_.push_back(band);
}

// An index outside the list gives null, the counterpart of the -1 that indexOf() returns for an
// unknown band.
ParametricEqBandModel* ParametricEqBandListModel::get(int index) const {
    return index < 0 || index >= static_cast<int>(bands_.size()) ? nullptr : bands_[static_cast<std::size_t>(index)];
}

int ParametricEqBandListModel::indexOf(ParametricEqBandModel* bandModel) const {
    const auto it = std::find(bands_.begin(), bands_.end(), bandModel);
    return it == bands_.end() ? -1 : static_cast<int>(it - bands_.begin());
}

// Bands in series multiply, and doing so in complex form keeps their phase until the single dB
// conversion at the end. Bypassed bands contribute 1, and a list without bands leaves the product
// at 1.
float ParametricEqBandListModel::getResponseAt(float freq) const {
    std::complex<float> product{1.0f, 0.0f};
    for (const ParametricEqBandModel* band : bands_) {
        product *= band->response(freq);
    }
    return complexMagnitudeDb(product);
}

std::vector<QVariant> ParametricEqBandListModel::getParamChangeAssignmentParameters() const {
    std::vector<QVariant> list;
    // Each of the five bands gives bypass and type, then its type-bound entries: four entries for
    // a pass band, five otherwise. The block's level comes last, so five peak bands make 26
    // entries. Other EQ types list every band parameter as stored.
    if (eqType_ == EqType::FIVEBAND) {
        for (const ParametricEqBandModel* band : bands_) {
            list.push_back(QVariant::fromValue(static_cast<AbstractParameter*>(band->bypassParameter())));
            list.push_back(QVariant::fromValue(static_cast<AbstractParameter*>(band->filterTypeParameter())));
            const std::vector<QVariant> bound = band->typeBoundParameters();
            list.insert(list.end(), bound.begin(), bound.end());
        }
        list.push_back(QVariant::fromValue(parameters_ != nullptr ? parameters_->parametricEqLevel() : nullptr));
        return list;
    }
    for (const ParametricEqBandModel* band : bands_) {
        list.insert(list.end(), band->parameters().begin(), band->parameters().end());
    }
    return list;
}

// Filters the list above down to knobs, keeping its order.
std::vector<QVariant> ParametricEqBandListModel::getExpAssignmentParameters() const {
    std::vector<QVariant> knobs;
    for (const QVariant& entry : getParamChangeAssignmentParameters()) {
        // A knob, or an absent knob (a null entry of the knob type).
        const bool isKnob = qobject_cast<KnobParameter*>(entry.value<QObject*>()) != nullptr;
        // A null pointer cannot be cast to find its class, so the type stored in the QVariant
        // decides. Absent knobs keep their place, while absent switches and lists are dropped.
        const bool isAbsentKnob = entry.userType() == qMetaTypeId<KnobParameter*>() && entry.value<QObject*>() == nullptr;
        if (isKnob || isAbsentKnob) {
            knobs.push_back(entry);
        }
    }
    return knobs;
}

// A flat list: rows have no children, so any valid parent has zero.
int ParametricEqBandListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(bands_.size());
}

// An invalid index, another role or a row out of range gives an empty QVariant.
QVariant ParametricEqBandListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != PointModelRole || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    return QVariant::fromValue(bands_[static_cast<std::size_t>(index.row())]);
}

// Delegates reach the band object under this name.
QHash<int, QByteArray> ParametricEqBandListModel::roleNames() const {
    return {{PointModelRole, "pointModel"}};
}
