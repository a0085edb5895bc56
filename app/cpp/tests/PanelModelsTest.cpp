// The panel models of a block: the cabinet and impulse-response sub-panels, the parameters
// model's routing and paging over a small fixture catalogue, its layout and label, and the
// value translator.

#include "ParameterTestSupport.h"

#include <memory>
#include <thread>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Assets/AssetsProvider.h"
#include "LogTestSupport.h"
#include "Parameters/ParametersModel.h"

namespace {

// Knob layouts, a node with two rows of three, one with an empty layout, one with an explicit
// front-panel order, and the placeholder.
const char* const kFixtureCatalogue = R"({
  "defaults": {},
  "defaultKnobLayouts": {"noItems": {}, "twoRowsOfThree": {"rows": 2, "max": 3}},
  "modules": {
    "ACD_PlaceholderBlock": {"static": "placeholder_block", "parameters": {"x": 1, "y": 2, "horizontalSpacing": 3,
      "verticalSpacing": 4, "layout": "twoRowsOfThree", "pageIndicatorOffset": 38,
      "label": {"font": "Arial", "color": "#112233", "position": "below", "size": 40, "style": "Bold", "inset": 5}}},
    "ACD_TestAmp": {"static": "amp", "parameters": {"x": 10, "y": 20, "horizontalSpacing": 30, "verticalSpacing": 40,
      "layout": "twoRowsOfThree", "pageIndicatorOffset": 7,
      "label": {"font": "Arial", "color": "#ffffff", "position": "above", "size": 30, "style": "Bold", "inset": 2}}},
    "ACD_NoLayout": {"static": "x", "parameters": {"layout": "noItems"}},
    "ACD_BVDrovinV3": {"static": "drovin", "parameters": {"layout": "twoRowsOfThree",
      "order": ["vintage", "gain", "unknown", "bass"]}},
    "ACD_SVTBlueLine": {"static": "svt", "parameters": {"layout": "twoRowsOfThree",
      "label": {"position": "above"}}}
  }
})";

// Stands in for the node's kind. With every flag false it is a plain block; a test raises the
// flags it needs. The models are given its address, so it must outlive them, and a flag flipped
// later can still change what a model answers.
struct NodeKind : QObject, ParametersNodeKind {
    bool ir = false, externalCabinet = false, cabinet = false, standaloneCabinet = false, eq = false, synth = false;
    bool isIR() const override { return ir; }
    bool isExternalCabinet() const override { return externalCabinet; }
    bool hasCabinet() const override { return cabinet; }
    bool isStandaloneCabinet() const override { return standaloneCabinet; }
    bool isParametricEq() const override { return eq; }
    bool isSynthPedal() const override { return synth; }
};

// The catalogue and its provider are shared by a whole suite, while the kind, the fake translation
// and the translator are new for each test, since gtest constructs the fixture object anew. Flags
// and table entries set by one test therefore cannot leak into the next.
class PanelFixture : public ::testing::Test {
protected:
    // The three aliases below name this one class, but gtest runs this once for each suite name.
    // The catalogue is thus written anew for each suite, and the static pointers are overwritten
    // after the previous suite has deleted what they pointed to.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir();
        QFile file(dir_->filePath("catalogue.json"));
        file.open(QIODevice::WriteOnly);
        file.write(kFixtureCatalogue);
        // Closing flushes the buffered text to disk; the provider is given only the path, so it
        // must find the complete catalogue there.
        file.close();
        assets_ = new AssetsProvider(QFileInfo(file.fileName()));
    }
    static void TearDownTestSuite() {
        // The provider goes before the directory, because deleting the QTemporaryDir also removes
        // the catalogue file that the provider was built on.
        delete assets_;
        delete dir_;
    }

    // Gives a model with its node set but no parameters yet; the test calls a build method itself.
    // The model is handed the addresses of the fixture's translator and kind, so it must not
    // outlive the test.
    std::unique_ptr<ParametersModel> model(const std::string& modelId, bool placeholder = false,
                                           const std::string& group = "G1") {
        auto m = std::make_unique<ParametersModel>(assets_, nullptr, nullptr, &translator, &kind);
        // The temporary NodeId serves only to turn the group's text into the group value that
        // setNode takes; its "x" is dropped. The node is known as "node", which updates and
        // requests must match.
        m->setNode(NodeId("x", group).group, "node", modelId, placeholder);
        return m;
    }

    static ParameterEntry knob(const std::string& id) { return {id, knobDescription(0, 10, 1)}; }
    static ParameterEntry list(const std::string& id) { return {id, multiDescription({"a", "b", "c", "d"})}; }
    // The list runs Off then On, so a false position stands for the first item and a true one for
    // the second.
    static ParameterEntry two(const std::string& id, bool on = false) {
        vlx::TwoPositionSwitchControlData data;
        data.displayListItems = listItems({"Off", "On"});
        data.displayData.position = on;
        return {id, data};
    }
    static ParameterEntry slider(const std::string& id) {
        vlx::SliderControlData data;
        data.displayRange = DisplayRange{0, 10, 1};
        return {id, data};
    }
    static ParameterEntry meter(const std::string& id) { return {id, vlx::MeterControlData{}}; }
    static ParameterEntry cabinetChoice(const std::string& id) { return {id, vlx::CabControlData{}}; }

    // Keeps the order of the list, so comparing against expected ids also checks the sequence.
    // Each variant must hold an AbstractParameter pointer: any other content converts to null, and
    // the call to id() would then crash.
    static std::vector<std::string> idsOf(const std::vector<QVariant>& list) {
        std::vector<std::string> ids;
        for (const QVariant& v : list) {
            ids.push_back(v.value<AbstractParameter*>()->id());
        }
        return ids;
    }

    static QTemporaryDir* dir_;
    static AssetsProvider* assets_;
    NodeKind kind;
    // Declared before the translator, which takes its address. Members are destroyed in reverse
    // order, so the translator is gone before the translation it points to.
    FakeTranslation translation;
    Translator translator{&translation};
};

QTemporaryDir* PanelFixture::dir_ = nullptr;
AssetsProvider* PanelFixture::assets_ = nullptr;

using ParametersModelTest = PanelFixture;
using CabinetModelsTest = PanelFixture;
using IRModelTest = PanelFixture;

} // namespace

// Each row is built in a model of its own and checked against all four lists. An id expected in
// none of them must have gone to a named slot or a sub-panel, so a control that lands in two
// places fails as well.
TEST_F(ParametersModelTest, SortsControlsIntoListsSlotsAndSubPanels) {
    struct Case {
        const char* name;
        const char* modelId;
        // Sets the flags on a fresh kind before the model is constructed; an empty function leaves
        // a plain block.
        std::function<void(NodeKind&)> kindOf;
        std::vector<ParameterEntry> entries;
        std::vector<std::string> regular, sliders, separate, display;
        std::function<bool(ParametersModel&)> subPanels; // what the sub-panels must hold
    };
    const auto none = [](NodeKind&) {};
    const auto nothing = [](ParametersModel&) { return true; };
    // In the first row bypass, outputLevel and gatePreset appear in no list. The lookup test below
    // finds them through bypass(), ampLevel() and noiseGate().
    const std::vector<Case> cases = {
        {"special controls stay out of the lists",
         "ACD_TestAmp",
         none,
         {knob("gain"), two("bypass"), knob("outputLevel"), list("gatePreset"), slider("level"), meter("meter")},
         {"gain"},
         {"level"},
         {},
         {"meter"},
         nothing},
        {"an amp with a cabinet",
         "ACD_TestAmp",
         [](NodeKind& k) { k.cabinet = true; },
         {cabinetChoice("cabsimid"), list("micposition"), cabinetChoice("cab2simid"), knob("hpf")},
         {},
         {},
         {},
         {},
         [](ParametersModel& m) {
             // With the cabinet flag up, micposition, hpf and cabsimid fill the first panel and
             // cab2simid the second, which leaves all four lists empty.
             return m.cab1ParametersModel()->micPosition() != nullptr &&
                    m.cab1ParametersModel()->lowCutFilter() != nullptr &&
                    m.cab1ParametersModel()->cabinet() != nullptr && m.cab2ParametersModel()->cabinet() != nullptr;
         }},
        {"an amp head keeps the placement knob regular; the second cabinet still takes its ids",
         "ACD_TestAmp",
         none,
         {list("micposition"), cabinetChoice("cab2simid"), knob("dualcabblend")},
         {"micposition"},
         {},
         {},
         {},
         [](ParametersModel& m) {
             // The accessor returns the base type, and blend() exists on the derived one. The cast
             // is unchecked, so it relies on the model creating a Cabinet2ParametersModel for this
             // panel. Without the cabinet flag micposition stays regular, yet cab2simid and
             // dualcabblend are still claimed.
             return m.cab2ParametersModel()->cabinet() != nullptr &&
                    static_cast<Cabinet2ParametersModel*>(m.cab2ParametersModel())->blend() != nullptr;
         }},
        {"hpf goes to the IR panel on an IR node",
         "ACD_UserIRBVS",
         [](NodeKind& k) { k.ir = true; },
         {knob("hpf"), knob("lowfreq"), knob("gain")},
         {"gain"},
         {},
         {},
         {},
         [](ParametersModel& m) {
             // The same hpf id went to the first cabinet in the earlier row. The kind of node
             // decides its place, so the cabinet's slot must stay null here.
             return m.irParametersModel()->lowCutFilter() != nullptr && m.irParametersModel()->lowFreq() != nullptr &&
                    m.cab1ParametersModel()->lowCutFilter() == nullptr;
         }},
        {"ratio is separate on the 1176 only",
         "ACD_UA1176",
         none,
         {knob("ratio"), knob("input")},
         {"input"},
         {},
         {"ratio"},
         {},
         nothing},
        {"ratio is regular elsewhere", "ACD_TestAmp", none, {knob("ratio")}, {"ratio"}, {}, {}, {}, nothing},
    };
    for (const Case& c : cases) {
        // Declared before the model so that it is destroyed after it.
        NodeKind caseKind;
        c.kindOf(caseKind);
        ParametersModel m(assets_, nullptr, nullptr, &translator, &caseKind);
        m.setNode(NodeId("n", "G1").group, "n", c.modelId, false);
        // Attached after setNode, so that only signals raised by the build are counted.
        QSignalSpy regularChanged(&m, &ParametersModel::regularParametersChanged);
        m.buildParameters(c.entries);
        // One signal for the whole build, however many entries it takes: the first row builds six
        // parameters and still announces once.
        EXPECT_EQ(regularChanged.count(), 1) << c.name;
        EXPECT_EQ(idsOf(m.regularParameters()), c.regular) << c.name;
        EXPECT_EQ(idsOf(m.sliderParameters()), c.sliders) << c.name;
        EXPECT_EQ(idsOf(m.separateParameters()), c.separate) << c.name;
        EXPECT_EQ(idsOf(m.displayParameters()), c.display) << c.name;
        EXPECT_TRUE(c.subPanels(m)) << c.name;
    }
}

TEST_F(ParametersModelTest, LookupsRoutingAndRequests) {
    auto m = model("ACD_TestAmp");
    m->buildParameters({knob("gain"), two("bypass"), knob("outputLevel"), list("gatePreset")});
    // The lookup by id covers the named slots too, not just the lists, and accepts both the SDK's
    // id type and a QString.
    EXPECT_EQ(m->parameterById(vlx::ParameterId("outputLevel")), m->ampLevel());
    EXPECT_EQ(m->parameterById(QStringLiteral("gatePreset")), m->noiseGate());
    // The bypass answers null just as an unknown id does, although the model holds it. Code that
    // needs the switch has to go through bypass().
    EXPECT_EQ(m->parameterById(vlx::ParameterId("bypass")), nullptr);
    EXPECT_EQ(m->parameterById(vlx::ParameterId("missing")), nullptr);

    QSignalSpy requests(m.get(), &ParametersModel::paramUpdateRequested);
    // A toggle made on the parameter itself must come out as one request from the model, carrying
    // the node's full id and the parameter's id.
    m->bypass()->setToggledState(true);
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).value<NodeId>(), NodeId("node", "G1"));
    EXPECT_EQ(requests.at(0).at(1).value<std::string>(), "bypass");

    auto* gain = static_cast<KnobParameter*>(m->parameterById(vlx::ParameterId("gain")));
    const vlx::DisplayDataVariant update = vlx::KnobDisplayData{DisplayNames{"0.7", ""}, 0.7f, ""};
    // Updates are matched on the whole NodeId. The name "node" is the same here but the group is
    // G2, so the knob stays at 0; the same update for G1 then moves it to 0.7.
    m->onParameterUpdateReceived(NodeId("node", "G2"), "gain", update, false); // another group
    EXPECT_FLOAT_EQ(gain->position(), 0.0f);
    m->onParameterUpdateReceived(NodeId("node", "G1"), "gain", update, false);
    EXPECT_FLOAT_EQ(gain->position(), 0.7f);
    // The switch was toggled on above, so reading it as off proves that the update arrived, even
    // though the lookup by id does not give out the bypass.
    m->onParameterUpdateReceived(NodeId("node", "G1"), "bypass",
                                 vlx::TwoPositionSwitchDisplayData{DisplayNames{}, false}, false);
    EXPECT_FALSE(m->bypass()->toggled());
}

TEST_F(ParametersModelTest, APlaceholderPanelShowsSlidersAsKnobs) {
    auto m = model("ACD_TestAmp", true);
    m->buildParameters({slider("level")});
    // The cast gives null if the entry was built as a slider, and the assertion below stops the
    // test before the pointer is used.
    auto* level = qobject_cast<KnobParameter*>(m->parameterById(vlx::ParameterId("level")));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(m->sliderParameters().empty());
    // The update still arrives in the slider's form, so the knob built in its place has to accept
    // that type as well as its own.
    m->onParameterUpdateReceived(NodeId("node", "G1"), "level",
                                 vlx::SliderDisplayData{DisplayNames{"0.4", ""}, 0.4f, ""}, false);
    EXPECT_FLOAT_EQ(level->position(), 0.4f);
}

TEST_F(ParametersModelTest, PagesAndRowsFollowTheKnobLayout) {
    auto m = model("ACD_TestAmp");
    std::vector<ParameterEntry> entries;
    // The names count from 1 while pages and rows count from 0, so k7 is the first knob of page 1.
    for (int i = 1; i <= 8; ++i) {
        entries.push_back(knob("k" + std::to_string(i)));
    }
    m->buildParameters(entries);
    // Two rows of three make six knobs a page. Eight knobs need two pages: the first is full with
    // two rows, and the second holds k7 and k8 in a single row.
    EXPECT_EQ(m->knobsPerPage(), 6);
    EXPECT_EQ(m->knobsPerRow(), 3);
    EXPECT_EQ(m->parameterPages(), 2);
    EXPECT_EQ(m->parameterRowsOnPage(0), 2);
    EXPECT_EQ(m->parameterRowsOnPage(1), 1);
    EXPECT_EQ(idsOf(m->parameterRow(1, 0)), (std::vector<std::string>{"k7", "k8"}));
    // A row past the last filled one is empty rather than an out-of-range read.
    EXPECT_TRUE(m->parameterRow(1, 1).empty());
    EXPECT_EQ(m->pageIndicatorOffset(), 7);

    // A layout without rows or a maximum neither overflows nor divides by zero.
    auto unlimited = model("ACD_NoLayout");
    unlimited->buildParameters(entries);
    EXPECT_GT(unlimited->knobsPerPage(), 0);
    // With no limits given, all eight knobs share one row on one page, and asking for the page
    // after it answers zero rows.
    EXPECT_EQ(unlimited->parameterPages(), 1);
    EXPECT_EQ(unlimited->parameterRowsOnPage(0), 1);
    EXPECT_EQ(unlimited->parameterRowsOnPage(1), 0);
    EXPECT_EQ(unlimited->parameterRow(0, 0).size(), 8u);
}

TEST_F(ParametersModelTest, AssignmentListsAndTheFrontPanelOrder) {
    auto m = model("ACD_BVDrovinV3");
    m->buildParameters({knob("gain"), knob("vintage"), slider("level"), knob("bass"), knob("outputLevel"),
                        list("gatePreset")});
    // This is not the build order: vintage was built second but follows bass. The slider comes
    // after the regular knobs and outputLevel after the slider. The gatePreset list is left out
    // here and appears only in the second assignment list.
    EXPECT_EQ(idsOf(m->expAssignmentParameters()),
              (std::vector<std::string>{"gain", "bass", "vintage", "level", "outputLevel"}));
    EXPECT_EQ(idsOf(m->paramChangeAssignmentParameters()),
              (std::vector<std::string>{"gain", "bass", "vintage", "level", "outputLevel", "gatePreset"}));
    // The catalogue's order is vintage, gain, unknown, bass. The name with no parameter behind it
    // is skipped, and gatePreset is added at the end although the order does not mention it. The
    // slider and outputLevel do not appear.
    EXPECT_EQ(m->frontPanelParameterOrder(), (std::vector<std::string>{"vintage", "gain", "bass", "gatePreset"}));
    // Flipped after the build: the assignment list is worked out again on each call and reads the
    // kind then. For a synth the slider moves to the front and vintage drops out.
    kind.synth = true;
    EXPECT_EQ(idsOf(m->expAssignmentParameters()),
              (std::vector<std::string>{"level", "gain", "bass", "outputLevel"}));
    EXPECT_TRUE(model("ACD_TestAmp")->frontPanelParameterOrder().empty());
}

TEST_F(ParametersModelTest, LayoutAndLabelComeFromTheCatalogueKey) {
    auto m = model("ACD_TestAmp");
    EXPECT_EQ(m->layout()->x(), 10);
    EXPECT_EQ(m->layout()->verticalSpacing(), 40);
    EXPECT_EQ(m->label()->position(), ParameterLabel::TopPosition);
    EXPECT_EQ(m->label()->shadowSamples(), 25);
    EXPECT_EQ(m->label()->color(), QColor("#ffffff"));
    QSignalSpy xChanges(m->layout(), &ParametersLayout::xChanged);
    QSignalSpy insetChanges(m->label(), &ParameterLabel::insetChanged);
    // Sets the same node and catalogue key again. The values are equal to those already held, so
    // neither the layout nor the label may announce a change.
    m->setNode(NodeId("n", "G1").group, "node", "ACD_TestAmp", false);
    EXPECT_EQ(xChanges.count(), 0);
    EXPECT_EQ(insetChanges.count(), 0);

    // This model's own entry puts the label above, but a placeholder takes its label from the
    // ACD_PlaceholderBlock entry, which says below. The last check shows that uppercase follows
    // the placeholder flag and not the model id.
    auto placeholder = model("ACD_SVTBlueLine", true);
    EXPECT_EQ(placeholder->label()->position(), ParameterLabel::BottomPosition);
    EXPECT_TRUE(placeholder->label()->uppercase());
    EXPECT_FALSE(model("ACD_SVTBlueLine")->label()->uppercase());
}

TEST_F(ParametersModelTest, SplitAndMixPanelsLeaveOutTheirHiddenControls) {
    // The catalogue has no entry for split1, so setNode also has to cope with an unknown key.
    // These panels are filled by a build method of their own, which drops toneA and xoverFreq and
    // keeps the two levels in order.
    auto m = model("split1", false, "SplitMix");
    m->buildSplitMixParameters({knob("levelA"), knob("toneA"), knob("levelB"), knob("xoverFreq")});
    EXPECT_EQ(idsOf(m->regularParameters()), (std::vector<std::string>{"levelA", "levelB"}));
}

TEST_F(CabinetModelsTest, PlacementTextIndicesAndOwnership) {
    CabinetParametersModel cab;
    FakeTranslation& t = translation;
    // The indices used below count into these tables from 0: position 3 is coneEdge and distance 7
    // is 6inch, which together give the text CONE EDGE: 6''.
    t.entries["micposition"] = {"cap", "capEdge", "cone", "coneEdge"};
    t.entries["micdistance"] = {"0inch", "05inch", "1inch", "2inch", "3inch", "4inch", "5inch", "6inch", "9inch"};
    ParametersNode node{NodeId("cab", "G1"), "ACD_CabSimBVS"};
    // Each context stores the address of the node above, so the node has to stay in place while
    // the parameters are in use.
    const auto context = [&](const std::string& id) { return ParameterContext{&node, nullptr, nullptr, id, false}; };
    cab.addParameter("micposition", std::make_unique<MultiParameter>(
                                        context("micposition"), multiDescription(t.entries["micposition"], 3),
                                        &translator, false));
    cab.addParameter("micdistance", std::make_unique<MultiParameter>(
                                        context("micdistance"), multiDescription(t.entries["micdistance"], 7),
                                        &translator, false));
    EXPECT_EQ(cab.micPositionDisplayString(), QStringLiteral("CONE EDGE: 6''"));
    EXPECT_EQ(cab.currentMicDistanceIndex(), 7);

    QSignalSpy texts(&cab, &CabinetParametersModel::updateMicPositionDisplayString);
    // Indices outside the table are clamped: 9 becomes 3, the last of the four positions, and -2
    // becomes 0.
    cab.setMicPositionByIndex(9);
    EXPECT_EQ(cab.micPosition()->selectedIndex(), 3);
    cab.setMicDistanceByIndex(-2);
    EXPECT_EQ(cab.micDistance()->selectedIndex(), 0);
    cab.updateParameter("micdistance", vlx::MultiDisplayData{DisplayNames{"9inch", "9"}, 8}, false);
    // The spy has been listening since before the two index setters, so those calls and this
    // update together raise the signal just once.
    EXPECT_EQ(texts.count(), 1);
    EXPECT_EQ(cab.micPositionDisplayString(), QString()); // not in the distance table
    // An update for an id that has no part in the placement text leaves the count where it was.
    cab.updateParameter("mic", vlx::MultiDisplayData{}, false);
    EXPECT_EQ(texts.count(), 1);

    auto* first = cab.micPosition();
    // A second parameter under an id already taken is dropped and the first one stays, so pointers
    // handed out earlier remain good.
    cab.addParameter("micposition", std::make_unique<MultiParameter>(
                                        context("micposition"), multiDescription({"x"}), &translator, false));
    EXPECT_EQ(cab.micPosition(), first);
    // Only the position and the distance were added, yet the list has two entries. Its length
    // therefore does not show that any frequency control was built.
    EXPECT_EQ(cab.frequencyParameters().size(), 2u);

    QSignalSpy enabled(&cab, &CabinetParametersModel::enabledChanged);
    // Clearing empties the slots, so the pointer kept in first must not be used after this. The
    // signal carries false while enabled() answers true on this model, so a listener cannot swap
    // one for the other.
    cab.clearParameters();
    ASSERT_EQ(enabled.count(), 1);
    EXPECT_FALSE(enabled.at(0).at(0).toBool());
    EXPECT_TRUE(cab.enabled());
    EXPECT_EQ(cab.micPosition(), nullptr);
}

TEST_F(CabinetModelsTest, TheSecondCabinetFollowsItsSwitch) {
    Cabinet2ParametersModel cab;
    ParametersNode node{NodeId("cab", "G1"), "ACD_CabSimBVS"};
    QSignalSpy enabled(&cab, &CabinetParametersModel::enabledChanged);
    vlx::TwoPositionSwitchControlData onOff;
    onOff.displayListItems = listItems({"Off", "On"});
    onOff.displayData.position = true;
    // Adding the switch already counts as a change, since its position is on. The spy therefore
    // has to be attached before this call.
    cab.addParameter("cabsim2enabled",
                     std::make_unique<SwitchParameter>(ParameterContext{&node, nullptr, nullptr, "cabsim2enabled", false},
                                                       onOff, false));
    ASSERT_EQ(enabled.count(), 1);
    EXPECT_TRUE(enabled.at(0).at(0).toBool());
    EXPECT_TRUE(cab.enabled());
    // The update reaches the switch first and the panel's state follows it, so the signal's value
    // and enabled() agree here.
    cab.updateParameter("cabsim2enabled", vlx::TwoPositionSwitchDisplayData{DisplayNames{}, false}, false);
    ASSERT_EQ(enabled.count(), 2);
    EXPECT_FALSE(enabled.at(1).at(0).toBool());
    EXPECT_FALSE(cab.enabled());
}

TEST_F(IRModelTest, ResponseAndTypeBoundKnobsFollowTheCurveChoice) {
    IRParametersModel ir;
    // With no parameters added the curve is flat: about 0 dB, within a tenth.
    EXPECT_NEAR(ir.getResponseAt(1000.0f), 0.0f, 0.1f);

    ParametersNode node{NodeId("ir", "G1"), "ACD_UserIRBVS"};
    const auto context = [&](const std::string& id) { return ParameterContext{&node, nullptr, nullptr, id, false}; };
    // Gives the fake translation the knob's range in dB. Position 0.5 is the middle, -12 + 0.5 *
    // 24 = 0, and position 1.0 is 12.
    translation.ranges["lowfreqresonance"] = {-12, 12};
    ir.addParameter("hpf", std::make_unique<KnobParameter>(context("hpf"), knobDescription(0, 1, 1), nullptr,
                                                           &translator, false));
    auto* firstHpf = ir.lowCutFilter();
    ir.addParameter("hpf", std::make_unique<KnobParameter>(context("hpf"), knobDescription(0, 1, 1), nullptr,
                                                           &translator, false));
    EXPECT_EQ(ir.lowCutFilter(), firstHpf);
    ir.addParameter("lowfreqresonance",
                    std::make_unique<KnobParameter>(context("lowfreqresonance"), knobDescription(-12, 12, 1, 0.5f),
                                                    nullptr, &translator, false));
    // Index 0 selects a stock response and index 1 the user one. The choice decides how many knobs
    // are bound to the type: two here, nine once User is selected.
    ir.addParameter("sicid", std::make_unique<SicParameter>(context("sicid"),
                                                            multiDescription({"1x8 '57 Wrennet", "User"}, 0),
                                                            &translator, false));
    EXPECT_EQ(ir.typeBoundParameters().size(), 2u);

    QSignalSpy redraws(&ir, &IRParametersModel::responseDataChanged);
    // Taken after hpf and the resonance are in place, so that the comparisons below differ only by
    // the later updates.
    const float before = ir.getResponseAt(55.0f);
    ir.updateParameter("lowfreqresonance", vlx::KnobDisplayData{DisplayNames{"12", ""}, 1.0f, ""}, false);
    // A redraw is announced even though the curve does not move while a stock response is
    // selected.
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_EQ(ir.getResponseAt(55.0f), before); // the resonances count only for the user curve

    QSignalSpy bound(&ir, &IRParametersModel::typeBoundParametersChanged);
    ir.updateParameter("sicid", vlx::MultiDisplayData{DisplayNames{"User", "User"}, 1}, true);
    ASSERT_EQ(bound.count(), 1);
    EXPECT_EQ(ir.typeBoundParameters().size(), 9u);
    // The resonance was raised to 12 dB while it did not count, and that position was kept;
    // choosing User alone brings it in. The margin of 3 dB is well below 12, so the exact shape of
    // the curve is not pinned.
    EXPECT_GT(ir.getResponseAt(55.0f), before + 3.0f); // a 12 dB low resonance at 55 Hz now counts
}

TEST(TranslatorTest, ConvertsBetweenQtValuesAndTheSdkForms) {
    FakeTranslation translation;
    Translator connected(&translation);
    // The value goes in as a double and comes back as a float.
    EXPECT_EQ(connected.translatePositionValue("ACD_X", "gain", QVariant(0.25)), QVariant(0.25f));
    connected.displayDataForValue("ACD_X", "gain", QVariant(true));
    connected.displayDataForValue("ACD_X", "gain", QVariant(QStringLiteral("text")));
    connected.displayDataForValue("ACD_X", "gain", QVariant(2.0));
    // An assertion rather than an expectation, because the lines below index into the vector.
    ASSERT_EQ(translation.displayRequests.size(), 3u);
    // The numbers are the alternatives' places in the variant: a bool is 3, text is 2 and a double
    // is 1. Reordering the variant's types would break these checks.
    EXPECT_EQ(translation.displayRequests[0].index(), 3u);
    EXPECT_EQ(translation.displayRequests[1].index(), 2u);
    EXPECT_EQ(translation.displayRequests[2].index(), 1u);
    EXPECT_EQ(Translator::fromWireValueVariant(vlx::WireValueVariant{std::string("x")}).index(), 4u);

    // A null translation stands for the disconnected state: texts are answered with a question
    // mark and positions with 0.
    Translator disconnected(nullptr);
    EXPECT_EQ(disconnected.translateWireValue("ACD_X", "gain", QVariant(1)), QVariant(QStringLiteral("?")));
    EXPECT_EQ(disconnected.translatePositionValue("ACD_X", "gain", QVariant(0.5)), QVariant(0));

    // An unsupported type is refused at the boundary: logged, the defaults answered, nothing thrown.
    EXPECT_THROW(Translator::toParameterValue(QVariant()), std::runtime_error);
    // An empty variant and an unsigned integer are both unsupported. toParameterValue throws for
    // such input, but the translating method catches it and answers 0, the same value as when
    // disconnected, so a caller cannot tell the two apart.
    EXPECT_EQ(connected.translatePositionValue("ACD_X", "gain", QVariant()), QVariant(0));
    EXPECT_EQ(connected.translatePositionValue("ACD_X", "gain", QVariant(7u)), QVariant(0));
    EXPECT_TRUE(logFileText().contains("Translator::translatePositionValue: unsupported type"));
}

// The SDK's core may be replaced on the GUI thread at any moment: a call from another thread is
// refused and answers the disconnected defaults.
TEST(TranslatorTest, RefusesCallsFromAnotherThread) {
    FakeTranslation translation;
    // Created on the test's own thread, which makes the thread started below a foreign one.
    Translator translator(&translation);
    QVariant text;
    // Starts at a value that is not the default, so reading 0 afterwards proves that the refused
    // call did answer.
    float position = -1.0f;
    std::thread other([&] {
        text = translator.translateWireValue("ACD_X", "gain", QVariant(0.5f));
        position = translator.getPositionFromDisplayValue("ACD_X", "gain", 0.5f);
    });
    // Both results are written by the other thread, so they may be read only after this join.
    other.join();
    EXPECT_EQ(text, QVariant(QStringLiteral("?")));
    EXPECT_EQ(position, 0.0f);
    // The refusal happens before the translation is touched: no request has reached it.
    EXPECT_TRUE(translation.displayRequests.empty());
    EXPECT_TRUE(logFileText().contains("Translator: called off its thread; answering the defaults."));
}
