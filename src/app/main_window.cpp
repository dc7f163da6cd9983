#include "app/main_window.h"

#include "app/about_box.h"
#include "app/logo.h"
#include "app/preview_picture.h"
#include "app/qt_captions.h"
#include "app/result_picture.h"
#include "app/settings_panel.h"
#include "common/file_names.h"
#include "common/program_end.h"
#include "common/text1254_qt.h"
#include "edition.h"
#include "run/layout_files.h"
#include "run/layout_loader.h"
#include "run/reading_run.h"
#include "run/replay_link.h"
#include "settings/settings_file.h"
#include "settings/settings_rules.h"
#include "window/captions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <system_error>

namespace tarvel {

namespace {

// Design sizes of the window in twips; the older edition is narrower and never narrowed.
constexpr int kDesignWidth = kOlderEdition ? 14385 : 17550;
constexpr int kDesignHeight = 6810;
constexpr int kActiveWidth = 11880;

const QColor kBlueQ(0, 0, 192);
const QColor kGreenQ(0, 64, 0);
const QColor kYellowQ(255, 255, 0);
const QColor kCyanQ(0, 255, 255);
const QColor kPaleYellowQ(255, 255, 128);

const char* const kSettingsFile = "sekonic.ini";

QFont sansFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void place(QWidget* w, const char* name, int left, int top, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

void setColours(QWidget* w, const QColor& background, const QColor& text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Window for labels and frames; Button is what check boxes fill their background with.
void setBackground(QWidget* w, const QColor& background)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    if (qobject_cast<QCheckBox*>(w) != nullptr) p.setColor(QPalette::Button, background);
    w->setPalette(p);
}

} // namespace

MainWindow::MainWindow(const std::filesystem::path& folder, ReaderLinkFactory makeLink, QWidget* parent)
    : QDialog(parent), m_makeLink(std::move(makeLink))
{
    m_program.folder = folder;
    setObjectName(QStringLiteral("Form1"));
    // A fixed single border with a title but no title-bar buttons or system menu.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsToPx(kDesignWidth), twipsToPx(kDesignHeight));
    setColours(this, kGreenQ, Qt::black);
    setModal(false);

    buildControls();
    m_op = std::make_unique<QtOperator>(*this, *m_preview, m_clsDialog, m_hooks, [this](bool on) {
        m_running = on;
        setEnabling(on ? State::Running : State::Idle);
        if (on) return;
        // The end of a run: Read is the default button again, the focus on the list.
        button("Command1")->setDefault(true);
        m_combo1->setFocus(Qt::OtherFocusReason);
    });
    applyDesignCaptions(*this);

    // Start-up. Every file is opened by a whole path, so the current folder stays as it
    // is until a run makes it the program folder; the data-file dialog starts there.
    m_clsDialog.setStartFolder(qtText(folder));
    m_program.state.KagitSayisi = 0;
    m_program.state.HataliSayisi = 0;
    m_program.state.DurIstegi = 0;
    loadSettingsAtStart();
}

MainWindow::~MainWindow()
{
    // The list's text may be taken as an activation when it loses the focus while the
    // window's children go, after the program the preview reads is gone.
    m_combo1->disconnect(this);
    if (m_about) delete m_about.data();
}

QPushButton* MainWindow::button(const char* name) const { return findChild<QPushButton*>(QString::fromLatin1(name)); }

void MainWindow::buildControls()
{
    auto blueLabel = [this](const char* name, const char* text, int left, int top, int width, int height,
                            int pixelSize) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        place(l, name, left, top, width, height);
        l->setFont(sansFont(pixelSize, true));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setColours(l, kBlueQ, kYellowQ);
        return l;
    };
    auto commandButton = [this](const char* name, int left, int top, int width, int height) {
        auto* b = new QPushButton(this);
        place(b, name, left, top, width, height);
        QPalette p = b->palette();
        p.setColor(QPalette::Button, kCyanQ);
        b->setPalette(p);
        b->setFont(sansFont(11, true));
        return b;
    };

    blueLabel("Label13", "", 360, 0, 6615, 300, 13);
    blueLabel("Label14", "", 6960, 0, 1335, 300, 13);

    if constexpr (kOlderEdition) {
        // The older edition prints the sheet into the picture itself; it has no Text14.
        auto* picture3 = new ResultPicture(7935, 4935, this);
        picture3->setObjectName(QStringLiteral("Picture3"));
        picture3->move(twipsToPx(360), twipsToPx(240));
    } else {
        auto* picture3 = new QFrame(this);
        place(picture3, "Picture3", 360, 240, 7935, 4935);
        setColours(picture3, kCyanQ, Qt::black);
        auto* text14 = new QPlainTextEdit(picture3);
        text14->setObjectName(QStringLiteral("Text14"));
        text14->setGeometry(0, 0, picture3->width(), picture3->height());
        text14->setReadOnly(true);
        text14->setLineWrapMode(QPlainTextEdit::NoWrap);
        text14->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text14->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QFont mono(QStringLiteral("Liberation Mono"));
        mono.setPixelSize(16);
        mono.setBold(true);
        text14->setFont(mono);
        setBackground(text14->viewport(), kCyanQ);
        QPalette textPalette = text14->palette();
        textPalette.setColor(QPalette::Base, kCyanQ);
        text14->setPalette(textPalette);
        text14->setVisible(false); // shown when a layout is loaded
    }

    blueLabel("Label5", "", 8400, 0, 1575, 375, 13);
    m_combo1 = new QComboBox(this);
    place(m_combo1, "Combo1", 8400, 240, 3255, 315);
    m_combo1->setEditable(true);
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->setFont(sansFont(11, false));
    m_combo1->installEventFilter(this);
    m_combo1->lineEdit()->installEventFilter(this);
    blueLabel("Label12", "", 8400, 600, 1575, 375, 13);

    commandButton("Command13", 8400, 1080, 1575, 495);
    auto* frame14 = new QGroupBox(this);
    place(frame14, "Frame14", 8400, 1560, 1575, 855);
    frame14->setFont(sansFont(11, true));
    setColours(frame14, kBlueQ, kYellowQ);
    auto* check6 = new QCheckBox(frame14);
    place(check6, "Check6", 120, 360, 1335, 255);
    setColours(check6, kBlueQ, kYellowQ);
    setBackground(check6, kBlueQ);
    commandButton("Command5", 8400, 2520, 1575, 495);

    m_preview = new PreviewPicture(1575, 2295, this);
    m_preview->setObjectName(QStringLiteral("Picture1"));
    m_preview->move(twipsToPx(10080), twipsToPx(600));
    auto* picture2 = new PreviewPicture(1575, 2295, this);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setVisible(false);

    auto* label9 = new QLabel(this);
    place(label9, "Label9", 9480, 3120, 1455, 255);
    label9->setFrameStyle(QFrame::Box | QFrame::Plain);
    label9->setAlignment(Qt::AlignCenter);
    label9->setFont(sansFont(11, false));
    setColours(label9, kPaleYellowQ, Qt::black);
    for (auto [name, x] : {std::pair{"Line1", 9720}, std::pair{"Line2", 10680}}) {
        auto* line = new QFrame(this);
        place(line, name, x, 3360, 15, 120);
        setColours(line, kPaleYellowQ, kPaleYellowQ);
    }
    auto* label8 = new QLabel(this);
    place(label8, "Label8", 8400, 3480, 3375, 2535);
    label8->setFrameStyle(QFrame::Box | QFrame::Plain);
    label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label8->setTextFormat(Qt::PlainText);
    label8->setFont(sansFont(11, false));
    setColours(label8, kPaleYellowQ, Qt::black);

    blueLabel("Label2(4)", "Okunan Kağıt Sayısı", 480, 5280, 2055, 375, 13);
    m_text13 = new LimitedLineEdit(3, this);
    place(m_text13, "Text13", 2640, 5280, 495, 285);
    m_text13->setText(QStringLiteral("0"));
    m_text13->setFont(sansFont(11, false));
    m_text13->installEventFilter(this);
    blueLabel("Label2(5)", "olunca dur.", 3240, 5280, 2055, 375, 13);
    blueLabel("Label2(1)", "", 480, 5640, 1455, 375, 15);
    blueLabel("Label2(0)", "0", 1920, 5640, 1095, 375, 16)->setAlignment(Qt::AlignRight | Qt::AlignTop);
    blueLabel("Label2(2)", "", 480, 6000, 1455, 375, 15)->setVisible(false);
    auto* errors = blueLabel("Label2(3)", "0", 1920, 6000, 1095, 375, 16);
    errors->setAlignment(Qt::AlignRight | Qt::AlignTop);
    errors->setVisible(false);

    commandButton("Command12", 3600, 5640, 1095, 495)->setEnabled(false);
    commandButton("Command1", 4800, 5640, 1095, 495)->setDefault(true);
    commandButton("Command3", 6000, 5640, 1095, 495);
    commandButton("Command2", 7200, 5640, 1095, 495);

    // Working storage of the reading run, never shown.
    for (const char* name : {"Text6", "Text7", "Text8"}) {
        auto* hidden = new QLineEdit(this);
        hidden->setObjectName(QString::fromLatin1(name));
        hidden->setVisible(false);
    }
    auto* list1 = new QListWidget(this);
    list1->setObjectName(QStringLiteral("List1"));
    list1->setVisible(false);
    if constexpr (kOlderEdition) {
        // The older edition's hidden web browser, which would be sent to the reader
        // maker's web page at every activation. Nothing ever uses what it loads, so it
        // is left without a page: the program makes no network connection.
        auto* browser = new QWidget(this);
        browser->setObjectName(QStringLiteral("WebBrowser1"));
        browser->setVisible(false);
    }

    // The right-hand strip, outside the narrowed window.
    auto* frame23 = new QFrame(this);
    place(frame23, "Frame23", 11880, 120, 2415, 2295);
    setColours(frame23, kCyanQ, Qt::black);
    auto* picture4 = new QLabel(frame23);
    picture4->setObjectName(QStringLiteral("Picture4"));
    picture4->setPixmap(drawLogo(frame23->width(), frame23->height()));
    picture4->setGeometry(0, 0, frame23->width(), frame23->height());
    picture4->installEventFilter(this);
    auto* about = commandButton("Command14", 11880, 2160, 2415, 255);
    about->setText(QStringLiteral("Hakkımızda"));

    m_panel = new SettingsPanel(m_program.settings, this);
    m_panel->move(twipsToPx(kDesignWidth), 0);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, [this] { pauseTimerTick(); });
    m_timer2->start();

    connect(button("Command1"), &QPushButton::clicked, this, [this] { readCommand(); });
    connect(button("Command12"), &QPushButton::clicked, this, [this] { stopCommand(); });
    connect(button("Command3"), &QPushButton::clicked, this, [this] { settingsCommand(); });
    connect(button("Command2"), &QPushButton::clicked, this, [this] { exitCommand(); });
    connect(button("Command13"), &QPushButton::clicked, this, [this] { languageCommand(); });
    connect(button("Command5"), &QPushButton::clicked, this, [this] { deleteLayoutCommand(); });
    connect(about, &QPushButton::clicked, this, [this] { openAboutBox(); });
    connect(check6, &QCheckBox::toggled, this, [this](bool on) { m_program.state.AlanAdlariGoster = on; });
    // The preview follows every change of the list's text, typed or picked.
    connect(m_combo1, &QComboBox::editTextChanged, this, [this] { previewLayout(); });
    connect(m_combo1, &QComboBox::activated, this, [this] { previewLayout(); });
    m_panel->onOk = [this] { okAction(); };
}

void MainWindow::loadSettingsAtStart()
{
    SettingsRead read = readSettingsFile(m_program.folder / kSettingsFile);
    m_program.settings = std::move(read.settings);
    Lisan_Uygula();
    m_timer2->setInterval(m_program.settings.pauseIntervalMs);
    m_panel->refresh();
    m_text13->setText(fromCp(m_program.settings.Text13));
    Marka_Ayarla();
    fillLayoutList(!kOlderEdition);
    if (!m_program.settings.Combo1.empty()) m_combo1->setEditText(qtText(textName(m_program.settings.Combo1)));
    if (!read.problem.empty()) m_op->message(read.problem, Icon::Exclamation);
}

void MainWindow::fillLayoutList(bool withRtf)
{
    for (const std::string& name : layoutNames(m_program.folder, withRtf))
        m_combo1->addItem(QString::fromStdString(name));
    m_combo1->setCurrentIndex(-1);
    m_combo1->setEditText(QString());
}

MainWindow::State MainWindow::state() const
{
    if (m_panelOpen) return State::Settings;
    return m_running ? State::Running : State::Idle;
}

void MainWindow::setEnabling(State state)
{
    const bool idle = state == State::Idle;
    button("Command1")->setEnabled(idle);
    button("Command12")->setEnabled(state == State::Running);
    button("Command3")->setEnabled(idle);
    button("Command2")->setEnabled(idle);
    button("Command5")->setEnabled(state != State::Settings);
    m_combo1->setEnabled(idle);
}

void MainWindow::activate()
{
    m_panel->windowActivated();
    if constexpr (!kOlderEdition) setFixedWidth(twipsToPx(kActiveWidth));
    m_combo1->setFocus(Qt::ActiveWindowFocusReason);
}

void MainWindow::Marka_Ayarla()
{
    tarvel::Marka_Ayarla(m_program.settings);
    const QColor colour = m_program.settings.MarkaSecimi == 0 ? kBlueQ : kGreenQ;
    setBackground(this, colour);
    for (const char* name : {"Label2(0)", "Label2(1)", "Label2(2)", "Label2(3)", "Label5", "Label12", "Label13",
                             "Label14", "Frame14", "Check6"})
        setBackground(findChild<QWidget*>(QString::fromLatin1(name)), colour);
}

void MainWindow::Lisan_Uygula() { tarvel::Lisan_Uygula(*this, m_program.settings.Lisan); }

void MainWindow::okAction()
{
    // During a run the OK action (from the stop-after box) saves the settings but leaves
    // the run's enabling alone, so no second run can start and Stop stays usable.
    m_panelOpen = false;
    setEnabling(m_running ? State::Running : State::Idle);
    m_panel->setVisible(false);

    Settings& s = m_program.settings;
    s.Text13 = toCp(m_text13->text());
    s.Combo1 = nameText(qtName(m_combo1->currentText()));
    saveSettings(m_program.folder / kSettingsFile, s);
    m_panel->refresh();
    Marka_Ayarla();
    Lisan_Uygula();
    m_combo1->setFocus(Qt::OtherFocusReason);
}

void MainWindow::pauseTimerTick()
{
    int16_t& ticks = m_program.state.TikSayaci;
    ticks = ticks >= 32000 ? 0 : static_cast<int16_t>(ticks + 1);
}

void MainWindow::openAboutBox()
{
    if (!m_about) m_about = new AboutBox(nullptr);
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void MainWindow::readCommand()
{
    if (m_running || m_panelOpen || m_ended) return;
    try {
        if (!m_replay.empty()) {
            replayCommand();
        } else {
            if (!m_link && m_makeLink) m_link = m_makeLink(m_program, *m_op);
            if (m_link) ReadCommand(m_program, *m_op, *m_link, qtName(m_combo1->currentText()));
        }
    } catch (const ProgramEnd&) {
        endProgram();
        return;
    } catch (const AnswersExhausted&) {
        // Only a scripted operator runs out; the run has closed its files.
    }
    if (!m_ended) button("Command1")->setDefault(true);
}

void MainWindow::replayCommand()
{
    // A new link per Read, so that every replay starts from the capture's first sheet;
    // the capture's reading facts stand in for the settings only for this run.
    ReplayReaderLink link(m_program, *m_op, m_replay);
    if (!link.open()) return;
    const ReplaySettings facts(m_program.settings, link.head());
    const std::filesystem::path layout = qtName(m_combo1->currentText());
    if (!replayLayoutFits(m_program, *m_op, link.head(), layout)) return;
    ReadCommand(m_program, *m_op, link, layout);
}

void MainWindow::setReplay(const std::filesystem::path& capture)
{
    m_replay = capture;
    if (!windowTitle().endsWith(replayTitle())) setWindowTitle(windowTitle() + replayTitle());
}

QString MainWindow::replayTitle() const
{
    return QStringLiteral(" — okuma kaydından: ") + QString::fromStdString(m_replay.filename().string());
}

void MainWindow::stopCommand() { m_program.state.DurIstegi = 1; }

void MainWindow::exitCommand()
{
    okAction();
    endProgram();
}

void MainWindow::endProgram()
{
    m_ended = true;
    m_running = false;
    close();
    QCoreApplication::quit();
}

void MainWindow::settingsCommand()
{
    m_panelOpen = true;
    setEnabling(State::Settings);
    m_panel->open();
}

void MainWindow::languageCommand()
{
    Settings& s = m_program.settings;
    const QString caption = button("Command13")->text();
    if (caption == QStringLiteral("&English")) {
        s.Lisan = 1;
        selectOption4(s, 1);
    } else if (caption == QStringLiteral("&Türkçe")) {
        s.Lisan = 0;
        selectOption4(s, 0);
    }
    Lisan_Uygula();
    // The choice is confirmed with the panel's OK. During a run the panel stays shut
    // (its opening would disable Stop); the choice is saved with the next OK.
    if (m_running) {
        m_panel->refresh();
        return;
    }
    settingsCommand();
}

void MainWindow::deleteLayoutCommand()
{
    const QString text = m_combo1->currentText();
    if (text.isEmpty()) return;
    // Only a plain name in the program folder can be deleted.
    if (!isPlainLayoutName(qtName(text))) return;
    const Answer answer =
        showMessageBox(this, m_hooks, text + QStringLiteral(".fmt isimli dosya silinecek"), Buttons::YesNo, Icon::None);
    if (answer != Answer::Yes) return;
    // The file the list's name stands for, as preview and Read take it; only a file is
    // deleted, a folder that bears the name is left alone.
    const std::optional<std::filesystem::path> file = findLayoutFile(m_program.folder, qtName(text));
    if (!file) return;
    std::error_code ec;
    std::filesystem::remove(*file, ec); // a failed delete shows nothing; the list is refilled
    m_preview->clear();
    m_combo1->clear();
    fillLayoutList(false);
}

void MainWindow::previewLayout()
{
    FmtOnizle(m_program.folder, qtName(m_combo1->currentText()), m_program.layout, *m_op);
}

void MainWindow::reject()
{
    // Esc presses Stop, which only acts while a run goes on.
    if (QPushButton* stop = button("Command12"); stop->isEnabled()) stop->click();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Without title-bar buttons the window is left through exit only.
    if (m_ended) event->accept();
    else event->ignore();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_centred) return;
    m_centred = true;
    // Centred at the design size; activation then narrows it, keeping the left edge.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center().x() - twipsToPx(kDesignWidth) / 2, area.center().y() - twipsToPx(kDesignHeight) / 2);
    }
    activate();
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) activate();
    // Whatever caption the language gives the window, a replay says so in the title.
    if (event->type() == QEvent::WindowTitleChange && !m_replay.empty() && !windowTitle().endsWith(replayTitle()))
        setWindowTitle(windowTitle() + replayTitle());
    return QDialog::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_combo1 || watched == m_combo1->lineEdit()) && event->type() == QEvent::KeyRelease) {
        // Ctrl+4 in the layout list switches on the display of raw reader replies for
        // the rest of the program's run.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_4 && key->modifiers() == Qt::ControlModifier) m_program.state.HamGoster = true;
    } else if (watched == m_text13 && event->type() == QEvent::FocusOut) {
        // Leaving the stop-after box applies and saves the settings as OK does. Focus
        // that leaves with the window (another window activated) is not a leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_ended) okAction();
    } else if (watched->objectName() == QStringLiteral("Picture4") && event->type() == QEvent::MouseButtonPress) {
        openAboutBox();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvel
