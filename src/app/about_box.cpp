/*
 * A non-modal dialog built from aboutBoxTable: the table's form traits give its name, caption and
 * fixed size, and createControls adds its controls. It runs a callback when closed and deletes
 * itself.
 */
#include "app/about_box.h"

#include "app/qt_controls.h"
#include "window/about_notice.h"
#include "window/controls.h"

#include <QCloseEvent>

namespace tarvel {

QString AboutBox::notice() { return qs(kAboutNotice); }

AboutBox::AboutBox(QWidget* parent, ControlEvents& events, std::function<void()> onClosed)
    : QDialog(parent), m_onClosed(std::move(onClosed))
{
    const FormTraits& form = aboutBoxTable().form;
    setObjectName(qs(form.name));
    setWindowTitle(qs(form.caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(twipsToPx(form.width), twipsToPx(form.height));
    createControls(aboutBoxTable(), *this, "", events);
}

void AboutBox::closeEvent(QCloseEvent* event)
{
    // The callback runs first. With WA_DeleteOnClose set, the owner should not use its pointer
    // after this.
    if (m_onClosed) m_onClosed();
    QDialog::closeEvent(event);
}

} // namespace tarvel
