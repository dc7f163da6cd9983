// A whole reading run started by the Read button on a copy of the demo program folder,
// with the simulated OMRAPI library delivering the demo deck.
#include "window_fixture.h"

#include "app/preview_picture.h"
#include "common/text1254_qt.h"
#include "window/standard_link_factory.h"

#include <QFileDialog>
#include <QPlainTextEdit>

#include <cstdlib>

namespace tarvel::test {
namespace {

class DemoRun : public WindowTest {
protected:
    void SetUp() override
    {
        const char* source = std::getenv("TARVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::filesystem::path demo = std::filesystem::path(source) / "examples" / "demo";
        ASSERT_TRUE(std::filesystem::exists(demo / "SINAV.fmt"));
        std::filesystem::copy(demo, folder(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        qputenv("OMRAPI_SIM_DECK", QByteArray::fromStdString((folder() / "sinav.deck").string()));
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        qunsetenv("OMRAPI_SIM_DECK");
    }
};

TEST_F(DemoRun, ReadButtonReadsTheDemoDeckIntoTheDataFile)
{
    MainWindow& w = open(standardReaderLinkFactory());
    EXPECT_EQ(combo()->currentText(), "SINAV") << "the stored layout is selected";
    EXPECT_GT(w.preview().drawnPoints(), 0);

    std::vector<bool> enablingDuringRun;
    w.clsDialog().exec = [&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), q("Dosya Aç"));
        d.selectFile(QString::fromStdString((folder() / "EXAM").string()));
        return int(QDialog::Accepted);
    };
    // The session (a fixed value), the first counter, then the questions of the deck:
    // the demo's answers file gives Yes, then No to the empty hopper.
    typed = {QStringLiteral("2026-BAHAR"), QStringLiteral("1")};
    answers = {Answer::Yes, Answer::No};
    w.hooks().messageBox = [&, inner = w.hooks().messageBox](const QString& text, Buttons b, Icon i) {
        enablingDuringRun = enabling();
        return inner(text, b, i);
    };
    button("Command1")->click();

    EXPECT_EQ(enablingDuringRun, (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_EQ(w.state(), MainWindow::State::Idle);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(prompts.size(), 2u);

    const auto data = fileLines(folder() / "EXAM.dat");
    ASSERT_EQ(data.size(), 18u);
    EXPECT_EQ(data.front().substr(0, 20), utf8ToCp1254("20260101AYŞE YILMAZ "));
    EXPECT_EQ(fileLines(folder() / "EXAM.dat.hat").size(), 4u);
    EXPECT_EQ(textOf("Label2(0)"), "18");
    EXPECT_EQ(textOf("Label2(3)"), "4");
    EXPECT_TRUE(child("Label2(3)")->isVisibleTo(&w));
    EXPECT_TRUE(textOf("Label13").endsWith("EXAM.dat"));

    // The display shows the last sheet recorded: the rulers, then its values.
    const QString display = child<QPlainTextEdit>("Text14")->toPlainText();
    const QStringList shownLines = display.split('\n');
    ASSERT_GT(shownLines.size(), 3);
    EXPECT_EQ(shownLines[1], "12345678901234567890123456789012345678901234567890123456789012345678901234567890");
    const QString last = fromCp(data.back());
    EXPECT_TRUE(last.startsWith(shownLines[2])) << display.toStdString();
    EXPECT_TRUE(textOf("Label8").contains('_'));
    EXPECT_FALSE(textOf("Label8").contains(' '));
}

} // namespace
} // namespace tarvel::test
