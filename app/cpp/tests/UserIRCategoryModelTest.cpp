/*
 * Feeds a fake service through the user IR list into a category model and checks the rows, then
 * checks separately how a provider turns model ids into category numbers. A delivery on the fake
 * changes the list's own model, and the category model passes that model's signals on as its own.
 * The model tests share no fixture: each builds its service, list and category afresh, and a fatal
 * model tester aborts on an inconsistent signal sequence. The provider test gets its failures from
 * a stub that throws.
 */
#include "FakeUserIRsService.h"
#include "UserIRs/NodeCategoriesProvider.h"
#include "UserIRs/UserIRCategoryModel.h"
#include "UserIRs/UserIRs.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "LogTestSupport.h"

namespace {

// Written out as numbers, from one above Qt::UserRole (256) onwards, so renumbering the model's
// roles fails here.
constexpr int kVelmarIdRole = 257;
constexpr int kNodeNameRole = 258;
constexpr int kThumbnailRole = 259;
constexpr int kCabinetRole = 260;

QStringList nodeNames(const QAbstractItemModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names << model.data(model.index(row, 0), kNodeNameRole).toString();
    }
    return names;
}

TEST(UserIRCategoryModel, MirrorsTheIRListRowForRow) {
    FakeUserIRsService service;
    UserIRs irs(&service);
    UserIRCategoryModel category;
    QAbstractItemModelTester tester(&category, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(category.rowCount(), 0); // no source yet

    QSignalSpy sourceSpy(&category, &UserIRCategoryModel::sourceChanged);
    // Setting the same source again must emit nothing, hence one signal for two calls.
    category.setSource(irs.model());
    category.setSource(irs.model());
    EXPECT_EQ(sourceSpy.count(), 1);

    service.listReceived.deliver(userIRList(3));
    ASSERT_EQ(category.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = category.index(row, 0);
        EXPECT_EQ(category.data(index, kVelmarIdRole).toString(), QStringLiteral("ACD_UserIRBVS"));
        EXPECT_EQ(category.data(index, kThumbnailRole).toString(),
                  QStringLiteral("qrc:/tarnapp-assets/speaker_cab_settings"));
        // Compared as variants: toString() would make an invalid variant look like this empty
        // string.
        EXPECT_EQ(category.data(index, kCabinetRole), QVariant(QString()));
        EXPECT_EQ(category.data(index, Qt::DisplayRole), QVariant(QString()));
    }
    EXPECT_EQ(nodeNames(category), (QStringList{"ir1", "ir2", "ir3"}));
    EXPECT_FALSE(category.data(category.index(3, 0), kNodeNameRole).isValid());

    // Inserts and removals arrive through the forwarded signals, at the source's positions.
    QSignalSpy inserted(&category, &QAbstractItemModel::rowsInserted);
    service.added.deliver("ir4");
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 3);

    QSignalSpy removed(&category, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&category, &QAbstractItemModel::dataChanged);
    // Position 2 is row 1, so ir2 goes. The data change then spans rows 0 to 2, all that remain of
    // four.
    service.removed.deliver(2);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 2);
    // Forwarded indexes must be mapped: one still belonging to the source model would be wrong for
    // views of this one.
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().model(), &category);
    EXPECT_EQ(nodeNames(category), (QStringList{"ir1", "ir3", "ir4"}));

    // Positions count from 1 here too: ir1 moves from row 0 to row 2.
    service.moved.deliver(1, 3);
    EXPECT_EQ(nodeNames(category), (QStringList{"ir3", "ir4", "ir1"}));
}

TEST(UserIRCategoryModel, ADestroyedSourceReadsNullAndEmpty) {
    UserIRCategoryModel category;
    QAbstractItemModelTester tester(&category, QAbstractItemModelTester::FailureReportingMode::Fatal);
    {
        // Leaving this block destroys the list and then the service while the category is still
        // attached; source() must then give null instead of a dangling pointer.
        FakeUserIRsService service;
        UserIRs irs(&service);
        service.listReceived.deliver(userIRList(2));
        category.setSource(irs.model());
        EXPECT_EQ(category.rowCount(), 2);
    }
    EXPECT_EQ(category.source(), nullptr);
    EXPECT_EQ(category.rowCount(), 0);
}

TEST(UserIRCategoryModel, ChangingTheSourceDropsTheOldOne) {
    FakeUserIRsService first;
    FakeUserIRsService second;
    UserIRs firstIrs(&first);
    UserIRs secondIrs(&second);
    first.listReceived.deliver(userIRList(2));
    second.listReceived.deliver(userIRList(1));
    UserIRCategoryModel category;
    QAbstractItemModelTester tester(&category, QAbstractItemModelTester::FailureReportingMode::Fatal);
    category.setSource(firstIrs.model());
    // The count drops from 2 to 1 rather than adding up to 3.
    category.setSource(secondIrs.model());
    EXPECT_EQ(category.rowCount(), 1);
    first.added.deliver("late"); // the old source no longer reaches the model
    EXPECT_EQ(category.rowCount(), 1);
}

// Like the connection manager: a model of no category throws.
class ThrowingNodeInfo : public INodeInfoProvider {
public:
    NodeCategoryTable categories{{CategoryId::Delay, {"ACD_Tape"}}};
    const NodeCategoryTable& getNodeCategories() const override { return categories; }
    CategoryId getNodeCategory(const std::string& modelId) const override {
        // Unknown is a proper answer here, unlike the throw below.
        if (modelId == "RUVO_Unknown") {
            return CategoryId::Unknown;
        }
        if (modelId == "ACD_Tape") {
            return CategoryId::Delay;
        }
        throw std::runtime_error("Could not find category for node: " + modelId);
    }
    NodeDisplayNames getNodeInfo(const std::string&) const override { return {}; }
};

TEST(NodeCategoriesProvider, UnknownModelsGiveUnknownWithALogLine) {
    ThrowingNodeInfo nodeInfo;
    NodeCategoriesProvider provider(&nodeInfo);
    NodeCategoriesProvider detached;
    struct Case {
        const NodeCategoriesProvider* provider;
        const char* velmarId;
        int category;
        // Tells a category that really is Unknown from a failed lookup: both give 18, but
        // RUVO_Unknown has a value and ACD_NoSuchModel has none.
        bool found;
    };
    const std::vector<Case> cases{
        {&provider, "ACD_Tape", 6, true},
        {&provider, "RUVO_Unknown", 18, true},
        {&provider, "ACD_NoSuchModel", 18, false},
        {&detached, "ACD_Tape", 18, false},
    };
    for (const auto& c : cases) {
        const QString id = QString::fromLatin1(c.velmarId);
        EXPECT_EQ(c.provider->getNodeCategory(id), c.category) << c.velmarId;
        EXPECT_EQ(c.provider->findNodeCategory(id).has_value(), c.found) << c.velmarId;
    }
    // The text is the exception's own message, so the provider has to catch the throw and still
    // log its wording.
    EXPECT_TRUE(logFileText().contains(QStringLiteral("Could not find category for node: ACD_NoSuchModel")));
}

} // namespace
