/*
 * Turns one block's raw node data into the names, pictures, panel and flags the screens read.
 * setNodeData and setSplitMixData rebuild that state in a fixed order: the category comes first
 * because the predicates read it, then the cabinet id and the detailed picture, which decides
 * whether the placeholder is in use, and then the panel, which is told that decision. Later
 * changes arrive through the signal-chain model's parameterUpdateReceived and the scene
 * subscriptions, and they refresh just the fields they touch. Edits on the panel and the
 * structural commands go out to the signal-chain manager, without changing the block's own fields
 * on the way.
 */
#include "SignalChain/NodeUiModel.h"

#include <stdexcept>

#include <QQmlEngine>

#include "Assets/AssetsProvider.h"
#include "Constants/AppConstantTables.h"
#include "Constants/InlineConstants.h"
#include "Constants/SpecialBlockIds.h"
#include "Core/EnumWrappers.h"
#include "Logging/AppLogger.h"
#include "Parameters/DiscreteParameters.h"
#include "Parameters/ParametricEq.h"
#include "SignalChain/SignalChainUiModel.h"

namespace {

// Same value as the default in NodeVisualInfo. It stays in force when there is no info provider or
// its lookup throws. No category predicate names it, so isEffect() answers true for such a block
// unless its category is known.
constexpr int kUnknownCategory = 18;
const QString kSplitMixImage = QStringLiteral("qrc:/tarnapp-assets/icons/icon_mix_split.svg");

void logGeneric(const std::string& text) {
    AppLogger::instance().log(LogCategory::Generic, spdlog::level::warn, text);
}

// Matching is exact, including case. Text outside the table is logged and becomes Head, so a
// caller always gets a drawable style. Mixer and Splitter have no text here because
// setSplitMixData assigns them directly.
NodeUiModel::PanelStyle panelStyleFromText(const QString& text) {
    using P = NodeUiModel::PanelStyle;
    static const QHash<QString, P> kStyles{
        {QStringLiteral("Combo"), P::Combo},       {QStringLiteral("Preamp"), P::Preamp},
        {QStringLiteral("Head"), P::Head},         {QStringLiteral("Pedal"), P::Pedal},
        {QStringLiteral("WidePedal"), P::WidePedal}, {QStringLiteral("EQ"), P::PedalEQ},
        {QStringLiteral("WideEQ"), P::WidePedalEQ}, {QStringLiteral("IR"), P::IR},
        {QStringLiteral("ParametricEQ"), P::ParametricEq}, {QStringLiteral("SynthPedal"), P::SynthPedal},
    };
    const auto found = kStyles.constFind(text);
    if (found != kStyles.constEnd()) {
        return *found;
    }
    logGeneric("unknown panel style: " + text.toStdString());
    return P::Head;
}

// Climbs two parents: block, group, chain. The answer is null when there is no group or when the
// group's parent is of another type, so callers must test it.
SignalChainUiModel* chainOf(QObject* node) {
    QObject* group = node->parent();
    return group != nullptr ? qobject_cast<SignalChainUiModel*>(group->parent()) : nullptr;
}

} // namespace

// Once set, placed_ stays true, even after the element is cleared with a zero position and an
// empty asset. Repeating such a clear is harmless, because equal values emit nothing.
void NodeElement::place(const QPoint& position, const QString& asset) {
    if (position_ != position) {
        position_ = position;
        Q_EMIT positionChanged(position_);
    }
    setAsset(asset);
    placed_ = true;
}

void NodeElement::setAsset(const QString& asset) {
    if (asset_ != asset) {
        asset_ = asset;
        Q_EMIT assetChanged(asset_);
    }
}

// std::exchange stores the new value and returns the old one, so the comparison tells whether
// anything changed. The two setters below work the same way.
bool NodeVisualInfo::setVelmarId(const QString& value) {
    return std::exchange(velmarId, value) != value;
}

bool NodeVisualInfo::setCabinetId(const QString& value) {
    return std::exchange(cabinetId, value) != value;
}

bool NodeVisualInfo::setCategory(int value) {
    return std::exchange(category, value) != value;
}

NodeUiModel::NodeUiModel(AssetsProvider* assets, INodeInfoProvider* nodeInfo, ISignalChainManager* signalChain,
                         IScenesManager* scenes, QObject* parent)
    : QObject(parent),
      assets_(assets),
      nodeInfo_(nodeInfo),
      signalChain_(signalChain),
      scenes_(scenes),
      footswitch_(std::make_unique<NodeElement>()),
      indicator_(std::make_unique<NodeElement>()) {
    // Explicit C++ ownership keeps the QML engine from garbage-collecting objects whose lifetime
    // belongs to the group or to a unique_ptr. The two elements have no QObject parent, so the
    // mark matters most for them.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(footswitch_.get(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(indicator_.get(), QQmlEngine::CppOwnership);
    // Connected here, before any panel exists. Qt runs directly connected slots in the order of
    // connection, so nodeData_ and the cabinet id are current by the time the panel handles the
    // same update.
    if (SignalChainUiModel* chain = chainOf(this)) {
        connect(chain, &SignalChainUiModel::parameterUpdateReceived, this, &NodeUiModel::onParameterUpdateReceived);
    }
    if (scenes_ != nullptr) {
        // Loading a scene can change the flag without a change notice for this block, so it is
        // read again. nodeId_ is looked up when the callback runs, which keeps it right after a
        // rename or a replacement.
        scenes_->subscribeSceneLoaded(this, [this](vlx::SceneSlot, const QString&) {
            storeSceneEditEnabled(scenes_->isSceneEditEnabled(nodeId_));
        });
        scenes_->subscribeNodeSceneEditChanged(this, [this](const NodeId& node, bool enabled) {
            if (node == nodeId_) {
                storeSceneEditEnabled(enabled);
            }
        });
    }
}

// The band list reads the panel: it goes first.
NodeUiModel::~NodeUiModel() {
    parametricEqModel_.reset();
}

bool NodeUiModel::modelIdIn(std::initializer_list<const char*> ids) const {
    for (const char* id : ids) {
        if (velmarId_ == id) {
            return true;
        }
    }
    return false;
}

// Categories 0, 1 and 2 are the amps that carry a cabinet; isAmp() adds 3, an amp without one.
// Until the first data arrives the category is 18 and both answer false.
bool NodeUiModel::hasCabinet() const {
    const int c = category();
    return c == 0 || c == 1 || c == 2;
}
bool NodeUiModel::isAmp() const { return category() == 3 || hasCabinet(); }
bool NodeUiModel::isStandaloneCabinet() const { return category() == 13; }
// An external cabinet is also a standalone one: both predicates are true for it, so code that must
// tell them apart has to test this one first.
bool NodeUiModel::isExternalCabinet() const { return category() == 13 && velmarId_ == EXTERNAL_CAB_VELMAR_ID; }
bool NodeUiModel::isIR() const { return category() == 14; }
bool NodeUiModel::isFXLoop() const { return category() == 15; }
bool NodeUiModel::isSplitMix() const { return category() == 16 || category() == 17; }
// Defined by exclusion, so whatever no other group claims counts as an effect. Category 15, the FX
// loop, is one example: isFXLoop() and isEffect() are both true for it.
bool NodeUiModel::isEffect() const { return !isAmp() && !isStandaloneCabinet() && !isSplitMix() && !isIR(); }
// Decided by the model id and not by the category, which is why callers test it beside
// hasCabinet() and not as part of it.
bool NodeUiModel::isDualCabinet() const { return velmarId_ == CAB_SIM_VELMAR_ID; }
// Depends on the panel style, so it is valid once the style has been read from the catalogue.
// isParametricEq() is separate and looks the model id up in a table.
bool NodeUiModel::isEqPedal() const {
    return panelStyle_ == PanelStyle::PedalEQ || panelStyle_ == PanelStyle::WidePedalEQ;
}
bool NodeUiModel::isSynthPedal() const { return panelStyle_ == PanelStyle::SynthPedal; }
bool NodeUiModel::isParametricEq() const {
    return constant_tables::parametricEqKindByModel.contains(velmarId_);
}
bool NodeUiModel::isUnknown() const { return velmarId_ == UNKNOWN_VELMAR_ID; }
// Category 2 covers both shapes, and the catalogue's picture decides between them. Without a
// catalogue such a block is not treated as a combo.
bool NodeUiModel::isComboLike() const {
    return category() == 0 || (category() == 2 && assets_ != nullptr && assets_->isComboImage(velmarId()));
}
bool NodeUiModel::isSeventySixerPedal() const { return modelIdIn({"ACD_UA1176"}); }
bool NodeUiModel::isStepPedal() const {
    return modelIdIn({"ACD_StepFilter", "ACD_StepTremolo", "ACD_PitchSequencer"});
}
bool NodeUiModel::isStepFilterDelayPedal() const { return modelIdIn({"ACD_StepFilterDelay"}); }
bool NodeUiModel::isRockbox100Pedal() const { return modelIdIn({"ACD_Rockman"}); }
bool NodeUiModel::isRackMultiplyDelayPedal() const {
    return modelIdIn({"ACD_MultiplyDelay", "ACD_MultiplyDelayMono", "ACD_RackDelayStereo", "ACD_RackDelay"});
}
bool NodeUiModel::isMarksmanAmp() const {
    return modelIdIn(
        {"ACD_MarkIICClassAB", "ACD_MarkIICClassA", "ACD_MarkIICClassABCabIR", "ACD_MarkIICClassACabIR"});
}
bool NodeUiModel::isRockBottomAmp() const { return modelIdIn({"ACD_GK800RB", "ACD_GK800RBCabIR"}); }
bool NodeUiModel::isDrovin800Amp() const { return modelIdIn({"ACD_BVDrovinV3", "ACD_BVDrovinV3CabIR"}); }

QString NodeUiModel::nodeCategory() const {
    return nodeCategoryDisplayName(static_cast<CategoryId>(category()));
}

// The category to show, given the cabinet now chosen. A category 0 block with its default or an
// alternative cabinet stays 0, and with any other cabinet becomes 1, a head. A category 1 block
// becomes 0 when its cabinet is one of the alternatives. A category 2 block ends as 0 or 1. Other
// categories pass through, and without a catalogue the raw value is returned.
int NodeUiModel::visualCategory() const {
    const int c = category();
    if (assets_ == nullptr) {
        return c;
    }
    const QStringList alternatives = assets_->alternativeCabinets(visualInfo_.velmarId);
    const bool inAlternatives = alternatives.contains(visualInfo_.cabinetId);
    if (c == 0 || (c == 2 && assets_->isComboImage(visualInfo_.velmarId))) {
        return (visualInfo_.cabinetId == assets_->defaultCabinet(visualInfo_.velmarId) || inAlternatives) ? 0 : 1;
    }
    if (c == 1) {
        return inAlternatives ? 0 : 1;
    }
    return c == 2 ? 1 : c;
}

QString NodeUiModel::nodeVisualCategory() const {
    return nodeCategoryDisplayName(static_cast<CategoryId>(visualCategory()));
}

// The conversion may throw, and this runs inside property reads and signal emission, so the
// exception is logged here and the text is empty.
QString NodeUiModel::nodeIdAsString() const {
    try {
        return nodeId_.toString();
    } catch (const std::exception& error) {
        logGeneric(std::string("NodeUiModel: node id without a text form: ") + error.what());
        return {};
    }
}

// The scene callbacks end here. An unchanged value emits nothing, so repeated reports from the
// service do not disturb bindings.
void NodeUiModel::storeSceneEditEnabled(bool enabled) {
    if (sceneEditEnabled_ != enabled) {
        sceneEditEnabled_ = enabled;
        Q_EMIT sceneEditEnabledChanged(sceneEditEnabled_);
    }
}

void NodeUiModel::setSceneEditEnabled(bool enabled) {
    if (scenes_ != nullptr) {
        scenes_->setSceneEdit(nodeId_, enabled);
    }
}

// Call it after nodeId_, velmarId_ and usesPlaceholder_ are set, because setNode hands them to the
// new panel. Without a chain the panel gets no translator and no device updates.
std::unique_ptr<ParametersModel> NodeUiModel::createParametersModel() {
    SignalChainUiModel* chain = chainOf(this);
    auto model = std::make_unique<ParametersModel>(assets_, nodeInfo_, signalChain_,
                                                   chain != nullptr ? chain->translator() : nullptr, this);
    QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    ParametersModel* raw = model.get();
    if (chain != nullptr) {
        // The panel is the context object, so Qt drops this connection when the panel is destroyed
        // and the captured pointer is not used afterwards.
        connect(chain, &SignalChainUiModel::parameterUpdateReceived, raw,
                [raw](NodeId node, vlx::ParameterId id, vlx::DisplayDataVariant data, bool isLocal) {
                    raw->onParameterUpdateReceived(std::move(node), std::move(id), std::move(data), isLocal);
                });
    }
    connect(raw, &ParametersModel::paramUpdateRequested, this,
            [this](NodeId node, vlx::ParameterId id, vlx::DisplayDataVariant data) {
                if (signalChain_ != nullptr) {
                    signalChain_->changeParameter(node, id, std::move(data));
                }
            });
    raw->setNode(nodeId_.group, nodeId_.name, velmarId_, usesPlaceholder_);
    return model;
}

void NodeUiModel::updateDetailedImage() {
    if (assets_ == nullptr) {
        return;
    }
    // No detailed picture is looked up for these kinds. Clearing the flag keeps them on their own
    // catalogue record instead of the placeholder's.
    if (isIR() || isStandaloneCabinet()) {
        usesPlaceholder_ = false;
        return;
    }
    const QString id = velmarId();
    QString candidate = assets_->detailedImage(id);
    if (isComboLike()) {
        // The position in the list of alternatives also selects the matching picture. When that
        // picture has no file, the model's ordinary one remains the candidate.
        const int i = assets_->alternativeCabinets(id).indexOf(visualInfo_.cabinetId);
        if (i >= 0 && AssetsProvider::assetFileExists(assets_->alternativeDetailedImage(id, i))) {
            candidate = assets_->alternativeDetailedImage(id, i);
        }
    }
    const QString placeholder = assets_->detailedImage(AssetsConstants::kPlaceholderRecordId);
    // True when the catalogue itself answers with the placeholder or the picture's file is
    // missing. A parametric EQ is exempt and keeps its candidate either way. The flag later
    // selects the panel's mode and the record used for style and footswitch, so it affects more
    // than the picture.
    usesPlaceholder_ =
        !isParametricEq() && (candidate == placeholder || !AssetsProvider::assetFileExists(candidate));
    detailedImage_ = usesPlaceholder_ ? placeholder : candidate;
}

void NodeUiModel::updateStaticImage() {
    if (assets_ == nullptr) {
        return;
    }
    const QString id = velmarId();
    const QStringList alternatives = assets_->alternativeCabinets(id);
    const int i = alternatives.indexOf(visualInfo_.cabinetId);
    QString candidate;
    // A combo has three cases: an alternative cabinet takes its own picture if the file exists,
    // the default cabinet takes the model's picture, and any other cabinet means the amp is shown
    // as a head.
    if (isComboLike()) {
        if (i >= 0) {
            const QString alternative = assets_->alternativeStaticImage(id, i);
            candidate = AssetsProvider::assetFileExists(alternative) ? alternative : assets_->staticImage(id);
        } else if (visualInfo_.cabinetId == assets_->defaultCabinet(id)) {
            candidate = assets_->staticImage(id);
        } else {
            // A combo picture ("..._combo") becomes the picture of the matching head.
            candidate = assets_->staticImage(id);
            // Six is the length of "_combo": "amp_combo" is cut to "amp" and ends as "amp_head".
            // The suffix is not checked, so this relies on the catalogue naming combo pictures
            // that way.
            candidate.chop(6);
            candidate += QStringLiteral("_head");
        }
    } else if (category() == 1) {
        const QString alternative = i >= 0 ? assets_->alternativeStaticImage(id, i) : QString();
        candidate = i >= 0 && AssetsProvider::assetFileExists(alternative) ? alternative : assets_->staticImage(id);
    } else if (isDualCabinet()) {
        // The picture follows the chosen cabinet and not the block's model, so the cabinet id must
        // be stored before this runs.
        candidate = assets_->staticImage(visualInfo_.cabinetId);
    } else if (isSplitMix()) {
        candidate = kSplitMixImage;
    } else {
        candidate = assets_->staticImage(id);
    }
    // Last check for every branch: a name that was derived or looked up but has no file ends as
    // the placeholder picture.
    staticImage_ = AssetsProvider::assetFileExists(candidate) ? candidate : AssetsConstants::kPlaceholderImage;
}

// Requires parametersModel_ to exist already, since the lamp follows the panel's bypass parameter.
void NodeUiModel::placeElements(const QString& key) {
    if (assets_ == nullptr) {
        return;
    }
    // The earlier connection captured the previous key. Left in place, it could still set the lamp
    // to the old model's picture. Disconnecting a connection that was never made does nothing.
    disconnect(indicatorConnection_);
    if (assets_->hasFootswitch(key)) {
        footswitch_->place(assets_->footswitchPosition(key), assets_->footswitchImage(key));
        if (BypassParameter* bypass = parametersModel_->bypass()) {
            // The lamp shows the opposite of the bypass: toggled true asks for the unlit variant,
            // toggled false for the lit one. The connection below keeps that rule for later
            // changes.
            indicator_->place(assets_->indicatorPosition(key), assets_->indicatorImage(key, !bypass->toggled()));
            AssetsProvider* assets = assets_;
            NodeElement* indicator = indicator_.get();
            indicatorConnection_ = connect(bypass, &BypassParameter::toggledChanged, this,
                                           [assets, indicator, key](bool toggled) {
                                               indicator->setAsset(assets->indicatorImage(key, !toggled));
                                           });
        }
    } else if (footswitch_->placed() || indicator_->placed()) {
        footswitch_->place(QPoint(0, 0), QString());
        indicator_->place(QPoint(0, 0), QString());
    }
}

void NodeUiModel::setNodeData(const vlx::NodeData& nodeData, const NodeGroup& group) {
    // An empty id means the first fill, when there is nothing to announce. Otherwise the signal
    // goes out before any field is written, so receivers can still read the old block.
    if (!velmarId_.empty()) {
        Q_EMIT aboutToBeUpdated();
    }
    nodeData_ = nodeData;
    velmarId_ = nodeData.velmarId;
    nodeId_ = NodeId(nodeData.nodeId, group);

    int category = kUnknownCategory;
    if (nodeInfo_ != nullptr) {
        try {
            category = static_cast<int>(nodeInfo_->getNodeCategory(velmarId_));
        } catch (const std::runtime_error& error) {
            logGeneric(error.what());
        }
    }
    // Must precede everything below: isIR(), hasCabinet() and the picture functions all read the
    // stored category.
    visualInfo_.setCategory(category);
    // An impulse response is named after its loaded file, which is known only once the panel has
    // been built, so its names are set further down.
    if (!isIR()) {
        NodeDisplayNames names;
        if (nodeInfo_ != nullptr) {
            try {
                names = nodeInfo_->getNodeInfo(velmarId_);
            } catch (const std::exception& error) {
                logGeneric(error.what());
            }
        }
        nodeName_ = names.first.empty() ? PLACEHOLDER_NAME_TEXT : QString::fromStdString(names.first);
        if (isExternalCabinet()) {
            nodeName_ = nodeName_.toUpper();
        }
        shortNodeName_ = names.second.empty() ? PLACEHOLDER_NAME_TEXT : QString::fromStdString(names.second);
    }
    visualInfo_.setVelmarId(velmarId());
    if (hasCabinet() || isDualCabinet()) {
        // Finds the cabinet the block uses now. The prefix turns the control's id into a cabinet
        // model id: "X" is stored as "ACD_X", the form compared with the catalogue's cabinets.
        for (const auto& [id, control] : nodeData_.parameters) {
            if (const auto* cabinet = std::get_if<vlx::CabControlData>(&control); cabinet != nullptr && id == "cabsimid") {
                visualInfo_.setCabinetId(QStringLiteral("ACD_") + QString::fromStdString(cabinet->displayData.cabId));
                break;
            }
        }
    }
    if (assets_ != nullptr) {
        panelStyle_ = panelStyleFromText(assets_->panelStyle(velmarId()));
    }
    // Runs before the panel is created, because it settles usesPlaceholder_, and after the cabinet
    // id is stored, because a combo's picture depends on it.
    updateDetailedImage();

    // The old panel is kept alive until the end of the method. Bindings still hold its pointer
    // until parametersModelChanged delivers the new one.
    std::unique_ptr<ParametersModel> old = std::move(parametersModel_);
    parametersModel_ = createParametersModel();
    parametersModel_->buildParameters(nodeData_.parameters);
    updateStaticImage();

    // The band list reads the panel it was built on, so it goes while that panel still exists and
    // is rebuilt on the new one.
    parametricEqModel_.reset();
    QString catalogueKey = velmarId();
    if (isParametricEq()) {
        parametricEqModel_ = std::make_unique<ParametricEqBandListModel>(velmarId(), parametersModel_.get(), this);
        QQmlEngine::setObjectOwnership(parametricEqModel_.get(), QQmlEngine::CppOwnership);
    } else if (usesPlaceholder_) {
        // A block without its own picture borrows the placeholder record's panel style and
        // footswitch layout too, so that picture, style and element positions match.
        catalogueKey = AssetsConstants::kPlaceholderRecordId;
        if (assets_ != nullptr) {
            panelStyle_ = panelStyleFromText(assets_->panelStyle(catalogueKey));
        }
    }
    if (isIR()) {
        const AbstractRegularParameter* file = parametersModel_->parameterById(vlx::ParameterId("file"));
        nodeName_ = file != nullptr && !file->value().isEmpty() ? file->value() : PLACEHOLDER_NAME_TEXT;
        shortNodeName_ = nodeName_;
    }
    placeElements(catalogueKey);
    // Written directly and not through storeSceneEditEnabled, since emitAllProperties announces it
    // together with the rest.
    sceneEditEnabled_ = scenes_ != nullptr && scenes_->isSceneEditEnabled(nodeId_);
    emitAllProperties();
    Q_EMIT updated();
    old.reset();
}

// Takes the place of setNodeData for points that are not models: the point's id serves as both
// node id and model id, and the group in the node id is left empty. It emits none of this object's
// change signals.
void NodeUiModel::setSplitMixData(const vlx::SplitMixNode& point, int groupType) {
    velmarId_ = point.nodeId;
    nodeData_ = vlx::NodeData{point.nodeId, point.nodeId, point.parameters};
    nodeId_ = NodeId(point.nodeId, NodeGroup{});
    const bool mixer = groupType == GroupType::Mix;
    // 16 is the mixer and 17 the splitter, the two values isSplitMix() accepts. It is set before
    // the picture functions, which branch on it.
    visualInfo_.setCategory(mixer ? 16 : 17);
    panelStyle_ = mixer ? PanelStyle::Mixer : PanelStyle::Splitter;
    nodeName_ = mixer ? QStringLiteral("MIXER") : QStringLiteral("SPLITTER");
    shortNodeName_ = nodeName_;
    visualInfo_.setVelmarId(velmarId());
    updateDetailedImage();
    updateStaticImage();
    parametersModel_ = createParametersModel();
    parametersModel_->buildSplitMixParameters(point.parameters);
    sceneEditEnabled_ = scenes_ != nullptr && scenes_->isSceneEditEnabled(nodeId_);
}

// The name is kept in three places: the node id used for commands and for filtering updates, the
// data toNodeData returns, and the panel. All three must agree, or updates and changes would miss
// the block.
void NodeUiModel::setNodeName(const std::string& name) {
    nodeId_.name = name;
    nodeData_.nodeId = name;
    if (parametersModel_) {
        parametersModel_->setNode(nodeId_.group, nodeId_.name, velmarId_, usesPlaceholder_);
    }
    Q_EMIT nodeIdChanged(nodeId_);
    Q_EMIT nodeIdAsStringChanged(nodeIdAsString());
}

// Emits without comparing old and new values. Call it when every field is final, because a handler
// for one signal may read any other property.
void NodeUiModel::emitAllProperties() {
    Q_EMIT nodeNameChanged(nodeName_);
    Q_EMIT shortNodeNameChanged(shortNodeName_);
    Q_EMIT panelStyleChanged(panelStyle_);
    Q_EMIT nodeCategoryChanged(nodeCategory());
    Q_EMIT nodeVisualCategoryChanged(nodeVisualCategory());
    Q_EMIT staticSeriesNodeImageChanged(staticImage_);
    Q_EMIT staticParallelNodeImageChanged(staticImage_);
    Q_EMIT detailedNodeImageChanged(detailedImage_);
    Q_EMIT isAmpChanged(isAmp());
    Q_EMIT isEffectChanged(isEffect());
    Q_EMIT isEqPedalChanged(isEqPedal());
    Q_EMIT isSynthPedalChanged(isSynthPedal());
    Q_EMIT isIRChanged(isIR());
    Q_EMIT isExternalCabinetChanged(isExternalCabinet());
    Q_EMIT hasCabinetChanged(hasCabinet());
    Q_EMIT isStandaloneCabinetChanged(isStandaloneCabinet());
    Q_EMIT isDualCabinetChanged(isDualCabinet());
    Q_EMIT isSplitMixChanged(isSplitMix());
    Q_EMIT isFXLoopChanged(isFXLoop());
    Q_EMIT nodeIdChanged(nodeId_);
    Q_EMIT nodeIdAsStringChanged(nodeIdAsString());
    Q_EMIT velmarIdChanged(velmarId());
    Q_EMIT parametersModelChanged(parametersModel_.get());
    Q_EMIT parametricEqModelChanged(parametricEqModel_.get());
    Q_EMIT isUnknownChanged(isUnknown());
    Q_EMIT sceneEditEnabledChanged(sceneEditEnabled_);
    Q_EMIT isParametricEqChanged(isParametricEq());
}

void NodeUiModel::onParameterUpdateReceived(NodeId nodeId, vlx::ParameterId paramId, vlx::DisplayDataVariant data,
                                            bool /*isLocal*/) {
    // The chain relays updates for all its blocks, so those for other blocks are dropped here.
    if (nodeId != nodeId_) {
        return;
    }
    for (auto& [id, control] : nodeData_.parameters) {
        if (id != paramId) {
            continue;
        }
        // Keep toNodeData current: the description's display data takes the update's fields.
        if (control.index() == data.index()) {
            // The variant alternatives are paired by index, and get_if confirms the type before
            // copying. The check is also what lets the visitor compile for every alternative. Only
            // the display data is replaced; the rest of the control's description stays as
            // received.
            std::visit(
                [&data](auto& description) {
                    using Display = std::decay_t<decltype(description.displayData)>;
                    if (const auto* update = std::get_if<Display>(&data)) {
                        description.displayData = *update;
                    }
                },
                control);
        }
        break;
    }
    if (hasCabinet() || isDualCabinet()) {
        const auto* cabinet = std::get_if<vlx::CabDisplayData>(&data);
        if (paramId != "cabsimid" || cabinet == nullptr) {
            return;
        }
        // The setter answers true only for a different cabinet, so a repeated report costs no file
        // checks and emits nothing.
        if (visualInfo_.setCabinetId(QStringLiteral("ACD_") + QString::fromStdString(cabinet->cabId))) {
            updateStaticImage();
            updateDetailedImage();
            Q_EMIT staticSeriesNodeImageChanged(staticImage_);
            Q_EMIT staticParallelNodeImageChanged(staticImage_);
            Q_EMIT detailedNodeImageChanged(detailedImage_);
            Q_EMIT nodeVisualCategoryChanged(nodeVisualCategory());
        }
        return;
    }
    if (isIR() && paramId == "file") {
        if (const auto* file = std::get_if<vlx::MultiDisplayData>(&data)) {
            const QString name = QString::fromStdString(file->displayValue.name32);
            if (nodeName_ != name) {
                nodeName_ = name;
                Q_EMIT nodeNameChanged(nodeName_);
            }
            if (shortNodeName_ != name) {
                shortNodeName_ = name;
                Q_EMIT shortNodeNameChanged(shortNodeName_);
            }
            // Sent even when both names are unchanged, so listeners also learn of an update that
            // carries the same name.
            Q_EMIT irFileUpdated();
        }
    }
}

void NodeUiModel::deleteFromSignalChain() {
    if (signalChain_ != nullptr) {
        signalChain_->removeNode(nodeId_);
    }
}

// A standalone cabinet gets its second cabinet by becoming the dual-cabinet model, whereas an amp
// with a cabinet already has a second set of cabinet parameters and just switches it on.
void NodeUiModel::enableSecondCabinet() {
    if (isStandaloneCabinet()) {
        if (signalChain_ != nullptr) {
            signalChain_->replaceNode(nodeId_, CAB_SIM_VELMAR_ID);
        }
    } else if (hasCabinet() && parametersModel_) {
        parametersModel_->cab2ParametersModel()->setEnabled(true);
    }
}

void NodeUiModel::disableSecondCabinet() {
    if (isDualCabinet()) {
        if (signalChain_ != nullptr) {
            // The reverse step: the block becomes the cabinet named by its "cabsimid" control. The
            // stored id already has the "ACD_" prefix and can serve as a model id.
            signalChain_->replaceNode(nodeId_, visualInfo_.cabinetId.toStdString());
        }
    } else if (hasCabinet() && parametersModel_) {
        parametersModel_->cab2ParametersModel()->setEnabled(false);
    }
}

void NodeUiModel::replaceWith(QString newVelmarId) {
    if (signalChain_ != nullptr) {
        signalChain_->replaceNode(nodeId_, newVelmarId.toStdString());
    }
}
