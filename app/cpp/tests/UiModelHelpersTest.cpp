/*
 * Tests the helpers behind the user interface on their own: cutting a text to a pixel width,
 * keeping a selection of several rows, filtering a list by search words, and computing the gain of
 * filters at a frequency. Many tests loop over a table of cases and stream the case's name or
 * values into the failure message. Signal spies are created once the set-up is done where the
 * count must cover just the steps under test. The text tests measure with the platform's default
 * font, so they compute their limits instead of writing them down, and they need a running
 * QGuiApplication.
 */
#include <QFont>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UiModels/BiquadResponse.h"
#include "UiModels/IndicesSelection.h"
#include "UiModels/ListFilterModel.h"
#include "UiModels/TextCutter.h"
#include "dsp4-math/BiQuad.h"

namespace {

// ---------------------------------------------------------------------------------------------
// TextCutter

int textWidth(const QFont& font, const QString& text) {
    // This is the width of the bounding rectangle, which can differ from the horizontal advance by
    // some pixels. The cases that fit exactly depend on the cutter measuring in the same way.
    return QFontMetrics(font).boundingRect(text).width();
}

TEST(TextCutterTest, WithoutFontOutputStaysEmpty) {
    TextCutter cutter;
    QSignalSpy outputSpy(&cutter, &TextCutter::outputChanged);
    // The three limits that follow are a wide one, the special zero and a tight one. None may
    // produce output or a signal, because without a font there is nothing to measure with.
    cutter.setText(QStringLiteral("Lead Tone"));
    cutter.setWidthLimit(10000);
    cutter.setWidthLimit(0);
    cutter.setWidthLimit(5);
    EXPECT_TRUE(cutter.output().isEmpty());
    EXPECT_EQ(outputSpy.count(), 0);
    // The getter answers even though no font was set, with a default QFont, so its result doesn't
    // tell whether the cutter has a font.
    EXPECT_EQ(cutter.font(), QFont());
}

TEST(TextCutterTest, FittingTextIsCopiedAndLongTextIsCutFromTheEnd) {
    const QFont font;
    const QString text = QStringLiteral("Lead Tone Crunch");
    const QString fittingPrefix = QStringLiteral("Lead To");
    const int prefixWidth = textWidth(font, fittingPrefix);
    // If the eighth character added no width, "Lead Ton" would fit the limit as well and the
    // expected prefix would be wrong. A platform without real fonts fails here with a clear
    // message.
    ASSERT_GT(textWidth(font, QStringLiteral("Lead Ton")), prefixWidth) << "font gives no width to glyphs";
    // The limit must lie above the widest character's width, because that is the width used in
    // place of a zero limit, and the case is meant to test an ordinary cut.
    ASSERT_GT(prefixWidth, QFontMetrics(font).maxWidth());

    struct Case {
        const char* name;
        int widthLimit;
        QString expected;
    };
    // The second case pins the comparison: a text exactly as wide as the limit still fits. In the
    // third, the 16 characters are cut to the 7 of "Lead To", with no ellipsis added.
    const std::vector<Case> cases = {
        {"wide enough", textWidth(font, text) + 50, text},
        {"exactly wide enough", textWidth(font, text), text},
        {"cut to a prefix", prefixWidth, fittingPrefix},
    };
    for (const Case& c : cases) {
        TextCutter cutter;
        cutter.setText(text);
        cutter.setWidthLimit(c.widthLimit);
        // The font comes last on purpose. Text and limit were stored without any output, and
        // setting the font must be enough to compute it from them.
        cutter.setFont(font);
        EXPECT_EQ(cutter.output(), c.expected) << c.name;
    }
}

TEST(TextCutterTest, ChangingAnyInputRecalculates) {
    const QFont font;
    const QString text = QStringLiteral("Lead Tone Crunch");
    const QString shortPrefix = QStringLiteral("Lead To");
    TextCutter cutter;
    cutter.setFont(font);
    cutter.setWidthLimit(textWidth(font, text) + 50);
    // The font and the limit are already in place, so the spy sees just the four writes below:
    // text, limit, text, text.
    QSignalSpy outputSpy(&cutter, &TextCutter::outputChanged);

    cutter.setText(text);
    EXPECT_EQ(cutter.output(), text);
    cutter.setWidthLimit(textWidth(font, shortPrefix));
    EXPECT_EQ(cutter.output(), shortPrefix);
    // The narrow limit stays in force, and "Amp" fits into it uncut. This shows that the new text
    // is cut afresh rather than derived from the former output.
    cutter.setText(QStringLiteral("Amp"));
    EXPECT_EQ(cutter.output(), QStringLiteral("Amp"));
    cutter.setText(QString());
    EXPECT_TRUE(cutter.output().isEmpty());
    // One signal per write means that no intermediate result is announced for an ordinary limit; a
    // zero limit behaves differently, as the next test shows.
    ASSERT_EQ(outputSpy.count(), 4);
    EXPECT_EQ(outputSpy.at(1).at(0).toString(), shortPrefix);
}

TEST(TextCutterTest, ZeroWidthClearsThenCutsToTheWidestCharacter) {
    const QFont font;
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("Lead Tone Crunch");
    // These two conditions make "L" the one right answer: the first letter fits into the widest
    // character's width and the first two don't.
    ASSERT_LE(textWidth(font, QStringLiteral("L")), metrics.maxWidth());
    ASSERT_GT(textWidth(font, QStringLiteral("Le")), metrics.maxWidth());

    TextCutter cutter;
    cutter.setFont(font);
    cutter.setText(text);
    // The output must be non-empty before the limit drops to zero, otherwise clearing it would
    // change nothing and the first of the two expected signals would be missing.
    cutter.setWidthLimit(textWidth(font, QStringLiteral("Lead To")));
    ASSERT_EQ(cutter.output(), QStringLiteral("Lead To"));

    QSignalSpy outputSpy(&cutter, &TextCutter::outputChanged);
    cutter.setWidthLimit(0);
    // A single write of 0 signals twice: first the emptied output, then the text cut to the width
    // of the font's widest character. Listeners therefore see an empty text for a moment.
    ASSERT_EQ(outputSpy.count(), 2);
    EXPECT_EQ(outputSpy.at(0).at(0).toString(), QString());
    EXPECT_EQ(outputSpy.at(1).at(0).toString(), QStringLiteral("L"));
    EXPECT_EQ(cutter.output(), QStringLiteral("L"));
}

TEST(TextCutterTest, UnchangedWritesEmitNothing) {
    TextCutter cutter;
    QSignalSpy textSpy(&cutter, &TextCutter::textCanged);
    QSignalSpy widthSpy(&cutter, &TextCutter::widthLimitChanged);
    QSignalSpy fontSpy(&cutter, &TextCutter::fontChanged);

    // Equal writes come in pairs, and the second of a pair must be silent. The zero limit below
    // needs no partner, because it equals the initial value.
    cutter.setText(QStringLiteral("Lead"));
    cutter.setText(QStringLiteral("Lead"));
    cutter.setWidthLimit(0); // the initial limit
    cutter.setWidthLimit(40);
    cutter.setWidthLimit(40);
    // The first font is stored even when it equals the default that the getter returned.
    cutter.setFont(QFont());
    cutter.setFont(QFont());

    EXPECT_EQ(textSpy.count(), 1);
    EXPECT_EQ(widthSpy.count(), 1);
    EXPECT_EQ(fontSpy.count(), 1);
    EXPECT_FALSE(cutter.output().isEmpty());
}

TEST(TextCutterTest, NeverCutsACharacterInHalf) {
    const QFont font;
    // Characters outside the basic plane (here U+1D11E, the G clef) are two UTF-16 units each.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    // Twelve characters make 24 UTF-16 units, so a cutter that counted units could stop in the
    // middle of a pair.
    const QString text = clef.repeated(12);
    // If the whole text fits into the widest character's width, even the smallest limit cuts
    // nothing, and the expectation of a shorter output can't hold.
    if (textWidth(font, text) <= QFontMetrics(font).maxWidth()) {
        GTEST_SKIP() << "the platform's font gives these characters no width";
    }
    // The limits are one far below a single character, one that fits three characters exactly, and
    // one a pixel short of four, where the cut falls inside the fourth character.
    for (int widthLimit : {1, textWidth(font, clef.repeated(3)), textWidth(font, clef.repeated(4)) - 1}) {
        TextCutter cutter;
        cutter.setFont(font);
        cutter.setText(text);
        cutter.setWidthLimit(widthLimit);
        EXPECT_LT(cutter.output().size(), text.size()) << widthLimit;
        // Each character takes two units and the output is a prefix of the text, so an odd length
        // would mean that half a pair was left at the end.
        EXPECT_EQ(cutter.output().size() % 2, 0) << widthLimit;
        EXPECT_TRUE(text.startsWith(cutter.output())) << widthLimit;
    }
}

// ---------------------------------------------------------------------------------------------
// IndicesSelection

using Indices = std::vector<int>;

void registerSelectionTypes() {
    // QSignalSpy stores signal arguments as QVariants and needs the vector's meta type to be
    // known, so tests call this before they create a spy. Repeated registration is harmless.
    qRegisterMetaType<std::vector<int>>();
}

// A selection reset to `current` with the further indices toggled on, in order.
std::unique_ptr<IndicesSelection> selectionOf(int current, const Indices& toggled = {},
                                              std::optional<std::size_t> sizeLimit = std::nullopt) {
    auto selection = std::make_unique<IndicesSelection>(sizeLimit);
    // Setting the current row selects it alone and makes it the anchor. Each row toggled on then
    // becomes the anchor in turn, so the last entry of `toggled` is where a range selection
    // starts.
    selection->setCurrentIndex(current);
    for (int index : toggled) {
        selection->addIndexToSelection(index);
    }
    return selection;
}

// Range selection needs a model for its number of rows; the texts are mere filler. The caller owns
// the model and must keep it alive while it passes the raw pointer.
std::unique_ptr<QStringListModel> listOfRows(int rows) {
    QStringList texts;
    for (int row = 0; row < rows; ++row) {
        texts << QString::number(row);
    }
    return std::make_unique<QStringListModel>(texts);
}

TEST(IndicesSelectionTest, StartsEmptyWithoutCurrentRow) {
    IndicesSelection selection;
    // -1 stands for "no row", both for the current row and for the anchor.
    EXPECT_EQ(selection.currentIndex(), -1);
    EXPECT_EQ(selection.anchorIndex(), -1);
    EXPECT_TRUE(selection.selectedIndices().empty());
}

TEST(IndicesSelectionTest, ToggleAddsAndRemovesButKeepsTheFirstIndex) {
    registerSelectionTypes();
    auto selection = selectionOf(2);
    ASSERT_EQ(selection->selectedIndices(), Indices({2}));
    QSignalSpy spy(selection.get(), &IndicesSelection::selectedIndicesChanged);

    // The current row can't be toggled off, so the selection keeps at least that row, and as
    // nothing changes there is no signal.
    selection->addIndexToSelection(2);
    EXPECT_EQ(selection->selectedIndices(), Indices({2}));
    EXPECT_EQ(spy.count(), 0);

    selection->addIndexToSelection(5);
    EXPECT_EQ(selection->selectedIndices(), Indices({2, 5}));
    EXPECT_EQ(selection->anchorIndex(), 5);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<std::vector<int>>(), Indices({2, 5}));

    // Toggling row 5 off removes the anchor, which falls back to the row that is now last in the
    // selection, 2.
    selection->addIndexToSelection(5);
    EXPECT_EQ(selection->selectedIndices(), Indices({2}));
    EXPECT_EQ(selection->anchorIndex(), 2);
    EXPECT_EQ(spy.count(), 2);
}

TEST(IndicesSelectionTest, ToggleStopsAtTheSizeLimit) {
    registerSelectionTypes();
    auto selection = selectionOf(0, {1}, 2);
    QSignalSpy spy(selection.get(), &IndicesSelection::selectedIndicesChanged);
    // With a limit of 2 and rows 0 and 1 selected, a third row is refused without a signal.
    // Removing a row still works at the limit, and once row 1 is gone, row 4 finds room.
    selection->addIndexToSelection(4);
    EXPECT_EQ(selection->selectedIndices(), Indices({0, 1}));
    EXPECT_EQ(spy.count(), 0);
    selection->addIndexToSelection(1);
    selection->addIndexToSelection(4);
    EXPECT_EQ(selection->selectedIndices(), Indices({0, 4}));
}

TEST(IndicesSelectionTest, RangeSelectionFromTheAnchor) {
    registerSelectionTypes();
    const auto model = listOfRows(10);
    struct Case {
        const char* name;
        int current;
        Indices toggled;
        std::optional<std::size_t> sizeLimit;
        std::vector<int> rangeEnds;
        Indices expected;
    };
    // A range starts over from the current row and adds the rows from the anchor to the end, in
    // walking order. In the flip case, {5, 6, 7} becomes {5, 4, 3}. With current row 4 and rows 5
    // and 3 toggled, the anchor is 3, so a range to 1 drops row 5 and gives {4, 3, 2, 1}. With ten
    // rows, index 10 is the first one outside, and a range to it leaves the current row alone.
    const std::vector<Case> cases = {
        {"upwards", 2, {}, std::nullopt, {6}, {2, 3, 4, 5, 6}},
        {"second range replaces the first", 2, {}, std::nullopt, {6, 4}, {2, 3, 4}},
        {"downwards", 5, {}, std::nullopt, {2}, {5, 4, 3, 2}},
        {"flip to the other side", 5, {}, std::nullopt, {7, 3}, {5, 4, 3}},
        {"from a toggled anchor", 1, {6}, std::nullopt, {8}, {1, 6, 7, 8}},
        {"current row is never dropped", 4, {5, 3}, std::nullopt, {1}, {4, 3, 2, 1}},
        {"stops at the size limit", 2, {}, 3, {8}, {2, 3, 4}},
        {"to beyond the rows selects nothing", 2, {}, std::nullopt, {10}, {2}},
        {"to a negative row selects nothing", 2, {}, std::nullopt, {-1}, {2}},
        {"anchor outside the rows selects nothing", -1, {}, std::nullopt, {3}, {-1}},
    };
    for (const Case& c : cases) {
        auto selection = selectionOf(c.current, c.toggled, c.sizeLimit);
        // The anchor must survive the ranges. If it moved to the end of the first range, the
        // second would start there and not replace the first.
        const int anchor = selection->anchorIndex();
        QSignalSpy spy(selection.get(), &IndicesSelection::selectedIndicesChanged);
        for (int end : c.rangeEnds) {
            selection->addManyIndicesToSelection(end, model.get());
        }
        EXPECT_EQ(selection->selectedIndices(), c.expected) << c.name;
        // There is one signal per call, including calls whose range is refused and whose selection
        // stays as it was.
        EXPECT_EQ(spy.count(), static_cast<int>(c.rangeEnds.size())) << c.name;
        EXPECT_EQ(selection->anchorIndex(), anchor) << c.name;
    }
}

TEST(IndicesSelectionTest, RangeSelectionWithoutModelSelectsNothing) {
    registerSelectionTypes();
    auto selection = selectionOf(2);
    QSignalSpy spy(selection.get(), &IndicesSelection::selectedIndicesChanged);
    selection->addManyIndicesToSelection(4, nullptr);
    // A missing model is treated like a range outside the rows: the current row remains, and the
    // signal is still sent.
    EXPECT_EQ(selection->selectedIndices(), Indices({2}));
    EXPECT_EQ(spy.count(), 1);
}

TEST(IndicesSelectionTest, SelectedRowsFollowMovedRows) {
    registerSelectionTypes();
    struct Case {
        const char* name;
        Indices selected; // first is the current row
        int from;
        int to;
        Indices expected;
    };
    // Moving row 1 to 4 shifts rows 2 to 4 up by one, so selected row 3 becomes 2; moving 4 to 1
    // shifts rows 1 to 3 down, so 3 becomes 4. The row at `to` is shifted too, but a selected row
    // at `from` keeps its number here, as in {1, 3, 5} to {1, 2, 5}: updateSelectedIndex is what
    // renumbers the moved row itself.
    const std::vector<Case> cases = {
        {"row passes downwards over a selected row", {3}, 1, 4, {2}},
        {"row passes upwards over a selected row", {3}, 4, 1, {4}},
        {"move beside the selection", {3}, 5, 7, {3}},
        {"ends of the moved range", {1, 3, 5}, 1, 3, {1, 2, 5}},
        {"several selected rows", {1, 3, 5}, 0, 3, {0, 2, 5}},
    };
    for (const Case& c : cases) {
        auto selection = selectionOf(c.selected.front(), Indices(c.selected.begin() + 1, c.selected.end()));
        QSignalSpy spy(selection.get(), &IndicesSelection::selectedIndicesChanged);
        selection->updateSelectedIndicesAfterMovement(c.from, c.to);
        EXPECT_EQ(selection->selectedIndices(), c.expected) << c.name;
        // The signal is sent even for the move beside the selection, which changes no number.
        EXPECT_EQ(spy.count(), 1) << c.name;
    }
}

TEST(IndicesSelectionTest, MovedSelectedRowIsReplacedInPlace) {
    registerSelectionTypes();
    auto selection = selectionOf(2, {5});
    QSignalSpy spy(selection.get(), &IndicesSelection::selectedIndicesChanged);

    // Row 5 was the anchor, so the anchor follows it to 7. The replaced row keeps its position in
    // the list, which matters because the order of the selected rows is visible to callers.
    selection->updateSelectedIndex(5, 7);
    EXPECT_EQ(selection->selectedIndices(), Indices({2, 7}));
    EXPECT_EQ(selection->anchorIndex(), 7);
    selection->updateSelectedIndex(2, 0);
    EXPECT_EQ(selection->selectedIndices(), Indices({0, 7}));
    EXPECT_EQ(selection->anchorIndex(), 7);
    EXPECT_EQ(spy.count(), 2);

    // Row 4 is not selected, so the call neither adds row 1 nor sends a signal.
    selection->updateSelectedIndex(4, 1);
    EXPECT_EQ(selection->selectedIndices(), Indices({0, 7}));
    EXPECT_EQ(spy.count(), 2);
}

TEST(IndicesSelectionTest, RemovedRowsAreDroppedAndTheRestRenumbered) {
    registerSelectionTypes();
    struct Case {
        const char* name;
        Indices selected; // first is the current row, last the anchor
        int removed;
        Indices expected;
        int expectedCurrent;
        int expectedAnchor;
        int signalCount;
    };
    // Selected rows above a removed selected row move down by one: {1, 3, 5} without 3 is {1, 4}.
    // A removed current row or anchor is replaced by the last row still selected, so without row 1
    // the selection is {2, 4} and row 4 becomes current. When nothing is left, both are -1.
    const std::vector<Case> cases = {
        {"selected row in the middle", {1, 3, 5}, 3, {1, 4}, 1, 5, 1},
        {"row that is not selected", {1, 3, 5}, 2, {1, 3, 5}, 1, 5, 0},
        {"anchor row", {1, 3, 5}, 5, {1, 3}, 1, 3, 1},
        // Only an anchor or current row that was removed moves; others keep their number.
        {"current row", {1, 3, 5}, 1, {2, 4}, 4, 5, 1},
        {"only row", {4}, 4, {}, -1, -1, 1},
    };
    for (const Case& c : cases) {
        // The first listed row becomes the current one and the rest are toggled on in order, which
        // makes the last the anchor.
        auto selection = selectionOf(c.selected.front(), Indices(c.selected.begin() + 1, c.selected.end()));
        QSignalSpy spy(selection.get(), &IndicesSelection::selectedIndicesChanged);
        selection->removeIndex(c.removed);
        EXPECT_EQ(selection->selectedIndices(), c.expected) << c.name;
        EXPECT_EQ(selection->currentIndex(), c.expectedCurrent) << c.name;
        EXPECT_EQ(selection->anchorIndex(), c.expectedAnchor) << c.name;
        EXPECT_EQ(spy.count(), c.signalCount) << c.name;
    }
}

TEST(IndicesSelectionTest, ResetKeepsTheCurrentRowAlone) {
    registerSelectionTypes();
    auto selection = selectionOf(3, {6, 8});
    QSignalSpy spy(selection.get(), &IndicesSelection::selectedIndicesChanged);
    // The anchor was 8, the last row toggled, and returns to the current row along with the
    // selection. Setting another current row below has the same effect for that row, hence two
    // signals.
    selection->resetSelection();
    EXPECT_EQ(selection->selectedIndices(), Indices({3}));
    EXPECT_EQ(selection->anchorIndex(), 3);
    selection->setCurrentIndex(7);
    EXPECT_EQ(selection->selectedIndices(), Indices({7}));
    EXPECT_EQ(selection->currentIndex(), 7);
    EXPECT_EQ(selection->anchorIndex(), 7);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(selection->isSelected(7));
    EXPECT_FALSE(selection->isSelected(3));
}

// ---------------------------------------------------------------------------------------------
// ListFilterModel

// Counts the rows tested, to see when the filter runs again.
class CountingListFilterModel : public ListFilterModel {
public:
    // Mutable because filterAcceptsRow is const and has to count.
    mutable int rowsTested = 0;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override {
        ++rowsTested;
        return ListFilterModel::filterAcceptsRow(sourceRow, sourceParent);
    }
};

const QStringList kRowTexts = {QStringLiteral("Solo Lead Tone"), QStringLiteral("Bass Boom"),
                               QStringLiteral("Clean Rhythm"), QStringLiteral("lead crunch")};

QStringList shownRows(const ListFilterModel& model) {
    QStringList rows;
    // The rows are read through the filter model, so the result shows both which rows passed and
    // in which order.
    for (int row = 0; row < model.rowCount(); ++row) {
        rows << model.getListItemName(row);
    }
    return rows;
}

TEST(ListFilterModelTest, EveryWordMustOccurInTheRow) {
    struct Case {
        const char* name;
        QString filter;
        Qt::CaseSensitivity sensitivity;
        QStringList expected;
    };
    // The search is split at blanks and tabs, and a row must contain every word, anywhere and in
    // any order. Without words there is nothing to fail, so blanks show all rows. "lead" differs
    // in case between the first and the last row, which is what separates the two sensitivities.
    const std::vector<Case> cases = {
        {"empty search", QString(), Qt::CaseInsensitive, kRowTexts},
        {"blanks only", QStringLiteral("  \t "), Qt::CaseInsensitive, kRowTexts},
        {"two words, any order", QStringLiteral("lead  solo"), Qt::CaseInsensitive, {kRowTexts[0]}},
        {"two words, case sensitive", QStringLiteral("lead  solo"), Qt::CaseSensitive, {}},
        {"leading and trailing blanks", QStringLiteral(" lead "), Qt::CaseInsensitive, {kRowTexts[0], kRowTexts[3]}},
        {"case sensitive word", QStringLiteral("lead"), Qt::CaseSensitive, {kRowTexts[3]}},
        {"inside a word", QStringLiteral("ass"), Qt::CaseInsensitive, {kRowTexts[1]}},
        {"one word missing", QStringLiteral("lead boom"), Qt::CaseInsensitive, {}},
    };
    for (const Case& c : cases) {
        QStringListModel source(kRowTexts);
        ListFilterModel model;
        model.setSourceModel(&source);
        // Set explicitly in each case, as a QSortFilterProxyModel is case sensitive by default.
        model.setFilterCaseSensitivity(c.sensitivity);
        model.setCustomFilter(c.filter);
        EXPECT_EQ(shownRows(model), c.expected) << c.name;
    }
}

TEST(ListFilterModelTest, ANewSearchRefiltersAndTheSameSearchDoesNot) {
    QStringListModel source(kRowTexts);
    CountingListFilterModel model;
    model.setSourceModel(&source);
    model.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QSignalSpy spy(&model, &ListFilterModel::customFilterChanged);

    model.setCustomFilter(QStringLiteral("lead"));
    // Asking for the row count comes before reading the counter, because the proxy model may
    // filter its rows as late as when they are first needed.
    EXPECT_EQ(model.rowCount(), 2);
    const int testedAfterFirst = model.rowsTested;
    EXPECT_GT(testedAfterFirst, 0);

    model.setCustomFilter(QStringLiteral("lead"));
    EXPECT_EQ(spy.count(), 1);
    // An unchanged counter shows that the repeated search did not run the filter again, which the
    // missing signal alone would not prove.
    EXPECT_EQ(model.rowsTested, testedAfterFirst);
    EXPECT_EQ(model.customFilter(), QStringLiteral("lead"));

    model.setCustomFilter(QString());
    EXPECT_EQ(model.rowCount(), kRowTexts.size());
    EXPECT_EQ(spy.count(), 2);
}

TEST(ListFilterModelTest, ItemNameIsReadFromTheFilteredRows) {
    QStringListModel source(kRowTexts);
    ListFilterModel model;
    model.setSourceModel(&source);
    model.setFilterCaseSensitivity(Qt::CaseInsensitive);
    // "m" occurs in "Bass Boom" and "Clean Rhythm", so filtered rows 0 and 1 are source rows 1 and
    // 2. Reading by source row would return the wrong names. Indices outside the filtered rows
    // give an empty string.
    model.setCustomFilter(QStringLiteral("m"));

    EXPECT_EQ(model.getListItemName(0), kRowTexts[1]);
    EXPECT_EQ(model.getListItemName(1), kRowTexts[2]);
    EXPECT_EQ(model.getListItemName(2), QString());
    EXPECT_EQ(model.getListItemName(-1), QString());
}

TEST(ListFilterModelTest, FilterReadsTheProxysFilterRole) {
    QStandardItemModel source;
    for (int row = 0; row < kRowTexts.size(); ++row) {
        auto* item = new QStandardItem(kRowTexts[row]);
        // The tool tips differ from the display texts, so a match on "tag2" proves that the filter
        // reads the chosen role. appendRow hands the item over to the source model, which deletes
        // it.
        item->setData(QStringLiteral("tag%1").arg(row), Qt::ToolTipRole);
        source.appendRow(item);
    }
    ListFilterModel model;
    model.setSourceModel(&source);
    model.setFilterRole(Qt::ToolTipRole);
    model.setCustomFilter(QStringLiteral("tag2"));
    ASSERT_EQ(model.rowCount(), 1);
    // The item name comes from the filter role as well, so the result is the tool tip and not the
    // display text.
    EXPECT_EQ(model.getListItemName(0), QStringLiteral("tag2"));
}

// ---------------------------------------------------------------------------------------------
// Biquad response helpers

constexpr float kNyquistHz = kResponseSampleRateHz / 2.0f;
// The level of a response of exactly zero; in the table of filter gains it also marks the cases
// that expect a zero.
constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();
constexpr float kButterworthQ = 0.70710678f;

TEST(BiquadResponseTest, UnitDelayPhasorTurnsOnceAroundTheCircle) {
    struct Case {
        float freqHz;
        std::complex<float> expected;
    };
    // A delay of one sample turns the phase backwards: a quarter turn to -j at half of Nyquist and
    // half a turn to -1 at Nyquist.
    const std::vector<Case> cases = {
        {0.0f, {1.0f, 0.0f}},
        {kNyquistHz / 2.0f, {0.0f, -1.0f}},
        {kNyquistHz, {-1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const std::complex<float> z = unitDelayPhasor(c.freqHz);
        EXPECT_NEAR(z.real(), c.expected.real(), 1e-6f) << c.freqHz;
        EXPECT_NEAR(z.imag(), c.expected.imag(), 1e-6f) << c.freqHz;
    }
    // Exact, without a tolerance, since the high pass at DC must cancel to exactly zero further
    // down.
    EXPECT_EQ(unitDelayPhasor(0.0f), std::complex<float>(1.0f, 0.0f));
}

TEST(BiquadResponseTest, MagnitudeInDecibels) {
    struct Case {
        std::complex<float> value;
        float expectedDb;
    };
    // The level is 20 * log10 of the magnitude: 3 + 4j has magnitude 5 and so 13.98 dB, and
    // halving the magnitude costs 6.02 dB.
    const std::vector<Case> cases = {
        {{1.0f, 0.0f}, 0.0f},
        {{0.0f, -10.0f}, 20.0f},
        {{3.0f, 4.0f}, 13.979400f},
        {{0.5f, 0.0f}, -6.0206f},
        {kDegenerateResponse, 21.583625f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(complexMagnitudeDb(c.value), c.expectedDb, 1e-4f) << c.value.real() << "," << c.value.imag();
    }
    // Compared for equality because a tolerance can't work here: the difference of two infinities
    // is not a number.
    EXPECT_EQ(complexMagnitudeDb({0.0f, 0.0f}), kMinusInfinity);
}

TEST(BiquadResponseTest, OnePoleFilters) {
    EXPECT_EQ(onePoleCoefficient(0.0f), 0.0f);
    for (float freqHz : {0.0f, 100.0f, 5000.0f, kNyquistHz}) {
        // A coefficient of 1 makes the low pass hand its input through unchanged, whatever the
        // frequency.
        const std::complex<float> response = onePoleLowPassResponse(freqHz, 1.0f);
        EXPECT_NEAR(response.real(), 1.0f, 1e-6f) << freqHz;
        EXPECT_NEAR(response.imag(), 0.0f, 1e-6f) << freqHz;
    }

    const float cutoffHz = 100.0f;
    const float c = onePoleCoefficient(cutoffHz);
    EXPECT_EQ(onePoleHighPassResponse(0.0f, c), std::complex<float>(0.0f, 0.0f));
    EXPECT_EQ(complexMagnitudeDb(onePoleHighPassResponse(0.0f, c)), kMinusInfinity);
    EXPECT_NEAR(complexMagnitudeDb(onePoleLowPassResponse(0.0f, c)), 0.0f, 1e-3f);
    // Far below the sample rate a one-pole section is about 3 dB down at its cutoff.
    EXPECT_NEAR(complexMagnitudeDb(onePoleLowPassResponse(cutoffHz, c)), -3.01f, 0.1f);
    EXPECT_NEAR(complexMagnitudeDb(onePoleHighPassResponse(cutoffHz, c)), -3.01f, 0.1f);
    // A decade above, the low pass falls by about 20 dB and the high pass is nearly flat.
    EXPECT_NEAR(complexMagnitudeDb(onePoleLowPassResponse(10.0f * cutoffHz, c)), -20.0f, 0.5f);
    EXPECT_NEAR(complexMagnitudeDb(onePoleHighPassResponse(10.0f * cutoffHz, c)), 0.0f, 0.1f);

    // With c = 0 the pole sits on the unit circle at DC.
    EXPECT_EQ(onePoleLowPassResponse(0.0f, 0.0f), kDegenerateResponse);
    // The fixed degenerate response is returned in place of a division by zero, so callers that
    // draw a curve get a finite value.
    EXPECT_EQ(onePoleHighPassResponse(0.0f, 0.0f), kDegenerateResponse);
}

TEST(BiquadResponseTest, FiltersHaveTheirDesignedGains) {
    struct Case {
        const char* name;
        // A function rather than a finished filter, so that the table stays copyable and each
        // filter is designed when its case runs.
        std::function<std::unique_ptr<BiQuad>()> make;
        float freqHz;
        float expectedDb; // kMinusInfinity: a zero of the filter, far below -60 dB
        float toleranceDb;
    };
    // At its cutoff a second-order section has the gain Q: 0.7071 gives -3.01 dB and 4 gives 12.04
    // dB. A shelf reaches half its gain in decibels at its own frequency, so the 6 dB shelf is at
    // 3 dB there.
    const std::vector<Case> cases = {
        {"high pass at DC", [] { return makeHighPassBiquad(1000.0f, kButterworthQ); }, 0.0f, kMinusInfinity, 0},
        {"high pass at cutoff", [] { return makeHighPassBiquad(1000.0f, kButterworthQ); }, 1000.0f, -3.01f, 0.02f},
        {"high pass at Nyquist", [] { return makeHighPassBiquad(1000.0f, kButterworthQ); }, kNyquistHz, 0.0f, 0.01f},
        {"low pass at DC", [] { return makeLowPassBiquad(1000.0f, kButterworthQ); }, 0.0f, 0.0f, 0.01f},
        {"low pass at cutoff", [] { return makeLowPassBiquad(1000.0f, kButterworthQ); }, 1000.0f, -3.01f, 0.02f},
        {"low pass at Nyquist", [] { return makeLowPassBiquad(1000.0f, kButterworthQ); }, kNyquistHz, kMinusInfinity,
         0},
        {"resonant low pass peaks near cutoff", [] { return makeLowPassBiquad(1000.0f, 4.0f); }, 1000.0f, 12.04f,
         0.05f},
        {"boost at its centre", [] { return makePeakBiquad(6.0f, 1000.0f, 1.0f); }, 1000.0f, 6.0f, 0.01f},
        {"boost at DC", [] { return makePeakBiquad(6.0f, 1000.0f, 1.0f); }, 0.0f, 0.0f, 0.01f},
        {"boost at Nyquist", [] { return makePeakBiquad(6.0f, 1000.0f, 1.0f); }, kNyquistHz, 0.0f, 0.01f},
        {"cut at its centre", [] { return makePeakBiquad(-9.0f, 250.0f, 8.0f); }, 250.0f, -9.0f, 0.01f},
        {"low shelf at DC", [] { return makeLowShelfBiquad(6.0f, 200.0f, kButterworthQ); }, 0.0f, 6.0f, 0.01f},
        {"low shelf at its frequency", [] { return makeLowShelfBiquad(6.0f, 200.0f, kButterworthQ); }, 200.0f, 3.0f,
         0.05f},
        {"low shelf at Nyquist", [] { return makeLowShelfBiquad(6.0f, 200.0f, kButterworthQ); }, kNyquistHz, 0.0f,
         0.01f},
        {"high shelf at DC", [] { return makeHighShelfBiquad(-6.0f, 5000.0f, kButterworthQ); }, 0.0f, 0.0f, 0.01f},
        {"high shelf at Nyquist", [] { return makeHighShelfBiquad(-6.0f, 5000.0f, kButterworthQ); }, kNyquistHz, -6.0f,
         0.01f},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<BiQuad> filter = c.make();
        const float gainDb = complexMagnitudeDb(biquadResponse(*filter, c.freqHz));
        // Rounding may leave a tiny remainder where the filter has its zero, so the gain can be a
        // large negative number or minus infinity. The bound accepts both, while a tolerance
        // around infinity would not.
        if (c.expectedDb == kMinusInfinity) {
            EXPECT_LT(gainDb, -60.0f) << c.name;
        } else {
            EXPECT_NEAR(gainDb, c.expectedDb, c.toleranceDb) << c.name;
        }
    }
}

TEST(BiquadResponseTest, FactoriesKeepTheLibrarysFrequencyLimit) {
    const std::vector<std::function<std::unique_ptr<DesignedBiQuad>()>> makers = {
        [] { return makeHighPassBiquad(30000.0f, 0.7f); },
        [] { return makeLowPassBiquad(kNyquistHz, 0.7f); },
        [] { return makePeakBiquad(3.0f, 25000.0f, 1.0f); },
        [] { return makeLowShelfBiquad(3.0f, 25000.0f, 0.7f); },
        [] { return makeHighShelfBiquad(3.0f, 25000.0f, 0.7f); },
    };
    for (std::size_t i = 0; i < makers.size(); ++i) {
        const std::unique_ptr<DesignedBiQuad> filter = makers[i]();
        // Whatever the request, Nyquist itself included, the stored frequency ends up strictly
        // below Nyquist and within 2 % of it, so getFreq need not return what was asked for.
        EXPECT_LT(filter->getFreq(), kNyquistHz) << i;
        EXPECT_GT(filter->getFreq(), 0.98f * kNyquistHz) << i;
        for (float freqHz : {0.0f, 1000.0f, 20000.0f}) {
            const std::complex<float> response = biquadResponse(*filter, freqHz);
            // Designs this close to Nyquist must still give usable numbers; an infinity or a NaN
            // here would spread through a whole cascade once the responses are multiplied.
            EXPECT_TRUE(std::isfinite(response.real()) && std::isfinite(response.imag())) << i << " at " << freqHz;
        }
    }
}

TEST(BiquadResponseTest, CascadeMultipliesStageResponses) {
    // Two Butterworth low-pass stages are 6 dB down at their cutoff, the same stage squared too.
    const auto stage = makeLowPassBiquad(2000.0f, kButterworthQ);
    const std::complex<float> once = biquadResponse(*stage, 2000.0f);
    // Multiplying complex responses adds their levels in decibels, so -3.01 dB twice is -6.02 dB.
    EXPECT_NEAR(complexMagnitudeDb(once * once), -6.02f, 0.03f);
    // A boost followed by the same cut is flat.
    const auto boost = makePeakBiquad(6.0f, 800.0f, 2.0f);
    const auto cut = makePeakBiquad(-6.0f, 800.0f, 2.0f);
    for (float freqHz : {50.0f, 600.0f, 800.0f, 1200.0f, 15000.0f}) {
        // With the same frequency and Q, a 6 dB boost and a 6 dB cut are reciprocals. The product
        // is therefore checked away from the centre at 800 Hz too, where a mismatch in bandwidth
        // would show.
        EXPECT_NEAR(complexMagnitudeDb(biquadResponse(*boost, freqHz) * biquadResponse(*cut, freqHz)), 0.0f, 0.01f)
            << freqHz;
    }
}

} // namespace
