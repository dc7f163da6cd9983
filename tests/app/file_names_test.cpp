// File and folder names as the system writes them, through the window: the layout
// list, the preview, deletion and Read with names that are not all capitals or hold
// Turkish letters; data files in folders with Turkish letters and data files named
// in Windows-1254 by an older program; Qt's own dialog in the system's language.
#include "window_fixture.h"

#include "app/app_setup.h"
#include "app/preview_picture.h"

#include <QDialogButtonBox>
#include <QFileDialog>

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

// One field: row 2, columns 3..6, one answer of ABCD.
const char* const kLayout =
    "10=48=12= =*= =\r\n"
    "02=02=03=06=0=Y=ABCD=C1=AD=\r\n";
const char* const kOgrenci = "ÖĞRENCİ"; // in UTF-8

QStringList items(QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// A stub reader whose sheets are the fixture's list at each run, so one window can run
// several times.
class SharedSheetsLink : public StubLink {
public:
    SharedSheetsLink(Program& p, std::deque<std::vector<std::string>>& sheets)
        : StubLink(p), m_program(p), m_shared(sheets)
    {
    }
    std::unique_ptr<SheetCycle> makeSheetCycle() override { return std::make_unique<StubCycle>(m_program, m_shared); }

private:
    Program& m_program;
    std::deque<std::vector<std::string>>& m_shared;
};

class FileNames : public WindowTest {
protected:
    MainWindow& openShared()
    {
        return open([this](Program& p, Operator&) {
            return std::unique_ptr<ReaderLink>(std::make_unique<SharedSheetsLink>(p, sheets));
        });
    }
    // Read through the window with the dialog answering name.
    void readInto(const fs::path& name)
    {
        m_window->clsDialog().exec = [name](QFileDialog& d) {
            d.selectFile(QString::fromStdString(name.string()));
            return int(QDialog::Accepted);
        };
        button("Command1")->click();
    }
};

TEST_F(FileNames, LayoutsAreListedPreviewedReadAndDeletedByTheirListedNames)
{
    writeFile(folder() / "form1.fmt", kLayout);
    writeFile(folder() / "Test.FMT", kLayout);
    writeFile(folder() / (std::string(kOgrenci) + ".fmt"), kLayout);
    writeFile(folder() / "ÖĞRENCİ2.fmt"_cp, kLayout); // by an older program
    MainWindow& w = openShared();
    EXPECT_EQ(items(combo()), (QStringList{"FORM1", "TEST", q(kOgrenci), q(kOgrenci) + "2"}));

    for (const QString& name : items(combo())) {
        SCOPED_TRACE(name.toStdString());
        combo()->setEditText(QString());
        combo()->setEditText(name);
        EXPECT_EQ(w.preview().drawnPoints(), 4) << "previewed";
        sheets = {{"C"}};
        const fs::path data = folder() / ("out_" + name.toStdString());
        readInto(data);
        EXPECT_EQ(fileLines(fs::path(data.string() + ".dat")), (std::vector<std::string>{"C"})) << "read";
    }

    // Deleted by the listed name: the file it was made from goes, the others stay.
    combo()->setEditText("TEST");
    answers = {Answer::Yes};
    button("Command5")->click();
    EXPECT_EQ(shown.back(), "TEST.fmt isimli dosya silinecek");
    EXPECT_FALSE(fs::exists(folder() / "Test.FMT"));
    combo()->setEditText(q(kOgrenci) + "2");
    answers = {Answer::Yes};
    button("Command5")->click();
    EXPECT_FALSE(fs::exists(folder() / "ÖĞRENCİ2.fmt"_cp));
    EXPECT_EQ(items(combo()), (QStringList{"FORM1", q(kOgrenci)}));
    EXPECT_TRUE(fs::exists(folder() / "form1.fmt"));
}

TEST_F(FileNames, SeveralFilesOfOneNameAreListedOnceAndTheExactOneWins)
{
    writeFile(folder() / "form1.fmt", kLayout);
    writeFile(folder() / "Form1.FMT", "10=48=12= =*= =\r\n02=03=03=06=0=Y=ABCD=C1=AD=\r\n");
    MainWindow& w = open();
    EXPECT_EQ(items(combo()), (QStringList{"FORM1"}));
    combo()->setEditText("form1");
    EXPECT_EQ(w.preview().drawnPoints(), 4) << "the exact name first";
    combo()->setEditText("FORM1");
    EXPECT_EQ(w.preview().drawnPoints(), 8) << "then the first in name order: Form1.FMT";
}

TEST_F(FileNames, DataFileInAFolderWithTurkishLettersIsWrittenUnderItsOwnName)
{
    writeFile(folder() / "TEST.fmt", kLayout);
    const fs::path classes = folder() / "SINIFLAR_ÖĞ" / "Masaüstü";
    fs::create_directories(classes);
    sheets = {{"B"}, {"D"}};
    MainWindow& w = open();
    combo()->setEditText("TEST");
    readInto(classes / "sınav1");
    EXPECT_FALSE(w.ended()) << shown.back().toStdString();
    EXPECT_EQ(fileLines(classes / "sınav1.dat"), (std::vector<std::string>{"B", "D"}));
    EXPECT_TRUE(textOf("Label13").endsWith(q("sınav1.dat")));
    int files = 0;
    for (const auto& e : fs::directory_iterator(classes)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "no file under another name";
}

TEST_F(FileNames, OldWindows1254DataFileIsFoundAndAppendedTo)
{
    writeFile(folder() / "TEST.fmt", kLayout);
    const fs::path old = folder() / "sınav1.dat"_cp; // as an older program wrote it
    writeFile(old, "A\r\nB\r\n");
    sheets = {{"C"}};
    open();
    combo()->setEditText("TEST");
    answers = {Answer::Yes}; // append
    readInto(folder() / "sınav1");
    EXPECT_EQ(fileLines(old), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(fs::exists(folder() / "sınav1.dat"));
    EXPECT_TRUE(shown.at(0).startsWith(q("Daha önceden okutulan kağıt sayısı : 2")));
    EXPECT_TRUE(textOf("Label13").endsWith(q("sınav1.dat"))) << "shown as Windows-1254";
}

TEST(QtTranslations, FileDialogSpeaksTheSystemsLanguage)
{
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!loadQtTranslations(app, QLocale(QLocale::Turkish, QLocale::Turkey)))
        GTEST_SKIP() << "Qt's Turkish translation is not installed";
    ClsDialog dialog;
    QString cancel;
    dialog.exec = [&](QFileDialog& d) {
        if (auto* box = d.findChild<QDialogButtonBox*>())
            if (QPushButton* b = box->button(QDialogButtonBox::Cancel)) cancel = b->text();
        return int(QDialog::Rejected);
    };
    dialog.ShowOpen(nullptr, q("Dosya Aç"), QString(), q("Tüm Dosyalar") + QChar(u'\0') + "*.*", 0);
    loadQtTranslations(app, QLocale::c());
    EXPECT_EQ(cancel.remove(QChar(u'&')), q("İptal"));
}

} // namespace
} // namespace tarvel::test
