// The layout list: filling, the stored selection, deletion and the preview.
#include "window_fixture.h"

#include "app/preview_picture.h"
#include "layout/layout_files.h"

namespace tarvel::test {
namespace {

// Copies the combo box's item texts in list order, so a test can compare the whole list against
// one expected QStringList.
QStringList items(QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// The colour the preview is expected to give each point of a front-side layout field, as checked
// point by point below.
const QColor kPurple(128, 0, 128);

TEST_F(WindowTest, ListHoldsLayoutAndRtfNamesInCapitals)
{
    writeFile(folder() / "form1.fmt", "");
    writeFile(folder() / "Test.FMT", "");
    writeFile(folder() / "notes.rtf", "");
    writeFile(folder() / "a.fmt.Fmt", "");
    writeFile(folder() / "data.dat", "");
    std::filesystem::create_directory(folder() / "dir.fmt");
    open();
    // Only regular files count: data.dat and the folder dir.fmt are left out. Names are cut at the
    // first dot, so a.fmt.Fmt lists as A. Layout names come first in name order, then the rtf
    // name.
    EXPECT_EQ(items(combo()), (QStringList{"A", "FORM1", "TEST", "NOTES"}));
    EXPECT_EQ(combo()->currentText(), "") << "no layout stored";
}

TEST_F(WindowTest, StoredLayoutNameIsShownEvenWhenItIsGone)
{
    std::string ini;
    for (int line = 1; line <= 31; ++line) ini += "\r\n";
    writeFile(folder() / "sekonic.ini", ini + "GONE\r\n");
    open();
    // The stored name is kept as the combo text even though no GONE layout file exists in the
    // folder.
    EXPECT_EQ(combo()->currentText(), "GONE");
}

TEST_F(WindowTest, DeleteAsksRemovesAndRefillsWithLayoutsOnly)
{
    // A one-field layout, so the preview has points to draw; Test.FMT is empty and notes.rtf is no
    // layout.
    writeFile(folder() / "form1.fmt", "10=48=12= =*= =\r\n02=02=03=06=0=Y=ABCD=C1=AD=\r\n");
    writeFile(folder() / "Test.FMT", "");
    writeFile(folder() / "notes.rtf", "");
    MainWindow& w = open();
    combo()->setEditText("form1");
    EXPECT_GT(w.preview().drawnPoints(), 0);

    // The listed name, in capitals, is the file form1.fmt for preview and deletion alike.
    combo()->setEditText("FORM1");
    ASSERT_GT(w.preview().drawnPoints(), 0);
    answers = {Answer::Yes};
    button("Command5")->click();
    ASSERT_EQ(shown.size(), 1u);
    // The question names the file by the listed capital name plus .fmt, yet the file removed below
    // is form1.fmt on disk.
    EXPECT_EQ(shown[0], "FORM1.fmt isimli dosya silinecek");
    EXPECT_FALSE(std::filesystem::exists(folder() / "form1.fmt"));
    // The refill after a deletion lists only .fmt names, so NOTES drops out; the text is cleared
    // and the preview emptied with it.
    EXPECT_EQ(items(combo()), (QStringList{"TEST"})) << "only .fmt names after a deletion";
    EXPECT_EQ(combo()->currentText(), "");
    EXPECT_EQ(w.preview().drawnPoints(), 0);
}

TEST_F(WindowTest, DeleteCases)
{
    writeFile(folder() / "keep.fmt", "");
    writeFile(folder() / "notes.rtf", "");
    std::filesystem::create_directory(folder() / "sub");
    writeFile(folder() / "sub" / "inner.fmt", "");
    std::filesystem::create_directory(folder() / "box.fmt"); // a folder, not a layout file
    // A layout beside the program folder, named after it so no other run shares it.
    const std::string outside = folder().filename().string() + "_outside";
    const std::filesystem::path outsideFile = folder().parent_path() / (outside + ".fmt");
    writeFile(outsideFile, "");
    const std::string outsideText = "../" + outside;
    open();
    struct Case {
        const char* text;
        Answer answer;
        bool asked;
    } cases[] = {
        {"", Answer::Yes, false},          // empty text: nothing is asked
        {"abc", Answer::Yes, true},        // no such file: nothing changes
        {"keep", Answer::No, true},        // No keeps the file
        {"box", Answer::Yes, true},        // a folder of that name is no file to delete
        {"sub/inner", Answer::Yes, false}, // not a plain name: ignored
        {outsideText.c_str(), Answer::Yes, false},
    };
    // Each case starts with no messages and one queued answer; shown counts the confirmation
    // questions actually asked. Where nothing is asked the unused answer is cleared, so it is not
    // left for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        shown.clear();
        answers = {c.answer};
        combo()->setEditText(QString::fromUtf8(c.text));
        button("Command5")->click();
        EXPECT_EQ(shown.size(), c.asked ? 1u : 0u);
        if (!c.asked) answers.clear();
        // None of these cases refills the list, so NOTES, which a refill would drop, is still
        // there.
        EXPECT_EQ(items(combo()), (QStringList{"KEEP", "NOTES"})) << "list not refilled";
    }
    EXPECT_TRUE(std::filesystem::exists(folder() / "keep.fmt"));
    EXPECT_TRUE(std::filesystem::exists(folder() / "sub" / "inner.fmt"));
    EXPECT_TRUE(std::filesystem::is_directory(folder() / "box.fmt"));
    EXPECT_TRUE(std::filesystem::exists(outsideFile));
    // The outside file lies beyond folder(), so it is removed here by hand.
    std::filesystem::remove(outsideFile);
}

TEST_F(WindowTest, PreviewDrawsFrontFieldsPointByPointAndMirrorsForT)
{
    // Rows 2..3, columns 3..4 on the front; a back-side field that is not drawn.
    writeFile(folder() / "plain.fmt", "10=48=12=N=*= =\r\n02=03=03=04=0=Y=AB=C1=AD=\r\n/05=05=05=05=0=Y=AB=C1=X=\r\n");
    writeFile(folder() / "turned.fmt", "10=48=12=T=*= =\r\n02=03=03=04=0=Y=AB=C1=AD=\r\n");
    MainWindow& w = open();
    PreviewPicture& pic = w.preview();

    combo()->setEditText("plain");
    // Two rows by two columns give four points, each at 30 twips per column and per row: row 2,
    // column 3 is at (90, 60).
    EXPECT_EQ(pic.drawnPoints(), 4);
    for (int r : {2, 3})
        for (int c : {3, 4}) EXPECT_EQ(pic.pointAt(30 * c, 30 * r), kPurple) << r << "," << c;

    combo()->setEditText("turned");
    EXPECT_EQ(pic.drawnPoints(), 4) << "the earlier layout is cleared";
    // With direction T the point is mirrored: x = 1575 − 30·column − 150, y = 2295 − 30·row − 150,
    // so row 2, column 3 is at (1335, 2085).
    EXPECT_EQ(pic.pointAt(1575 - 30 * 3 - 150, 2295 - 30 * 2 - 150), kPurple);
    EXPECT_EQ(pic.pointAt(1575 - 30 * 4 - 150, 2295 - 30 * 3 - 150), kPurple);
    EXPECT_EQ(w.program().layout.OkumaYonu, "T");

    // A name with no file and a name with a path part both leave the preview empty.
    combo()->setEditText("missing");
    EXPECT_EQ(pic.drawnPoints(), 0);
    combo()->setEditText("../plain");
    EXPECT_EQ(pic.drawnPoints(), 0);
}

TEST_F(WindowTest, HighlightsOfPromptsAndValidationAreDrawnOnThePreview)
{
    MainWindow& w = open();
    // plot takes twips: (150, 210) is column 5, row 7 at 30 twips each.
    w.op().plot(30 * 5, 30 * 7, Rgb{16, 4, 230});
    w.op().plot(30 * 6, 30 * 7, Rgb{0, 128, 64});
    EXPECT_EQ(w.preview().pointAt(150, 210), QColor(16, 4, 230));
    EXPECT_EQ(w.preview().pointAt(180, 210), QColor(0, 128, 64));
    EXPECT_EQ(w.op().previewWidthTwips(), 1575);
    EXPECT_EQ(w.op().previewHeightTwips(), 2295);
    // A point outside the 1575 by 2295 twip area is dropped.
    w.op().plot(-30, 99999, Rgb{0, 0, 0}); // outside: not drawn, no fault
    w.op().clearPreview();
    EXPECT_EQ(w.preview().drawnPoints(), 0);
}

TEST(LayoutNames, CutBeforeTheFirstExtensionInAnyCase)
{
    QTemporaryDir dir;
    const std::filesystem::path f = dir.path().toStdString();
    writeFile(f / "my.FmT.fmt", "");
    writeFile(f / "x.rtf", "");
    writeFile(f / "sınav.fmt", ""); // a UTF-8 file name
    // The second argument adds rtf names after the layouts. Names are put in capitals, so
    // sınav.fmt lists as SINAV, and a folder that does not exist gives an empty list.
    EXPECT_EQ(layoutNames(f, false), (std::vector<std::string>{"MY", "SINAV"}));
    EXPECT_EQ(layoutNames(f, true), (std::vector<std::string>{"MY", "SINAV", "X"}));
    EXPECT_TRUE(layoutNames(f / "none", true).empty());
}

} // namespace
} // namespace tarvel::test
