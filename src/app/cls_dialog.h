#pragma once
// clsDialog: the open-file dialog of the Read command. It remembers the last name chosen
// (window/data_file_chooser.h), which is where the next dialog starts. The dialog is
// Qt's own (not the platform's), so it behaves the same everywhere and tests can drive
// it.
#include "window/data_file_chooser.h"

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

    QString FileName() const;
    // Where the dialog opens before any name was chosen (the program folder).
    void setStartFolder(const QString& folder);
    void setFileName(const QString& szFileName);

    // The dialog alone, for one request: the name chosen or nothing.
    std::optional<std::filesystem::path> show(QWidget* owner, const OpenFileRequest& request);

    // Runs the prepared dialog modally and returns its result code; tests replace it to
    // look at the dialog and answer it.
    std::function<int(QFileDialog&)> exec;

    static constexpr int kMaxName = DataFileChooser::kMaxName;

private:
    DataFileChooser m_chooser;
};

} // namespace tarvel
