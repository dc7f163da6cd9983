#pragma once
// frmhakkimizda, the about box: the seller's notice to the customer. Modeless; closing
// it with "&Kapat" unloads it, so the next opening shows the notice afresh.
#include <QDialog>

namespace tarvel {

class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* parent);

    // The notice, UTF-8: warranty, maintenance and service, support hours, answer
    // forms, care of the reader.
    static QString notice();
};

} // namespace tarvel
