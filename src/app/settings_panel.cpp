#include "app/settings_panel.h"

#include "common/text1254_qt.h"
#include "settings/settings_rules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

namespace tarvel {

namespace {

// Rejects an edit that would make the text longer than the limit; a text that is
// already longer (set by the program) may still be shortened.
class LengthValidator : public QValidator {
public:
    LengthValidator(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}
    State validate(QString& input, int&) const override { return input.size() <= m_limit ? Acceptable : Invalid; }

private:
    int m_limit;
};

const QColor kPanelColourQ(0, 192, 192);
const QColor kButtonColourQ(0, 255, 255);
// Captions and boxes that a rule turned off: grey, as the platform draws them, and dark
// enough to read on the panel and in a box (the separator locked to ";" stays legible).
const QColor kDisabledText(96, 96, 96);

QFont panelFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void paint(QWidget* w, const QColor& background)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Active, QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Inactive, QPalette::WindowText, Qt::black);
    // A caption whose box is off is greyed like it: black text only while enabled.
    p.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledText);
    p.setColor(QPalette::Disabled, QPalette::Text, kDisabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledText);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Selects member id of an exclusive group; an id outside the group clears it. The
// rules listen to clicks only, so showing the record runs none of them.
void selectMember(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

void showText(QLineEdit* edit, const std::string& text)
{
    const QString shown = fromCp(text);
    if (edit->text() != shown) edit->setText(shown);
}

// The groups of the maker Sekonic but "Hata Durumunda", which the double-sided machine
// rule also shows.
constexpr const char* kSekonicGroups[] = {"Frame2", "Frame3",  "Frame5",  "Frame7",
                                          "Frame8", "Frame12", "Frame13", "Frame16"};
constexpr const char* kNanhaoGroups[] = {"Frame17", "Frame18", "Frame19", "Frame20"};

// The check boxes and text boxes, each with the field of the record it shows. A box
// with a rule changes the record through it (settings_rules.h) and the panel is shown
// again; any other box writes its field as it is. A box the rules may disable names
// the flag of PanelState that enables it, and the caption beside it, if any, follows.
struct CheckControl {
    const char* name;
    int Settings::*field;
    void (*rule)(Settings&, int) = nullptr;
    bool PanelState::*enabled = nullptr;
};
constexpr CheckControl kChecks[] = {
    {"Check1", &Settings::Check1, setCheck1},
    {"Check2", &Settings::Check2},
    {"Check3", &Settings::Barkod},
    {"Check4", &Settings::Check4},
    {"Check5(0)", &Settings::SiraNo},
    {"Check5(1)", &Settings::Okundu},
    {"Check5(2)", &Settings::TarihSaat},
    {"Check5(3)", &Settings::Okunmadi},
    {"Check5(4)", &Settings::DosyaAdiBas},
    {"Check7", &Settings::SR410},
    {"Check8", &Settings::GeciciDiger},
    {"Check9", &Settings::AyirmaKullan, setCheck9, &PanelState::check9Enabled},
};

struct TextControl {
    const char* name;
    std::string Settings::*field;
    void (*rule)(Settings&, const std::string&) = nullptr;
    bool PanelState::*enabled = nullptr;
    const char* caption = nullptr;
};
constexpr TextControl kTexts[] = {
    {"Text1", &Settings::Text1, setText1},
    {"Text2", &Settings::Text2},
    {"Text3", &Settings::Text3, nullptr, &PanelState::text3Enabled, "Label7"},
    {"Text5", &Settings::Text5},
    {"Text9", &Settings::OkumaCizgisi},
    {"Text10", &Settings::Ayirici, nullptr, &PanelState::text10Enabled},
    {"Text11", &Settings::Text11},
    {"Text12", &Settings::Metin},
};

} // namespace

LimitedLineEdit::LimitedLineEdit(int limit, QWidget* parent) : QLineEdit(parent), m_limit(limit)
{
    setValidator(new LengthValidator(limit, this));
}

template <typename W>
W* SettingsPanel::add(W* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
    return widget;
}

QGroupBox* SettingsPanel::group(const char* name, const char* title, int left, int top, int width, int height)
{
    auto* g = add(new QGroupBox(QString::fromUtf8(title), this), name, left, top, width, height);
    // A size smaller than the panel's own caption, so the captions fit their frames.
    g->setFont(panelFont(11, true));
    paint(g, kPanelColourQ);
    return g;
}

QRadioButton* SettingsPanel::option(QButtonGroup* members, int id, QGroupBox* frame, const char* name,
                                    const char* caption, int left, int top, int width)
{
    auto* b = add(new QRadioButton(QString::fromUtf8(caption), frame), name, left, top, width, 255);
    b->setFont(panelFont(11, false));
    members->addButton(b, id);
    return b;
}

QCheckBox* SettingsPanel::check(QWidget* frame, const char* name, const char* caption, int left, int top, int width)
{
    auto* b = add(new QCheckBox(QString::fromUtf8(caption), frame), name, left, top, width, 255);
    b->setFont(panelFont(11, false));
    return b;
}

LimitedLineEdit* SettingsPanel::edit(QWidget* frame, const char* name, int limit, int left, int top, int width)
{
    auto* e = add(new LimitedLineEdit(limit, frame), name, left, top, width, 300);
    e->setFont(panelFont(11, false));
    return e;
}

QLabel* SettingsPanel::label(QWidget* frame, const char* name, const char* caption, int left, int top, int width,
                             int height)
{
    auto* l = add(new QLabel(QString::fromUtf8(caption), frame), name, left, top, width, height);
    l->setFont(panelFont(11, false));
    l->setWordWrap(true);
    return l;
}

SettingsPanel::SettingsPanel(Settings& settings, QWidget* parent) : QGroupBox(parent), m_s(settings)
{
    setObjectName(QStringLiteral("Frame4"));
    setTitle(QStringLiteral("Ayarlar"));
    resize(twipsToPx(11535), twipsToPx(5775));
    setFont(panelFont(13, true));
    paint(this, kPanelColourQ);

    // Each group of options with the rule its clicks run and the member that shows the
    // record; a value without a member of its own selects none.
    m_connection = options(selectOption1, [](const Settings& s) { return s.Baglanti; });
    m_maker = options(selectOption2, [](const Settings& s) {
        return s.MarkaSecimi == 0 ? 9 : s.MarkaSecimi == 1 ? 8 : -1;
    });
    m_speed = options(selectOption2, [](const Settings& s) { return s.OkumaSurati; });
    m_tray = options(selectOption2, [](const Settings& s) {
        return s.CiftCikisTepsisi == 1 ? 2 : s.CiftCikisTepsisi == 0 ? 3 : -1;
    });
    m_machine = options(selectOption2, [](const Settings& s) {
        return s.CiftYuzluMakine == 1 ? 4 : s.CiftYuzluMakine == 0 ? 5 : -1;
    });
    m_paper = options(selectOption2, [](const Settings& s) {
        return s.CiftYuzluKagit == 1 ? 6 : s.CiftYuzluKagit == 0 ? 7 : -1;
    });
    m_nanhaoSpeed = options(selectOption3, [](const Settings& s) { return s.Option3; });
    m_language = options(selectOption4, [](const Settings& s) { return s.Option4; });

    QGroupBox* g = group("Frame15", "Optik Okuyucu Seçimi", 120, 240, 3015, 735);
    option(m_maker, 9, g, "Option2(9)", "Sekonic", 120, 300, 1335);
    // Nanhao is chosen through the settings file only.
    option(m_maker, 8, g, "Option2(8)", "Nanhao", 1560, 300, 1335)->setVisible(false);

    g = group("Frame16", "SR 410", 3240, 240, 3015, 735);
    check(g, "Check7", "SR-410", 120, 300, 1800);

    g = group("Frame21", "Ayırma", 6360, 240, 3015, 735);
    check(g, "Check9", "Kullanılsın", 120, 300, 1500);
    edit(g, "Text10", 4, 1740, 270, 855);

    g = group("Frame1", "Bağlantı Noktası", 120, 1080, 1455, 1695);
    option(m_connection, 0, g, "Option1(0)", "Com1", 120, 300, 800);
    option(m_connection, 1, g, "Option1(1)", "Com2", 120, 630, 1215);
    option(m_connection, 2, g, "Option1(2)", "USB", 120, 960, 1215);
    option(m_connection, 3, g, "Option1(3)", "USB 731", 120, 1290, 1215);
    edit(g, "Text11", 32767, 960, 270, 375);

    g = group("Frame2", "Okuma Sürati", 1680, 1080, 1455, 1335);
    option(m_speed, 0, g, "Option2(0)", "38400", 120, 360, 1215);
    option(m_speed, 1, g, "Option2(1)", "19200", 120, 720, 1215);

    g = group("Frame3", "Çift Çıkış Tepsisi", 3240, 1080, 1455, 1335);
    option(m_tray, 3, g, "Option2(3)", "Yok", 120, 360, 1215);
    option(m_tray, 2, g, "Option2(2)", "Var", 120, 720, 1215);

    g = group("Frame5", "Çift Yüzlü Makine", 4800, 1080, 1455, 1335);
    option(m_machine, 5, g, "Option2(5)", "Hayır", 120, 360, 1215);
    option(m_machine, 4, g, "Option2(4)", "Evet", 120, 720, 1215);

    g = group("Frame6", "Çift Yüzlü Kağıt", 6360, 1080, 1455, 1335);
    option(m_paper, 7, g, "Option2(7)", "Hayır", 120, 360, 1215);
    option(m_paper, 6, g, "Option2(6)", "Evet", 120, 720, 1215);

    g = group("Frame10", "Hata Durumunda", 7920, 1080, 1455, 1335);
    check(g, "Check2", "Dursun", 120, 360, 1215);

    // The maker Nanhao's four groups lie on top of one another at the right edge.
    g = group("Frame17", "Yıldız Ayarı", 10920, 360, 1455, 1335);
    auto* stars = add(new QComboBox(g), "Combo3", 120, 360, 1095, 315);
    stars->setFont(panelFont(11, false));
    for (const char* entry : {"01", "02", "03", "04", "05", "06"}) stars->addItem(QString::fromLatin1(entry));

    g = group("Frame18", "Gecici.txt", 10920, 360, 1455, 1335);
    check(g, "Check8", "Diğerini kullan", 120, 360, 1215);

    g = group("Frame19", "Okuma Hızı", 10920, 480, 1455, 1335);
    option(m_nanhaoSpeed, 0, g, "Option3(0)", "Hızlı", 120, 360, 1215);
    option(m_nanhaoSpeed, 1, g, "Option3(1)", "Normal", 120, 720, 1215);

    g = group("Frame20", "13 cm mesafe", 10920, 480, 1455, 1335);
    label(g, "Label16", "Okuma Çizgisi", 120, 360, 1215);
    edit(g, "Text9", 2, 120, 720, 495);

    g = group("Frame7", "Elle Besleme Optik Okuyucu", 2280, 2520, 2655, 1335);
    label(g, "Label4", "Form Bekleme Süresi (sn)", 120, 360, 1695, 495);
    edit(g, "Text2", 2, 1920, 390, 495);

    g = group("Frame8", "Koyuluk Ayarı", 5040, 2520, 2775, 1335);
    label(g, "Label6", "Kullanılacak mı?", 120, 360, 1575);
    // The box stands beside its label, without a caption of its own.
    check(g, "Check1", "", 1800, 360, 255);
    label(g, "Label7", "Üst Sınır", 120, 780, 1575);
    edit(g, "Text3", 1, 1800, 750, 375);

    g = group("Frame12", "Barkod", 7920, 2520, 1455, 1335);
    check(g, "Check3", "Var", 120, 360, 1215);

    label(this, "Label3", "Dosya Uzantısı", 240, 2880, 1335);
    auto* extension = edit(this, "Text1", 3, 1575, 2850, 555);
    extension->setToolTip(QStringLiteral("dat, txt veya csv"));

    auto* ok = add(new QPushButton(QStringLiteral("&Tamam"), this), "Command4", 240, 3360, 1095, 495);
    QPalette okPalette = ok->palette();
    okPalette.setColor(QPalette::Button, kButtonColourQ);
    ok->setPalette(okPalette);
    ok->setFont(panelFont(11, true));
    QObject::connect(ok, &QPushButton::clicked, this, [this] {
        if (onOk) onOk();
    });

    g = group("Frame22", "Lisan", 2280, 3960, 2655, 1335);
    option(m_language, 0, g, "Option4(0)", "Türkçe", 120, 360, 1215);
    option(m_language, 1, g, "Option4(1)", "English", 120, 720, 1215);

    g = group("Frame13", "Printer", 5040, 3960, 4335, 1335);
    check(g, "Check4", "Kullanılsın", 120, 300, 1335);
    label(g, "Label15(0)", "Pozisyon (mm)", 120, 620, 1200)->setWordWrap(false);
    edit(g, "Text5", 4, 1260, 590, 495);
    label(g, "Label15(1)", "Metin", 120, 950, 1095);
    edit(g, "Text12", 6, 1260, 920, 690);
    check(g, "Check5(0)", "Sıra No", 1980, 300, 1215);
    check(g, "Check5(1)", "Okundu", 1980, 620, 1215);
    check(g, "Check5(2)", "Tarih && Saat", 1980, 950, 1215);
    check(g, "Check5(3)", "Okunmadi", 3240, 300, 1095);
    check(g, "Check5(4)", "Dosya Adı", 3240, 620, 1095);

    // What the operator does goes into the record through the rules, then the record
    // is shown again, so the rules' effects on other controls appear at once.
    for (const CheckControl& c : kChecks) {
        QObject::connect(findChild<QCheckBox*>(QString::fromLatin1(c.name)), &QCheckBox::clicked, this,
                         [this, &c](bool on) {
                             const int value = on ? 1 : 0;
                             if (!c.rule) {
                                 m_s.*c.field = value;
                                 return;
                             }
                             c.rule(m_s, value);
                             refresh();
                         });
    }
    for (const TextControl& t : kTexts) {
        QObject::connect(findChild<QLineEdit*>(QString::fromLatin1(t.name)), &QLineEdit::textEdited, this,
                         [this, &t](const QString& text) {
                             if (!t.rule) {
                                 m_s.*t.field = toCp(text);
                                 return;
                             }
                             t.rule(m_s, toCp(text));
                             refresh();
                         });
    }
    QObject::connect(stars, &QComboBox::activated, this, [this, stars] {
        selectCombo3(m_s, toCp(stars->currentText()));
        refresh();
    });

    refresh();
    setVisible(false);
}

QButtonGroup* SettingsPanel::options(void (*rule)(Settings&, int member), int (*shown)(const Settings&))
{
    auto* members = new QButtonGroup(this);
    QObject::connect(members, &QButtonGroup::idClicked, this, [this, rule](int member) {
        rule(m_s, member);
        refresh();
    });
    m_options.push_back({members, shown});
    return members;
}

void SettingsPanel::refresh()
{
    auto show = [this](const char* name, bool visible) {
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(visible);
    };
    const PanelState& p = m_s.panel;

    for (const OptionGroup& g : m_options) selectMember(g.members, g.shown(m_s));
    for (const CheckControl& c : kChecks) {
        auto* box = findChild<QCheckBox*>(QString::fromLatin1(c.name));
        box->setChecked(m_s.*c.field != 0);
        box->setEnabled(!c.enabled || p.*c.enabled);
    }
    for (const TextControl& t : kTexts) {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(t.name));
        const bool enabled = !t.enabled || p.*t.enabled;
        showText(edit, m_s.*t.field);
        edit->setEnabled(enabled);
        if (t.caption) findChild<QWidget*>(QString::fromLatin1(t.caption))->setEnabled(enabled);
    }
    auto* stars = findChild<QComboBox*>(QStringLiteral("Combo3"));
    stars->setCurrentIndex(stars->findText(fromCp(m_s.YildizAyari)));

    for (const char* name : kSekonicGroups) show(name, p.sekonicGroups);
    show("Frame10", p.hataDurumunda);
    show("Frame6", p.ciftYuzluKagit);
    for (const char* name : kNanhaoGroups) show(name, p.nanhaoGroups);
}

void SettingsPanel::open()
{
    openPanel(m_s);
    refresh();
    move(twipsToPx(360), twipsToPx(240));
    setVisible(true);
    raise();
}

void SettingsPanel::windowActivated()
{
    mainWindowActivated(m_s);
    refresh();
}

} // namespace tarvel
