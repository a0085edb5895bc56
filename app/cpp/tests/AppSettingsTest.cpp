/*
 * Runs AppSettings items declared in QML against a QSettings store. An item's properties are
 * stored under its category plus the property name, loaded when the item is created, and kept in
 * step with other items through SETTINGS_SYNCHRONIZER. The fixture clears the store, builds items
 * from QML text and owns them. Timing matters throughout: a change is stored one event-loop turn
 * after it is made and reaches other items a turn later, so tests step with runOneTurn or settle
 * with runUntilIdle.
 */
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Constants/InlineConstants.h"
#include "Settings/AppSettings.h"
#include "Settings/SettingsSynchronizer.h"

namespace {

// An item with a property that has no notify signal, as a C++ subclass can declare it (every
// property that QML adds has one).
class QuietSettings : public AppSettings {
    Q_OBJECT
    Q_PROPERTY(int level READ level WRITE setLevel)

public:
    using AppSettings::AppSettings;
    int level() const { return level_; }
    // Changes the value silently, so an item learns nothing of it until something else makes it
    // write its properties.
    void setLevel(int level) { level_ = level; }

private:
    int level_ = 1;
};

// Runs what is queued now, but not what that posts in turn: one turn of the event loop.
void runOneTurn() {
    QCoreApplication::sendPostedEvents();
}

void runUntilIdle() {
    // Ten is a fixed bound, not a test for an empty queue. A change needs one turn to be stored
    // and another to reach other items, which leaves room for the echoes that follow.
    for (int turn = 0; turn < 10; ++turn) {
        runOneTurn();
    }
}

QVariant stored(const QString& key) {
    // QSettings objects on the same store within one process see each other's writes at once, so a
    // new one reads what the items wrote without a sync.
    return QSettings().value(key);
}

// Values come back from the store as text; comparing as text keeps the tests independent of how
// each type is encoded.
QString storedText(const QString& key) {
    return stored(key).toString();
}

class AppSettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The static local registers the types once per process, even if the suite is set up
        // again, as with repeated runs.
        static const bool registered = [] {
            qmlRegisterType<AppSettings>("Test", 1, 0, "AppSettings");
            qmlRegisterType<QuietSettings>("Test", 1, 0, "QuietSettings");
            return true;
        }();
        (void)registered;
    }

    // All tests of one process share the store.
    void SetUp() override { QSettings().clear(); }

    void TearDown() override {
        // Items go first and the queue is drained after them, so announcements still under way do
        // not reach the next test's items.
        items_.clear();
        runUntilIdle();
    }

    // The returned pointer is borrowed: items_ owns the object, and clearing or erasing there
    // leaves the pointer dangling. If the QML does not compile, the expectation fails and null
    // comes back, so callers check for it before use.
    QObject* create(const QByteArray& body) {
        QQmlComponent component(&engine_);
        component.setData("import Test 1.0\n" + body, QUrl());
        std::unique_ptr<QObject> item(component.create());
        EXPECT_NE(item, nullptr) << component.errorString().toStdString() << " in: " << body.toStdString();
        items_.push_back(std::move(item));
        return items_.back().get();
    }

    // Declared before items_ and therefore destroyed after it, so the engine outlives the objects
    // created with it.
    QQmlEngine engine_;
    std::vector<std::unique_ptr<QObject>> items_;
};

// In each row that has a storedBefore it differs from declared, so a loaded value cannot pass for
// the declared one.
struct PropertyCase {
    QByteArray declaration;
    QString key;
    const char* property;
    QVariant declared;
    QVariant storedBefore; // invalid: no next-run check
};

const std::vector<PropertyCase> kPropertyCases = {
    {"AppSettings { category: \"ui\"; property bool expanded: true }", "ui/expanded", "expanded", true, false},
    {"AppSettings { category: \"ui\"; property int width: 240 }", "ui/width", "width", 240, 99},
    {"AppSettings { category: \"ui\"; property real ratio: 0.5 }", "ui/ratio", "ratio", 0.5, 0.25},
    {"AppSettings { category: \"ui\"; property string hint: \"tip\" }", "ui/hint", "hint", QStringLiteral("tip"),
     QStringLiteral("seen")},
    {"AppSettings { category: \"pages/presets\"; property bool expanded: false }", "pages/presets/expanded",
     "expanded", false, true},
    // An item that declares nothing keeps its own category.
    {"AppSettings { category: \"ui\" }", "ui/category", "category", QStringLiteral("ui"), QVariant()},
};

TEST_F(AppSettingsTest, FirstRunStoresDeclaredValue) {
    for (const PropertyCase& c : kPropertyCases) {
        SCOPED_TRACE(c.declaration.toStdString());
        // The previous case's item is destroyed before the store is cleared, so nothing it might
        // still save ends up in this case.
        items_.clear();
        QSettings().clear();
        QObject* item = create(c.declaration);
        ASSERT_NE(item, nullptr);
        // Written at completion, before any event-loop turn.
        EXPECT_TRUE(QSettings().contains(c.key));
        EXPECT_EQ(storedText(c.key), c.declared.toString());
        EXPECT_EQ(item->property(c.property), c.declared);
        // Giving a category in the declaration queues another write of the properties; value and
        // store must come through it unchanged.
        runUntilIdle();
        EXPECT_EQ(storedText(c.key), c.declared.toString());
        EXPECT_EQ(item->property(c.property), c.declared);
    }
}

TEST_F(AppSettingsTest, NextRunLoadsStoredValue) {
    for (const PropertyCase& c : kPropertyCases) {
        if (!c.storedBefore.isValid()) {
            continue;
        }
        SCOPED_TRACE(c.declaration.toStdString());
        items_.clear();
        QSettings().clear();
        // Filling the store before the item exists plays the part of an earlier run.
        QSettings().setValue(c.key, c.storedBefore);
        QObject* item = create(c.declaration);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->property(c.property), c.storedBefore);
        runUntilIdle();
        // The queued first write must carry the loaded value, not put the declared one back.
        EXPECT_EQ(storedText(c.key), c.storedBefore.toString());
    }
}

TEST_F(AppSettingsTest, NullStoredValueKeepsDeclaredValue) {
    // A key that exists with a null value differs from a missing one: the declared value stays in
    // the item, but it is not written at completion, so the store still holds null until the first
    // turn.
    QSettings().setValue(QStringLiteral("ui/expanded"), QVariant());
    QObject* item = create("AppSettings { category: \"ui\"; property bool expanded: true }");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->property("expanded").toBool());
    EXPECT_TRUE(stored(QStringLiteral("ui/expanded")).isNull());

    // The category given in the declaration writes every property once on the first turn.
    runOneTurn();
    EXPECT_EQ(storedText(QStringLiteral("ui/expanded")), QStringLiteral("true"));
}

TEST_F(AppSettingsTest, ChangeIsStoredOneTurnLaterAndFollowedByItemsOfTheCategory) {
    QObject* first = create("AppSettings { category: \"ui\"; property bool expanded: true }");
    QObject* second = create("AppSettings { category: \"ui\"; property bool expanded: true }");
    QObject* elsewhere = create("AppSettings { category: \"other\"; property bool expanded: true }");
    ASSERT_TRUE(first && second && elsewhere);
    runUntilIdle();

    // At the announcement the value is already stored and no other item has moved yet.
    std::vector<QString> announced;
    // As the connection's context object, and declared after the locals the lambda captures, probe
    // is destroyed before them and takes the connection with it.
    QObject probe;
    QObject::connect(&SETTINGS_SYNCHRONIZER, &app_settings_implementation::SettingsSynchronizer::settingChanged,
                     &probe, [&](const QObject* sender, const QString& key) {
                         // Items that follow the change may announce the same key themselves, so
                         // only announcements sent by first are counted.
                         if (sender == first) {
                             announced.push_back(key);
                             EXPECT_EQ(storedText(key), QStringLiteral("false"));
                             EXPECT_TRUE(second->property("expanded").toBool());
                         }
                     });

    first->setProperty("expanded", false);
    EXPECT_EQ(storedText(QStringLiteral("ui/expanded")), QStringLiteral("true"));

    // This turn stores the value and sends the announcement; second takes it over only in the next
    // one.
    runOneTurn();
    EXPECT_EQ(storedText(QStringLiteral("ui/expanded")), QStringLiteral("false"));
    EXPECT_EQ(announced, std::vector<QString>{QStringLiteral("ui/expanded")});
    EXPECT_TRUE(second->property("expanded").toBool());

    runOneTurn();
    EXPECT_FALSE(second->property("expanded").toBool());

    runUntilIdle();
    EXPECT_FALSE(first->property("expanded").toBool());
    EXPECT_FALSE(second->property("expanded").toBool());
    EXPECT_TRUE(elsewhere->property("expanded").toBool());
    EXPECT_EQ(storedText(QStringLiteral("other/expanded")), QStringLiteral("true"));
    // The echo ends once the values agree.
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(AppSettingsTest, LatestChangeWins) {
    QObject* item = create("AppSettings { category: \"ui\"; property int width: 240 }");
    ASSERT_NE(item, nullptr);
    runUntilIdle();
    item->setProperty("width", 300);
    item->setProperty("width", 320);
    runUntilIdle();
    EXPECT_EQ(storedText(QStringLiteral("ui/width")), QStringLiteral("320"));

    // A change made while the item's own announcement is still pending is not undone by it.
    item->setProperty("width", 400);
    // This turn stores 400 and sends its announcement; by the time that arrives the item already
    // holds 500, which must win.
    runOneTurn();
    item->setProperty("width", 500);
    runUntilIdle();
    EXPECT_EQ(item->property("width").toInt(), 500);
    EXPECT_EQ(storedText(QStringLiteral("ui/width")), QStringLiteral("500"));
}

TEST_F(AppSettingsTest, AnnouncementStillReachesOthersWhenTheSenderIsGone) {
    QObject* first = create("AppSettings { category: \"ui\"; property int width: 240 }");
    QObject* second = create("AppSettings { category: \"ui\"; property int width: 240 }");
    ASSERT_TRUE(first && second);
    runUntilIdle();

    first->setProperty("width", 300);
    runOneTurn();
    // Destroys first, the oldest entry, after its change was announced but before second has
    // reacted. From here on first dangles, while second stays valid because only its owning
    // pointer moves within the vector.
    items_.erase(items_.begin());
    runUntilIdle();
    EXPECT_EQ(second->property("width").toInt(), 300);
}

// The category is a plain, case-sensitive prefix of the key, and the key's last section names
// the property.
TEST_F(AppSettingsTest, FollowsKeysThatStartWithItsCategory) {
    struct Case {
        QByteArray changedCategory;
        QByteArray followerCategory;
        bool follows;
    };
    // The comparison ignores section boundaries: the key "uix/width" starts with "ui", so an item
    // of category "ui" follows it, while "ui/width" does not start with "uix". A parent category
    // follows its subcategories, but not the other way round.
    const std::vector<Case> cases = {
        {"uix", "ui", true},
        {"ui", "uix", false},
        {"ui", "UI", false},
        {"pages/presets", "pages", true},
        {"pages", "pages/presets", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changedCategory.toStdString() + " -> " + c.followerCategory.toStdString());
        items_.clear();
        QSettings().clear();
        QObject* changed = create("AppSettings { category: \"" + c.changedCategory + "\"; property int width: 240 }");
        QObject* follower =
            create("AppSettings { category: \"" + c.followerCategory + "\"; property int width: 240 }");
        ASSERT_TRUE(changed && follower);
        runUntilIdle();

        changed->setProperty("width", 300);
        runUntilIdle();
        EXPECT_EQ(follower->property("width").toInt(), c.follows ? 300 : 240);
    }
}

TEST_F(AppSettingsTest, AnnouncedKeyWithoutMatchingPropertyIsIgnored) {
    QObject* changed = create("AppSettings { category: \"ui\"; property int width: 240 }");
    QObject* other = create("AppSettings { category: \"ui\"; property int height: 100 }");
    ASSERT_TRUE(changed && other);
    runUntilIdle();

    changed->setProperty("width", 300);
    runUntilIdle();
    EXPECT_EQ(other->property("height").toInt(), 100);
    // QObject::setProperty adds a dynamic property when the name is unknown, so an invalid value
    // here shows that the foreign key was not applied that way.
    EXPECT_FALSE(other->property("width").isValid());
}

TEST_F(AppSettingsTest, CategoryChangeWritesEverythingUnderTheNewPrefixWithoutAnnouncing) {
    QObject* item = create("AppSettings { category: \"ui\"; property bool expanded: true; property int width: 240 }");
    // This item already lives under the new prefix with another width, so it would move from 100
    // to 240 if the bulk write were announced.
    QObject* target = create("AppSettings { category: \"layout\"; property int width: 100 }");
    ASSERT_TRUE(item && target);
    runUntilIdle();

    // Connected after the queue has drained, so the counter sees only what the category change
    // sets off.
    int announcements = 0;
    QObject probe;
    QObject::connect(&SETTINGS_SYNCHRONIZER, &app_settings_implementation::SettingsSynchronizer::settingChanged,
                     &probe, [&] { ++announcements; });

    item->setProperty("category", QStringLiteral("layout"));
    EXPECT_FALSE(QSettings().contains(QStringLiteral("layout/expanded")));

    runOneTurn();
    EXPECT_EQ(storedText(QStringLiteral("layout/expanded")), QStringLiteral("true"));
    EXPECT_EQ(storedText(QStringLiteral("layout/width")), QStringLiteral("240"));
    // The values are copied to the new prefix, not moved: the old keys stay with their last
    // values.
    EXPECT_EQ(storedText(QStringLiteral("ui/expanded")), QStringLiteral("true"));
    EXPECT_EQ(storedText(QStringLiteral("ui/width")), QStringLiteral("240"));

    runUntilIdle();
    EXPECT_EQ(announcements, 0);
    // The store now holds 240 under "layout/width", yet target keeps 100, because an item follows
    // announcements and does not watch the store.
    EXPECT_EQ(target->property("width").toInt(), 100);

    // Later changes are stored and announced under the new category.
    item->setProperty("width", 300);
    runUntilIdle();
    EXPECT_EQ(storedText(QStringLiteral("layout/width")), QStringLiteral("300"));
    EXPECT_EQ(storedText(QStringLiteral("ui/width")), QStringLiteral("240"));
    EXPECT_EQ(target->property("width").toInt(), 300);
}

TEST_F(AppSettingsTest, PropertyWithoutNotifySignalIsWrittenOnlyByCategoryChange) {
    QSettings().setValue(QStringLiteral("quiet/level"), 5);
    QObject* item = create("QuietSettings { category: \"quiet\" }");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->property("level").toInt(), 5);
    runUntilIdle();

    // With no signal the item does not notice the 7, so the stored 5 stays.
    item->setProperty("level", 7);
    runUntilIdle();
    EXPECT_EQ(storedText(QStringLiteral("quiet/level")), QStringLiteral("5"));

    // A category change reads the current value of each property, which is how the unnoticed 7
    // gets stored, under the new prefix only.
    item->setProperty("category", QStringLiteral("loud"));
    runUntilIdle();
    EXPECT_EQ(storedText(QStringLiteral("loud/level")), QStringLiteral("7"));
    EXPECT_EQ(storedText(QStringLiteral("quiet/level")), QStringLiteral("5"));
}

} // namespace

#include "AppSettingsTest.moc"
