/*
 * Checks the lookups of AssetsProvider, which turn a node id into image URLs, positions, label
 * styles and layout limits read from a JSON catalogue. One fixture loads a small hand-written
 * catalogue so that the fallback rules can be checked value by value; plain tests hand the
 * constructor unusable or badly typed files; a second fixture shares one provider over the
 * built-in catalogue. Warnings are observed through the log text, which the tests share, so a
 * check that a number of warnings was or was not added compares counts taken before and after.
 * Placeholder fallback can hide a missing record, and in the built-in tests the unchanged warning
 * count is what reveals one.
 */
#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Assets/AssetsProvider.h"
#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "LogTestSupport.h"
#include "TempDir.h"

#include <sys/stat.h>

namespace {

// A small catalogue that shows each fallback rule: a placeholder, a pedal with stepped controls,
// a record with alternatives and a record with a "parameters" object but no controls, label or
// position, and without footswitch or lamp of its own.
const char* const kFixtureCatalogue = R"json({
  "defaultKnobLayouts": {"noItems": {}, "twoRowsOfThree": {"rows": 2, "max": 3}, "rowsOnly": {"rows": 1}},
  "modules": {
    "ACD_PlaceholderBlock": {
      "static": "placeholder_block", "detailed": "placeholder_block_panel", "panelStyle": "Pedal",
      "indicator": {"type": "indicator_LED", "x": 590, "y": 1096},
      "footswitch": {"type": "footswitch_straight", "x": 318, "y": 1100},
      "parameters": {"x": 50, "y": 40, "horizontalSpacing": 270, "verticalSpacing": 28, "layout": "twoRowsOfThree",
                     "pageIndicatorOffset": 38,
                     "label": {"font": "Arial", "color": "#000000", "position": "below", "size": 40, "style": "Bold", "inset": 0},
                     "controls": {"param": {"asset": "knob_davies_pedal", "legend": "clock_dots_black_sm"}},
                     "order": ["param"]}
    },
    "ACD_Stepped": {
      "static": "stepped", "detailed": "stepped_panel", "panelStyle": "WidePedal", "tags": ["Fuzz", "Silicon"],
      "parameters": {"x": 62, "y": 51, "horizontalSpacing": 392, "verticalSpacing": -2, "layout": "twoRowsOfTwo",
                     "label": {"size": 48, "inset": 129},
                     "controls": {
                       "mode": {"asset": "knob_chickenhead_pedal", "legend": "multi_123456", "positions": "30,38,46,54,62,70"},
                       "gain": {"asset": "knob_chickenhead_pedal", "shadow_asset": "shadow_round", "is_label_hidden": true},
                       "switch": {"asset": "switch_toggle"},
                       "encoder": {"asset": "knob_synth_encoder", "positions": "1,2"}},
                     "order": ["mode", "gain", "switch"]}
    },
    "ACD_Alternatives": {
      "static": "alt_combo", "altStatic": "first,,second", "altDetailed": "", "altCab": "ACD_CabA,,ACD_CabB",
      "defaultCab": "ACD_CabA", "panelStyle": null,
      "parameters": {"x": 1}
    }
  }
})json";

// Gives each test its own folder and its own provider over kFixtureCatalogue, so expected values
// can be read off the JSON text above and do not move when the built-in catalogue changes.
class AssetsProviderFixture : public ::testing::Test {
protected:
    // The file has to be written before the provider is made: the constructor reads the catalogue
    // and throws CatalogueError when it cannot open it.
    void SetUp() override {
        const std::string path = dir_.write("catalogue.json", kFixtureCatalogue);
        provider_ = std::make_unique<AssetsProvider>(QFileInfo(QString::fromStdString(path)));
    }

    // Counts over the whole log text, which can already hold the same warning from an earlier test
    // or lookup. Take a count first and compare with it; an absolute number would depend on which
    // tests ran before.
    static int logCount(const QString& text) { return logFileText().count(text); }

    // Declared before provider_, so it is destroyed after it: members go in reverse order, and the
    // folder with the catalogue outlives the provider that read it.
    TempDir dir_;
    std::unique_ptr<AssetsProvider> provider_;
};

TEST_F(AssetsProviderFixture, RecordKeysFallBackToThePlaceholderAndOwnImagesDoNot) {
    const AssetsProvider& p = *provider_;
    // An image that comes from the record's own "static" or "detailed" key is the resource prefix
    // plus the name, with no file extension.
    EXPECT_EQ(p.staticImage("ACD_Stepped"), "qrc:/tarnapp-assets/stepped");
    EXPECT_EQ(p.detailedImage("ACD_Stepped"), "qrc:/tarnapp-assets/stepped_panel");
    EXPECT_EQ(p.panelStyle("ACD_Stepped"), "WidePedal");
    EXPECT_EQ(p.panelStyle("ACD_Alternatives"), "Pedal") << "a JSON null is not present";
    EXPECT_EQ(p.tags("ACD_Stepped"), (QStringList{"Fuzz", "Silicon"}));
    // Neither this record nor the placeholder has "tags", so the result is an empty list.
    EXPECT_TRUE(p.tags("ACD_Alternatives").isEmpty());
    EXPECT_TRUE(p.isComboImage("ACD_Alternatives"));
    EXPECT_FALSE(p.isComboImage("ACD_Stepped"));
    EXPECT_EQ(p.defaultCabinet("ACD_Alternatives"), "ACD_CabA");
    // The text is "ACD_CabA,,ACD_CabB"; the empty entry between the two commas is dropped, which
    // leaves two cabinets and not three.
    EXPECT_EQ(p.alternativeCabinets("ACD_Alternatives"), (QStringList{"ACD_CabA", "ACD_CabB"}));

    // Without footswitch and lamp of its own: the placeholder's images and places, but no
    // footswitch.
    EXPECT_FALSE(p.hasFootswitch("ACD_Stepped"));
    // Only a record with a footswitch of its own counts here. ACD_Stepped answers false, although
    // its footswitch image and position below still resolve through the placeholder, so a valid
    // image URL does not tell that the node has a footswitch.
    EXPECT_TRUE(p.hasFootswitch("ACD_PlaceholderBlock"));
    EXPECT_EQ(p.footswitchImage("ACD_Stepped"), "qrc:/assets/footswitches/footswitch_straight");
    EXPECT_EQ(p.footswitchPosition("ACD_Stepped"), QPoint(318, 1100));
    // The catalogue stores one indicator name, "indicator_LED"; the lamp state picks the suffix
    // _on or _off.
    EXPECT_EQ(p.indicatorImage("ACD_Stepped", true), "qrc:/indicators/indicator_LED_on");
    EXPECT_EQ(p.indicatorImage("ACD_Stepped", false), "qrc:/indicators/indicator_LED_off");
    EXPECT_EQ(p.indicatorPosition("ACD_Stepped"), QPoint(590, 1096));
}

TEST_F(AssetsProviderFixture, AlternativeImagesTakeTheFirstEntryWhenTheIndexIsOutOfRange) {
    const AssetsProvider& p = *provider_;
    struct Case {
        int index;
        const char* url;
    };
    // "first,,second" counts as two entries, because the empty one is skipped: index 1 is
    // "second". Indexes 5 and -1 lie outside 0 to 1 and take entry 0, so a stale or unset index
    // still shows an image of this node.
    for (const Case& c : std::vector<Case>{{0, "qrc:/tarnapp-assets/first"},
                                           {1, "qrc:/tarnapp-assets/second"},
                                           {5, "qrc:/tarnapp-assets/first"},
                                           {-1, "qrc:/tarnapp-assets/first"}}) {
        EXPECT_EQ(p.alternativeStaticImage("ACD_Alternatives", c.index), c.url) << "index " << c.index;
    }
    // An empty alternative list has no first entry to take. The result is the bare prefix, with
    // neither the placeholder's panel nor the record's main image put in its place.
    EXPECT_EQ(p.alternativeDetailedImage("ACD_Alternatives", 0), "qrc:/tarnapp-assets/");
}

TEST_F(AssetsProviderFixture, ParametersFallBackPerKeyButAPointAndTheControlsOnlyWhole) {
    const AssetsProvider& p = *provider_;
    EXPECT_EQ(p.parametersPosition("ACD_Stepped"), QPoint(62, 51));
    // The vertical spacing of -2 must come through unchanged: negative spacing is a valid value,
    // not a sign of a missing one.
    EXPECT_EQ(p.parameterSpacing("ACD_Stepped"), std::make_pair(392, -2));
    EXPECT_EQ(p.knobLayoutName("ACD_Stepped"), "twoRowsOfTwo");
    // ACD_Stepped has "parameters" but no "pageIndicatorOffset" in it, so this one key comes from
    // the placeholder while its neighbours stay the record's own.
    EXPECT_EQ(p.pageIndicatorOffset("ACD_Stepped"), 38);
    // The list is the "order" key as written. The control "encoder" is defined in "controls" but
    // not ordered, and so it does not appear; a new control needs an entry in both places to be
    // listed.
    EXPECT_EQ(p.parameterOrder("ACD_Stepped"), (QStringList{"mode", "gain", "switch"}));
    // The label falls back key by key.
    EXPECT_EQ(p.labelSize("ACD_Stepped"), 48);
    // Size 48 and inset 129 are the record's own; font, color, style and position below are absent
    // from its label and come from the placeholder's.
    EXPECT_EQ(p.labelInset("ACD_Stepped"), 129);
    EXPECT_EQ(p.labelFont("ACD_Stepped"), "Arial");
    EXPECT_EQ(p.labelColor("ACD_Stepped"), "#000000");
    EXPECT_EQ(p.labelStyle("ACD_Stepped"), "Bold");
    EXPECT_EQ(p.labelPosition("ACD_Stepped"), "below");

    // "parameters" with only an x: no point (y is missing), the rest and the controls from the
    // placeholder.
    EXPECT_EQ(p.parametersPosition("ACD_Alternatives"), QPoint(0, 0));
    // Spacing falls back even though the point does not: x without y gives (0, 0) above, never the
    // record's x paired with the placeholder's y of 40.
    EXPECT_EQ(p.parameterSpacing("ACD_Alternatives"), std::make_pair(270, 28));
    EXPECT_EQ(p.parameterOrder("ACD_Alternatives"), QStringList{"param"});
    // The record has no "controls" at all, so the placeholder's whole set applies and "param" is
    // found in it.
    EXPECT_EQ(p.parameterImage("ACD_Alternatives", "param"), "qrc:/assets/parameters/knob_davies_pedal");
    // A control record has no fallback of its own.
    EXPECT_EQ(p.legendImage("ACD_Stepped", "gain"), "");
    // An unknown control yields the bare parameter prefix, whereas a missing legend yields an
    // empty string. Code that tests for "no image" must compare with the right one of the two.
    EXPECT_EQ(p.parameterImage("ACD_Stepped", "nosuchcontrol"), "qrc:/assets/parameters/");
}

TEST_F(AssetsProviderFixture, ControlImages) {
    const AssetsProvider& p = *provider_;
    EXPECT_EQ(p.parameterImage("ACD_Stepped", "mode"), "qrc:/assets/parameters/knob_chickenhead_pedal");
    EXPECT_EQ(p.legendImage("ACD_Stepped", "mode"), "qrc:/assets/legends/multi_123456");
    EXPECT_EQ(p.legendShadowImage("ACD_Stepped", "gain"), "qrc:/assets/legends/shadow_round");
    EXPECT_EQ(p.legendShadowImage("ACD_Stepped", "mode"), "");
    EXPECT_TRUE(p.isLabelHidden("ACD_Stepped", "gain"));
    EXPECT_FALSE(p.isLabelHidden("ACD_Stepped", "mode"));
    // The number is padded to two digits: 7 becomes 07, 12 stays 12.
    EXPECT_EQ(AssetsProvider::mixerKnobImage(7), "qrc:/assets/parameters/knob_mixer_silver_07");
    EXPECT_EQ(AssetsProvider::mixerKnobImage(12), "qrc:/assets/parameters/knob_mixer_silver_12");
    // This and the calls below are static and take no catalogue, so they answer from the given
    // name alone. That is why ids such as ACD_BVShimmer can be asked about here although the
    // fixture has no record for them.
    EXPECT_EQ(AssetsProvider::blendKnobLegendImage("dualcabblend"), "qrc:/assets/legends/clock_dot_1_2");
    EXPECT_EQ(AssetsProvider::blendKnobLegendImage("blend"), "qrc:/assets/legends/clock_dot_l_r");
    EXPECT_EQ(AssetsProvider::labelShadowColor("ACD_Stepped"), QColor(80, 80, 80, 255));
    EXPECT_TRUE(AssetsProvider::labelShadowEnabled("ACD_BVShimmer"));
    EXPECT_TRUE(AssetsProvider::labelShadowEnabled("ACD_Ravell"));
    EXPECT_FALSE(AssetsProvider::labelShadowEnabled("ACD_VariFuzz"));
    EXPECT_FALSE(AssetsProvider::labelUppercase("ACD_SVTBlueLine"));
    EXPECT_FALSE(AssetsProvider::labelUppercase("ACD_SVTBlueLineCabIR"));
    EXPECT_TRUE(AssetsProvider::labelUppercase("ACD_VariFuzz"));
}

// A control's "positions" text is a list of image suffixes picked by index. A control without one
// gets the caller's number as suffix. The "encoder" control shows the exception: its asset takes
// no suffix even though it has the positions "1,2".
TEST_F(AssetsProviderFixture, PositionImagesUseThePositionListOrTheCallersNumber) {
    const AssetsProvider& p = *provider_;
    const QString knob = "qrc:/assets/parameters/knob_chickenhead_pedal_";
    // Entry 2, counted from 0, of "30,38,46,54,62,70" is 46.
    EXPECT_EQ(p.positionImage("ACD_Stepped", "mode", 2), knob + "46");
    // With a position list the last argument is the index and the number before it is ignored:
    // index 0 gives 30, and the 9 plays no part. For "gain" below, which has no list, it is the
    // other way round: the 11 becomes the suffix and the 3 is unused.
    EXPECT_EQ(p.positionImageForValue("ACD_Stepped", "mode", 9, 0), knob + "30");
    // Without positions: the caller's number, padded to two digits.
    EXPECT_EQ(p.positionImage("ACD_Stepped", "gain", 3), knob + "03");
    EXPECT_EQ(p.positionImageForValue("ACD_Stepped", "gain", 11, 3), knob + "11");
    // The two states of a switch map to the suffixes 00 and 02, not to 00 and 01.
    EXPECT_EQ(p.switchPositionImage("ACD_Stepped", "switch", false), "qrc:/assets/parameters/switch_toggle_00");
    EXPECT_EQ(p.switchPositionImage("ACD_Stepped", "switch", true), "qrc:/assets/parameters/switch_toggle_02");
    // An asset drawn without position suffix.
    EXPECT_EQ(p.positionImage("ACD_Stepped", "encoder", 1), "qrc:/assets/parameters/knob_synth_encoder");
}

TEST_F(AssetsProviderFixture, AnIndexBeyondThePositionsWarnsAndFallsBackToTheNumber) {
    const QString warning = "Invalid knob positions configuration for node: ACD_Stepped, parameter: mode";
    const int before = logCount(warning);
    struct Case {
        int index;
        const char* suffix;
    };
    // The list has six entries, so 5 is the last valid index and 6 is the first one beyond it. The
    // fallback pads 6 to 06; -1 already fills two characters and gets no zero.
    for (const Case& c : std::vector<Case>{{6, "06"}, {-1, "-1"}}) {
        EXPECT_EQ(provider_->positionImage("ACD_Stepped", "mode", c.index),
                  QString("qrc:/assets/parameters/knob_chickenhead_pedal_") + c.suffix)
            << "index " << c.index;
    }
    // Each of the two bad lookups logs its own warning; a repeated misuse is not folded into one
    // line.
    EXPECT_EQ(logCount(warning), before + 2);
}

TEST_F(AssetsProviderFixture, AMissingRecordWarnsOncePerLookupAndReadsThePlaceholder) {
    const AssetsProvider& p = *provider_;
    // The warning names the catalogue that was read.
    const QString warning =
        "No record for node: ACD_NoSuchModel in " + QString::fromStdString(dir_.file("catalogue.json"));
    const int before = logCount(warning);
    // The node's own image does not fall back, so a missing record gives the bare prefix. A caller
    // that wants something to draw uses staticImageOrPlaceholder, as in the next check.
    EXPECT_EQ(p.staticImage("ACD_NoSuchModel"), "qrc:/tarnapp-assets/");
    EXPECT_EQ(p.staticImageOrPlaceholder("ACD_NoSuchModel"), "qrc:/tarnapp-assets/placeholder_block");
    EXPECT_EQ(p.panelStyle("ACD_NoSuchModel"), "Pedal");
    EXPECT_EQ(p.parameterSpacing("ACD_NoSuchModel"), std::make_pair(270, 28));
    // Four lookups, four warnings. The spacing reads two keys and staticImageOrPlaceholder ends at
    // the placeholder's image, yet each of them adds just one.
    EXPECT_EQ(logCount(warning), before + 4);

    // An empty id is no node: no warning, placeholder values.
    const int warningsBefore = logCount("No record for node: ");
    EXPECT_EQ(p.panelStyle(""), "Pedal");
    EXPECT_EQ(p.parametersPosition(""), QPoint(50, 40));
    // Counts the warning text without an id, so a warning for the empty id would be noticed
    // whatever follows the colon.
    EXPECT_EQ(logCount("No record for node: "), warningsBefore);
}

TEST_F(AssetsProviderFixture, KnobLayoutLimitsWithoutAValueAreUnlimited) {
    struct Case {
        const char* layout;
        std::pair<int, int> limits;
    };
    // A missing "rows" or "max" reads as INT_MAX, each for itself: "rowsOnly" keeps its 1 and only
    // the second limit opens up. A layout name that is not in the catalogue behaves like
    // "noItems", without an error.
    for (const Case& c : std::vector<Case>{{"twoRowsOfThree", {2, 3}},
                                           {"noItems", {INT_MAX, INT_MAX}},
                                           {"rowsOnly", {1, INT_MAX}},
                                           {"noSuchLayout", {INT_MAX, INT_MAX}}}) {
        EXPECT_EQ(provider_->layoutRowLimits(c.layout), c.limits) << c.layout;
    }
}

TEST(AssetsProvider, AssetFileExistsLooksTheResourceUp) {
    // The bare prefix is what staticImage returns for a record without an image, so it must not
    // pass for an existing file.
    EXPECT_FALSE(AssetsProvider::assetFileExists("qrc:/tarnapp-assets/"));
    EXPECT_TRUE(AssetsProvider::assetFileExists("qrc:/tarnapp-assets/metadata/RUVO_extender.json"));
    EXPECT_FALSE(AssetsProvider::assetFileExists("qrc:/tarnapp-assets/no_such_image"));
}

// A catalogue file that cannot be used is refused with its path and the reason, never read as an
// empty catalogue.
TEST(AssetsProvider, AGivenCatalogueThatCannotBeUsedIsRefusedNamingFileAndReason) {
    const TempDir dir;
    // A FIFO without a writer, an endless device and an oversized file end at once, unread.
    ASSERT_EQ(::mkfifo(dir.file("pipe.json").c_str(), 0600), 0);
    dir.write("huge.json", "");
    // One byte over the limit is enough to be refused. Resizing extends the empty file without the
    // test having to write that much data.
    std::filesystem::resize_file(dir.file("huge.json"), AssetsProvider::kMaxCatalogueFileBytes + 1);
    struct Case {
        std::string file;
        const char* expected;
    };
    // Texts that end in a colon and a space leave the reason open, since only the start of the
    // message is compared. The offset in the broken case is the place where parsing stopped: the
    // text is 12 characters long, so it ran out at 12. The deep case nests 1000 arrays against a
    // limit of 16 levels.
    const std::vector<Case> cases{
        {dir.file("missing.json"), "AssetsProvider: cannot open assets json %1: No such file or directory"},
        {dir.file("pipe.json"), "AssetsProvider: cannot open assets json %1: "},
        {"/dev/zero", "AssetsProvider: cannot open assets json %1: "},
        {dir.file("huge.json"), "AssetsProvider: cannot open assets json %1: "},
        {dir.file(""), "AssetsProvider: cannot open assets json %1: "},
        {dir.write("empty.json", ""), "AssetsProvider: cannot parse assets json %1: illegal value at offset 0"},
        {dir.write("broken.json", "{\"modules\": "),
         "AssetsProvider: cannot parse assets json %1: unterminated object at offset 12"},
        {dir.write("list.json", "[1, 2]"), "AssetsProvider: cannot parse assets json %1: not a JSON object"},
        // Parsed, but not a catalogue.
        {dir.write("nomodules.json", "{}"),
         "AssetsProvider: cannot parse assets json %1: \"modules\" is not an object"},
        {dir.write("modulelist.json", R"({"modules": [{"static": "a"}]})"),
         "AssetsProvider: cannot parse assets json %1: \"modules\" is not an object"},
        {dir.write("textrecord.json", R"({"modules": {"ACD_Good": {}, "ACD_Text": "static"}})"),
         "AssetsProvider: cannot parse assets json %1: \"modules\" record \"ACD_Text\" is not an object"},
        {dir.write("layouts.json", R"({"modules": {}, "defaultKnobLayouts": {"rows": 2}})"),
         "AssetsProvider: cannot parse assets json %1: \"defaultKnobLayouts\" record \"rows\" is not an object"},
        {dir.write("deep.json", R"({"modules": {}, "deep": )" + std::string(1000, '[') + std::string(1000, ']') + "}"),
         "AssetsProvider: cannot parse assets json %1: nested deeper than 16 levels"},
    };
    for (const Case& c : cases) {
        // The messages name the absolute path, so the expected text is filled in with the same
        // form of it.
        const QString path = QFileInfo(QString::fromStdString(c.file)).absoluteFilePath();
        try {
            const AssetsProvider provider{QFileInfo(path)};
            // Reached only when the constructor accepted the file. The failure is recorded without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.file << ": no exception";
        } catch (const CatalogueError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QString::fromLatin1(c.expected).arg(path)))
                << c.file << ": " << error.what();
        }
    }
}

// A given catalogue whose fields have the wrong type is still used (those fields read as empty),
// but each such field is named once, at load, with its record; a catalogue of the right types,
// nulls included, gets no such word.
TEST(AssetsProvider, AGivenCatalogueNamesEachWrongTypedFieldOnceAtLoad) {
    const TempDir dir;
    const QString wrong = QString::fromStdString(dir.write("wrong.json", R"json({
  "defaultKnobLayouts": {"oneRow": {"rows": "1", "max": 6}},
  "modules": {
    "ACD_Good": {"static": "good", "tags": [], "panelStyle": null, "parameters": {"x": -3, "order": ["gain"]}},
    "ACD_Wrong": {
      "static": 5, "tags": ["Fuzz", 3], "footswitch": {"type": "footswitch_straight", "x": "318", "y": 1.5},
      "indicator": "indicator_LED",
      "parameters": {"label": {"size": "40", "font": "Arial"}, "order": "gain",
                     "controls": {"gain": {"asset": "knob", "is_label_hidden": "yes"}, "level": "knob"}}
    }
  }
})json"));
    const QString fine = QString::fromStdString(dir.write("fine.json", kFixtureCatalogue));
    const QString prefix = QStringLiteral("[Generic] [warning] Assets catalogue ");
    // The field is given as a dotted path from its record, such as parameters.label.size. An array
    // with one wrong element, like the tags ["Fuzz", 3], is reported as one field. The number 1.5
    // is no integer, while the -3 and the null in ACD_Good are accepted.
    const QStringList expected{
        "\"modules\" record \"ACD_Wrong\": field \"static\" is not a string",
        "\"modules\" record \"ACD_Wrong\": field \"tags\" is not an array of strings",
        "\"modules\" record \"ACD_Wrong\": field \"footswitch.x\" is not an integer",
        "\"modules\" record \"ACD_Wrong\": field \"footswitch.y\" is not an integer",
        "\"modules\" record \"ACD_Wrong\": field \"indicator\" is not an object",
        "\"modules\" record \"ACD_Wrong\": field \"parameters.label.size\" is not an integer",
        "\"modules\" record \"ACD_Wrong\": field \"parameters.controls.gain.is_label_hidden\" is not a bool",
        "\"modules\" record \"ACD_Wrong\": field \"parameters.controls.level\" is not an object",
        "\"modules\" record \"ACD_Wrong\": field \"parameters.order\" is not an array of strings",
        "\"defaultKnobLayouts\" record \"oneRow\": field \"rows\" is not an integer",
    };
    const int before = logFileText().count(prefix);
    const AssetsProvider provider{QFileInfo(wrong)};
    // The number 5 is not turned into text: the field reads as empty and only the prefix is left.
    EXPECT_EQ(provider.staticImage(QStringLiteral("ACD_Wrong")), AssetsConstants::kImagePrefix);
    // The text "318" is not converted to a number either. This catalogue has no placeholder
    // record, so no other value can step in and the point is (0, 0).
    EXPECT_EQ(provider.footswitchPosition(QStringLiteral("ACD_Wrong")), QPoint(0, 0));
    // Read after the two lookups on purpose: if reading a wrong field warned again, the counts of
    // exactly one below would fail.
    const QString log = logFileText();
    for (const QString& problem : expected) {
        EXPECT_EQ(log.count(prefix + QFileInfo(wrong).absoluteFilePath() + ": " + problem + "\r\n"), 1)
            << problem.toStdString();
    }
    // The total shows that nothing beyond the expected list was logged, so ACD_Good and the
    // correctly typed fields of ACD_Wrong drew no warning.
    EXPECT_EQ(log.count(prefix), before + expected.size()) << log.toStdString();

    const AssetsProvider fineProvider{QFileInfo(fine)};
    EXPECT_EQ(logFileText().count(prefix), before + expected.size());
}

// The built-in catalogue: the placeholder and knob layouts that every record leans on, a record
// for every node the chain can hold, and panels that lay out the model's real controls.
class BuiltInCatalogue : public ::testing::Test {
protected:
    // The built-in catalogue is loaded once for the whole suite. Sharing is possible because the
    // tests only query the provider; a test that changed it would affect those that run after it.
    static void SetUpTestSuite() { provider_ = new AssetsProvider(); }
    static void TearDownTestSuite() {
        delete provider_;
        // Cleared so that no dangling pointer remains between the end of the suite and a repeated
        // run, which calls SetUpTestSuite again.
        provider_ = nullptr;
    }
    static AssetsProvider* provider_;
};
AssetsProvider* BuiltInCatalogue::provider_ = nullptr;

TEST_F(BuiltInCatalogue, LoadsAndLogsItsPath) {
    // The line is written while SetUpTestSuite constructs the provider, before this body runs, so
    // there is no earlier count to compare with.
    EXPECT_TRUE(logFileText().contains("QJsonDocument (:/tarnapp-assets/metadata/RUVO_extender.json) init success"));
}

TEST_F(BuiltInCatalogue, PlaceholderRecordAndKnobLayouts) {
    const AssetsProvider& p = *provider_;
    const QString id = "ACD_PlaceholderBlock";
    EXPECT_EQ(p.staticImage(id), "qrc:/tarnapp-assets/placeholder_block");
    EXPECT_EQ(p.detailedImage(id), "qrc:/tarnapp-assets/placeholder_block_panel");
    EXPECT_EQ(p.panelStyle(id), "Pedal");
    EXPECT_EQ(p.indicatorPosition(id), QPoint(590, 1096));
    EXPECT_EQ(p.footswitchPosition(id), QPoint(318, 1100));
    EXPECT_EQ(p.parametersPosition(id), QPoint(50, 40));
    EXPECT_EQ(p.parameterSpacing(id), std::make_pair(270, 28));
    EXPECT_EQ(p.knobLayoutName(id), "twoRowsOfThree");
    EXPECT_EQ(p.pageIndicatorOffset(id), 38);
    EXPECT_EQ(p.labelSize(id), 40);
    EXPECT_EQ(p.parameterOrder(id), QStringList{"param"});
    EXPECT_EQ(p.legendImage(id, "param"), "qrc:/assets/legends/clock_dots_black_sm");

    struct Layout {
        const char* name;
        int rows;
        int max;
    };
    // The limits cannot be derived from the names: "oneRow" allows 6 controls and "oneRowEq" 10.
    // "noItems" sets no limits and so reads as unlimited in both.
    const std::vector<Layout> layouts{
        {"noItems", INT_MAX, INT_MAX}, {"oneRow", 1, 6},        {"oneRowOfFour", 1, 4},   {"oneRowOfSeven", 1, 7},
        {"oneRowEq", 1, 10},           {"twoRowsOfOne", 2, 1},  {"twoRowsOfTwo", 2, 2},   {"twoRowsOfThree", 2, 3},
        {"twoRowsOfFour", 2, 4},       {"twoRowsOfFive", 2, 5}, {"twoRowsOfSix", 2, 6},   {"twoRowsOfSeven", 2, 7},
        {"twoRowsOfEight", 2, 8},      {"twoRowsOfNine", 2, 9}, {"threeRowsOfOne", 3, 1}, {"fourRowsOfThree", 4, 3}};
    for (const Layout& layout : layouts) {
        EXPECT_EQ(p.layoutRowLimits(layout.name), std::make_pair(layout.rows, layout.max)) << layout.name;
    }
}

TEST_F(BuiltInCatalogue, EveryNodeKindHasARecordWhosePanelNamesItsControls) {
    const AssetsProvider& p = *provider_;
    const int warningsBefore = logFileText().count("No record for node: ");
    // The non-model nodes, and models of each category of the model catalogue.
    for (const char* node : {"null", "split1", "split2", "split3", "mix1", "mix2", "mix3"}) {
        EXPECT_EQ(p.knobLayoutName(node), "noItems") << node;
        EXPECT_TRUE(p.parameterOrder(node).isEmpty()) << node;
    }
    // A null panelStyle or someControl means that this check is skipped for the model; the checks
    // on its order and images still apply.
    struct Model {
        const char* id;
        const char* panelStyle;
        const char* someControl;
    };
    const std::vector<Model> models{
        {"ACD_AC30Brilliant", "Head", "treble"}, {"ACD_VariFuzz", "Pedal", "inputfiltermode"},
        {"ACD_BVShimmer", nullptr, nullptr},     {"ACD_Ravell", nullptr, nullptr},
        {"ACD_SVTBlueLine", nullptr, nullptr},   {"ACD_SVTBlueLineCabIR", "Combo", nullptr},
        {"ACD_Ampeg810E", "IR", nullptr},        {"ACD_TenBandEQMono", "WideEQ", nullptr}};
    for (const Model& model : models) {
        if (model.panelStyle != nullptr) {
            EXPECT_EQ(p.panelStyle(model.id), model.panelStyle) << model.id;
        }
        const QStringList order = p.parameterOrder(model.id);
        EXPECT_FALSE(order.contains("bypass")) << model.id << ": the bypass is the footswitch, not a knob";
        for (const QString& control : order) {
            // The bare prefix is what parameterImage gives for a control without an asset, so any
            // other result means that the ordered control has one.
            EXPECT_NE(p.parameterImage(model.id, control), "qrc:/assets/parameters/")
                << model.id << " control " << control.toStdString() << " has no image";
        }
        if (model.someControl != nullptr) {
            EXPECT_TRUE(order.contains(model.someControl)) << model.id;
        }
        EXPECT_EQ(p.staticImageOrPlaceholder(model.id), "qrc:/tarnapp-assets/placeholder_block") << model.id;
    }
    // The lookups above would also succeed for a missing record, by way of the placeholder. The
    // unchanged count is what proves that these nodes and models have records of their own.
    EXPECT_EQ(logFileText().count("No record for node: "), warningsBefore);
}

// Every record of the generated catalogue: a knob layout that exists, and an image for every
// control it orders.
TEST_F(BuiltInCatalogue, EveryRecordUsesADefinedLayoutAndGivesEveryOrderedControlAnImage) {
    // The raw file is parsed here to get the list of record ids; the values themselves are then
    // asked of the provider, fallback included.
    QFile file(AssetsConstants::kBuiltInCatalogue);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject layouts = root["defaultKnobLayouts"].toObject();
    const QJsonObject modules = root["modules"].toObject();
    // Without a lower bound an empty or unread "modules" object would let the loop pass with
    // nothing checked.
    EXPECT_GE(modules.size(), 8);
    for (const QString& id : modules.keys()) {
        EXPECT_TRUE(layouts.contains(provider_->knobLayoutName(id))) << id.toStdString();
        for (const QString& control : provider_->parameterOrder(id)) {
            // Looks at the raw "asset" value instead of the finished URL, so a control whose asset
            // is missing or not a string fails here directly.
            EXPECT_TRUE(provider_->controlValue(id, control, "asset").isString())
                << id.toStdString() << " control " << control.toStdString();
        }
    }
}

TEST_F(BuiltInCatalogue, EveryModelOfTheModelDatabaseHasARecord) {
    const int warningsBefore = logFileText().count("No record for node: ");
    int models = 0;
    for (const acd::ModelDefinition* model : acd::builtInModelDefinitions()) {
        // rfind with start position 0 can match only at the beginning, which makes this a prefix
        // test: "ACD_VariFuzz" passes, an id with ACD_ further in does not.
        if (model->modelId.rfind("ACD_", 0) == 0) { // the fallback unit is no model of a block
            ++models;
            // Called only for its side effect: a lookup of an id without a record logs the warning
            // that is counted below. The returned style does not matter.
            provider_->panelStyle(QString::fromStdString(model->modelId));
        }
    }
    // Guards against a database that yields no matching ids, for which the unchanged warning count
    // would prove nothing.
    EXPECT_GT(models, 0);
    EXPECT_EQ(logFileText().count("No record for node: "), warningsBefore);
}

TEST_F(BuiltInCatalogue, VariFuzzStepsThroughItsFilterModes) {
    const AssetsProvider& p = *provider_;
    EXPECT_EQ(p.positionImage("ACD_VariFuzz", "inputfiltermode", 2),
              "qrc:/assets/parameters/knob_chickenhead_pedal_46");
    // Index 6 lies beyond the mode's position list, so the number itself becomes the suffix 06 and
    // the warning checked next is logged.
    EXPECT_EQ(p.positionImage("ACD_VariFuzz", "inputfiltermode", 6),
              "qrc:/assets/parameters/knob_chickenhead_pedal_06");
    EXPECT_TRUE(logFileText().contains(
        "Invalid knob positions configuration for node: ACD_VariFuzz, parameter: inputfiltermode"));
    EXPECT_EQ(p.parameterOrder("ACD_VariFuzz"), (QStringList{"gain", "level", "inputfiltermode"}));
    EXPECT_EQ(p.tags("ACD_VariFuzz"), (QStringList{"Fuzz", "Silicon"}));
}

} // namespace
