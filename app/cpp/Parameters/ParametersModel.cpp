/*
 * Turns a node's control descriptions into parameter objects and sorts them into dedicated
 * members, the IR and cabinet sub-models, or the parameters_ map with one id list per screen area.
 * setNode comes first, since creation and sorting read the model id and placeholder flag;
 * buildParameters then refills the panel and buildSplitMixParameters adds to it. Device updates
 * are routed by the same placementOf rule that sorted the objects, while user changes leave
 * through paramUpdateRequested. The list, page and row methods work out their answers from the id
 * lists on each call.
 */
#include "Parameters/ParametersModel.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include <QQmlEngine>

#include "Assets/AssetsProvider.h"
#include "ConnectionManager/ManagerInterfaces.h"
#include "Constants/AppConstantTables.h"
#include "Constants/InlineConstants.h"
#include "Parameters/CabinetControlIds.h"

namespace {

// This file's own instance of the speaker-impedance-curve control id (internal linkage), built
// from its own text: its initialiser reads no other constant, so the order in which source files
// build their statics cannot matter to it. The parameters model and the impulse-response panel
// each hold one and compare with it (SIC_PARAMETER_ID is the shared form of the same id).
const std::string sicParameterId = "sicid";

using IdSet = std::unordered_set<std::string>;

// The IR sub-model claims these only on IR and external cabinet nodes; on other nodes an id such
// as "hpf" goes on to the later tests in placementOf.
const IdSet& irIds() {
    static const IdSet ids{"sicid",    "hpf",      "lowfreq",           "lowfreqresonance", "lowfreqq",
                           "cabinetresonance", "highfreq", "highfreqresonance", "highfreqq", "lpf"};
    return ids;
}
const IdSet& splitMixExcludedIds() {
    static const IdSet ids{"toneA", "toneB", "mainLevel", "enableXover", "xoverFreq"};
    return ids;
}

const IdSet& frontPanelOrderModels() {
    static const IdSet ids{"ACD_BVDrovinV3", "ACD_BVDrovinV3CabIR", "ACD_Rockman",       "ACD_StepFilter",
                           "ACD_StepFilterDelay", "ACD_StepTremolo", "ACD_PitchSequencer"};
    return ids;
}

// Casting to the base first makes every variant hold the same type, AbstractParameter*, whatever
// the real kind.
template <typename T> QVariant asVariant(T* object) {
    return QVariant::fromValue(static_cast<AbstractParameter*>(object));
}

// A knob description with a slider description's fields: a placeholder panel has no slider area.
vlx::KnobControlData knobFromSlider(const vlx::SliderControlData& slider) {
    return vlx::KnobControlData{slider.displayRange,
                                vlx::KnobDisplayData{slider.displayData.displayValue, slider.displayData.position,
                                                     slider.displayData.units},
                                slider.displayNames};
}

} // namespace

ParametersModel::ParametersModel(AssetsProvider* assets, INodeInfoProvider* nodeInfo,
                                 ISignalChainManager* signalChain, Translator* translator, QObject* parent)
    : QObject(parent), assets_(assets), nodeInfo_(nodeInfo), signalChain_(signalChain), translator_(translator) {
    // The types the panel's signals carry, known before a queued connection first needs them.
    static const bool registered = [] {
        registerConnectionMetaTypes();
        qRegisterMetaType<AbstractRegularParameter*>();
        qRegisterMetaType<std::vector<QVariant>>("std::vector<QVariant>");
        return true;
    }();
    (void)registered;
    // These are members, not heap objects, so the JavaScript engine must never delete them;
    // explicit C++ ownership rules that out.
    for (QObject* member : std::initializer_list<QObject*>{&irParametersModel_, &cab1ParametersModel_,
                                                           &cab2ParametersModel_, &layout_, &label_}) {
        QQmlEngine::setObjectOwnership(member, QQmlEngine::CppOwnership);
    }
}

ParametersModel::~ParametersModel() = default;

// Cross-casts from the QObject parent to the interface, which works because both are polymorphic.
// A null parent casts to null, giving false.
bool ParametersModel::nodeIs(bool (ParametersNodeKind::*predicate)() const) const {
    const auto* kind = dynamic_cast<const ParametersNodeKind*>(parent());
    return kind != nullptr && (kind->*predicate)();
}

QString ParametersModel::catalogueKey() const {
    return usesPlaceholder_ ? QString::fromLatin1(parameters::kPlaceholderModelId)
                            : QString::fromStdString(node_.modelId);
}

// Overwrites node_ in place, because existing parameter objects hold its address. Call it before
// buildParameters, which uses the model id and the placeholder flag. Without assets, the layout,
// label and indicator offset keep their former values.
void ParametersModel::setNode(const NodeGroup& group, const std::string& nodeName, const std::string& modelId,
                              bool usesPlaceholder) {
    node_.nodeId = NodeId(nodeName, group);
    node_.modelId = modelId;
    usesPlaceholder_ = usesPlaceholder;
    if (assets_ != nullptr) {
        const QString key = catalogueKey();
        layout_.setFromCatalogue(*assets_, key);
        label_.setFromCatalogue(*assets_, key);
        pageIndicatorOffset_ = assets_->pageIndicatorOffset(key);
    }
}

// The first matching rule decides. IR and external cabinet nodes have images for all but two ids.
// A parametric EQ has them for all but its band filter types, which fall through to the general
// rule: neither an amp base control nor a cabinet control.
bool ParametersModel::hasImagesFor(const std::string& id) const {
    if (nodeIs(&ParametersNodeKind::isIR) || nodeIs(&ParametersNodeKind::isExternalCabinet)) {
        return id != sicParameterId && id != "outputlevel";
    }
    if (nodeIs(&ParametersNodeKind::isParametricEq) && constant_tables::bandFilterTypeControlIds.count(id) == 0) {
        return true;
    }
    return constant_tables::ampBaseControlIds.count(id) == 0 && placementOf(id) != Placement::Cabinet1 &&
           placementOf(id) != Placement::Cabinet2;
}

// Serves both building and update routing, so an update looks in the sub-model its object was put
// into. The order of the tests matters: IR ids need an IR or external cabinet node, first-cabinet
// ids a node with a cabinet or a standalone one, while second-cabinet ids count on any node.
ParametersModel::Placement ParametersModel::placementOf(const std::string& id) const {
    if ((nodeIs(&ParametersNodeKind::isIR) || nodeIs(&ParametersNodeKind::isExternalCabinet)) &&
        irIds().count(id) != 0) {
        return Placement::Ir;
    }
    if ((nodeIs(&ParametersNodeKind::hasCabinet) || nodeIs(&ParametersNodeKind::isStandaloneCabinet)) &&
        cabinet_controls::first().count(id) != 0) {
        return Placement::Cabinet1;
    }
    if (cabinet_controls::second().count(id) != 0) {
        return Placement::Cabinet2;
    }
    return Placement::Other;
}

std::unique_ptr<AbstractParameter> ParametersModel::createParameter(const vlx::ParameterId& id,
                                                                    const vlx::ControlDataVariant& description) {
    const ParameterContext context{&node_, assets_, nodeInfo_, id, usesPlaceholder_};
    const bool images = hasImagesFor(id);
    std::unique_ptr<AbstractParameter> created;
    // The case numbers are positions in the variant. Each std::get<N> must keep the number of its
    // case, or it throws std::bad_variant_access.
    switch (description.index()) {
    case 0:
        created = std::make_unique<KnobParameter>(context, std::get<0>(description), signalChain_, translator_, images);
        break;
    case 1:
        if (id == sicParameterId) {
            created = std::make_unique<SicParameter>(context, std::get<1>(description), translator_, images);
        } else {
            created = std::make_unique<MultiParameter>(context, std::get<1>(description), translator_, images);
        }
        break;
    case 2:
        created = std::make_unique<MultiParameter>(context, std::get<2>(description), translator_, images);
        break;
    case 3:
        if (id == "bypass") {
            created = std::make_unique<BypassParameter>(context, std::get<3>(description));
        } else {
            created = std::make_unique<SwitchParameter>(context, std::get<3>(description), images);
        }
        break;
    case 4:
        created = std::make_unique<SwitchParameter>(context, std::get<4>(description), images);
        break;
    case 5:
        // A placeholder panel shows a slider as a knob, and onParameterUpdateReceived converts
        // slider data to match; change the two together.
        if (usesPlaceholder_) {
            created = std::make_unique<KnobParameter>(context, knobFromSlider(std::get<5>(description)), signalChain_,
                                                      translator_, images);
        } else {
            created =
                std::make_unique<SliderParameter>(context, std::get<5>(description), signalChain_, translator_, images);
        }
        break;
    case 6:
        created = std::make_unique<CabinetParameter>(context, std::get<6>(description));
        break;
    default:
        created = std::make_unique<MeterParameter>(context, std::get<7>(description), signalChain_, translator_, true);
        break;
    }
    AbstractParameter* object = created.get();
    // The node id is read when the signal fires, so a request carries the name from the latest
    // setNode. The captured pointer cannot outlive its object here, since Qt drops the connection
    // with the sender.
    connect(object, &AbstractParameter::updateRequested, this, [this, object](vlx::DisplayDataVariant data) {
        Q_EMIT paramUpdateRequested(node_.nodeId, object->id(), std::move(data));
    });
    // QML would otherwise take ownership of a parentless object returned by an invokable such as
    // parameterById, and could collect it while a unique_ptr here still owns it.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return created;
}

namespace {

// The object as a regular parameter, or null (and destroyed) when it is not one.
std::unique_ptr<AbstractRegularParameter> asRegular(std::unique_ptr<AbstractParameter> object) {
    if (auto* regular = qobject_cast<AbstractRegularParameter*>(object.get())) {
        object.release();
        return std::unique_ptr<AbstractRegularParameter>(regular);
    }
    return nullptr;
}

} // namespace

// Each control is tested first for the three ids with members of their own, then for its
// placement, then for the kind of its object. The signals go out after the loop, so a handler
// finds all four lists complete.
void ParametersModel::buildParameters(const std::vector<ParameterEntry>& parameters) {
    parameters_.clear();
    regularIds_.clear();
    sliderIds_.clear();
    separateIds_.clear();
    displayIds_.clear();
    irParametersModel_.clearParameters();
    cab1ParametersModel_.clearParameters();
    cab2ParametersModel_.clearParameters();
    parameters_.reserve(parameters.size());

    // The controls the panel draws apart from the knob rows; null for most models.
    const std::set<std::string>* separate = constant_tables::separateControlsByModel.find(node_.modelId);
    for (const auto& [id, description] : parameters) {
        std::unique_ptr<AbstractParameter> object = createParameter(id, description);
        if (id == "bypass") {
            // Ownership moves only if the object really is a BypassParameter. With another control
            // kind under this id, bypass_ becomes null and the object dies at the end of this
            // pass.
            bypass_.reset(qobject_cast<BypassParameter*>(object.get()) != nullptr
                              ? static_cast<BypassParameter*>(object.release())
                              : nullptr);
            continue;
        }
        // The comparison is case-sensitive: "outputLevel" goes to ampLevel_, whereas outputLevel()
        // looks for "outputlevel" in the map.
        if (id == "outputLevel") {
            ampLevel_ = std::move(object);
            continue;
        }
        if (id == "gatePreset") {
            noiseGate_ = std::move(object);
            continue;
        }
        switch (placementOf(id)) {
        case Placement::Ir:
            irParametersModel_.addParameter(id, std::move(object));
            continue;
        case Placement::Cabinet1:
            cab1ParametersModel_.addParameter(id, std::move(object));
            continue;
        case Placement::Cabinet2:
            cab2ParametersModel_.addParameter(id, std::move(object));
            continue;
        case Placement::Other:
            break;
        }
        std::unique_ptr<AbstractRegularParameter> regular = asRegular(std::move(object));
        if (regular == nullptr || parameters_.count(id) != 0) {
            continue; // a cabinet or bypass kind outside its place, or a repeated id: nowhere to show it
        }
        // The object's kind is tested before the separate set, so sliders and meters never land in
        // separateIds_. On a placeholder panel slider descriptions are already knobs and end up as
        // regular or separate.
        if (qobject_cast<SliderParameter*>(regular.get()) != nullptr) {
            sliderIds_.push_back(id);
        } else if (qobject_cast<MeterParameter*>(regular.get()) != nullptr) {
            displayIds_.push_back(id);
        } else if (separate != nullptr && separate->count(id) != 0) {
            separateIds_.push_back(id);
        } else {
            regularIds_.push_back(id);
        }
        parameters_.emplace(id, std::move(regular));
    }
    Q_EMIT regularParametersChanged(regularParameters());
    Q_EMIT sliderParametersChanged(sliderParameters());
    Q_EMIT separateParametersChanged(separateParameters());
    Q_EMIT displayParametersChanged(displayParameters());
}

// Adds to what buildParameters left, so it has to run second. Every regular kind, sliders
// included, goes to regularIds_ without a placement test, and an id already in the map keeps its
// first object.
void ParametersModel::buildSplitMixParameters(const std::vector<ParameterEntry>& parameters) {
    for (const auto& [id, description] : parameters) {
        if (splitMixExcludedIds().count(id) != 0 || parameters_.count(id) != 0) {
            continue;
        }
        std::unique_ptr<AbstractRegularParameter> regular = asRegular(createParameter(id, description));
        if (regular == nullptr) {
            continue;
        }
        regularIds_.push_back(id);
        parameters_.emplace(id, std::move(regular));
    }
    Q_EMIT regularParametersChanged(regularParameters());
}

void ParametersModel::onParameterUpdateReceived(NodeId nodeId, vlx::ParameterId paramId,
                                                vlx::DisplayDataVariant data, bool isLocal) {
    if (nodeId != node_.nodeId) {
        return;
    }
    switch (placementOf(paramId)) {
    case Placement::Ir:
        irParametersModel_.updateParameter(paramId, data, isLocal);
        return;
    case Placement::Cabinet1:
        cab1ParametersModel_.updateParameter(paramId, data, isLocal);
        return;
    case Placement::Cabinet2:
        cab2ParametersModel_.updateParameter(paramId, data, isLocal);
        return;
    case Placement::Other:
        break;
    }
    // Picked by id, but used only for ids in ampBaseControlIds. Such an id ends in the branch
    // below even when its object is missing and never reaches the map.
    AbstractParameter* special = paramId == "bypass"        ? bypass_.get()
                                 : paramId == "outputLevel" ? ampLevel_.get()
                                 : paramId == "gatePreset"  ? noiseGate_.get()
                                                            : nullptr;
    if (constant_tables::ampBaseControlIds.count(paramId) != 0) {
        if (special != nullptr) {
            special->updateFromDisplayData(data, isLocal);
        }
        return;
    }
    const auto it = parameters_.find(paramId);
    if (it == parameters_.end()) {
        return;
    }
    // The placeholder's object is a knob, so slider data is turned into knob data. The new value
    // is built completely from the slider's fields before the assignment destroys them.
    if (const auto* slider = std::get_if<vlx::SliderDisplayData>(&data); slider != nullptr && usesPlaceholder_) {
        data = vlx::KnobDisplayData{slider->displayValue, slider->position, slider->units};
    }
    it->second->updateFromDisplayData(data, isLocal);
}

// Each id must have an object in parameters_, or at() throws std::out_of_range. The build methods
// keep this true by filling list and map together.
std::vector<QVariant> ParametersModel::listOf(const std::vector<std::string>& ids) const {
    std::vector<QVariant> list;
    list.reserve(ids.size());
    for (const std::string& id : ids) {
        list.push_back(asVariant(parameters_.at(id).get()));
    }
    return list;
}

std::vector<QVariant> ParametersModel::listOf(std::initializer_list<const std::vector<std::string>*> groups) const {
    std::vector<QVariant> list;
    for (const std::vector<std::string>* ids : groups) {
        const std::vector<QVariant> part = listOf(*ids);
        list.insert(list.end(), part.begin(), part.end());
    }
    return list;
}

KnobParameter* ParametersModel::outputLevel() const {
    const auto it = parameters_.find("outputlevel");
    return it == parameters_.end() ? nullptr : qobject_cast<KnobParameter*>(it->second.get());
}

KnobParameter* ParametersModel::parametricEqLevel() const {
    const auto it = parameters_.find("leveldb");
    return it == parameters_.end() ? nullptr : qobject_cast<KnobParameter*>(it->second.get());
}

// buildParameters keeps these two ids outside the map, hence the separate branches. Controls it
// gave to the IR or cabinet sub-models are not found here and yield null.
AbstractRegularParameter* ParametersModel::parameterById(vlx::ParameterId parameter) const {
    if (parameter == "outputLevel") {
        return ampLevel();
    }
    if (parameter == "gatePreset") {
        return noiseGate();
    }
    const auto it = parameters_.find(parameter);
    return it == parameters_.end() ? nullptr : it->second.get();
}

AbstractRegularParameter* ParametersModel::parameterById(QString parameter) const {
    return parameterById(parameter.toStdString());
}

// Both numbers are at least 1, so the page and row counts can divide by them. Catalogue limits (0,
// 6) become (INT_MAX, 6).
std::pair<long long, long long> ParametersModel::layoutLimits() const {
    if (assets_ == nullptr) {
        return {INT_MAX, INT_MAX};
    }
    const auto [rows, max] = assets_->layoutRowLimits(assets_->knobLayoutName(catalogueKey()));
    return {rows > 0 ? rows : INT_MAX, max > 0 ? max : INT_MAX};
}

int ParametersModel::knobsPerRow() const {
    return static_cast<int>(layoutLimits().second);
}

int ParametersModel::knobsPerPage() const {
    // A layout without rows or a maximum means no limit; the product stays within int.
    const auto [rows, max] = layoutLimits();
    // 2 rows of 6 give 12. Without a row limit, INT_MAX × 6 still fits long long and is cut to
    // INT_MAX.
    return static_cast<int>(std::min<long long>(rows * max, INT_MAX));
}

int ParametersModel::parameterPages() const {
    const long long count = static_cast<long long>(regularIds_.size());
    const long long perPage = knobsPerPage();
    // Rounds up: with 12 per page, 13 controls give (13 + 11) / 12 = 2 pages, 12 give 23 / 12 = 1
    // and none give 0.
    return static_cast<int>((count + perPage - 1) / perPage);
}

int ParametersModel::parameterRowsOnPage(int pageIndex) const {
    const long long count = static_cast<long long>(regularIds_.size());
    const long long perPage = knobsPerPage();
    const long long perRow = knobsPerRow();
    // With 20 controls, 12 per page and 6 per row, page 1 holds min(20 − 12, 12) = 8, so (8 + 5) /
    // 6 = 2 rows. Page 2 gets min(−4, 12) = −4 and returns 0.
    const long long onPage = std::min(count - static_cast<long long>(pageIndex) * perPage, perPage);
    if (onPage <= 0) {
        return 0;
    }
    return static_cast<int>((onPage + perRow - 1) / perRow);
}

// With 20 controls, 12 per page and 6 per row, page 1 row 1 starts at 12 + 6 = 18 and holds only
// entries 18 and 19. A start past the end gives an empty row. rowIndex is not checked against the
// page: page 0 row 2 starts at 12, the first entry of page 1.
std::vector<QVariant> ParametersModel::parameterRow(int pageIndex, int rowIndex) const {
    const long long start = static_cast<long long>(pageIndex) * knobsPerPage() +
                            static_cast<long long>(rowIndex) * knobsPerRow();
    std::vector<QVariant> row;
    if (start < 0) {
        return row;
    }
    for (long long i = start; i < static_cast<long long>(regularIds_.size()) && i < start + knobsPerRow(); ++i) {
        row.push_back(asVariant(parameters_.at(regularIds_[static_cast<std::size_t>(i)]).get()));
    }
    return row;
}

// A synth pedal lists its sliders first and leaves out the separate controls; other nodes list all
// three groups, regular ones first. The amp level, if present, comes last.
std::vector<QVariant> ParametersModel::expAssignmentParameters() const {
    std::vector<QVariant> list = nodeIs(&ParametersNodeKind::isSynthPedal)
                                     ? listOf({&sliderIds_, &regularIds_})
                                     : listOf({&regularIds_, &separateIds_, &sliderIds_});
    if (ampLevel_ != nullptr) {
        list.push_back(asVariant(ampLevel_.get()));
    }
    return list;
}

// Unlike expAssignmentParameters, this includes a synth pedal's separate controls, ahead of its
// sliders, and adds the noise gate after the amp level.
std::vector<QVariant> ParametersModel::paramChangeAssignmentParameters() const {
    std::vector<QVariant> list = nodeIs(&ParametersNodeKind::isSynthPedal)
                                     ? listOf({&separateIds_, &sliderIds_, &regularIds_})
                                     : listOf({&regularIds_, &separateIds_, &sliderIds_});
    if (ampLevel_ != nullptr) {
        list.push_back(asVariant(ampLevel_.get()));
    }
    if (noiseGate_ != nullptr) {
        list.push_back(asVariant(noiseGate_.get()));
    }
    return list;
}

// Uses the node's real model id, not catalogueKey(), so the placeholder flag plays no part.
// Without assets, or for a model outside frontPanelOrderModels, the result is empty even if there
// is a noise gate.
std::vector<std::string> ParametersModel::frontPanelParameterOrder() const {
    std::vector<std::string> order;
    if (frontPanelOrderModels().count(node_.modelId) == 0 || assets_ == nullptr) {
        return order;
    }
    for (const QString& id : assets_->parameterOrder(QString::fromStdString(node_.modelId))) {
        // Catalogue ids for which this node has no object in the map are skipped; the others keep
        // the catalogue's order.
        if (parameters_.count(id.toStdString()) != 0) {
            order.push_back(id.toStdString());
        }
    }
    // buildParameters stores the gate outside the map, so it is added separately, at the end.
    if (noiseGate_ != nullptr) {
        order.push_back(noiseGate_->id());
    }
    return order;
}

void ParametersModel::activateAllDisplayParameters() {
    // The signal-chain manager offers no display-parameter activation in this program (the
    // operation would be empty), so the call has nothing to hand over.
}
