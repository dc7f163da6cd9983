#pragma once
// clsDialog: the open-file dialog of the Read command. One instance belongs to the main
// window and remembers the last name chosen, which is where the next dialog starts.
// The dialog is Qt's own (not the platform's), so it behaves the same everywhere and
// tests can drive it.
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace tarvel {

class ClsDialog {
public:
    // Shows the dialog and returns the full name chosen, or the empty text on Cancel or
    // failure (then FileName keeps its value). Filter holds description and pattern
    // pairs, each item ended by a NUL character ("Veri Dosyaları\0*.dat; *.txt\0...");
    // the first pair is selected. An empty InitDir starts at FileName. Flags are passed
    // through unused: with none, names of files that do not exist yet are accepted.
    QString ShowOpen(QWidget* Form_hWnd, const QString& Title, const QString& InitDir, const QString& Filter,
                     int Flags);

    QString FileName() const { return m_fileName; }
    // Where the dialog opens before any name was chosen (the program folder): the
    // platform's dialog opens in the current folder, which the program keeps there.
    void setStartFolder(const QString& folder) { m_startFolder = folder; }
    void setFileName(const QString& szFileName) { m_fileName = szFileName; }

    // Runs the prepared dialog modally and returns its result code; tests replace it to
    // look at the dialog and answer it.
    std::function<int(QFileDialog&)> exec;

    // The file-name buffer of the classic dialog holds 254 characters; longer names do
    // not fit and the call fails.
    static constexpr int kMaxName = 254;

private:
    QString m_fileName;
    QString m_startFolder;
};

} // namespace tarvel
