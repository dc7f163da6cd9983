#include "app/main_window.h"

#include "app/preview_picture.h"
#include "app/settings_panel.h"
#include "window/pictures.h"
#include "window/placement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

namespace tarvel {

// The widgets' events, to the model once it is there (and no longer while the window
// goes: its children may still signal then).
class MainWindow::Events : public ControlEvents {
public:
    explicit Events(MainWindow& w) : m_w(w) {}
    void press(std::string_view control) override
    {
        if (m_w.m_model) m_w.m_model->press(control);
    }
    void checkChanged(std::string_view control, bool checked) override
    {
        if (m_w.m_model) m_w.m_model->checkChanged(control, checked);
    }
    void textChanged(std::string_view control, std::string_view text) override
    {
        if (m_w.m_model) m_w.m_model->textChanged(control, text);
    }
    void picked(std::string_view control, std::string_view entry) override
    {
        if (m_w.m_model) m_w.m_model->picked(control, entry);
    }

private:
    MainWindow& m_w;
};

class MainWindow::AboutEvents : public ControlEvents {
public:
    explicit AboutEvents(MainWindow& w) : m_w(w) {}
    void press(std::string_view control) override
    {
        if (m_w.m_model) m_w.m_model->aboutPress(control);
    }
    void checkChanged(std::string_view, bool) override {}
    void textChanged(std::string_view, std::string_view) override {}
    void picked(std::string_view, std::string_view) override {}

private:
    MainWindow& m_w;
};

// The model's view: the control properties on the window's widgets, and the timers,
// the about box, the event loop and the end of the program.
class MainWindow::View : public QtControlView {
public:
    explicit View(MainWindow& w) : QtControlView(w), m_w(w) {}

    void startTimer(std::string_view timer, int intervalMs) override
    {
        if (QTimer* t = timerNamed(timer)) t->start(intervalMs);
    }
    void stopTimer(std::string_view timer) override
    {
        if (QTimer* t = timerNamed(timer)) t->stop();
    }
    void showAboutBox() override
    {
        if (!m_w.m_about)
            m_w.m_about = new AboutBox(nullptr, *m_w.m_aboutEvents, [this] {
                if (m_w.m_model) m_w.m_model->aboutClosed();
            });
        m_w.m_about->show();
        m_w.m_about->raise();
        m_w.m_about->activateWindow();
    }
    void closeAboutBox() override
    {
        if (m_w.m_about) m_w.m_about->close();
    }
    void pumpEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void quit() override
    {
        m_w.close();
        QCoreApplication::quit();
    }

private:
    QTimer* timerNamed(std::string_view name) const
    {
        const auto it = m_w.m_timers.find(name);
        return it == m_w.m_timers.end() ? nullptr : it->second;
    }
    MainWindow& m_w;
};

MainWindow::MainWindow(const std::filesystem::path& folder, ReaderLinkFactory makeLink, QWidget* parent,
                       Dialogs* dialogs)
    : QDialog(parent)
{
    const FormTraits& form = mainWindowTable().form;
    setObjectName(qs(form.name));
    // A fixed single border with a title but no title-bar buttons or system menu.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twipsToPx(form.width), twipsToPx(form.height));
    setWindowTitle(qs(form.caption));
    if (form.background) {
        QPalette p = palette();
        p.setColor(QPalette::Window, qtColour(*form.background));
        p.setColor(QPalette::WindowText, Qt::black);
        setPalette(p);
        setAutoFillBackground(true);
    }
    setModal(false);

    m_view = std::make_unique<View>(*this);
    m_events = std::make_unique<Events>(*this);
    m_aboutEvents = std::make_unique<AboutEvents>(*this);
    createControls(mainWindowTable(), *this, "", *m_events);
    m_panel = dynamic_cast<SettingsPanel*>(findChild<QWidget*>(QStringLiteral("Frame4")));
    m_preview = dynamic_cast<PreviewPicture*>(findChild<QWidget*>(QStringLiteral("Picture1")));
    auto* combo1 = findChild<QComboBox*>(QStringLiteral("Combo1"));
    combo1->installEventFilter(this);
    combo1->lineEdit()->installEventFilter(this);
    findChild<QWidget*>(QStringLiteral("Text13"))->installEventFilter(this);
    for (const char* name : {"Timer1", "Timer2"}) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(1000);
        connect(timer, &QTimer::timeout, this, [this, name] {
            if (m_model) m_model->timerTick(name);
        });
        m_timers.emplace(name, timer);
    }

    if (dialogs == nullptr) {
        m_ownDialogs = std::make_unique<QtDialogs>(*this, m_clsDialog, m_hooks);
        dialogs = m_ownDialogs.get();
    }
    m_model = std::make_unique<MainWindowModel>(folder, *m_view, *dialogs, std::move(makeLink));
    m_panel->bind(m_model->panel());
    m_model->startUp();
}

MainWindow::~MainWindow()
{
    // The children may still signal while they go (the list's text taken as an
    // activation as it loses the focus), after the objects their signals reach.
    blockChildSignals(*this);
    m_model.reset();
    if (m_about) delete m_about.data();
}

std::string MainWindow::focusedControl() const
{
    for (const QWidget* w = focusWidget(); w != nullptr && w != this; w = w->parentWidget())
        if (!w->objectName().isEmpty()) return utf8(w->objectName());
    return {};
}

void MainWindow::activate()
{
    if (!m_model) return;
    // Focus given by the window's activation is no leaving of a box by the operator.
    m_view->focusReason = Qt::ActiveWindowFocusReason;
    m_model->activated();
    m_view->focusReason = Qt::OtherFocusReason;
}

void MainWindow::reject()
{
    // Esc presses Stop, which only acts while a run goes on.
    if (m_model) m_model->keyDown(focusedControl(), kKeyEscape, {});
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Without title-bar buttons the window is left through exit only.
    if (m_model && m_model->closeRequested()) event->accept();
    else event->ignore();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_centred) return;
    m_centred = true;
    // Activation narrows the window; the narrowed window is centred in the work area
    // and kept inside it, at any scaling.
    activate();
    placeOnScreen();
}

void MainWindow::placeOnScreen()
{
    const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (s == nullptr) return;
    const QRect area = s->availableGeometry();
    // The frame's own width and height around the client area, as the window system
    // gives them once shown.
    const QSize frame = frameGeometry().size() - geometry().size();
    const PixelRect at = placeWindow({area.x(), area.y(), area.width(), area.height()}, width() + frame.width(),
                                     height() + frame.height());
    move(at.left, at.top);
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // Inside the open settings panel Tab goes round the panel's own controls.
    if (m_model) {
        const std::string stop = m_model->nextPanelStop(focusedControl(), !next);
        if (!stop.empty()) {
            if (QWidget* w = findChild<QWidget*>(qs(stop))) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
    }
    return QDialog::focusNextPrevChild(next);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) activate();
    return QDialog::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_model) return QDialog::eventFilter(watched, event);
    const QString name = watched->objectName();
    const bool inList = name == QStringLiteral("Combo1") || watched->parent()->objectName() == QStringLiteral("Combo1");
    if (inList && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers m = key->modifiers();
        m_model->keyUp("Combo1", key->key(),
                       {(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0, (m & Qt::AltModifier) != 0});
    } else if (name == QStringLiteral("Text13") && event->type() == QEvent::FocusOut) {
        // Focus that leaves with the window (another window activated) is not a leaving.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) m_model->focusLeft("Text13");
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvel
