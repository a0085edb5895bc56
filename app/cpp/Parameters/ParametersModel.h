#pragma once

// The control panel of one signal-chain block as the screens see it: builds one parameter
// object per control description of the node, sorts them into the lists and sub-panels the
// screens draw, routes the device's updates to them and turns every change a user makes into one
// paramUpdateRequested.
//
// GUI thread only: every entry point is called from QML, from the node model or through queued
// Qt signals. The model owns its parameter objects and sub-objects; each is marked as owned by
// C++ towards QML.

#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Parameters/PanelSubModels.h"
#include "Parameters/ParametersLayout.h"

class AssetsProvider;
class INodeInfoProvider;
class ISignalChainManager;
class Translator;

// What the panel asks of the node model that owns it (its QObject parent). A model without such
// a parent answers false to every question.
class ParametersNodeKind {
public:
    virtual ~ParametersNodeKind() = default;
    virtual bool isIR() const = 0;
    virtual bool isExternalCabinet() const = 0;
    virtual bool hasCabinet() const = 0;
    virtual bool isStandaloneCabinet() const = 0;
    virtual bool isParametricEq() const = 0;
    virtual bool isSynthPedal() const = 0;
};

// One control of a node's data: its id and its description.
using ParameterEntry = std::pair<vlx::ParameterId, vlx::ControlDataVariant>;

class ParametersModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<QVariant> regularParameters READ regularParameters NOTIFY regularParametersChanged)
    Q_PROPERTY(std::vector<QVariant> sliderParameters READ sliderParameters NOTIFY sliderParametersChanged)
    Q_PROPERTY(std::vector<QVariant> separateParameters READ separateParameters NOTIFY separateParametersChanged)
    Q_PROPERTY(std::vector<QVariant> displayParameters READ displayParameters NOTIFY displayParametersChanged)
    Q_PROPERTY(BypassParameter* bypass READ bypass CONSTANT)
    Q_PROPERTY(KnobParameter* ampLevel READ ampLevel CONSTANT)
    Q_PROPERTY(KnobParameter* outputLevel READ outputLevel CONSTANT)
    Q_PROPERTY(KnobParameter* parametricEqLevel READ parametricEqLevel CONSTANT)
    Q_PROPERTY(MultiParameter* noiseGate READ noiseGate CONSTANT)
    Q_PROPERTY(IRParametersModel* irParametersModel READ irParametersModel CONSTANT)
    Q_PROPERTY(CabinetParametersModel* cab1ParametersModel READ cab1ParametersModel CONSTANT)
    Q_PROPERTY(CabinetParametersModel* cab2ParametersModel READ cab2ParametersModel CONSTANT)
    Q_PROPERTY(int parameterPages READ parameterPages CONSTANT)
    Q_PROPERTY(int pageIndicatorOffset READ pageIndicatorOffset CONSTANT)
    Q_PROPERTY(ParametersLayout* layout READ layout CONSTANT)
    Q_PROPERTY(ParameterLabel* label READ label CONSTANT)

public:
    // The pointers are not owned and may be null (then no images, names, requests or
    // translations). `parent` is the owning node model.
    ParametersModel(AssetsProvider* assets, INodeInfoProvider* nodeInfo, ISignalChainManager* signalChain,
                    Translator* translator, QObject* parent = nullptr);
    ~ParametersModel() override;

    void setNode(const NodeGroup& group, const std::string& nodeName, const std::string& modelId,
                 bool usesPlaceholder);
    void buildParameters(const std::vector<ParameterEntry>& parameters);
    void buildSplitMixParameters(const std::vector<ParameterEntry>& parameters);
    // Takes the device's update when it names this panel's node.
    void onParameterUpdateReceived(NodeId nodeId, vlx::ParameterId paramId, vlx::DisplayDataVariant data,
                                   bool isLocal);

    std::vector<QVariant> regularParameters() const { return listOf(regularIds_); }
    std::vector<QVariant> sliderParameters() const { return listOf(sliderIds_); }
    std::vector<QVariant> separateParameters() const { return listOf(separateIds_); }
    std::vector<QVariant> displayParameters() const { return listOf(displayIds_); }
    BypassParameter* bypass() const { return bypass_.get(); }
    KnobParameter* ampLevel() const { return qobject_cast<KnobParameter*>(ampLevel_.get()); }
    KnobParameter* outputLevel() const;
    KnobParameter* parametricEqLevel() const;
    MultiParameter* noiseGate() const { return qobject_cast<MultiParameter*>(noiseGate_.get()); }
    IRParametersModel* irParametersModel() { return &irParametersModel_; }
    CabinetParametersModel* cab1ParametersModel() { return &cab1ParametersModel_; }
    CabinetParametersModel* cab2ParametersModel() { return &cab2ParametersModel_; }
    int parameterPages() const;
    int pageIndicatorOffset() const { return pageIndicatorOffset_; }
    ParametersLayout* layout() { return &layout_; }
    ParameterLabel* label() { return &label_; }

    Q_INVOKABLE AbstractRegularParameter* parameterById(vlx::ParameterId parameter) const;
    Q_INVOKABLE AbstractRegularParameter* parameterById(QString parameter) const;
    Q_INVOKABLE int parameterRowsOnPage(int pageIndex) const;
    Q_INVOKABLE int knobsPerPage() const;
    Q_INVOKABLE int knobsPerRow() const;
    Q_INVOKABLE std::vector<QVariant> parameterRow(int pageIndex, int rowIndex) const;
    Q_INVOKABLE std::vector<QVariant> expAssignmentParameters() const;
    Q_INVOKABLE std::vector<QVariant> paramChangeAssignmentParameters() const;
    Q_INVOKABLE void activateAllDisplayParameters();

    // For the front-panel page model.
    std::vector<std::string> frontPanelParameterOrder() const;
    const std::vector<std::string>& regularIds() const { return regularIds_; }
    const std::vector<std::string>& sliderIds() const { return sliderIds_; }
    const std::vector<std::string>& separateIds() const { return separateIds_; }
    const ParametersNode& node() const { return node_; }

Q_SIGNALS:
    void regularParametersChanged(std::vector<QVariant> parameters);
    void sliderParametersChanged(std::vector<QVariant> parameters);
    void separateParametersChanged(std::vector<QVariant> parameters);
    void displayParametersChanged(std::vector<QVariant> parameters);
    void paramUpdateRequested(NodeId, vlx::ParameterId, vlx::DisplayDataVariant);

private:
    enum class Placement { Ir, Cabinet1, Cabinet2, Other };

    std::unique_ptr<AbstractParameter> createParameter(const vlx::ParameterId& id,
                                                       const vlx::ControlDataVariant& description);
    Placement placementOf(const std::string& id) const;
    bool hasImagesFor(const std::string& id) const;
    bool nodeIs(bool (ParametersNodeKind::*predicate)() const) const;
    std::vector<QVariant> listOf(const std::vector<std::string>& ids) const;
    // The parameters of several id lists, one list after the other.
    std::vector<QVariant> listOf(std::initializer_list<const std::vector<std::string>*> groups) const;
    // The knob layout's (rows, max) with absent or non-positive values read as no limit.
    std::pair<long long, long long> layoutLimits() const;
    QString catalogueKey() const;

    AssetsProvider* assets_;
    INodeInfoProvider* nodeInfo_;
    ISignalChainManager* signalChain_;
    Translator* translator_;
    std::unordered_map<std::string, std::unique_ptr<AbstractRegularParameter>> parameters_;
    std::unique_ptr<BypassParameter> bypass_;
    std::unique_ptr<AbstractParameter> ampLevel_;
    std::unique_ptr<AbstractParameter> noiseGate_;
    std::vector<std::string> regularIds_;
    std::vector<std::string> sliderIds_;
    std::vector<std::string> separateIds_;
    std::vector<std::string> displayIds_;
    IRParametersModel irParametersModel_;
    CabinetParametersModel cab1ParametersModel_;
    Cabinet2ParametersModel cab2ParametersModel_;
    ParametersLayout layout_;
    ParameterLabel label_;
    int pageIndicatorOffset_ = 0;
    ParametersNode node_;
    bool usesPlaceholder_ = false;
};
