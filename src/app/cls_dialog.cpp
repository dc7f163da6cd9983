#include "app/cls_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace tarvel {

namespace {

// "Veri Dosyaları" + "*.dat; *.txt" becomes "Veri Dosyaları (*.dat *.txt)".
QStringList qtFilters(const QString& filter)
{
    const QStringList items = filter.split(QChar(u'\0'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].isEmpty() && items[i + 1].isEmpty()) break;
        QStringList patterns;
        for (const QString& p : items[i + 1].split(QChar(u';'), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty()) patterns << p.trimmed();
        out << QStringLiteral("%1 (%2)").arg(items[i], patterns.join(QChar(u' ')));
    }
    return out;
}

} // namespace

QString ClsDialog::ShowOpen(QWidget* Form_hWnd, const QString& Title, const QString& InitDir, const QString& Filter,
                            int /*Flags*/)
{
    QString filter = Filter;
    if (!filter.endsWith(QChar(u'\0'))) filter += QChar(u'\0');
    QString start = InitDir.isEmpty() ? m_fileName : InitDir;
    if (start.isEmpty()) start = m_startFolder;

    QFileDialog dialog(Form_hWnd, Title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = qtFilters(filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
    // A start that names a file (the last choice) opens its folder with it selected.
    if (!start.isEmpty()) {
        const QFileInfo info(start);
        if (info.isDir()) {
            dialog.setDirectory(start);
        } else {
            dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }

    const int result = exec ? exec(dialog) : dialog.exec();
    if (result != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return {};
    QString name = chosen.front().trimmed();
    if (name.size() > kMaxName) return {};
    if (name.isEmpty()) return {};
    if (name.endsWith(QChar(u'\0'))) name.chop(1);
    m_fileName = name;
    return name;
}

} // namespace tarvel
