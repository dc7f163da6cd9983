/*
 * Adapts the Read command's open-file dialog to Qt. ShowOpen turns NUL-ended filter text into
 * caption and pattern pairs and hands them to the chooser with the title and start folder. The
 * chooser calls back into show, which runs a QFileDialog and returns the name picked, and the
 * chooser keeps that name. Names travel as UTF-8 text on the Qt side and as filesystem paths on
 * the chooser's side.
 */
#include "app/cls_dialog.h"

#include "app/qt_controls.h"
#include "common/file_names.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace tarvel {

namespace {

// "Veri Dosyaları" + "*.dat; *.txt" becomes "Veri Dosyaları (*.dat *.txt)".
QStringList qtFilters(const std::vector<FileFilter>& filters)
{
    QStringList out;
    for (const FileFilter& f : filters) {
        QStringList patterns;
        // Patterns are trimmed and blank ones dropped, so a space after a semicolon leaves no
        // empty pattern.
        for (const QString& p : qs(f.patterns).split(QChar(u';'), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty()) patterns << p.trimmed();
        out << QStringLiteral("%1 (%2)").arg(qs(f.caption), patterns.join(QChar(u' ')));
    }
    return out;
}

// The platform's filter list: description and pattern, each item ended by a NUL.
std::vector<FileFilter> filterPairs(const QString& filter)
{
    const QStringList items = filter.split(QChar(u'\0'));
    std::vector<FileFilter> out;
    // Items are taken two at a time, and a final unpaired item is dropped. For example,
    // "A\0*.a\0\0" splits into "A", "*.a", "", "": the first pair is kept, and the empty pair ends
    // the list.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].isEmpty() && items[i + 1].isEmpty()) break;
        out.push_back({utf8(items[i]), utf8(items[i + 1])});
    }
    return out;
}

QString shownName(const std::filesystem::path& name) { return QString::fromStdString(nameUtf8(name)); }

} // namespace

QString ClsDialog::ShowOpen(QWidget* Form_hWnd, const QString& Title, const QString& InitDir, const QString& Filter,
                            int /*Flags*/)
{
    const std::filesystem::path chosen =
        m_chooser.ShowOpen([&](const OpenFileRequest& r) { return show(Form_hWnd, r); }, utf8(Title),
                           utf8Name(utf8(InitDir)), filterPairs(Filter));
    // An empty path from the chooser, on Cancel or failure, becomes the empty text.
    return shownName(chosen);
}

QString ClsDialog::FileName() const { return shownName(m_chooser.FileName()); }

void ClsDialog::setStartFolder(const QString& folder) { m_chooser.setStartFolder(utf8Name(utf8(folder))); }

void ClsDialog::setFileName(const QString& szFileName) { m_chooser.setFileName(utf8Name(utf8(szFileName))); }

std::optional<std::filesystem::path> ClsDialog::show(QWidget* owner, const OpenFileRequest& request)
{
    QFileDialog dialog(owner, qs(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = qtFilters(request.filters);
    dialog.setNameFilters(filters);
    // Selecting the first filter makes the first pair the one shown when the dialog opens.
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
    // A start that names a file (the last choice) opens its folder with it selected.
    if (!request.start.empty()) {
        const QString start = shownName(request.start);
        const QFileInfo info(start);
        if (info.isDir()) {
            dialog.setDirectory(start);
        } else {
            dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }

    // Without a replacement exec, the dialog runs modally here.
    const int result = exec ? exec(dialog) : dialog.exec();
    if (result != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no file selected counts the same as Cancel.
    if (chosen.isEmpty()) return std::nullopt;
    return utf8Name(utf8(chosen.front()));
}

} // namespace tarvel
