#pragma once

// One block of the current preset's signal chain as the screens see it (an amp, a cabinet, a
// pedal, an impulse response, an FX loop, a splitter or a mixer): its names, category, panel
// style and pictures, the footswitch and lamp of a pedal, its parameter panel, its
// parametric-EQ band list, its scene-edit flag and the model predicates the screens branch on.
// It is the hinge of both parameter roads: changes made on its panel go from here to
// ISignalChainManager::changeParameter, and the device's updates relayed by the signal-chain
// model reach it before they reach its panel.
//
// Ownership: created, owned and destroyed by its GroupUiModel (its QObject parent, whose parent
// is the SignalChainUiModel); owns its two elements, its parameters model and its band list,
// all marked as owned by C++ towards QML. GUI thread only.

#include <memory>
#include <string>

#include "ConnectionManager/ManagerInterfaces.h"
#include "Parameters/ParametersModel.h"
#include "Parameters/ParametricEq.h"

#include <QObject>
#include <QPoint>
#include <QString>

class AssetsProvider;

// A small positioned picture drawn on a pedal: its footswitch or its indicator lamp.
class NodeElement : public QObject {
    Q_OBJECT
    Q_PROPERTY(QPoint position READ position NOTIFY positionChanged)
    Q_PROPERTY(QString asset READ asset NOTIFY assetChanged)

public:
    explicit NodeElement(QObject* parent = nullptr) : QObject(parent) {}

    QPoint position() const { return position_; }
    QString asset() const { return asset_; }
    bool placed() const { return placed_; }

    void place(const QPoint& position, const QString& asset);
    void setAsset(const QString& asset);

Q_SIGNALS:
    void positionChanged(QPoint);
    void assetChanged(QString);

private:
    QPoint position_;
    QString asset_;
    bool placed_ = false;
};

// What the block's pictures are decided from: the model, its category and the cabinet its
// "cabsimid" control currently names.
struct NodeVisualInfo {
    QString velmarId;
    QString cabinetId; // "ACD_" and the cabinet control's id; empty until known
    int category = 18;

    // Each answers whether the value changed.
    bool setVelmarId(const QString& value);
    bool setCabinetId(const QString& value);
    bool setCategory(int value);
};

class NodeUiModel : public QObject, public ParametersNodeKind {
    Q_OBJECT
    Q_PROPERTY(NodeElement* indicator READ indicator CONSTANT)
    Q_PROPERTY(NodeElement* footswitch READ footswitch CONSTANT)
    Q_PROPERTY(QString nodeName READ nodeName NOTIFY nodeNameChanged)
    Q_PROPERTY(QString shortNodeName READ shortNodeName NOTIFY shortNodeNameChanged)
    Q_PROPERTY(PanelStyle panelStyle READ panelStyle NOTIFY panelStyleChanged)
    Q_PROPERTY(QString nodeCategory READ nodeCategory NOTIFY nodeCategoryChanged)
    Q_PROPERTY(QString nodeVisualCategory READ nodeVisualCategory NOTIFY nodeVisualCategoryChanged)
    Q_PROPERTY(QString staticSeriesNodeImage READ staticSeriesNodeImage NOTIFY staticSeriesNodeImageChanged)
    Q_PROPERTY(QString staticParallelNodeImage READ staticParallelNodeImage NOTIFY staticParallelNodeImageChanged)
    Q_PROPERTY(QString detailedNodeImage READ detailedNodeImage NOTIFY detailedNodeImageChanged)
    Q_PROPERTY(bool isAmp READ isAmp NOTIFY isAmpChanged)
    Q_PROPERTY(bool isEffect READ isEffect NOTIFY isEffectChanged)
    Q_PROPERTY(bool isEqPedal READ isEqPedal NOTIFY isEqPedalChanged)
    Q_PROPERTY(bool isSynthPedal READ isSynthPedal NOTIFY isSynthPedalChanged)
    Q_PROPERTY(bool isIR READ isIR NOTIFY isIRChanged)
    Q_PROPERTY(bool isExternalCabinet READ isExternalCabinet NOTIFY isExternalCabinetChanged)
    Q_PROPERTY(bool isStandaloneCabinet READ isStandaloneCabinet NOTIFY isStandaloneCabinetChanged)
    Q_PROPERTY(bool isDualCabinet READ isDualCabinet NOTIFY isDualCabinetChanged)
    Q_PROPERTY(bool isSplitMix READ isSplitMix NOTIFY isSplitMixChanged)
    Q_PROPERTY(bool isFXLoop READ isFXLoop NOTIFY isFXLoopChanged)
    Q_PROPERTY(bool hasCabinet READ hasCabinet NOTIFY hasCabinetChanged)
    Q_PROPERTY(bool sceneEditEnabled READ sceneEditEnabled WRITE setSceneEditEnabled NOTIFY sceneEditEnabledChanged)
    Q_PROPERTY(bool isParametricEq READ isParametricEq NOTIFY isParametricEqChanged)
    Q_PROPERTY(bool isUnknown READ isUnknown NOTIFY isUnknownChanged)
    Q_PROPERTY(NodeId nodeId READ nodeId NOTIFY nodeIdChanged)
    Q_PROPERTY(QString nodeIdAsString READ nodeIdAsString NOTIFY nodeIdAsStringChanged)
    Q_PROPERTY(QString velmarId READ velmarId NOTIFY velmarIdChanged)
    Q_PROPERTY(ParametersModel* parametersModel READ parametersModel NOTIFY parametersModelChanged)
    Q_PROPERTY(ParametricEqBandListModel* parametricEqModel READ parametricEqModel NOTIFY parametricEqModelChanged)

public:
    enum class PanelStyle {
        Unknown,
        Combo,
        Preamp,
        Head,
        Pedal,
        WidePedal,
        SynthPedal,
        Mixer,
        Splitter,
        PedalEQ,
        WidePedalEQ,
        AmpEQ,
        IR,
        ParametricEq,
    };
    Q_ENUM(PanelStyle)

    // The service pointers are not owned and may be null. `parent` is the owning group model;
    // its parent, when it is a SignalChainUiModel, relays the device's parameter updates and
    // holds the translator.
    NodeUiModel(AssetsProvider* assets, INodeInfoProvider* nodeInfo, ISignalChainManager* signalChain,
                IScenesManager* scenes, QObject* parent);
    ~NodeUiModel() override;

    // A model node: derives everything from the node data, in `group`. Frames a later call
    // (a replaced block) with aboutToBeUpdated() and updated().
    void setNodeData(const vlx::NodeData& nodeData, const NodeGroup& group);
    // A split or mix point of the chain; `groupType` is the group model's GroupType::Type.
    void setSplitMixData(const vlx::SplitMixNode& point, int groupType);
    // The node got a new name in its group (after a move).
    void setNodeName(const std::string& name);
    // The node data last received, with the display data of the updates since.
    vlx::NodeData toNodeData() const { return nodeData_; }

    NodeElement* indicator() const { return indicator_.get(); }
    NodeElement* footswitch() const { return footswitch_.get(); }
    QString nodeName() const { return nodeName_; }
    QString shortNodeName() const { return shortNodeName_; }
    PanelStyle panelStyle() const { return panelStyle_; }
    QString nodeCategory() const;
    QString nodeVisualCategory() const;
    QString staticSeriesNodeImage() const { return staticImage_; }
    QString staticParallelNodeImage() const { return staticImage_; }
    QString detailedNodeImage() const { return detailedImage_; }
    bool isAmp() const;
    bool isEffect() const;
    bool isEqPedal() const;
    bool isSynthPedal() const override;
    bool isIR() const override;
    bool isExternalCabinet() const override;
    bool isStandaloneCabinet() const override;
    bool isDualCabinet() const;
    bool isSplitMix() const;
    bool isFXLoop() const;
    bool hasCabinet() const override;
    bool isParametricEq() const override;
    bool isUnknown() const;
    bool isComboLike() const;
    bool sceneEditEnabled() const { return sceneEditEnabled_; }
    // Asks the scene service; the flag follows when the service reports the change.
    void setSceneEditEnabled(bool enabled);
    NodeId nodeId() const { return nodeId_; }
    QString nodeIdAsString() const;
    QString velmarId() const { return QString::fromStdString(velmarId_); }
    ParametersModel* parametersModel() const { return parametersModel_.get(); }
    ParametricEqBandListModel* parametricEqModel() const { return parametricEqModel_.get(); }
    int category() const { return visualInfo_.category; }

    Q_INVOKABLE void deleteFromSignalChain();
    Q_INVOKABLE void enableSecondCabinet();
    Q_INVOKABLE void disableSecondCabinet();
    Q_INVOKABLE void replaceWith(QString newVelmarId);
    Q_INVOKABLE bool isSeventySixerPedal() const;
    Q_INVOKABLE bool isStepPedal() const;
    Q_INVOKABLE bool isStepFilterDelayPedal() const;
    Q_INVOKABLE bool isRockbox100Pedal() const;
    Q_INVOKABLE bool isRackMultiplyDelayPedal() const;
    Q_INVOKABLE bool isMarksmanAmp() const;
    Q_INVOKABLE bool isRockBottomAmp() const;
    Q_INVOKABLE bool isDrovin800Amp() const;

public Q_SLOTS:
    void onParameterUpdateReceived(NodeId nodeId, vlx::ParameterId paramId, vlx::DisplayDataVariant data,
                                   bool isLocal);

Q_SIGNALS:
    void aboutToBeUpdated();
    void updated();
    void irFileUpdated();
    void nodeNameChanged(QString);
    void shortNodeNameChanged(QString);
    void panelStyleChanged(PanelStyle);
    void nodeCategoryChanged(QString);
    void nodeVisualCategoryChanged(QString);
    void staticSeriesNodeImageChanged(QString);
    void staticParallelNodeImageChanged(QString);
    void detailedNodeImageChanged(QString);
    void isAmpChanged(bool);
    void isEffectChanged(bool);
    void isEqPedalChanged(bool);
    void isSynthPedalChanged(bool);
    void isIRChanged(bool);
    void isExternalCabinetChanged(bool);
    void hasCabinetChanged(bool);
    void isStandaloneCabinetChanged(bool);
    void isDualCabinetChanged(bool);
    void isSplitMixChanged(bool);
    void isFXLoopChanged(bool);
    void sceneEditEnabledChanged(bool);
    void nodeIdChanged(NodeId);
    void nodeIdAsStringChanged(QString);
    void velmarIdChanged(QString);
    void parametersModelChanged(ParametersModel*);
    void parametricEqModelChanged(ParametricEqBandListModel*);
    void isUnknownChanged(bool);
    void isParametricEqChanged(bool);

private:
    std::unique_ptr<ParametersModel> createParametersModel();
    void updateDetailedImage();
    void updateStaticImage();
    void placeElements(const QString& catalogueKey);
    void emitAllProperties();
    void storeSceneEditEnabled(bool enabled);
    int visualCategory() const;
    bool modelIdIn(std::initializer_list<const char*> ids) const;

    vlx::NodeData nodeData_;
    AssetsProvider* assets_;
    INodeInfoProvider* nodeInfo_;
    ISignalChainManager* signalChain_;
    IScenesManager* scenes_;
    NodeId nodeId_;
    std::string velmarId_;
    QString nodeName_;
    QString shortNodeName_;
    QString staticImage_;
    QString detailedImage_;
    PanelStyle panelStyle_ = PanelStyle::Unknown;
    NodeVisualInfo visualInfo_;
    std::unique_ptr<ParametersModel> parametersModel_;
    std::unique_ptr<ParametricEqBandListModel> parametricEqModel_;
    std::unique_ptr<NodeElement> footswitch_;
    std::unique_ptr<NodeElement> indicator_;
    QMetaObject::Connection indicatorConnection_;
    bool usesPlaceholder_ = false;
    bool sceneEditEnabled_ = false;
};

