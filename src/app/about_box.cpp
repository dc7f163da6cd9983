#include "app/about_box.h"

#include "app/settings_panel.h"
#include "window/about_notice.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace tarvel {

QString AboutBox::notice()
{
    return QString::fromUtf8(kAboutNotice.data(), static_cast<qsizetype>(kAboutNotice.size()));
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmhakkimizda"));
    setWindowTitle(QStringLiteral("Hakkımızda"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(twipsToPx(12480), twipsToPx(7560));

    auto* text = new QPlainTextEdit(notice(), this);
    text->setObjectName(QStringLiteral("Text1"));
    text->setGeometry(twipsToPx(240), twipsToPx(240), twipsToPx(12015), twipsToPx(6615));
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    text->setFont(font);

    auto* close = new QPushButton(QStringLiteral("&Kapat"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setGeometry(twipsToPx(5400), twipsToPx(6960), twipsToPx(1935), twipsToPx(375));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

} // namespace tarvel
