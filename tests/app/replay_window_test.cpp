// The window's --replay: Read takes its sheets from a capture through the USB cycle,
// writes no capture of its own, leaves the settings as they were, and the title says
// that the sheets come from the capture.
#include "window_fixture.h"

#include "readers/capture_file.h"

#include <QFileDialog>

namespace tarvel::test {
namespace {

// One field: line 2, columns 3..6, one answer letter of ABCD.
const char* const kLayout =
    "10=48=12= =*= =\r\n"
    "02=02=03=06=0=Y=ABCD=C1=AD=\r\n";

// A USB capture of ten lines a sheet; each sheet marks one column of line 2.
void writeCapture(const std::filesystem::path& path, std::initializer_list<int> columns)
{
    CaptureHead head;
    head.connection = 2;
    head.machineName = "SIMULATOR";
    head.linesAsked = 10;
    RecordFile file;
    ASSERT_FALSE(file.claim(path));
    CaptureWriter w;
    ASSERT_FALSE(w.open(file, head, false));
    for (int column : columns) {
        std::string marks(10 * 48, '\0');
        marks[static_cast<size_t>(48 + column - 1)] = '\x30';
        CaptureSheet s;
        s.faces.push_back({0, 10, 10, 0, marks});
        ASSERT_FALSE(w.write(s));
    }
}

TEST_F(WindowTest, ReplayReadsTheCaptureAndTheTitleSaysSo)
{
    writeFile(folder() / "TEST.fmt", kLayout);
    writeCapture(folder() / "batch.cap", {4, 6});
    MainWindow& w = open([](Program&, Operator&) -> std::unique_ptr<ReaderLink> {
        ADD_FAILURE() << "a replay uses no reader";
        return nullptr;
    });
    w.setReplay(folder() / "batch.cap");
    EXPECT_TRUE(w.windowTitle().startsWith(q("Tarvel Okuma Programı Sürüm 4.95D")));
    EXPECT_TRUE(w.windowTitle().endsWith(q("okuma kaydından: batch.cap"))) << w.windowTitle().toStdString();
    // The other language gives the window another caption, and the replay's note too.
    w.program().settings.Lisan = 1;
    w.Lisan_Uygula();
    EXPECT_FALSE(w.windowTitle().startsWith(q("Tarvel Okuma Programı")));
    EXPECT_TRUE(w.windowTitle().endsWith(q("from the capture: batch.cap"))) << w.windowTitle().toStdString();
    w.program().settings.Lisan = 0;
    w.Lisan_Uygula();

    combo()->setEditText("TEST");
    w.clsDialog().exec = [&](QFileDialog& d) {
        d.selectFile(QString::fromStdString((folder() / "out").string()));
        return int(QDialog::Accepted);
    };
    answers = {Answer::No}; // the empty hopper after the capture's last sheet
    button("Command1")->click();

    EXPECT_EQ(fileLines(folder() / "out.dat"), (std::vector<std::string>{" B  ", "   D"}));
    EXPECT_FALSE(std::filesystem::exists(folder() / "out.dat.cap"));
    EXPECT_EQ(w.state(), MainWindow::State::Idle);
    EXPECT_EQ(w.program().settings.Baglanti, 0) << "the capture's facts stand only for its run";
    EXPECT_TRUE(answers.empty());
}

} // namespace
} // namespace tarvel::test
