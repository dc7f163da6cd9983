/*
 * Builds the settings panel as a Qt group box of frames, option groups, boxes and edits, and keeps
 * it in step with a Settings record held by reference. Each control gets an object name when it is
 * made, and refresh and the bind helpers find it again by that name. Clicks and edits that affect
 * other controls go through the functions of settings_rules, which change the record and its panel
 * state, and then refresh shows the whole record again. Plain boxes and texts write their own
 * field directly. open and windowActivated run the matching rules before refreshing.
 */
#include "settings/settings_panel.h"

#include "common/text1254.h"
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
    // Only the length of the proposed text counts; the cursor position is ignored and there is no
    // Intermediate state. With a limit of 4, typing a fifth character into "abcd" gives 5 > 4, so
    // the keystroke is dropped.
    State validate(QString& input, int&) const override
    {
        return input.size() <= m_limit ? Acceptable : Invalid;
    }

private:
    int m_limit;
};

// The background of the panel and of every frame, applied through paint; the lighter colour is
// used only for the OK button.
const QColor kPanelColour(0, 192, 192);
const QColor kButtonColour(0, 255, 255);
// Captions and boxes that a rule turned off: grey, as the platform draws them, and dark
// enough to read on the panel and in a box (the separator locked to ";" stays legible).
const QColor kDisabledText(96, 96, 96);

// Strings in the record pass through cp1254ToUtf8 before they reach a QString, and control text
// passes through utf8ToCp1254 before it is stored, so every text shown or stored goes through one
// of these two.
QString fromCp(const std::string& text) { return QString::fromStdString(cp1254ToUtf8(text)); }
std::string toCp(const QString& text) { return utf8ToCp1254(text.toStdString()); }

// Sizes are in pixels, not points: 13 for the panel's own caption and 11 for frames and controls.
QFont panelFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Window sets the colour that setAutoFillBackground then fills. Black text for the active and
// inactive states keeps captions black whatever the platform palette is. The three disabled roles
// cover captions, edit text and box captions.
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
    // With a member id, for example 9 in the maker group, that button is checked and the group
    // unchecks the previous one itself.
    if (QAbstractButton* b = group->button(id)) {
        b->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group->checkedButton()) {
        // An exclusive group will not let its checked button be unchecked directly, so exclusivity
        // is lifted for the moment and restored afterwards.
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

void showText(QLineEdit* edit, const std::string& text)
{
    const QString shown = fromCp(text);
    // Comparing first leaves the text, cursor and selection untouched when nothing changed. This
    // matters because refresh runs after each keystroke in Text1.
    if (edit->text() != shown) edit->setText(shown);
}

// The groups of the maker Sekonic but "Hata Durumunda", which the double-sided machine
// rule also shows.
constexpr const char* kSekonicGroups[] = {"Frame2", "Frame3",  "Frame5",  "Frame7",
                                          "Frame8", "Frame12", "Frame13", "Frame16"};
// Nanhao's four frames, which refresh shows or hides together from one flag.
constexpr const char* kNanhaoGroups[] = {"Frame17", "Frame18", "Frame19", "Frame20"};

} // namespace

LimitedLineEdit::LimitedLineEdit(int limit, QWidget* parent) : QLineEdit(parent), m_limit(limit)
{
    // The validator is a child of the edit and is deleted with it. The limit applies to typing
    // only.
    setValidator(new LengthValidator(limit, this));
}

template <typename W>
W* SettingsPanel::add(W* widget, const char* name, int left, int top, int width, int height)
{
    // The object name is the key by which refresh, bindCheck and bindText find the control again
    // with findChild, so each name must be unique within the panel. Positions and sizes are given
    // in twips and converted with twipsToPx.
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
    return widget;
}

QGroupBox* SettingsPanel::group(const char* name, const char* title, int left, int top,
                                int width, int height)
{
    auto* g = add(new QGroupBox(QString::fromUtf8(title), this), name, left, top, width, height);
    // A size smaller than the panel's own caption, so the captions fit their frames.
    g->setFont(panelFont(11, true));
    paint(g, kPanelColour);
    return g;
}

QRadioButton* SettingsPanel::option(QButtonGroup* members, int id, QGroupBox* frame,
                                    const char* name, const char* caption, int left, int top,
                                    int width)
{
    // The id is what idClicked reports and what the rules receive. Every option is 255 twips high.
    auto* b = add(new QRadioButton(QString::fromUtf8(caption), frame), name, left, top, width, 255);
    b->setFont(panelFont(11, false));
    members->addButton(b, id);
    return b;
}

QCheckBox* SettingsPanel::check(QWidget* frame, const char* name, const char* caption, int left,
                                int top, int width)
{
    auto* b = add(new QCheckBox(QString::fromUtf8(caption), frame), name, left, top, width, 255);
    b->setFont(panelFont(11, false));
    return b;
}

LimitedLineEdit* SettingsPanel::edit(QWidget* frame, const char* name, int limit, int left,
                                     int top, int width)
{
    // Edits are 300 twips high; the limit is the most characters that typing may reach.
    auto* e = add(new LimitedLineEdit(limit, frame), name, left, top, width, 300);
    e->setFont(panelFont(11, false));
    return e;
}

QLabel* SettingsPanel::label(QWidget* frame, const char* name, const char* caption, int left,
                             int top, int width, int height)
{
    auto* l = add(new QLabel(QString::fromUtf8(caption), frame), name, left, top, width, height);
    l->setFont(panelFont(11, false));
    // Labels wrap by default so that long captions fit their given width.
    l->setWordWrap(true);
    return l;
}

SettingsPanel::SettingsPanel(Settings& settings, QWidget* parent)
    : QGroupBox(parent), m_s(settings)
{
    setObjectName(QStringLiteral("Frame4"));
    setTitle(QStringLiteral("Ayarlar"));
    resize(twipsToPx(11535), twipsToPx(5775));
    setFont(panelFont(13, true));
    paint(this, kPanelColour);

    // Each QButtonGroup reports the id of the member that was clicked. All of them are children of
    // the panel and are deleted with it.
    m_connection = new QButtonGroup(this);
    m_maker = new QButtonGroup(this);
    m_speed = new QButtonGroup(this);
    m_tray = new QButtonGroup(this);
    m_machine = new QButtonGroup(this);
    m_paper = new QButtonGroup(this);
    m_nanhaoSpeed = new QButtonGroup(this);
    m_language = new QButtonGroup(this);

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
    // A limit of 32767 leaves typing practically unlimited.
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
    // These entries match kCombo3Entries in the rules, so selectCombo3 accepts any one chosen
    // here.
    auto* stars = add(new QComboBox(g), "Combo3", 120, 360, 1095, 315);
    stars->setFont(panelFont(11, false));
    for (const char* entry : {"01", "02", "03", "04", "05", "06"})
        stars->addItem(QString::fromLatin1(entry));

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

    // The & makes Alt+T the shortcut. In Check5(2) the doubled && shows a single literal
    // ampersand.
    auto* ok = add(new QPushButton(QStringLiteral("&Tamam"), this), "Command4", 240, 3360, 1095, 495);
    QPalette okPalette = ok->palette();
    okPalette.setColor(QPalette::Button, kButtonColour);
    ok->setPalette(okPalette);
    ok->setFont(panelFont(11, true));
    QObject::connect(ok, &QPushButton::clicked, this, [this] {
        // OK neither saves nor hides the panel here; onOk, when it is set, decides what happens.
        if (onOk) onOk();
    });

    g = group("Frame22", "Lisan", 2280, 3960, 2655, 1335);
    option(m_language, 0, g, "Option4(0)", "Türkçe", 120, 360, 1215);
    option(m_language, 1, g, "Option4(1)", "English", 120, 720, 1215);

    g = group("Frame13", "Printer", 5040, 3960, 4335, 1335);
    check(g, "Check4", "Kullanılsın", 120, 300, 1335);
    // Word wrap is turned back off so that this caption stays on one line within its 1200-twip
    // width.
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
    auto changed = [this] { refresh(); };
    // All five groups report to selectOption2, which tells members apart by id alone. Their ids 0
    // to 9 must therefore never repeat across these groups.
    for (QButtonGroup* members : {m_maker, m_speed, m_tray, m_machine, m_paper})
        QObject::connect(members, &QButtonGroup::idClicked, this, [this, changed](int member) {
            selectOption2(m_s, member);
            changed();
        });
    QObject::connect(m_connection, &QButtonGroup::idClicked, this, [this, changed](int member) {
        selectOption1(m_s, member);
        changed();
    });
    QObject::connect(m_nanhaoSpeed, &QButtonGroup::idClicked, this, [this, changed](int member) {
        selectOption3(m_s, member);
        changed();
    });
    QObject::connect(m_language, &QButtonGroup::idClicked, this, [this, changed](int member) {
        selectOption4(m_s, member);
        changed();
    });
    // clicked fires only when the operator clicks, not on setChecked from refresh, so refresh
    // cannot set the rules running again.
    QObject::connect(findChild<QCheckBox*>(QStringLiteral("Check1")), &QCheckBox::clicked, this,
                     [this, changed](bool on) {
                         setCheck1(m_s, on ? 1 : 0);
                         changed();
                     });
    QObject::connect(findChild<QCheckBox*>(QStringLiteral("Check9")), &QCheckBox::clicked, this,
                     [this, changed](bool on) {
                         setCheck9(m_s, on ? 1 : 0);
                         changed();
                     });
    // textEdited fires only on typing, not on setText, so showText in refresh does not rerun the
    // extension rule.
    QObject::connect(extension, &QLineEdit::textEdited, this, [this, changed](const QString& t) {
        setText1(m_s, toCp(t));
        changed();
    });
    // activated likewise fires only on the operator's choice, not on setCurrentIndex in refresh.
    QObject::connect(stars, &QComboBox::activated, this, [this, stars, changed] {
        selectCombo3(m_s, toCp(stars->currentText()));
        changed();
    });
    // These boxes and texts affect no other control, so they write their field directly and skip
    // refresh.
    bindCheck("Check2", &Settings::Check2);
    bindCheck("Check3", &Settings::Barkod);
    bindCheck("Check4", &Settings::Check4);
    bindCheck("Check5(0)", &Settings::SiraNo);
    bindCheck("Check5(1)", &Settings::Okundu);
    bindCheck("Check5(2)", &Settings::TarihSaat);
    bindCheck("Check5(3)", &Settings::Okunmadi);
    bindCheck("Check5(4)", &Settings::DosyaAdiBas);
    bindCheck("Check7", &Settings::SR410);
    bindCheck("Check8", &Settings::GeciciDiger);
    bindText("Text2", &Settings::Text2);
    bindText("Text3", &Settings::Text3);
    bindText("Text5", &Settings::Text5);
    bindText("Text9", &Settings::OkumaCizgisi);
    bindText("Text10", &Settings::Ayirici);
    bindText("Text11", &Settings::Text11);
    bindText("Text12", &Settings::Metin);

    // One refresh fills every control from the record. The panel stays hidden until open is
    // called.
    refresh();
    setVisible(false);
}

void SettingsPanel::bindCheck(const char* name, int Settings::*field)
{
    // Through the pointer to member, a click stores 1 or 0 in the given field, for example
    // &Settings::Barkod for Check3.
    QObject::connect(findChild<QCheckBox*>(QString::fromLatin1(name)), &QCheckBox::clicked, this,
                     [this, field](bool on) { m_s.*field = on ? 1 : 0; });
}

void SettingsPanel::bindText(const char* name, std::string Settings::*field)
{
    // Each keystroke stores the whole converted text in the field.
    QObject::connect(findChild<QLineEdit*>(QString::fromLatin1(name)), &QLineEdit::textEdited,
                     this, [this, field](const QString& t) { m_s.*field = toCp(t); });
}

void SettingsPanel::refresh()
{
    // enabled defaults to true, so boxes and edits without a rule are re-enabled on every refresh.
    // The ruled ones take their flag from the panel state.
    auto setCheck = [this](const char* name, int value, bool enabled = true) {
        auto* box = findChild<QCheckBox*>(QString::fromLatin1(name));
        box->setChecked(value != 0);
        box->setEnabled(enabled);
    };
    auto setText = [this](const char* name, const std::string& value, bool enabled = true) {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name));
        showText(edit, value);
        edit->setEnabled(enabled);
    };
    auto show = [this](const char* name, bool visible) {
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(visible);
    };
    const PanelState& p = m_s.panel;

    selectMember(m_connection, m_s.Baglanti);
    // The stored value maps to a member id: 0 gives 9 (Sekonic), 1 gives 8 (Nanhao), and any other
    // value gives -1, which leaves nothing checked in the maker group.
    selectMember(m_maker, m_s.MarkaSecimi == 0 ? 9 : m_s.MarkaSecimi == 1 ? 8 : -1);
    selectMember(m_speed, m_s.OkumaSurati);
    // The yes/no fields use the same mapping: 1 selects the "Var" or "Evet" member (2, 4 or 6) and
    // 0 selects the other (3, 5 or 7).
    selectMember(m_tray, m_s.CiftCikisTepsisi == 1 ? 2 : m_s.CiftCikisTepsisi == 0 ? 3 : -1);
    selectMember(m_machine, m_s.CiftYuzluMakine == 1 ? 4 : m_s.CiftYuzluMakine == 0 ? 5 : -1);
    selectMember(m_paper, m_s.CiftYuzluKagit == 1 ? 6 : m_s.CiftYuzluKagit == 0 ? 7 : -1);
    // These fields hold the member id itself, and a value outside 0 and 1 clears the group.
    selectMember(m_nanhaoSpeed, m_s.Option3);
    selectMember(m_language, m_s.Option4);

    setText("Text1", m_s.Text1);
    setText("Text2", m_s.Text2);
    setCheck("Check1", m_s.Check1);
    setText("Text3", m_s.Text3, p.text3Enabled);
    // The label has no binding of its own. It follows Text3 and turns grey through the palette's
    // disabled colour.
    findChild<QWidget*>(QStringLiteral("Label7"))->setEnabled(p.text3Enabled);
    setCheck("Check2", m_s.Check2);
    setCheck("Check3", m_s.Barkod);
    setCheck("Check4", m_s.Check4);
    setText("Text5", m_s.Text5);
    setCheck("Check5(0)", m_s.SiraNo);
    setCheck("Check5(1)", m_s.Okundu);
    setCheck("Check5(2)", m_s.TarihSaat);
    setCheck("Check5(3)", m_s.Okunmadi);
    setCheck("Check5(4)", m_s.DosyaAdiBas);
    setCheck("Check7", m_s.SR410);
    auto* stars = findChild<QComboBox*>(QStringLiteral("Combo3"));
    // findText returns -1 for an empty or unknown value, and index -1 shows no entry.
    stars->setCurrentIndex(stars->findText(fromCp(m_s.YildizAyari)));
    setCheck("Check8", m_s.GeciciDiger);
    setText("Text9", m_s.OkumaCizgisi);
    setCheck("Check9", m_s.AyirmaKullan, p.check9Enabled);
    setText("Text10", m_s.Ayirici, p.text10Enabled);
    setText("Text11", m_s.Text11);
    setText("Text12", m_s.Metin);

    // Visibility comes only from the panel state that the rules set. The two maker lists and the
    // frames Frame10 and Frame6 each have their own flag.
    for (const char* name : kSekonicGroups) show(name, p.sekonicGroups);
    show("Frame10", p.hataDurumunda);
    show("Frame6", p.ciftYuzluKagit);
    for (const char* name : kNanhaoGroups) show(name, p.nanhaoGroups);
}

void SettingsPanel::open()
{
    // The rules run on the stored values first, so the enabled states are right even for a record
    // that no click has touched. Only then do the controls show the record.
    openPanel(m_s);
    refresh();
    // The panel is placed at a fixed offset within its parent and raised above its siblings.
    move(twipsToPx(360), twipsToPx(240));
    setVisible(true);
    raise();
}

void SettingsPanel::windowActivated()
{
    // Only the Nanhao flag can change here, and refresh applies it.
    mainWindowActivated(m_s);
    refresh();
}

} // namespace tarvel
