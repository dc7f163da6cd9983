/*
 * Maps control names to their Turkish or English captions and writes them onto the widgets under a
 * root widget. Lookups go through findRow, which checks the older edition's rows ahead of the
 * general caption table. Lisan_Uygula sets every table control in one language, and
 * applyDesignCaptions sets the design-time Turkish texts instead. setCaption finds each control by
 * object name and sets the text its widget type shows.
 */
#include "settings/captions.h"

#include "edition.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace tarvel {

namespace {

// The older edition names itself without the program's name and uses the field-names
// box as a ruler switch.
constexpr std::array<CaptionRow, 3> kOlderEditionCaptions{{
    {"Form1", "Okuma Programı Sürüm 4.83D", "Reading Software Version 4.83D"},
    {"Frame14", "Cetvel", "Ruler"},
    {"Check6", "Kullanılsın", "Use"},
}};
static_assert(kOlderEditionCaptions.size() == 3);

// Design texts that differ from the Turkish captions of the table.
constexpr std::array<CaptionRow, 4> kDesignCaptions{{
    {"Label5", "Form Dosyası ", ""},
    {"Command5", "FMT Dosyasını &Sil", ""},
    {"Command4", "&Tamam", ""},
    {"Check5(4)", "Dosya Adı", ""},
}};

const CaptionRow* findRow(std::string_view control)
{
    // Checked first so that, in the older edition, its rows win over rows of the same control in
    // kCaptions.
    if constexpr (kOlderEdition) {
        for (const CaptionRow& row : kOlderEditionCaptions)
            if (row.control == control) return &row;
    }
    for (const CaptionRow& row : kCaptions)
        if (row.control == control) return &row;
    return nullptr;
}

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void setCaption(QWidget& root, std::string_view control, std::string_view text)
{
    const QString caption = toQString(text);
    // The window control names the top-level window, so its caption becomes the window title
    // rather than a child's text.
    if (control == kWindowControl) {
        root.window()->setWindowTitle(caption);
        return;
    }
    auto* w = root.findChild<QWidget*>(toQString(control));
    // A control absent from the tree is skipped, and widgets other than buttons, group boxes and
    // labels keep their text.
    if (w == nullptr) return;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(w)) group->setTitle(caption);
    else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(caption);
}

} // namespace

std::string_view caption(std::string_view control, int lisan)
{
    const CaptionRow* row = findRow(control);
    if (row == nullptr) return {};
    // Any value other than 1 gives Turkish.
    return lisan == 1 ? row->english : row->turkish;
}

std::string_view designCaption(std::string_view control)
{
    for (const CaptionRow& row : kDesignCaptions)
        if (row.control == control) return row.turkish;
    // Controls without a design text fall back to their Turkish caption, older-edition rows
    // included.
    return caption(control, 0);
}

void Lisan_Uygula(QWidget& root, int lisan)
{
    // Any other language value leaves every caption as it stands.
    if (lisan != 0 && lisan != 1) return;
    for (const CaptionRow& row : kCaptions) setCaption(root, row.control, caption(row.control, lisan));
}

void applyDesignCaptions(QWidget& root)
{
    for (const CaptionRow& row : kCaptions) setCaption(root, row.control, designCaption(row.control));
}

} // namespace tarvel
