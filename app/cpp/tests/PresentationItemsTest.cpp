/*
 * Checks a colour ladder, a keyword memoriser, a position tracker and an attached joint, mostly by
 * direct calls and in places through small QML documents. The tracker and joint tests each build a
 * small tree of items in a fixture, move or delete parts of it, and compare the resulting
 * coordinates with sums worked out from the tree. Signal spies are created after the setup whose
 * signals should not count, so their place in a test matters. The memorised keywords are a global
 * set that outlives each test, which is why the tests use keywords of their own.
 */
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Constants/InlineConstants.h"
#include "Presentation/GradientLadder.h"
#include "Presentation/JointAttached.h"
#include "Presentation/KeywordMemorizer.h"
#include "Presentation/PositionTracker.h"

// The joint's and the tracker's item signals carry a pointer to a const item.
Q_DECLARE_METATYPE(const QQuickItem*)

namespace {

// Items here are never in a window, so their global coordinates are their scene coordinates.
QQuickItem* child(QQuickItem* parent, qreal x, qreal y, qreal width = 0, qreal height = 0) {
    // The constructor argument becomes both the visual parent and the QObject owner, so a child is
    // deleted with its parent unless a test changes the ownership.
    auto* item = new QQuickItem(parent);
    item->setPosition(QPointF(x, y));
    item->setSize(QSizeF(width, height));
    return item;
}

// For the spies on signals that carry them.
void registerSignalTypes() {
    // A spy stores signal arguments as QVariants, which needs these types known to the meta-type
    // system before the signals fire.
    qRegisterMetaType<PositionTracker::Origin>();
    qRegisterMetaType<const QQuickItem*>();
}

void registerForQml() {
    // The lambda runs on the first call only, so several tests can ask for the registration
    // without repeating it.
    static const bool registered = [] {
        qmlRegisterType<GradientLadder>("PresentationTest", 1, 0, "GradientLadder");
        qmlRegisterUncreatableType<Joint>("PresentationTest", 1, 0, "Joint", QStringLiteral("attached only"));
        return true;
    }();
    (void)registered;
}

// Returns null after recording a failure, so callers assert on the result before using it. The
// component may go away here, but the engine has to outlive the returned object; callers declare
// the engine first for that reason.
std::unique_ptr<QObject> createQml(QQmlEngine& engine, const QByteArray& source) {
    registerForQml();
    QQmlComponent component(&engine);
    component.setData(source, QUrl());
    std::unique_ptr<QObject> object(component.create());
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    return object;
}

// Colours are compared as 8-bit channel text because QColor equality also looks at the colour spec
// and the finer stored channel values. Alpha is included, so a ladder colour that kept its
// transparency would show up as a difference.
std::string rgbaText(const QColor& color) {
    return std::to_string(color.red()) + "," + std::to_string(color.green()) + "," + std::to_string(color.blue()) +
           "," + std::to_string(color.alpha());
}

// ---------------------------------------------------------------------------------------------
// Gradient ladder

struct LadderCase {
    const char* name;
    // Only this colour is tested for validity: when it is invalid, neither setter is called and
    // the value of end is ignored.
    QColor begin; // invalid: the default
    QColor end;
    uint size;
    std::vector<QColor> expected;
};

// Each channel is interpolated on its own over size - 1 steps. From 0 to 10 in five colours the
// step is 2.5, so the exact values 0, 2.5, 5, 7.5, 10 become 0, 3, 5, 8, 10. From 0 to 255 in
// three colours the middle is 127.5, which becomes 128.
const std::vector<LadderCase> kLadderCases = {
    {"defaults, two", QColor(), QColor(), 2, {QColor(0, 0, 0), QColor(255, 255, 255)}},
    {"defaults, three", QColor(), QColor(), 3, {QColor(0, 0, 0), QColor(128, 128, 128), QColor(255, 255, 255)}},
    {"halves round up",
     QColor(0, 0, 0),
     QColor(10, 10, 10),
     5,
     {QColor(0, 0, 0), QColor(3, 3, 3), QColor(5, 5, 5), QColor(8, 8, 8), QColor(10, 10, 10)}},
    // Falling channels round their negative halves away from zero: -5.5 becomes -6.
    {"falling channels",
     QColor(11, 200, 0),
     QColor(0, 100, 255),
     3,
     {QColor(11, 200, 0), QColor(5, 150, 128), QColor(0, 100, 255)}},
    {"alpha is dropped", QColor(0, 0, 0, 10), QColor(40, 40, 40, 20), 2, {QColor(0, 0, 0), QColor(40, 40, 40)}},
};

TEST(GradientLadder, BuildsEvenlySpacedOpaqueColorsFromBeginToEnd) {
    for (const LadderCase& c : kLadderCases) {
        SCOPED_TRACE(c.name);
        GradientLadder ladder;
        if (c.begin.isValid()) {
            ladder.setBegin(c.begin);
            ladder.setEnd(c.end);
        }
        const std::vector<QColor> colors = ladder.buildModel(c.size);
        // A fatal check, since the loop below indexes the expected colours by the position in the
        // result.
        ASSERT_EQ(colors.size(), c.expected.size());
        for (std::size_t i = 0; i < colors.size(); ++i) {
            EXPECT_EQ(rgbaText(colors[i]), rgbaText(c.expected[i])) << "colour " << i;
        }
    }
}

TEST(GradientLadder, RefusesSizesBelowTwo) {
    GradientLadder ladder;
    // 0 and 1 are the sizes that have no room for both end colours; 1 is also the value right
    // below the accepted minimum.
    for (const uint size : {0U, 1U}) {
        SCOPED_TRACE(size);
        try {
            (void)ladder.buildModel(size);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            // The text is checked as well as the exception type, because a script sees this same
            // message.
            EXPECT_STREQ(error.what(), "Model size should be at least 2");
        }
    }
}

TEST(GradientLadder, ColorsAreStoredAndSignalledOnlyWhenTheyChange) {
    GradientLadder ladder;
    EXPECT_EQ(ladder.begin(), QColor(Qt::black));
    EXPECT_EQ(ladder.end(), QColor(Qt::white));
    QSignalSpy beginSpy(&ladder, &GradientLadder::beginChanged);
    QSignalSpy endSpy(&ladder, &GradientLadder::endChanged);
    // Black is already the default, so this is no change; red is then set twice and counts once.
    // One signal is therefore expected from three calls.
    ladder.setBegin(QColor(Qt::black));
    ladder.setBegin(QColor(Qt::red));
    ladder.setBegin(QColor(Qt::red));
    ladder.setEnd(QColor(Qt::blue));
    ASSERT_EQ(beginSpy.count(), 1);
    EXPECT_EQ(beginSpy.at(0).at(0).value<QColor>(), QColor(Qt::red));
    ASSERT_EQ(endSpy.count(), 1);
    EXPECT_EQ(endSpy.at(0).at(0).value<QColor>(), QColor(Qt::blue));
}

// The refusal reaches a script as an error it can catch, and the process goes on.
TEST(GradientLadder, ScriptsGetTheColorsAndCatchTheRefusal) {
    // Declared before the ladder so that it is destroyed after the object it created.
    QQmlEngine engine;
    const std::unique_ptr<QObject> ladder = createQml(engine, R"(
        import QtQuick 2.15
        import PresentationTest 1.0
        GradientLadder {
            property string error
            property int count
            property color middle
            property bool afterError
            Component.onCompleted: {
                try {
                    buildModel(1)
                } catch (e) {
                    error = e.message
                }
                afterError = true
                var colors = buildModel(3)
                count = colors.length
                middle = colors[1]
            }
        })");
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->property("error").toString().toStdString(), "Model size should be at least 2");
    // Set after the catch block, so it proves that the handler ran on past the refused call.
    EXPECT_TRUE(ladder->property("afterError").toBool());
    EXPECT_EQ(ladder->property("count").toInt(), 3);
    EXPECT_EQ(ladder->property("middle").value<QColor>(), QColor(128, 128, 128));
}

// ---------------------------------------------------------------------------------------------
// Keyword memoriser

TEST(KeywordMemorizer, MemorizingSignalsOnceAndIsSharedByEveryMemorizer) {
    KeywordMemorizer first;
    KeywordMemorizer second;
    // Both spies exist before the keywords are set, so the first entry in each is the announcement
    // made by setKeyword, carrying false.
    QSignalSpy firstSpy(&first, &KeywordMemorizer::memorizedChanged);
    QSignalSpy secondSpy(&second, &KeywordMemorizer::memorizedChanged);
    first.setKeyword(QStringLiteral("hint.shared"));
    second.setKeyword(QStringLiteral("hint.shared"));
    EXPECT_FALSE(first.memorized());

    // The first call adds the keyword and signals true; the second finds it already there and
    // stays silent.
    first.memorize();
    first.memorize();
    ASSERT_EQ(firstSpy.count(), 2) << "one for the keyword, one for the first memorize";
    EXPECT_TRUE(firstSpy.at(1).at(0).toBool());
    EXPECT_TRUE(first.memorized());
    EXPECT_EQ(secondSpy.count(), 1) << "the other memoriser is not notified";
    // The second memoriser received no signal, yet it answers from the shared set when asked. A
    // listener that relies on its signal alone would still hold the old answer.
    EXPECT_TRUE(second.memorized());
    EXPECT_EQ(MEMORIZED_KEYWORDS.count(QStringLiteral("hint.shared")), 1U);

    // A memoriser given the keyword after it was memorised announces true straight away, with no
    // call to memorize.
    KeywordMemorizer third;
    QSignalSpy thirdSpy(&third, &KeywordMemorizer::memorizedChanged);
    third.setKeyword(QStringLiteral("hint.shared"));
    ASSERT_EQ(thirdSpy.count(), 1);
    EXPECT_TRUE(thirdSpy.at(0).at(0).toBool());
}

TEST(KeywordMemorizer, EveryKeywordChangeAnnouncesItsAnswer) {
    // Filled directly, to stand for a keyword memorised before this memoriser exists.
    MEMORIZED_KEYWORDS.insert(QStringLiteral("hint.preset"));
    KeywordMemorizer memorizer;
    QSignalSpy keywordSpy(&memorizer, &KeywordMemorizer::keywordChanged);
    QSignalSpy memorizedSpy(&memorizer, &KeywordMemorizer::memorizedChanged);
    // Four calls make three changes, because the repeated keyword is ignored. The answers
    // announced are false, false and true, the second one although it equals the first.
    memorizer.setKeyword(QStringLiteral("hint.unknown.one"));
    memorizer.setKeyword(QStringLiteral("hint.unknown.two"));
    memorizer.setKeyword(QStringLiteral("hint.unknown.two"));
    memorizer.setKeyword(QStringLiteral("hint.preset"));
    ASSERT_EQ(keywordSpy.count(), 3);
    ASSERT_EQ(memorizedSpy.count(), 3) << "also when the answer stays false";
    EXPECT_FALSE(memorizedSpy.at(0).at(0).toBool());
    EXPECT_FALSE(memorizedSpy.at(1).at(0).toBool());
    EXPECT_TRUE(memorizedSpy.at(2).at(0).toBool());
}

// ---------------------------------------------------------------------------------------------
// Position tracker

// top (0, 0)
//   upper (3, 5)
//     holder (7, 15)
//       target (0, 0), 100 x 40: global top-left (10, 20)
//   side (100, 200), 30 x 10
class PositionTrackerTest : public ::testing::Test {
protected:
    // The initialisers rely on the declaration order of the members: each item needs its parent
    // built before it, so top_ comes first and upper_ before holder_ and target_.
    PositionTrackerTest()
        : top_(std::make_unique<QQuickItem>()), upper_(child(top_.get(), 3, 5)), holder_(child(upper_, 7, 15)),
          target_(child(holder_, 0, 0, 100, 40)), side_(child(top_.get(), 100, 200, 30, 10)) {
        registerSignalTypes();
    }

    // As QML builds it: properties first, then completion.
    void complete(QQuickItem* target, QQuickItem* root = nullptr) {
        tracker_.classBegin();
        tracker_.setTarget(target);
        tracker_.setRoot(root);
        tracker_.componentComplete();
    }

    // Owns the other items through their QObject parents. The tracker is declared last and so is
    // destroyed first, while the items it follows still exist.
    std::unique_ptr<QQuickItem> top_;
    QQuickItem* upper_;
    QQuickItem* holder_;
    QQuickItem* target_;
    QQuickItem* side_;
    PositionTracker tracker_;
};

struct OriginCase {
    PositionTracker::Origin origin;
    QPointF expected;
};

TEST_F(PositionTrackerTest, ReportsTheOriginsPointInGlobalCoordinates) {
    using Origin = PositionTracker::Origin;
    // With the top-left at (10, 20) and a size of 100 x 40, a middle column adds 50, a right
    // column 100, a middle row 20 and a bottom row 40. The centre is thus (10 + 50, 20 + 20) =
    // (60, 40).
    const std::vector<OriginCase> cases = {
        {Origin::TopLeft, {10, 20}},    {Origin::TopMiddle, {60, 20}},    {Origin::TopRight, {110, 20}},
        {Origin::MiddleLeft, {10, 40}}, {Origin::Center, {60, 40}},       {Origin::MiddleRight, {110, 40}},
        {Origin::BottomLeft, {10, 60}}, {Origin::BottomMiddle, {60, 60}}, {Origin::BottomRight, {110, 60}},
    };
    complete(target_);
    EXPECT_EQ(tracker_.origin(), Origin::TopLeft);
    QSignalSpy positionSpy(&tracker_, &PositionTracker::positionChanged);
    for (const OriginCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.origin));
        tracker_.setOrigin(c.origin);
        EXPECT_EQ(tracker_.position(), c.expected);
    }
    // Nine origins give eight signals, as the first one is the origin already in use. That also
    // shifts the indexes: the centre is the fifth case but the fourth signal.
    ASSERT_EQ(positionSpy.count(), 8);
    EXPECT_EQ(positionSpy.at(3).at(0).toPointF(), QPointF(60, 40)) << "the signal carries the position";
}

TEST_F(PositionTrackerTest, SettingTheSameOrAnUnknownOriginEmitsNothing) {
    complete(target_);
    tracker_.setOrigin(PositionTracker::Origin::Center);
    QSignalSpy originSpy(&tracker_, &PositionTracker::originChanged);
    QSignalSpy positionSpy(&tracker_, &PositionTracker::positionChanged);
    tracker_.setOrigin(PositionTracker::Origin::Center);
    // Values on both sides of the known origins are ignored, and the stored origin and position
    // stay as they were.
    tracker_.setOrigin(static_cast<PositionTracker::Origin>(9));
    tracker_.setOrigin(static_cast<PositionTracker::Origin>(-1));
    EXPECT_EQ(originSpy.count(), 0);
    EXPECT_EQ(positionSpy.count(), 0);
    EXPECT_EQ(tracker_.origin(), PositionTracker::Origin::Center);
    EXPECT_EQ(tracker_.position(), QPointF(60, 40));

    // A valid change still signals, so the zero counts above do not come from dead spies.
    tracker_.setOrigin(PositionTracker::Origin::TopLeft);
    ASSERT_EQ(originSpy.count(), 1);
    EXPECT_EQ(originSpy.at(0).at(0).value<PositionTracker::Origin>(), PositionTracker::Origin::TopLeft);
}

TEST_F(PositionTrackerTest, FollowsMovesOfTheTargetAndItsAncestorsBelowRoot) {
    complete(target_, upper_);
    tracker_.setOrigin(PositionTracker::Origin::Center);
    QSignalSpy positionSpy(&tracker_, &PositionTracker::positionChanged);

    // The holder moves from x 7 to 12, so the centre is at 3 + 12 + 0 + 50 = 65. Moving the target
    // down by 2 then takes y from 40 to 42.
    holder_->setX(holder_->x() + 5);
    EXPECT_EQ(tracker_.position(), QPointF(65, 40));
    target_->setY(2);
    EXPECT_EQ(tracker_.position(), QPointF(65, 42));
    EXPECT_EQ(positionSpy.count(), 2);

    // The real coordinates do change here, but the tracker keeps its last position, since it
    // listens only to items below the root.
    upper_->setX(50); // root itself is not tracked
    top_->setY(50);   // nor anything above it
    EXPECT_EQ(positionSpy.count(), 2);
    EXPECT_EQ(tracker_.position(), QPointF(65, 42));

    // Without a root, the chain reaches the top of the tree.
    tracker_.setRoot(nullptr);
    // Clearing the root recalculates at once and takes in the moves missed before: x is 50 + 12 +
    // 50 = 112, and y is 50 + 5 + 15 + 2 + 20 = 92.
    EXPECT_EQ(tracker_.position(), QPointF(112, 92));
    top_->setY(0);
    EXPECT_EQ(tracker_.position(), QPointF(112, 42));
}

TEST_F(PositionTrackerTest, FollowsTheNewAncestorsAfterAReparenting) {
    complete(target_);
    QSignalSpy positionSpy(&tracker_, &PositionTracker::positionChanged);

    // Only the visual parent changes; upper_ remains the QObject owner and still deletes the
    // holder.
    holder_->setParentItem(side_);
    EXPECT_EQ(positionSpy.count(), 0) << "a new parent alone does not recompute";
    EXPECT_EQ(tracker_.position(), QPointF(10, 20));

    // The new chain is followed even though the position was not recalculated: x is 101 + 7 = 108
    // and y is 200 + 15 = 215.
    side_->setX(101);
    EXPECT_EQ(tracker_.position(), QPointF(108, 215));
    upper_->setX(0); // the former ancestor is no longer tracked
    EXPECT_EQ(positionSpy.count(), 1);

    holder_->setParentItem(nullptr);
    side_->setX(0);
    EXPECT_EQ(positionSpy.count(), 1);
    // With no parent item the holder's own (7, 15) are scene coordinates, and the target's x of 1
    // gives (8, 15).
    target_->setX(1);
    EXPECT_EQ(tracker_.position(), QPointF(8, 15)) << "the holder is now a top item, in scene coordinates";
}

TEST_F(PositionTrackerTest, NullTargetReadsOriginAndNeverSignals) {
    QSignalSpy positionSpy(&tracker_, &PositionTracker::positionChanged);
    complete(nullptr);
    holder_->setX(1);
    EXPECT_EQ(tracker_.position(), QPointF(0, 0));
    EXPECT_EQ(positionSpy.count(), 0);

    // Clearing the target resets the position without announcing it.
    tracker_.setTarget(target_);
    // The earlier move of the holder to x = 1 puts the target at (3 + 1, 5 + 15) = (4, 20), which
    // differs from the (0, 0) of no target and so is announced.
    ASSERT_EQ(positionSpy.count(), 1);
    tracker_.setTarget(nullptr);
    EXPECT_EQ(tracker_.position(), QPointF(0, 0));
    holder_->setX(2);
    EXPECT_EQ(positionSpy.count(), 1);
}

TEST_F(PositionTrackerTest, SwitchingTheTargetRebuildsAtOnce) {
    complete(target_);
    QSignalSpy positionSpy(&tracker_, &PositionTracker::positionChanged);
    // No item moves here; the change of target alone recalculates the position and connects the
    // new chain.
    tracker_.setTarget(side_);
    ASSERT_EQ(positionSpy.count(), 1);
    EXPECT_EQ(positionSpy.at(0).at(0).toPointF(), QPointF(100, 200));
    holder_->setX(20); // belongs to the old target's chain only
    EXPECT_EQ(positionSpy.count(), 1);
    side_->setY(210);
    EXPECT_EQ(tracker_.position(), QPointF(100, 210));
}

TEST_F(PositionTrackerTest, ADestroyedTargetIsDroppedSafely) {
    complete(target_);
    QSignalSpy positionSpy(&tracker_, &PositionTracker::positionChanged);
    // Deleting an item also removes it from its owner, so the later teardown of top_ does not
    // delete it again.
    delete target_;
    EXPECT_EQ(tracker_.target(), nullptr);
    holder_->setX(30);
    upper_->setY(30);
    // The remaining ancestors move without a signal, and the last position of the lost target is
    // kept, unlike the reset that an explicit null target causes.
    EXPECT_EQ(positionSpy.count(), 0);
    EXPECT_EQ(tracker_.position(), QPointF(10, 20));

    // A destroyed ancestor leaves its child items without a parent item: the chain ends there.
    tracker_.setTarget(holder_);
    // Deleting upper_ would take the holder with it as its QObject child, so top_ becomes the
    // owner first. The visual parent is still upper_ until that is deleted.
    holder_->setParent(top_.get()); // outlives its parent item
    delete upper_;
    holder_->setX(1);
    EXPECT_EQ(tracker_.position(), QPointF(1, 15));
    // Ownership by top_ does not put the holder back under it visually, so this move leaves the
    // position alone.
    top_->setX(5);
    EXPECT_EQ(tracker_.position(), QPointF(1, 15));
}

// ---------------------------------------------------------------------------------------------
// Joint

class ReceiverCountingWindow : public QQuickWindow {
public:
    using QQuickWindow::receivers;
};

// top (0, 0)
//   targetBranch (100, 50)
//     target (10, 20), 40 x 30: scene top-left (110, 70)
//   attacheeBranch (30, 10)
//     attachee (1, 2), 20 x 10
class JointTest : public ::testing::Test {
protected:
    // The joint is obtained directly from the attached-properties factory, so these tests need no
    // QML engine. It is a child of the attachee and is deleted with it.
    JointTest()
        : top_(std::make_unique<QQuickItem>()), targetBranch_(child(top_.get(), 100, 50)),
          target_(child(targetBranch_, 10, 20, 40, 30)), attacheeBranch_(child(top_.get(), 30, 10)),
          attachee_(child(attacheeBranch_, 1, 2, 20, 10)), joint_(Joint::qmlAttachedProperties(attachee_)) {
        registerSignalTypes();
    }

    std::unique_ptr<QQuickItem> top_;
    QQuickItem* targetBranch_;
    QQuickItem* target_;
    QQuickItem* attacheeBranch_;
    QQuickItem* attachee_;
    JointAttached* joint_;
};

TEST_F(JointTest, CentresTheAttacheeOverATargetInAnotherBranch) {
    EXPECT_EQ(joint_->parent(), attachee_);
    joint_->setTarget(target_);
    joint_->setEnabled(true);
    joint_->update();
    // (110, 70) in the attachee's branch is (80, 60); centring adds half the size difference.
    EXPECT_EQ(attachee_->position(), QPointF(90, 70));
    // Half of each item's size is its centre. Both map to (130, 85) in the scene: 30 + 90 + 10 and
    // 10 + 70 + 5 for the attachee, 100 + 10 + 20 and 50 + 20 + 15 for the target.
    EXPECT_EQ(attachee_->mapToScene(QPointF(10, 5)), target_->mapToScene(QPointF(20, 15)));

    // The target's scene x drops to 10, which is -20 in the attachee's branch; adding the centring
    // of 10 gives -10.
    targetBranch_->setX(0);
    joint_->update();
    EXPECT_EQ(attachee_->position(), QPointF(-10, 70));
}

TEST_F(JointTest, LeavesTheAttacheeAloneWhenDisabledOrWithoutTarget) {
    QSignalSpy enabledSpy(joint_, &JointAttached::enabledChanged);
    QSignalSpy targetSpy(joint_, &JointAttached::targetChanged);
    joint_->setTarget(target_);
    // Repeating a value does not signal, so the target spy ends at two entries, the item and then
    // null, and the enabled spy at one.
    joint_->setTarget(target_);
    joint_->update();
    EXPECT_EQ(attachee_->position(), QPointF(1, 2)) << "disabled";

    joint_->setEnabled(true);
    joint_->setEnabled(true);
    joint_->setTarget(nullptr);
    joint_->update();
    EXPECT_EQ(attachee_->position(), QPointF(1, 2)) << "no target";
    EXPECT_EQ(enabledSpy.count(), 1);
    ASSERT_EQ(targetSpy.count(), 2);
    EXPECT_EQ(targetSpy.at(0).at(0).value<const QQuickItem*>(), target_);
    EXPECT_EQ(targetSpy.at(1).at(0).value<const QQuickItem*>(), nullptr);
}

TEST_F(JointTest, ADestroyedTargetIsNotUsed) {
    joint_->setTarget(target_);
    joint_->setEnabled(true);
    delete target_;
    // The joint stays enabled but reads its target as null, so update leaves the attachee at its
    // starting place.
    EXPECT_EQ(joint_->target(), nullptr);
    joint_->update();
    EXPECT_EQ(attachee_->position(), QPointF(1, 2));
}

TEST_F(JointTest, RunsBeforeEverySynchronisationOfTheAttacheesWindow) {
    ReceiverCountingWindow window;
    joint_->setTarget(target_);
    joint_->setEnabled(true);
    top_->setParentItem(window.contentItem());
    // The window is never shown, so the test emits the signal by hand and the joint's reaction
    // runs at once in this thread.
    Q_EMIT window.beforeSynchronizing();
    EXPECT_EQ(attachee_->position(), QPointF(1, 2)) << "the window arrives through the event loop";

    // Delivers the queued notice of the new window; only then is the joint connected, and the next
    // emission moves the attachee.
    QCoreApplication::sendPostedEvents();
    Q_EMIT window.beforeSynchronizing();
    EXPECT_EQ(attachee_->position(), QPointF(90, 70));

    // Leaving the window and coming back does not connect twice.
    const int receivers = window.receivers(SIGNAL(beforeSynchronizing()));
    top_->setParentItem(nullptr);
    top_->setParentItem(window.contentItem());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.receivers(SIGNAL(beforeSynchronizing())), receivers);
    // The fixture's items outlive the local window, so they leave its content item before it is
    // destroyed.
    top_->setParentItem(nullptr);
}

TEST(Joint, QmlAttachesAJointToTheItem) {
    QQmlEngine engine;
    const std::unique_ptr<QObject> root = createQml(engine, R"(
        import QtQuick 2.15
        import PresentationTest 1.0
        Item {
            Item { id: target; x: 40; y: 10; width: 40; height: 30 }
            Item {
                objectName: "attachee"
                width: 20; height: 10
                Joint.target: target
                Joint.enabled: true
            }
        })");
    ASSERT_NE(root, nullptr);
    auto* attachee = root->findChild<QQuickItem*>(QStringLiteral("attachee"));
    ASSERT_NE(attachee, nullptr);
    // Fetches the joint the document created; with false, a document that attached none would give
    // null.
    auto* joint = qobject_cast<JointAttached*>(qmlAttachedPropertiesObject<Joint>(attachee, false));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->parent(), attachee);
    EXPECT_TRUE(joint->enabled());
    joint->update();
    // Both items share a parent, so no mapping is involved: (40, 10) plus half the size
    // differences, 10 and 10, gives (50, 20).
    EXPECT_EQ(attachee->position(), QPointF(50, 20));
}

} // namespace
