#pragma once
// frmhakkimizda, the about box, made from its table (window/controls.h): the seller's
// notice to the customer. Modeless; closing it with "&Kapat" unloads it, so the next
// opening shows the notice afresh.
#include <QDialog>

#include <functional>

namespace tarvel {

class ControlEvents;

class AboutBox : public QDialog {
public:
    // Clicks go to events; onClosed runs when the box closes by any way.
    AboutBox(QWidget* parent, ControlEvents& events, std::function<void()> onClosed);

    // The notice, UTF-8: warranty, maintenance and service, support hours, answer
    // forms, care of the reader.
    static QString notice();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_onClosed;
};

} // namespace tarvel
