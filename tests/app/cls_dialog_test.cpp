// clsDialog: the data-file chooser of the Read command.
#include "window_fixture.h"

#include "app/cls_dialog.h"

#include <QFileDialog>
#include <QTimer>

namespace tarvel::test {
namespace {

// Tests ClsDialog::ShowOpen, the Read command's file chooser, by checking the title, filters and
// start place it gives its QFileDialog and the name it returns and remembers. The first two tests
// swap in the exec hook, which gets the prepared dialog, records what it shows, selects a name and
// returns Accepted or Rejected in place of running it. The last test runs the real dialog and
// types into it from a zero-delay timer.
QString readFilter()
{
    // Filters come as NUL-separated description and pattern pairs; the checks below show each pair
    // turned into "Description (patterns)", so "*.dat; *.txt" becomes "(*.dat *.txt)", and index 0
    // selects the first.
    return QString::fromUtf8("Veri Dosyaları") + QChar(u'\0') + "*.dat; *.txt" + QChar(u'\0') +
           QString::fromUtf8("Metin Dosyaları") + QChar(u'\0') + "*.txt" + QChar(u'\0') +
           QString::fromUtf8("Tüm Dosyalar") + QChar(u'\0') + "*.*";
}

TEST(ClsDialog, TitleFiltersAndTheLastNameRemembered)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("new_exam.dat"); // does not exist yet
    ClsDialog dialog;
    QString seenTitle;
    QStringList seenFilters;
    QString seenSelected;
    QString seenStart;
    QString answer = first;
    dialog.exec = [&](QFileDialog& d) {
        seenTitle = d.windowTitle();
        seenFilters = d.nameFilters();
        seenSelected = d.selectedNameFilter();
        seenStart = d.directory().absolutePath() + "|" + d.selectedFiles().value(0);
        // An empty answer plays Cancel: Rejected with no file selected.
        if (answer.isEmpty()) return int(QDialog::Rejected);
        d.selectFile(answer);
        return int(QDialog::Accepted);
    };

    EXPECT_EQ(dialog.ShowOpen(nullptr, "Dosya Aç", "", readFilter(), 0), first);
    EXPECT_EQ(seenTitle, "Dosya Aç");
    EXPECT_EQ(seenFilters,
              (QStringList{QString::fromUtf8("Veri Dosyaları (*.dat *.txt)"),
                           QString::fromUtf8("Metin Dosyaları (*.txt)"), QString::fromUtf8("Tüm Dosyalar (*.*)")}));
    EXPECT_EQ(seenSelected, seenFilters.value(0));
    EXPECT_EQ(dialog.FileName(), first);

    // The second dialog starts where the first name was chosen, with it selected.
    answer.clear();
    EXPECT_EQ(dialog.ShowOpen(nullptr, "Dosya Aç", "", readFilter(), 0), "");
    // Directory and selected file are joined with "|" so one comparison checks both.
    EXPECT_EQ(seenStart, QDir(dir.path()).absolutePath() + "|" + first);
    EXPECT_EQ(dialog.FileName(), first) << "Cancel keeps the last name";
}

TEST(ClsDialog, NamesLongerThanTheBufferDoNotFit)
{
    QTemporaryDir dir;
    ClsDialog dialog;
    QString answer;
    dialog.exec = [&](QFileDialog& d) {
        d.selectFile(answer);
        return int(QDialog::Accepted);
    };
    const QString base = QDir(dir.path()).absolutePath() + "/";
    // The padding makes the whole path exactly kMaxName characters long, which is still returned.
    answer = base + QString(ClsDialog::kMaxName - base.size(), QChar('a'));
    EXPECT_EQ(dialog.ShowOpen(nullptr, "t", "", readFilter(), 0), answer) << "254 characters";
    const QString kept = answer;
    // One character more gives an empty result, and FileName keeps the last name that fit.
    answer = base + QString(ClsDialog::kMaxName + 1 - base.size(), QChar('b'));
    EXPECT_EQ(dialog.ShowOpen(nullptr, "t", "", readFilter(), 0), "");
    EXPECT_EQ(dialog.FileName(), kept);
}

// The real dialog, driven as an operator would: a name typed that does not exist yet.
TEST(ClsDialog, RealDialogAcceptsANewName)
{
    QTemporaryDir dir;
    ClsDialog dialog;
    dialog.setFileName(dir.filePath("start.dat"));
    // ShowOpen blocks in the dialog's loop, so this zero-delay shot runs inside it, finds the
    // dialog as the active modal widget and presses Return in its name box.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("brand_new.dat");
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = dialog.ShowOpen(nullptr, "Dosya Aç", "", readFilter(), 0);
    EXPECT_EQ(chosen, QDir(dir.path()).absoluteFilePath("brand_new.dat"));
    EXPECT_EQ(dialog.FileName(), chosen);
}

} // namespace
} // namespace tarvel::test
