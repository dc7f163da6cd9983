// The parts of the window model: the control tables, the pictures, the data-file
// chooser's memory and the controls' state with its check that a control can act.
#include "model_window.h"

#include "common/text1254.h"
#include "edition.h"
#include "window/captions.h"
#include "window/data_file_chooser.h"
#include "window/window_controls.h"

#include <set>

namespace tarvel::test {
namespace {

// Compares a child's rectangle with its parent's in the parent's own coordinates, so only the
// parent's width and height count; for example a child at left 900 and width 100 in a parent 1000
// wide ends exactly at 1000 and passes.
bool inside(const TwipsRect& child, const TwipsRect& parent)
{
    return child.left >= 0 && child.top >= 0 && child.left + child.width <= parent.width &&
           child.top + child.height <= parent.height;
}

TEST(ControlTables, NamesParentsPlacesAndCaptions)
{
    // The same checks run on the main window's table and the about box's table, and the trace
    // names whichever form failed.
    for (const FormTable* table : {&mainWindowTable(), &aboutBoxTable()}) {
        SCOPED_TRACE(std::string(table->form.name));
        std::set<std::string_view> seen;
        for (const ControlRow& c : table->controls) {
            SCOPED_TRACE(std::string(c.name));
            // A second row with a name already seen makes insert report false.
            EXPECT_TRUE(seen.insert(c.name).second) << "one row per name";
            if (c.parent.empty()) continue;
            // Rows must list a parent before its children, so a name is only in the set once its
            // row has been passed.
            EXPECT_TRUE(seen.contains(c.parent)) << "the parent comes first";
            const ControlRow* parent = findControl(*table, c.parent);
            // The assertion stops this table's loop before a null parent would be read on the next
            // line.
            ASSERT_NE(parent, nullptr);
            EXPECT_TRUE(parent->kind == ControlKind::Frame || parent->kind == ControlKind::Picture);
            // The panel's groups stand where the design puts them (the maker Nanhao's
            // reach past its right edge); the controls of a group lie within it.
            if (c.parent != "Frame4") {
                EXPECT_TRUE(inside(c.rect, parent->rect)) << "within its frame";
            }
        }
        // An empty default-button name means the form has none, so only a name that is set must
        // match a row.
        if (!table->form.defaultButton.empty()) {
            EXPECT_NE(findControl(*table, table->form.defaultButton), nullptr);
        }
    }
    // Every caption of the language table has its control.
    for (const CaptionRow& row : kCaptions)
        if (row.control != kWindowControl) {
            // Rows for the window itself are skipped because the window has no row among the
            // controls.
            EXPECT_NE(findControl(mainWindowTable(), row.control), nullptr) << row.control;
        }

    // Each group of options (the options of one frame) has two members at least.
    std::map<std::string_view, int> options;
    // Options are grouped by their parent's name, so each frame that holds options counts as one
    // group.
    for (const ControlRow& c : mainWindowTable().controls)
        if (c.kind == ControlKind::Option) ++options[c.parent];
    for (const auto& [frame, count] : options) EXPECT_GE(count, 2) << frame;
    // Eight frames hold options, and each has at least two of them.
    EXPECT_EQ(options.size(), 8u);
}

TEST(ControlTables, EditionsDifferWhereTheyShould)
{
    const FormTable& t = mainWindowTable();
    // The form's design width and the width the window actually uses are equal only in the older
    // edition.
    EXPECT_EQ(t.form.width, kOlderEdition ? 14385 : 17550);
    EXPECT_EQ(activeWindowWidth(), kOlderEdition ? 14385 : 11880);
    EXPECT_EQ(findControl(t, "Text14") != nullptr, !kOlderEdition) << "the older edition prints into Picture3";
    EXPECT_EQ(findControl(t, "WebBrowser1") != nullptr, kOlderEdition);
    EXPECT_EQ(findControl(t, "Frame14")->text, kOlderEdition ? "Cetvel" : "Alan Adları");
    // A few design places and looks.
    const ControlRow* read = findControl(t, "Command1");
    EXPECT_EQ(read->rect, (TwipsRect{4800, 5640, 1095, 495}));
    EXPECT_TRUE(read->has(kDefaultButton));
    EXPECT_TRUE(findControl(t, "Command12")->has(kCancelButton));
    EXPECT_TRUE(findControl(t, "Command12")->has(kDisabled));
    EXPECT_EQ(findControl(t, "Text13")->maxLength, 3);
    EXPECT_EQ(findControl(t, "Label8")->background, kPaleYellow);
    // A left edge equal to the form's width puts the panel just past the window's right edge.
    EXPECT_EQ(findControl(t, "Frame4")->rect.left, t.form.width) << "outside the window until opened";
    EXPECT_EQ(findControl(t, "Combo3")->items.size(), 6u);
    EXPECT_GT(findControl(aboutBoxTable(), "Text1")->text.size(), 2400u);
}

TEST(Pictures, PlotClearAndPointsOutside)
{
    // Sizes are given in twips at 15 to a pixel, so 1575 by 2295 gives 105 by 153 pixels.
    PixelPicture p(1575, 2295, kWhite);
    EXPECT_EQ(p.width(), 105);
    EXPECT_EQ(p.height(), 153);
    // Twips (150, 210) fall on pixel column 10 and row 14, which is index 14 * 105 + 10 = 1480
    // below.
    p.plot(150, 210, Rgb{16, 4, 230});
    p.plot(-30, 99999, kBlack); // outside: not drawn, no fault
    // x 1575 is pixel column 105, one past the last column, so nothing is drawn and the drawn
    // count stays at 1.
    p.plot(1575, 0, kBlack);
    Rgb c;
    ASSERT_TRUE(p.pointAt(150, 210, c));
    EXPECT_EQ(c, (Rgb{16, 4, 230}));
    EXPECT_EQ(p.pixels()[14 * 105 + 10], 0xFF1004E6u) << "0xFFRRGGBB, rows from the top";
    EXPECT_EQ(p.drawnPoints(), 1);
    EXPECT_FALSE(p.pointAt(1575, 0, c));
    p.clear();
    EXPECT_EQ(p.drawnPoints(), 0);
}

TEST(Pictures, ResultPrintedWithAndWithoutRulerLines)
{
    // 7935 by 4935 twips gives 529 by 329 pixels.
    PixelPicture p(7935, 4935, kCyan);
    // Both the pair CR LF and a lone CR end a line.
    printResult(p, "AB\r\nC D\rŞ"_cp, false);
    EXPECT_EQ(p.printedLines(), (std::vector<std::string>{"AB", "C D", "Ş"}));
    EXPECT_EQ(p.drawnPoints(), 0) << "the characters are the view's to draw";

    printResult(p, "AB\r", true);
    EXPECT_EQ(p.printedLines(), (std::vector<std::string>{"AB"})) << "an ending line break starts no line";
    const Rgb ruler{0, 192, 192};
    Rgb c;
    // Ruler lines stand 150 twips apart from 135 to 7485, which makes (7485 - 135) / 150 + 1 = 50
    // lines.
    for (int x : {135, 285, 435, 7485}) {
        // y 4920 is pixel row 328, the last row, so each line runs the full height.
        for (int y : {0, 2400, 4920}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            ASSERT_TRUE(p.pointAt(x, y, c));
            EXPECT_EQ(c, ruler);
        }
    }
    ASSERT_TRUE(p.pointAt(7635, 2400, c));
    EXPECT_EQ(c, kCyan) << "no line beyond 7500";
    // x 210 lies halfway between the lines at 135 and 285.
    ASSERT_TRUE(p.pointAt(210, 4000, c));
    EXPECT_EQ(c, kCyan) << "nothing between the lines";
    EXPECT_EQ(p.drawnPoints(), 50 * 329) << "fifty lines of one pixel from the top to 4935";

    printResult(p, "", false);
    EXPECT_EQ(p.drawnPoints(), 0) << "the next sheet clears the picture first";
    EXPECT_TRUE(p.printedLines().empty());
}

TEST(DataFileChooserTest, RemembersTheLastNameAndRefusesLongOnes)
{
    DataFileChooser chooser;
    chooser.setStartFolder("/programs/tarvel");
    std::vector<OpenFileRequest> seen;
    // The blanks around the chosen name are trimmed before it is returned and remembered.
    std::optional<std::filesystem::path> answer = std::filesystem::path("  /data/exam.dat  ");
    const DataFileChooser::Show show = [&](const OpenFileRequest& r) {
        seen.push_back(r);
        return answer;
    };
    const std::vector<FileFilter> filters{{"Veri Dosyaları", "*.dat; *.txt"}};
    EXPECT_EQ(chooser.ShowOpen(show, "Dosya Aç", {}, filters), "/data/exam.dat") << "blanks around it go";
    EXPECT_EQ(seen.back().start, "/programs/tarvel");
    EXPECT_EQ(seen.back().title, "Dosya Aç");
    EXPECT_EQ(seen.back().filters.size(), 1u);

    answer.reset();
    // Cancel returns an empty path.
    EXPECT_EQ(chooser.ShowOpen(show, "Dosya Aç", {}, filters), "");
    EXPECT_EQ(seen.back().start, "/data/exam.dat") << "the second opens at the last name";
    EXPECT_EQ(chooser.FileName(), "/data/exam.dat") << "Cancel keeps it";
    EXPECT_EQ(chooser.ShowOpen(show, "t", "/elsewhere", filters), "");
    EXPECT_EQ(seen.back().start, "/elsewhere") << "a folder given wins";

    const std::string base = "/d/";
    // "/d/" plus kMaxName - 3 letters comes to exactly kMaxName characters, which is still
    // accepted.
    answer = base + std::string(DataFileChooser::kMaxName - base.size(), 'a');
    EXPECT_EQ(chooser.ShowOpen(show, "t", {}, filters), *answer) << "254 characters fit";
    answer = base + std::string(DataFileChooser::kMaxName + 1 - base.size(), 'b');
    // One character over the limit gives an empty result and leaves the name remembered from the
    // previous call.
    EXPECT_EQ(chooser.ShowOpen(show, "t", {}, filters), "");
    EXPECT_EQ(chooser.FileName().string().size(), 254u);
    // A trailing NUL character is dropped from the chosen name.
    answer = std::string("/data/x.dat") + '\0';
    EXPECT_EQ(chooser.ShowOpen(show, "t", {}, filters), "/data/x.dat") << "an ending NUL goes";
}

TEST(WindowControlsTest, OptionsAreExclusiveWithinTheirFrameAndCanActClimbsTheFrames)
{
    RecordingView view;
    WindowControls controls(mainWindowTable(), view);
    // Option2(4) and Option2(5) share Frame5, while Option2(0) sits in another frame, so selecting
    // it leaves Option2(4) checked.
    controls.selectOption("Option2(4)");
    controls.selectOption("Option2(0)"); // another frame's group
    EXPECT_TRUE(controls.checked("Option2(4)"));
    controls.selectOption("Option2(5)");
    EXPECT_FALSE(controls.checked("Option2(4)"));
    // The view is unchecked along with the model's state.
    EXPECT_FALSE(view.at("Option2(4)").checked);
    EXPECT_TRUE(controls.checked("Option2(0)"));
    // Clearing goes by the named option's group only, so the other frame's selection stays.
    controls.clearOptions("Option2(5)");
    EXPECT_FALSE(controls.checked("Option2(5)"));
    EXPECT_TRUE(controls.checked("Option2(0)"));

    EXPECT_TRUE(controls.canAct("Command1"));
    EXPECT_FALSE(controls.canAct("Command12")) << "disabled at design";
    EXPECT_TRUE(controls.canAct("Option2(4)"));
    // Option2(4) sits in Frame5 inside Frame4, so disabling either ancestor stops it from acting.
    controls.setEnabled("Frame4", false);
    EXPECT_FALSE(controls.canAct("Option2(4)")) << "the panel disabled";
    controls.setEnabled("Frame4", true);
    controls.setEnabled("Frame5", false);
    EXPECT_FALSE(controls.canAct("Option2(4)")) << "its own frame disabled";
    // Option2(6) is outside Frame5, so it can still act while Frame5 is disabled.
    EXPECT_TRUE(controls.canAct("Option2(6)"));
    // Form1 has no row among the controls, so it is treated like an unknown name.
    EXPECT_FALSE(controls.canAct("Form1")) << "the window is no control";
    EXPECT_FALSE(controls.canAct("NoSuchControl"));
}

} // namespace
} // namespace tarvel::test
