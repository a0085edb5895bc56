// The QML-facing surfaces of the parameter objects, the parameters panel, the front-panel items
// and the parameters page model, written from the screens' tables.

#include "Core/ConnectionTypes.h"

#include <vector>

#include <gtest/gtest.h>

#include "FrontPanel/ParameterControlFrontPanelItem.h"
#include "FrontPanel/ParametersPageFrontPanelModel.h"
#include "MetaObjectSurface.h"
#include "Parameters/ParametersModel.h"
#include "Parameters/ParametricEq.h"

namespace {

// Hands a whole table to surfaceMismatches in one call and expects an empty text back. A row holds
// the static meta-object of a class, the name of its direct base, and the members that class adds,
// one to a line. Adjacent string literals are joined before the call, so the newline must be
// written inside the text: without it two members would run together. The long enum entries use
// this the other way round, running over several literals with the newline only in the last.
// Inherited members belong to the base's row and are not repeated below it.
void expectSurfaces(const std::vector<Surface>& surfaces) {
    // Comparing the text itself, and not just whether it is empty, makes the failure print what
    // surfaceMismatches returned. The conversion to std::string lets GoogleTest show it as
    // ordinary text. EXPECT does not stop the test, and since the three tests share this one
    // statement, a failure is reported at this place whichever table caused it; the test's name
    // tells which table to open. When a declaration is changed on purpose, the matching row has to
    // change with it, and so do the screens that use the member.
    EXPECT_EQ(surfaceMismatches(surfaces).toStdString(), "");
}

} // namespace

// Property, signal and method names are looked up by QML at run time, so renaming one in C++ still
// compiles while the screens stop working; this table turns such a change into a test failure.
// Signal argument names count too, because a QML handler can refer to them: SwitchParameter's
// positionChanged calls its argument index, ContinuousParameter's calls it position. The cabinet
// signals leave theirs unnamed, so a handler has to supply its own name. A property marked
// constant has no notify signal, and a binding to it is not evaluated again, so its value must
// hold for the object's lifetime.
TEST(ParametersSurface, MatchesTheScreensContract) {
    // The rows run from base to derived class. A text of just a newline, as for KnobParameter,
    // SliderParameter and MeterParameter, declares nothing new: these types differ by class alone
    // and take position, range and step from ContinuousParameter. AbstractRegularParameter
    // declares velmarId again as QString over the std::string of AbstractParameter, and a lookup
    // by name finds the most derived one first. The long and short cabinet names share one notify
    // signal, so a single emission refreshes both, and the two images do the same. Overloads such
    // as parameterById take one line for each signature.
    expectSurfaces({
        {&AbstractParameter::staticMetaObject, "QObject",
         "property vlx::ParameterId id read constant\n"
         "property std::string velmarId read constant\n"
         "signal updateRequested(vlx::DisplayDataVariant data)\n"},
        {&AbstractRegularParameter::staticMetaObject, "AbstractParameter",
         "property QString name read constant\n"
         "property QString shortName read constant\n"
         "property QString value read notify valueChanged\n"
         "property QString shortValue read notify shortValueChanged\n"
         "property QString velmarId read constant\n"
         "property QString parameterId read constant\n"
         "property QUrl control read notify controlChanged\n"
         "property QUrl legend read constant\n"
         "property QUrl shadow read constant\n"
         "property bool isLabelHidden read constant\n"
         "signal valueChanged(QString name)\n"
         "signal shortValueChanged(QString name)\n"
         "signal controlChanged(QUrl control)\n"},
        {&ContinuousParameter::staticMetaObject, "AbstractRegularParameter",
         "property float position read write notify positionChanged\n"
         "property float minPosition read notify minPositionChanged\n"
         "property float maxPosition read notify maxPositionChanged\n"
         "property float step read notify stepChanged\n"
         "property QString units read notify unitsChanged\n"
         "signal positionChanged(float position)\n"
         "signal minPositionChanged(float minPosition)\n"
         "signal maxPositionChanged(float maxPosition)\n"
         "signal stepChanged(float step)\n"
         "signal unitsChanged(QString units)\n"
         "invokable void setWireValue(NodeId nodeId, float wireValue)\n"
         "invokable float positionFromNormalized(float normalized)\n"
         "invokable float normalizedPosition(float position)\n"
         "invokable QString normalizedPositionToDisplayValue(float normalized)\n"},
        {&KnobParameter::staticMetaObject, "ContinuousParameter", "\n"},
        {&SliderParameter::staticMetaObject, "ContinuousParameter", "\n"},
        {&MeterParameter::staticMetaObject, "ContinuousParameter", "\n"},
        {&MultiParameter::staticMetaObject, "AbstractRegularParameter",
         "property std::vector<QString> values read notify valuesChanged\n"
         "property int selectedIndex read write notify selectedIndexChanged\n"
         "signal valuesChanged(std::vector<QString> values)\n"
         "signal selectedIndexChanged(int index)\n"
         "invokable void setSelectedIndexLocally(int index)\n"
         "invokable bool setSelectedIndexByValue(QString value)\n"},
        {&SicParameter::staticMetaObject, "MultiParameter",
         "property bool isUserSic read notify isUserSicChanged\n"
         "signal isUserSicChanged(bool isUserSic)\n"
         "invokable float getResponseAt(float freq)\n"},
        {&SwitchParameter::staticMetaObject, "AbstractRegularParameter",
         "property std::vector<QString> values read notify valuesChanged\n"
         "property int position read write notify positionChanged\n"
         "signal valuesChanged(std::vector<QString> values)\n"
         "signal positionChanged(int index)\n"
         "invokable bool setPositionByValue(QString value)\n"},
        {&BypassParameter::staticMetaObject, "AbstractParameter",
         "property bool toggled read write notify toggledChanged\n"
         "signal toggledChanged(bool toggled)\n"
         "invokable void setToggledState(bool toggled)\n"},
        // The supported cabinets are a list model of this folder until the node library's list
        // model is in the program.
        {&CabinetParameter::staticMetaObject, "AbstractParameter",
         "property NodeListModel* supportedCabinets read constant\n"
         "property QString currentCabinetId read notify currentCabinetIdChanged\n"
         "property QString currentCabinetNameLong read notify currentCabinetNameChanged\n"
         "property QString currentCabinetNameShort read notify currentCabinetNameChanged\n"
         "property QString currentCabinetImage read notify currentCabinetImageChanged\n"
         "property QString currentCabinetParallelImage read notify currentCabinetImageChanged\n"
         "signal currentCabinetIdChanged(QString)\n"
         "signal currentCabinetNameChanged(QString)\n"
         "signal currentCabinetImageChanged(QString)\n"
         "invokable void changeCabinet(QString cabId)\n"},
        {&ParametersModel::staticMetaObject, "QObject",
         "property std::vector<QVariant> regularParameters read notify regularParametersChanged\n"
         "property std::vector<QVariant> sliderParameters read notify sliderParametersChanged\n"
         "property std::vector<QVariant> separateParameters read notify separateParametersChanged\n"
         "property std::vector<QVariant> displayParameters read notify displayParametersChanged\n"
         "property BypassParameter* bypass read constant\n"
         "property KnobParameter* ampLevel read constant\n"
         "property KnobParameter* outputLevel read constant\n"
         "property KnobParameter* parametricEqLevel read constant\n"
         "property MultiParameter* noiseGate read constant\n"
         "property IRParametersModel* irParametersModel read constant\n"
         "property CabinetParametersModel* cab1ParametersModel read constant\n"
         "property CabinetParametersModel* cab2ParametersModel read constant\n"
         "property int parameterPages read constant\n"
         "property int pageIndicatorOffset read constant\n"
         "property ParametersLayout* layout read constant\n"
         "property ParameterLabel* label read constant\n"
         "signal regularParametersChanged(std::vector<QVariant> parameters)\n"
         "signal sliderParametersChanged(std::vector<QVariant> parameters)\n"
         "signal separateParametersChanged(std::vector<QVariant> parameters)\n"
         "signal displayParametersChanged(std::vector<QVariant> parameters)\n"
         "signal paramUpdateRequested(NodeId, vlx::ParameterId, vlx::DisplayDataVariant)\n"
         "invokable AbstractRegularParameter* parameterById(vlx::ParameterId parameter)\n"
         "invokable AbstractRegularParameter* parameterById(QString parameter)\n"
         "invokable int parameterRowsOnPage(int pageIndex)\n"
         "invokable int knobsPerPage()\n"
         "invokable int knobsPerRow()\n"
         "invokable std::vector<QVariant> parameterRow(int pageIndex, int rowIndex)\n"
         "invokable std::vector<QVariant> expAssignmentParameters()\n"
         "invokable std::vector<QVariant> paramChangeAssignmentParameters()\n"
         "invokable void activateAllDisplayParameters()\n"},
        {&SplitMixParametersModel::staticMetaObject, "QObject",
         "property KnobParameter* levelA read constant\n"
         "property KnobParameter* panA read constant\n"
         "property KnobParameter* levelB read constant\n"
         "property KnobParameter* panB read constant\n"},
        {&ParametersLayout::staticMetaObject, "QObject",
         "property int x read notify xChanged\n"
         "property int y read notify yChanged\n"
         "property int horizontalSpacing read notify horizontalSpacingChanged\n"
         "property int verticalSpacing read notify verticalSpacingChanged\n"
         "signal xChanged(int x)\n"
         "signal yChanged(int y)\n"
         "signal horizontalSpacingChanged(int spacing)\n"
         "signal verticalSpacingChanged(int spacing)\n"},
        {&ParameterLabel::staticMetaObject, "QObject",
         "property Positions position read notify positionChanged\n"
         "property int inset read notify insetChanged\n"
         "property int shadowSamples read notify shadowSamplesChanged\n"
         "property QFont font read notify fontChanged\n"
         "property QColor color read notify colorChanged\n"
         "property QColor shadowColor read notify shadowColorChanged\n"
         "property bool shadowEnabled read notify shadowEnabledChanged\n"
         "property bool uppercase read notify uppercaseChanged\n"
         "signal positionChanged(Positions position)\n"
         "signal insetChanged(int inset)\n"
         "signal shadowSamplesChanged(int shadowSamples)\n"
         "signal fontChanged(QFont font)\n"
         "signal colorChanged(QColor color)\n"
         "signal shadowColorChanged(QColor shadowColor)\n"
         "signal shadowEnabledChanged(bool shadowEnabled)\n"
         "signal uppercaseChanged(bool uppercase)\n"
         "enum Positions: TopPosition=0, BottomPosition=1\n"},
    });
}

// Enum numbers are part of this contract, so a new entry in the middle shifts those after it. In
// Identifier, None takes 0, which puts each footswitch one above the number in its name:
// Footswitch0 is 1, Footswitch9 is 10, and the two knobs follow at 11 and 12. An index counted
// from zero therefore can't be used as an Identifier without adding one. In Colors, Off takes 0
// and each colour has a full entry directly followed by its dimmed one, so the full entries are
// odd and the dimmed ones even, from PinkFullColor=1 to WhiteDimmedColor=18.
TEST(FrontPanelSurface, MatchesTheScreensContract) {
    // Several notify signals are not named after their property: attachedTo reports through
    // identifierChanged, tempoMs through tempoChanged and parametersModel through
    // paramModelChanged. Code that connects to them must use the signal's name. setScreen is
    // listed with two texts and with one, as separate methods; Qt also records a method with a
    // default argument this way, once for each number of arguments. FrontPanelItem and
    // ParameterControlFrontPanelItem both declare topText and botText themselves, since the
    // abstract item has neither, so a change to one does not carry over to the other. The screen,
    // LED ring and control classes list no members of their own.
    expectSurfaces({
        {&AbstractFrontPanelItem::staticMetaObject, "QQuickItem",
         "property FrontPanel* frontPanel read write notify frontPanelChanged\n"
         "property Identifier attachedTo read write notify identifierChanged\n"
         "property bool connected read notify connectedChanged\n"
         "signal frontPanelChanged(FrontPanel* panel)\n"
         "signal identifierChanged(Identifier id)\n"
         "signal connectedChanged(bool connected)\n"
         "signal pressed()\n"
         "signal held()\n"
         "signal released()\n"
         "signal turned(int angle)\n"
         "signal dualEncodersPressed(int address1, int address2)\n"
         "signal dualEncodersHeld(int address1, int address2)\n"
         "invokable void setScreen(Formats fmt, QString str1, QString str2)\n"
         "invokable void setScreen(Formats fmt, QString str1)\n"
         "invokable void setColor(Colors color)\n"
         "invokable void setTempo(uint tempoMs)\n"
         "enum Identifier: None=0, Footswitch0=1, Footswitch1=2, Footswitch2=3, Footswitch3=4, Footswitch4=5, "
         "Footswitch5=6, Footswitch6=7, Footswitch7=8, Footswitch8=9, Footswitch9=10, LeftKnob=11, RightKnob=12\n"
         "enum Formats: BigCenteredFormat=0, BigTopSmallBotFormat=1, SmallTopSmallBotFormat=2, "
         "SmallTopBigBotFormat=3, BigTopInvertedSmallBotFormat=4, SmallTopBigBotInvertedFormat=5, "
         "SmallCenteredFormat=6, BigCenteredHatchedFormat=7, SmallCenteredHatchedFormat=8, "
         "BigCenteredInvertedFormat=9, MegaPlusCenteredFormat=10, MegaMinusCenteredFormat=11\n"
         "enum Colors: Off=0, PinkFullColor=1, PinkDimmedColor=2, RedFullColor=3, RedDimmedColor=4, "
         "OrangeFullColor=5, OrangeDimmedColor=6, YellowFullColor=7, YellowDimmedColor=8, GreenFullColor=9, "
         "GreenDimmedColor=10, CyanFullColor=11, CyanDimmedColor=12, BlueFullColor=13, BlueDimmedColor=14, "
         "PurpleFullColor=15, PurpleDimmedColor=16, WhiteFullColor=17, WhiteDimmedColor=18\n"},
        {&FrontPanelItem::staticMetaObject, "AbstractFrontPanelItem",
         "property Formats format read write notify formatChanged\n"
         "property QString topText read write notify topTextChanged\n"
         "property QString botText read write notify botTextChanged\n"
         "property Colors color read write notify colorChanged\n"
         "property uint tempoMs read write notify tempoChanged\n"
         "signal formatChanged(Formats format)\n"
         "signal topTextChanged(QString text)\n"
         "signal botTextChanged(QString text)\n"
         "signal colorChanged(Colors color)\n"
         "signal tempoChanged(uint tempoMs)\n"},
        {&ParameterControlFrontPanelItem::staticMetaObject, "AbstractFrontPanelItem",
         "property AbstractRegularParameter* parameter read write notify parameterChanged\n"
         "property QString topText read write notify topTextChanged\n"
         "property QString botText read write notify botTextChanged\n"
         "property int stepSize read write notify stepSizeChanged\n"
         "signal parameterChanged(AbstractRegularParameter* parameter)\n"
         "signal topTextChanged(QString text)\n"
         "signal botTextChanged(QString text)\n"
         "signal stepSizeChanged(int stepSize)\n"},
        {&ParametersPageFrontPanelModel::staticMetaObject, "QAbstractListModel",
         "property ParametersModel* parametersModel read write notify paramModelChanged\n"
         "property int pagesCount read notify pagesCountChanged\n"
         "property int currentPageIndex read write notify currentPageIndexChanged\n"
         "property QVariantList parametersOrder read write notify parametersOrderChanged\n"
         "signal paramModelChanged(ParametersModel* parameters)\n"
         "signal pagesCountChanged(int pagesCount)\n"
         "signal currentPageIndexChanged(int currentPageIndex)\n"
         "signal parametersOrderChanged(QVariantList order)\n"
         "invokable void togglePage()\n"
         "invokable void resetCurrentPageIndex()\n"
         "enum ParametersType: Regular=0, Sliders=1, Separate=2\n"},
        {&FrontPanel::staticMetaObject, "QObject",
         "signal connectedChanged(bool value)\n"
         "signal lightingChanged(float value)\n"
         "signal dualEncodersPressed(int index1, int index2)\n"
         "signal dualEncodersHeld(int index1, int index2)\n"},
        {&FrontPanelEncoder::staticMetaObject, "QObject",
         "signal pressed()\n"
         "signal held()\n"
         "signal released()\n"
         "signal turned(int angle)\n"},
        {&FrontPanelScreen::staticMetaObject, "QObject", "\n"},
        {&FrontPanelLedRing::staticMetaObject, "QObject", "\n"},
        {&FrontPanelControl::staticMetaObject, "QObject", "\n"},
    });
}

// Two enums here share names but not numbers. HIGHPASS is 1 and LOWPASS is 2 in EqType, which
// describes a whole block, while they are 0 and 4 in FilterType, which describes one band, so a
// value must not be carried from one to the other as an integer. FilterOrder holds positions and
// not the order itself: FOURTH is 2 and EIGHTH is 4. PointModelRole is 257, one above Qt::UserRole
// at 256, where roles of an application's own begin, so it can't collide with Qt's built-in roles.
TEST(ParametricEqSurface, MatchesTheScreensContract) {
    // The list offers its assignment parameters both as properties with a notify signal, which
    // bindings can follow, and as get methods, which return the lists at the moment of the call.
    // On the band, regularParameters is constant but typeBoundParameters has a notify signal,
    // because the knobs that apply depend on the filter type. filterOrderChanged has no
    // filterOrder property beside it, so a screen can react to the signal but has no such property
    // to bind to. Both classes declare filterTypeChanged: the band's carries the new type, the
    // list's carries nothing, so a listener on the list must ask the bands.
    expectSurfaces({
        {&ParametricEqBandListModel::staticMetaObject, "QAbstractListModel",
         "property EqType eqType read constant\n"
         "property std::vector<QVariant> paramChangeAssignmentParameters read notify "
         "paramChangeAssignmentParametersChanged\n"
         "property std::vector<QVariant> expAssignmentParameters read notify expAssignmentParametersChanged\n"
         "signal filterTypeChanged()\n"
         "signal paramChangeAssignmentParametersChanged()\n"
         "signal expAssignmentParametersChanged()\n"
         "invokable ParametricEqBandModel* get(int index)\n"
         "invokable float getResponseAt(float freq)\n"
         "invokable int indexOf(ParametricEqBandModel* bandModel)\n"
         "invokable std::vector<QVariant> getParamChangeAssignmentParameters()\n"
         "invokable std::vector<QVariant> getExpAssignmentParameters()\n"
         "enum EqType: UNKNOWN=0, HIGHPASS=1, LOWPASS=2, HIGHLOWPASS=3, NOTCH=4, FIVEBAND=5\n"
         "enum PointListRoles: PointModelRole=257\n"},
        {&ParametricEqBandModel::staticMetaObject, "QObject",
         "property std::vector<QVariant> regularParameters read constant\n"
         "property std::vector<QVariant> typeBoundParameters read notify typeBoundParametersChanged\n"
         "property KnobParameter* frequencyParameter read constant\n"
         "property KnobParameter* gainParameter read constant\n"
         "property SwitchParameter* bypassParameter read constant\n"
         "property MultiParameter* filterTypeParameter read constant\n"
         "property FilterType filterType read notify filterTypeChanged\n"
         "property float gain read notify gainChanged\n"
         "property float frequency read notify frequencyChanged\n"
         "property float q read notify qChanged\n"
         "property bool bandEnabled read notify bandEnabledChanged\n"
         "signal gainChanged(float)\n"
         "signal frequencyChanged(float)\n"
         "signal filterTypeChanged(FilterType)\n"
         "signal filterOrderChanged(FilterOrder)\n"
         "signal qChanged(float)\n"
         "signal bandEnabledChanged(bool)\n"
         "signal typeBoundParametersChanged()\n"
         "enum FilterType: HIGHPASS=0, LOWSHELF=1, PEAK=2, HIGHSHELF=3, LOWPASS=4\n"
         "enum FilterOrder: FIRST=0, SECOND=1, FOURTH=2, SIXTH=3, EIGHTH=4\n"},
    });
}
