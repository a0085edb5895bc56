// The front panel against a fake connector: brightness levels, the controls' lifetime and
// encoder events, the on-screen items' sends, the parameter control item's turn steps and the
// parameters page model.

#include "FakeFrontPanelConnector.h"
#include "ParameterTestSupport.h"

#include <limits>
#include <memory>

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "FrontPanel/FrontPanelQml.h"
#include "FrontPanel/ParameterControlFrontPanelItem.h"
#include "FrontPanel/ParametersPageFrontPanelModel.h"
#include "LogTestSupport.h"
#include "Parameters/ParametersModel.h"

namespace {

using Id = AbstractFrontPanelItem::Identifier;

struct ConnectedPanel {
    ConnectedPanel() {
        registerConnectionMetaTypes();
        panel.setConnector(&connector);
        connector.raise(&FakeFrontPanelConnector::connectedChanged, true);
    }
    FakeFrontPanelConnector connector;
    FrontPanel panel;
};

} // namespace

TEST(FrontPanelBrightnessTest, NormalisedValuesBecomeLevelsOfZeroToThirtyOne) {
    const std::pair<float, std::uint32_t> cases[] = {{1.0f, 31},  {0.5f, 15},  {0.0f, 0},
                                                     {1.1f, 31},  {-0.5f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
                                                     {100.0f, 31}};
    for (const auto& [normalized, level] : cases) {
        EXPECT_EQ(FrontPanelBrightness::fromNormalized(normalized).level(), level) << normalized;
    }
    EXPECT_TRUE(logFileText().contains("The specified brightness value is out of range: 34"));
}

TEST(FrontPanelTest, ControlsLiveWhileTheFrontPanelIsConnected) {
    ConnectedPanel f;
    ASSERT_TRUE(f.panel.isConnected());
    ASSERT_EQ(f.panel.footswitches().size(), 10u);
    ASSERT_EQ(f.panel.knobs().size(), 2u);
    EXPECT_EQ(f.panel.knobs()[0]->ledRing(), nullptr);
    EXPECT_EQ(f.panel.knobs()[1]->encoder()->address(), 11u);
    EXPECT_NE(f.panel.footswitches()[9]->ledRing(), nullptr);

    QSignalSpy turned4(f.panel.footswitches()[4]->encoder(), &FrontPanelEncoder::turned);
    QSignalSpy turned5(f.panel.footswitches()[5]->encoder(), &FrontPanelEncoder::turned);
    QSignalSpy pressed4(f.panel.footswitches()[4]->encoder(), &FrontPanelEncoder::pressed);
    f.connector.raise(&FakeFrontPanelConnector::encoderTurned, vlx::EncoderAddress{4}, -37);
    f.connector.raise(&FakeFrontPanelConnector::encoderPressed, vlx::EncoderAddress{4});
    ASSERT_EQ(turned4.count(), 1);
    EXPECT_EQ(turned4.at(0).at(0).toInt(), -37);
    EXPECT_EQ(pressed4.count(), 1);
    EXPECT_EQ(turned5.count(), 0);

    f.panel.setBrightness(FrontPanelBrightness::fromNormalized(0.5f));
    f.panel.footswitches()[2]->ledRing()->setColor(9);
    EXPECT_EQ(f.connector.sent, (std::vector<std::string>{"brightness 15", "color 2 9"}));

    bool emptyAtSignal = false;
    QObject::connect(&f.panel, &FrontPanel::connectedChanged, [&](bool) {
        emptyAtSignal = f.panel.footswitches().empty() && f.panel.knobs().empty();
    });
    f.connector.raise(&FakeFrontPanelConnector::connectedChanged, false);
    EXPECT_TRUE(emptyAtSignal);
    EXPECT_FALSE(f.panel.isConnected());
}

TEST(FrontPanelTest, AttachingTwiceKeepsOneSubscriptionPerEvent) {
    ConnectedPanel f;
    f.panel.setConnector(&f.connector);
    QSignalSpy lighting(&f.panel, &FrontPanel::lightingChanged);
    QSignalSpy dual(&f.panel, &FrontPanel::dualEncodersPressed);
    f.connector.raise(&FakeFrontPanelConnector::lightSensorChanged, 0.25f);
    f.connector.raise(&FakeFrontPanelConnector::dualPressed, vlx::EncoderAddress{1}, vlx::EncoderAddress{2});
    EXPECT_EQ(lighting.count(), 1);
    EXPECT_EQ(dual.count(), 1);
}

TEST(FrontPanelItemTest, SendsItsStateWhileConnectedEnabledAndAttached) {
    ConnectedPanel f;
    FrontPanelItem item;
    item.setFrontPanel(&f.panel);
    EXPECT_TRUE(item.connected());
    item.setColor(AbstractFrontPanelItem::Colors::RedFullColor); // not attached: dropped silently
    EXPECT_TRUE(f.connector.sent.empty());

    QSignalSpy ids(&item, &AbstractFrontPanelItem::identifierChanged);
    item.setAttachedTo(Id::Footswitch3);
    item.setAttachedTo(Id::Footswitch3);
    EXPECT_EQ(ids.count(), 1);
    EXPECT_EQ(f.connector.sent, (std::vector<std::string>{"screen 3 1 |", "color 3 3"}));

    f.connector.sent.clear();
    // As QML calls it, with two arguments (the meta-object spells the enumeration "Formats").
    const auto format = AbstractFrontPanelItem::Formats::SmallCenteredFormat;
    ASSERT_TRUE(QMetaObject::invokeMethod(&item, "setScreen", QGenericArgument("Formats", &format),
                                          Q_ARG(QString, QStringLiteral("TOP"))));
    EXPECT_EQ(f.connector.sent.back(), "color 3 3");
    EXPECT_EQ(f.connector.sent.at(f.connector.sent.size() - 2), "screen 3 6 TOP|");

    f.connector.sent.clear();
    item.setProperty("tempoMs", 500u);
    item.setProperty("tempoMs", 500u);
    EXPECT_EQ(f.connector.sent, (std::vector<std::string>{"tempo 3 500"}));

    QSignalSpy turned(&item, &AbstractFrontPanelItem::turned);
    QSignalSpy dual(&item, &AbstractFrontPanelItem::dualEncodersPressed);
    f.connector.raise(&FakeFrontPanelConnector::encoderTurned, vlx::EncoderAddress{3}, 12);
    f.connector.raise(&FakeFrontPanelConnector::encoderTurned, vlx::EncoderAddress{2}, 12);
    f.connector.raise(&FakeFrontPanelConnector::dualPressed, vlx::EncoderAddress{7}, vlx::EncoderAddress{8});
    EXPECT_EQ(turned.count(), 1);
    EXPECT_EQ(dual.count(), 1);

    f.connector.sent.clear();
    item.setEnabled(false);
    item.setColor(AbstractFrontPanelItem::Colors::BlueFullColor);
    f.connector.raise(&FakeFrontPanelConnector::encoderTurned, vlx::EncoderAddress{3}, 12);
    EXPECT_TRUE(f.connector.sent.empty());
    EXPECT_EQ(turned.count(), 1);
    item.setEnabled(true);
    EXPECT_EQ(f.connector.sent, (std::vector<std::string>{"screen 3 6 TOP|", "color 3 13"}));

    // An enumeration value outside the table is refused without sending.
    f.connector.sent.clear();
    item.AbstractFrontPanelItem::setColor(static_cast<AbstractFrontPanelItem::Colors>(42));
    EXPECT_TRUE(f.connector.sent.empty());
}

TEST(FrontPanelItemTest, AKnobHasNoLedRingAndTheConnectionIsFollowed) {
    ConnectedPanel f;
    FrontPanelItem item;
    item.setAttachedTo(Id::LeftKnob);
    QSignalSpy connected(&item, &AbstractFrontPanelItem::connectedChanged);
    item.setFrontPanel(&f.panel);
    EXPECT_EQ(connected.count(), 1);
    EXPECT_EQ(f.connector.sent, (std::vector<std::string>{"screen 10 1 |"}));
    EXPECT_TRUE(logFileText().contains("AbstractFrontPanelItem::setColor failed"));

    f.connector.raise(&FakeFrontPanelConnector::connectedChanged, false);
    EXPECT_FALSE(item.connected());
    f.connector.sent.clear();
    f.connector.raise(&FakeFrontPanelConnector::connectedChanged, true);
    EXPECT_EQ(f.connector.sent, (std::vector<std::string>{"screen 10 1 |"}));
}

namespace {

struct ParameterItemFixture {
    ConnectedPanel panel;
    ParametersNode node{NodeId("ACD_Chorus", "G1"), "ACD_Chorus"};
    FakeTranslation translation;
    Translator translator{&translation};
    ParameterControlFrontPanelItem item;

    ParameterItemFixture() {
        item.setFrontPanel(&panel.panel);
        item.setAttachedTo(Id::Footswitch1);
    }
    ParameterContext context(const std::string& id) { return ParameterContext{&node, nullptr, nullptr, id, false}; }
    void turn(int angle) { panel.connector.raise(&FakeFrontPanelConnector::encoderTurned, vlx::EncoderAddress{1}, angle); }
};

} // namespace

TEST(ParameterControlFrontPanelItemTest, StepSizeFollowsTheNumberOfSteps) {
    struct Case {
        float min, max, step;
        int stepSize;
    };
    const Case cases[] = {{0, 24, 1, 15}, {0, 12, 1, 30}, {0, 2, 1, 60},  {0, 1000, 1, 2},
                          {0, 10, 0.5f, 18}, {5, 5, 1, 60}, {0, 10, 0, 60}};
    for (const Case& c : cases) {
        ParameterItemFixture f;
        KnobParameter knob(f.context("gain"), knobDescription(c.min, c.max, c.step), nullptr, &f.translator, false);
        QSignalSpy sizes(&f.item, &ParameterControlFrontPanelItem::stepSizeChanged);
        f.item.setParameter(&knob);
        EXPECT_EQ(f.item.stepSize(), c.stepSize) << c.min << ".." << c.max << " step " << c.step;
        EXPECT_EQ(sizes.count(), 1);
    }
}

TEST(ParameterControlFrontPanelItemTest, TurnsAddUpToWholeSteps) {
    ParameterItemFixture f;
    f.translation.ranges["gain"] = {0, 10};
    KnobParameter knob(f.context("gain"), knobDescription(0, 10, 0.5f), nullptr, &f.translator, false);
    f.item.setParameter(&knob);
    ASSERT_EQ(f.item.stepSize(), 18);
    f.turn(10);
    f.turn(10);
    f.item.applyPendingTurn();
    EXPECT_FLOAT_EQ(knob.position(), 0.5f);
    EXPECT_EQ(f.item.turnAccumulator(), 2);
    f.turn(16);
    f.item.applyPendingTurn();
    EXPECT_FLOAT_EQ(knob.position(), 1.0f);
    EXPECT_EQ(f.item.turnAccumulator(), 0);

    std::vector<std::string> entries;
    for (int i = 0; i < 12; ++i) {
        entries.push_back("e" + std::to_string(i));
    }
    f.translation.entries["type"] = entries;
    MultiParameter list(f.context("type"), multiDescription(entries, 5), &f.translator, false);
    f.item.setParameter(&list);
    ASSERT_EQ(f.item.stepSize(), 30);
    f.turn(-40);
    f.item.applyPendingTurn();
    EXPECT_EQ(list.selectedIndex(), 4);
    EXPECT_EQ(f.item.turnAccumulator(), -10);
}

TEST(ParameterControlFrontPanelItemTest, LargeControlsMoveWithAcceleration) {
    ParameterItemFixture f;
    f.translation.ranges["big"] = {0, 200};
    f.translation.ranges["small"] = {0, 100};
    KnobParameter big(f.context("big"), knobDescription(0, 200, 1), nullptr, &f.translator, false);
    KnobParameter small(f.context("small"), knobDescription(0, 100, 1), nullptr, &f.translator, false);
    ContinuousParameter::TimePoint now{};
    for (KnobParameter* knob : {&big, &small}) {
        knob->setClock([&now] { return now; }); // no time passes: the fastest possible turns
        f.item.setParameter(knob);
        f.turn(2 * f.item.stepSize());
        f.item.applyPendingTurn();
    }
    EXPECT_FLOAT_EQ(big.position(), 4.0f);   // 2 detents × the 200-step control's factor 2
    EXPECT_FLOAT_EQ(small.position(), 2.0f); // through the position write, 2 steps
}

TEST(ParameterControlFrontPanelItemTest, TextsStepSizeWritesAndUnsupportedCalls) {
    ParameterItemFixture f;
    f.node.modelId = "ACD_DiatonicPitchShifter";
    MultiParameter key(f.context("key"), multiDescription({"C", "Db"}, 1), &f.translator, false);
    f.item.setParameter(&key);
    EXPECT_EQ(f.item.topText(), QStringLiteral("TYPE"));
    EXPECT_EQ(f.item.botText(), QStringLiteral("Db"));
    f.item.setTopText(QStringLiteral("Mine"));
    EXPECT_EQ(f.item.topText(), QStringLiteral("Mine"));
    f.item.setTopText(QString());
    EXPECT_EQ(f.item.topText(), QStringLiteral("TYPE"));

    f.node.modelId = "ACD_Chorus";
    MultiParameter otherKey(f.context("key"), multiDescription({"C", "Db"}, 1), &f.translator, false);
    f.item.setParameter(&otherKey);
    EXPECT_EQ(f.item.botText(), QStringLiteral("DB"));

    QSignalSpy sizes(&f.item, &ParameterControlFrontPanelItem::stepSizeChanged);
    f.item.setStepSize(f.item.stepSize());
    f.item.setStepSize(0);
    EXPECT_EQ(sizes.count(), 0);
    EXPECT_TRUE(logFileText().contains("step size 0 refused"));

    f.panel.connector.sent.clear();
    f.item.setColor(AbstractFrontPanelItem::Colors::RedFullColor);
    EXPECT_TRUE(f.panel.connector.sent.empty());
    EXPECT_TRUE(logFileText().contains("An unsupported operation is called"));

    // A meter is none of the four kinds that turns step.
    MeterParameter meter(f.context("meter"), vlx::MeterControlData{}, nullptr, &f.translator, false);
    f.item.setParameter(&meter);
    EXPECT_EQ(f.item.stepSize(), ParameterControlFrontPanelItem::kNoStep);
    f.turn(1000);
    f.item.applyPendingTurn();
    EXPECT_EQ(f.item.turnAccumulator(), 0);
}

namespace {

struct PageFixture {
    FakeTranslation translation;
    Translator translator{&translation};
    ParametersModel model{nullptr, nullptr, nullptr, &translator};
    ParametersPageFrontPanelModel pages;

    void build(int regular, int sliders, bool gate) {
        std::vector<ParameterEntry> entries;
        for (int i = 0; i < regular; ++i) {
            entries.push_back({"k" + std::to_string(i), knobDescription(0, 10, 1)});
        }
        for (int i = 0; i < sliders; ++i) {
            vlx::SliderControlData slider;
            entries.push_back({"s" + std::to_string(i), slider});
        }
        if (gate) {
            entries.push_back({"gatePreset", multiDescription({"off", "on"})});
        }
        model.setNode(NodeGroup{}, "n", "ACD_TestAmp", false);
        model.buildParameters(entries);
    }
    AbstractRegularParameter* at(int row) {
        return pages.data(pages.index(row), ParametersPageFrontPanelModel::ParameterModelRole)
            .value<AbstractRegularParameter*>();
    }
};

} // namespace

TEST(ParametersPageFrontPanelModelTest, PagesTheParametersSixAtATime) {
    PageFixture f;
    QAbstractItemModelTester tester(&f.pages, QAbstractItemModelTester::FailureReportingMode::Fatal);
    f.build(14, 0, false);
    f.pages.setParametersOrder({QVariant(0)});
    f.pages.setParametersModel(&f.model);
    EXPECT_EQ(f.pages.pagesCount(), 3);
    EXPECT_EQ(f.pages.rowCount(), 6);
    EXPECT_EQ(f.pages.data(f.pages.index(3), ParametersPageFrontPanelModel::FootswitchIdRole)
                  .value<AbstractFrontPanelItem::Identifier>(),
              Id::Footswitch6);
    EXPECT_EQ(f.at(0)->parameterId(), QStringLiteral("k0"));

    QSignalSpy changed(&f.pages, &QAbstractItemModel::dataChanged);
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        f.pages.togglePage();
        visited.push_back(f.pages.currentPageIndex());
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));
    ASSERT_EQ(changed.count(), 4);
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{ParametersPageFrontPanelModel::ParameterModelRole});
    f.pages.setCurrentPageIndex(2);
    EXPECT_EQ(f.at(1)->parameterId(), QStringLiteral("k13"));
    EXPECT_EQ(f.at(2), nullptr);

    QSignalSpy pageChanges(&f.pages, &ParametersPageFrontPanelModel::currentPageIndexChanged);
    f.pages.setCurrentPageIndex(2);
    f.pages.setCurrentPageIndex(-1);
    f.pages.setCurrentPageIndex(3);
    EXPECT_EQ(pageChanges.count(), 0);

    QSignalSpy models(&f.pages, &ParametersPageFrontPanelModel::paramModelChanged);
    f.pages.setParametersModel(&f.model);
    EXPECT_EQ(models.count(), 0);
}

TEST(ParametersPageFrontPanelModelTest, TheOrderPicksTheGroupsAndTheGate) {
    PageFixture f;
    f.build(5, 2, true);
    f.pages.setParametersModel(&f.model);
    EXPECT_EQ(f.pages.pagesCount(), 1); // no order: no parameters
    EXPECT_EQ(f.at(0), nullptr);

    QSignalSpy orders(&f.pages, &ParametersPageFrontPanelModel::parametersOrderChanged);
    const QVariantList order{QVariant(1), QVariant(0)};
    f.pages.setParametersOrder(order);
    f.pages.setParametersOrder(order);
    EXPECT_EQ(orders.count(), 1);
    EXPECT_EQ(f.pages.pagesCount(), 2);
    EXPECT_EQ(f.at(0)->parameterId(), QStringLiteral("s0"));
    f.pages.setCurrentPageIndex(1);
    EXPECT_EQ(f.at(1)->parameterId(), QStringLiteral("gatePreset"));
}

TEST(ParametersPageFrontPanelModelTest, ADestroyedParametersModelLeavesEmptyRows) {
    PageFixture f;
    auto model = std::make_unique<ParametersModel>(nullptr, nullptr, nullptr, &f.translator);
    model->setNode(NodeGroup{}, "n", "ACD_TestAmp", false);
    model->buildParameters({{"k0", knobDescription(0, 10, 1)}});
    f.pages.setParametersOrder({QVariant(0)});
    f.pages.setParametersModel(model.get());
    ASSERT_NE(f.at(0), nullptr);
    QSignalSpy resets(&f.pages, &QAbstractItemModel::modelReset);
    model.reset();
    EXPECT_EQ(f.at(0), nullptr);
    EXPECT_EQ(f.pages.parametersModel(), nullptr);
    EXPECT_EQ(resets.count(), 0);
}

TEST(FrontPanelQmlTest, ItemsAreCreatableAndThePanelIsNot) {
    registerFrontPanelQmlTypes();
    registerParameterQmlTypes();
    QQmlEngine engine;
    const auto create = [&engine](const char* type) {
        QQmlComponent component(&engine);
        component.setData(QByteArray("import Velmar.FrontPanel 1.0\nimport Velmar.Parameters 1.0\n") + type + " {}",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        return std::make_pair(object != nullptr, component.errorString());
    };
    for (const char* type : {"FrontPanelItem", "AbstractFrontPanelItem", "ParameterControlFrontPanelItem",
                             "ParametersPageFrontPanelModel"}) {
        EXPECT_TRUE(create(type).first) << type << create(type).second.toStdString();
    }
    for (const char* type : {"FrontPanel", "KnobParameter", "ParametersModel"}) {
        EXPECT_FALSE(create(type).first) << type;
    }
}
