#include "window/window_model.h"

#include "common/cp1254.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/program_end.h"
#include "common/scope_exit.h"
#include "common/text1254.h"
#include "edition.h"
#include "layout/layout_files.h"
#include "layout/layout_loader.h"
#include "levels/levels_command.h"
#include "readers/replay_link.h"
#include "run/reading_run.h"
#include "run/run_tally.h"
#include "settings/settings_file.h"
#include "settings/settings_rules.h"
#include "window/captions.h"
#include "window/data_file_chooser.h"
#include "window/dialogs.h"
#include "window/pictures.h"
#include "window/settings_panel_model.h"
#include "window/window_controls.h"
#include "window/window_view.h"

#include <algorithm>
#include <system_error>

namespace tarvel {

namespace {

const char* const kSettingsFile = "sekonic.ini";
// Where a message box has no title of its own, the program's name stands.
constexpr std::string_view kProgramName = kOlderEdition ? "Tarvel483D" : "Tarvel495D";

// The controls that take the maker's colour (Marka_Ayarla); Label2(4) and Label2(5)
// stay blue.
constexpr std::string_view kMakerColoured[] = {"Label2(0)", "Label2(1)", "Label2(2)", "Label2(3)", "Label5",
                                               "Label12",   "Label13",   "Label14",   "Frame14",   "Check6"};

// A text of the run as a view shows it: up to its first zero byte (the reader's model
// name is padded with zeros), in UTF-8, with CR LF and lone CR as "\n".
std::string shownText(const std::string& cp1254)
{
    const std::string utf8 = cp1254ToUtf8(cp1254.substr(0, cp1254.find('\0')));
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            out += '\n';
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// The operator of a replay's reader: every message and question of the capture's
// reader says first that it comes from the recording, not from a reader at hand.
class RecordingMarkedOperator : public Operator {
public:
    RecordingMarkedOperator(Operator& op, const int& Lisan) : m_op(op), m_lisan(Lisan) {}
    void message(const std::string& text, Icon icon) override { m_op.message(marked(text), icon); }
    Answer question(const std::string& text, Buttons buttons, Icon icon) override
    {
        return m_op.question(marked(text), buttons, icon);
    }
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override
    {
        return m_op.inputBox(prompt, title, defaultText);
    }
    std::filesystem::path chooseDataFile(const FileChoiceRequest& request) override
    {
        return m_op.chooseDataFile(request);
    }
    void setText(const std::string& control, const std::string& text) override { m_op.setText(control, text); }
    void setVisible(const std::string& control, bool visible) override { m_op.setVisible(control, visible); }
    void setRunning(bool running) override { m_op.setRunning(running); }
    void clearPreview() override { m_op.clearPreview(); }
    void plot(int x, int y, Rgb colour) override { m_op.plot(x, y, colour); }
    int previewWidthTwips() const override { return m_op.previewWidthTwips(); }
    int previewHeightTwips() const override { return m_op.previewHeightTwips(); }
    void runTallied() override { m_op.runTallied(); }
    void pumpEvents() override { m_op.pumpEvents(); }

private:
    std::string marked(const std::string& text) const
    {
        return std::string(m_lisan == 1 ? "(From the capture)" : "(Okuma kaydından)"_cp) + '\r' + text;
    }
    Operator& m_op;
    const int& m_lisan;
};

std::vector<std::string> buttonCaptions(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {"Tamam"};
    case Buttons::YesNo: return {"&Evet", "&Hayır"};
    case Buttons::YesNoCancel: return {"&Evet", "&Hayır", "İptal"};
    }
    return {"Tamam"};
}

} // namespace

// The Operator of the window's runs: questions through the view's Dialogs, display
// through the model's controls and pictures.
class MainWindowModel::RunOperator : public Operator {
public:
    explicit RunOperator(MainWindowModel& m) : m_m(m) {}

    void message(const std::string& text, Icon icon) override { m_m.ask(shownText(text), Buttons::Ok, icon); }
    Answer question(const std::string& text, Buttons buttons, Icon icon) override
    {
        return m_m.ask(shownText(text), buttons, icon);
    }
    std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override
    {
        InputBoxRequest request;
        request.title = title.empty() ? std::string(kProgramName) : shownText(title);
        request.prompt = shownText(prompt);
        request.defaultText = cp1254ToUtf8(defaultText);
        request.okCaption = "Tamam";
        request.cancelCaption = "İptal";
        const std::optional<std::string> answer = m_m.m_dialogs.inputBox(request);
        return answer ? utf8ToCp1254(*answer) : std::string();
    }
    std::filesystem::path chooseDataFile(const FileChoiceRequest& request) override
    {
        std::vector<FileFilter> filters;
        for (const FileFilter& f : request.filters)
            filters.push_back({cp1254ToUtf8(f.caption), cp1254ToUtf8(f.patterns)});
        // The chosen name is the system's, handed on as it is: it names a file, it is
        // no text of the run.
        return m_m.chooser().ShowOpen([this](const OpenFileRequest& r) { return m_m.m_dialogs.chooseOpenFile(r); },
                                      cp1254ToUtf8(request.title), {}, filters);
    }
    void setText(const std::string& control, const std::string& text) override
    {
        // The numbers and panels get captions: the run's title strip starts a run on its
        // data file, which holds nothing read back yet.
        if (control == "Label13") {
            m_m.m_fileCount = 0;
            m_m.showFileCount();
        } else if (control == "Label14") {
            m_m.m_fileCount = textToInt32(text);
            m_m.showFileCount();
            return;
        } else if (control == "Label8" || control == "Text14") {
            (control == "Label8" ? m_m.m_label8From : m_m.m_text14From) = m_m.m_program.state.DosyaAdi;
            m_m.showRecordSource();
        }
        if (control == "Picture3" && m_m.m_result) {
            // The older edition's result picture: cleared, printed into, and ruled when
            // Check6 is ticked at that moment.
            printResult(*m_m.m_result, text.substr(0, text.find('\0')), m_m.m_controls->checked("Check6"));
            m_m.m_view.repaint("Picture3", *m_m.m_result);
            return;
        }
        m_m.m_controls->setText(control, shownText(text));
    }
    void setVisible(const std::string& control, bool visible) override
    {
        m_m.m_controls->setVisible(control, visible);
        if (control == "Label2(3)") m_m.showCountsNote();
    }
    void setRunning(bool running) override { m_m.setRunning(running); }
    void clearPreview() override
    {
        m_m.m_preview->clear();
        m_m.m_view.repaint("Picture1", *m_m.m_preview);
    }
    void plot(int xTwips, int yTwips, Rgb colour) override
    {
        m_m.m_preview->plot(xTwips, yTwips, colour);
        m_previewDrawn = true;
    }
    int previewWidthTwips() const override { return m_m.m_preview->widthTwips(); }
    int previewHeightTwips() const override { return m_m.m_preview->heightTwips(); }
    void runTallied() override { m_m.showRunStatus(); }
    void pumpEvents() override
    {
        flush();
        m_m.m_view.pumpEvents();
    }

    // Points are drawn into the picture at once; the view repaints it once per event.
    void flush()
    {
        if (!m_previewDrawn) return;
        m_previewDrawn = false;
        m_m.m_view.repaint("Picture1", *m_m.m_preview);
    }

private:
    MainWindowModel& m_m;
    bool m_previewDrawn = false;
};

MainWindowModel::MainWindowModel(std::filesystem::path folder, WindowView& view, Dialogs& dialogs,
                                 ReaderLinkFactory makeLink)
    : m_view(view), m_dialogs(dialogs), m_makeLink(std::move(makeLink))
{
    m_program.folder = std::move(folder);
    m_controls = std::make_unique<WindowControls>(mainWindowTable(), view);
    m_panel = std::make_unique<SettingsPanelModel>(m_program.settings, *m_controls);
    m_panel->onOk = [this] { okAction(); };
    m_op = std::make_unique<RunOperator>(*this);
    m_preview = std::make_unique<PixelPicture>(1575, 2295, kWhite);
    m_blank = std::make_unique<PixelPicture>(1575, 2295, kWhite);
    if constexpr (kOlderEdition) m_result = std::make_unique<PixelPicture>(7935, 4935, kCyan);
    m_logo = std::make_unique<PixelPicture>(2415, 2295, kCyan);
    drawLogo(*m_logo);
}

MainWindowModel::~MainWindowModel() = default;

Operator& MainWindowModel::op() { return *m_op; }

DataFileChooser& MainWindowModel::chooser()
{
    if (!m_chooser) {
        m_chooser = std::make_unique<DataFileChooser>();
        // Every file is opened by a whole path, so the current folder stays as it is
        // until a run makes it the program folder; the dialog starts there.
        m_chooser->setStartFolder(m_program.folder);
    }
    return *m_chooser;
}

const PixelPicture* MainWindowModel::picture(std::string_view name) const
{
    if (name == "Picture1") return m_preview.get();
    if (name == "Picture2") return m_blank.get();
    if (name == "Picture3") return m_result.get();
    if (name == "Picture4") return m_logo.get();
    return nullptr;
}

void MainWindowModel::startUp()
{
    m_program.state.KagitSayisi = 0;
    m_program.state.HataliSayisi = 0;
    m_program.state.DurIstegi = 0;
    m_view.startTimer("Timer2", 1000);
    m_view.repaint("Picture4", *m_logo);
    m_view.repaint("Picture1", *m_preview);
    if (m_result) m_view.repaint("Picture3", *m_result);

    SettingsRead read = readSettingsFile(m_program.folder / kSettingsFile);
    m_program.settings = std::move(read.settings);
    Lisan_Uygula();
    m_view.startTimer("Timer2", m_program.settings.pauseIntervalMs);
    m_panel->refresh();
    m_controls->setText("Text13", cp1254ToUtf8(m_program.settings.Text13));
    Marka_Ayarla();
    fillLayoutList(!kOlderEdition);
    if (!m_program.settings.Combo1.empty()) setLayoutText(nameUtf8(textName(m_program.settings.Combo1)));
    m_op->flush();
    if (!read.problem.empty()) guarded([&] { m_op->message(read.problem, Icon::Exclamation); });
}

// ---- Events ----

void MainWindowModel::press(std::string_view control)
{
    if (m_ended || !m_controls->canAct(control)) return;
    guarded([&] {
        if (m_panel->press(control)) return;
        if (control == "Command1") readCommand();
        else if (control == "Command12") stopCommand();
        else if (control == "Command3") settingsCommand();
        else if (control == "Command2") exitCommand();
        else if (control == "Command13") languageCommand();
        else if (control == "Command5") deleteLayoutCommand();
        else if (control == "Command14" || control == "Picture4") openAboutBox();
        else if (control == "ReplayButton") replayFromWindow();
        else if (control == "LevelsButton") levelsPageCommand();
        else if (control == "Check6") {
            const bool on = !m_controls->checked("Check6");
            m_controls->setChecked("Check6", on);
            m_program.state.AlanAdlariGoster = on;
        }
    });
}

void MainWindowModel::checkChanged(std::string_view control, bool checked)
{
    if (m_ended || !m_controls->canAct(control)) return;
    if (m_panel->checkChanged(control, checked)) return;
    if (control == "Check6") {
        m_controls->noteChecked(control, checked);
        m_program.state.AlanAdlariGoster = checked;
    }
}

void MainWindowModel::textChanged(std::string_view control, std::string_view text)
{
    if (m_ended || !m_controls->canAct(control) || m_controls->text(control) == text) return;
    guarded([&] {
        if (m_panel->textChanged(control, text)) return;
        m_controls->noteText(control, text);
        // The preview follows every change of the list's text, typed or picked.
        if (control == "Combo1") previewLayout();
    });
}

void MainWindowModel::picked(std::string_view control, std::string_view entry)
{
    if (m_ended || !m_controls->canAct(control)) return;
    guarded([&] {
        if (m_panel->picked(control, entry)) return;
        if (control != "Combo1") return;
        m_controls->noteText(control, entry);
        previewLayout();
    });
}

void MainWindowModel::focusLeft(std::string_view control)
{
    // Leaving the stop-after box applies and saves the settings as OK does.
    if (m_ended || control != "Text13") return;
    guarded([&] { okAction(); });
}

bool MainWindowModel::keyDown(std::string_view focused, int key, KeyModifiers modifiers)
{
    if (m_ended || modifiers.ctrl || modifiers.alt) return false;
    if (key == kKeyTab) {
        // Inside the open settings panel Tab goes round its own controls, so it never
        // reaches the boxes the panel covers.
        const std::string next = nextPanelStop(focused, modifiers.shift);
        if (next.empty()) return false;
        m_view.setFocus(next);
        return true;
    }
    if (key == kKeyEscape) {
        // Esc presses Stop, which only acts while a run goes on.
        press(mainWindowTable().form.cancelButton);
        return true;
    }
    if (key == kKeyEnter) {
        const ControlRow* desc = findControl(mainWindowTable(), focused);
        if (desc != nullptr && desc->kind == ControlKind::Button) press(focused);
        else press(mainWindowTable().form.defaultButton);
        return true;
    }
    return false;
}

void MainWindowModel::keyUp(std::string_view focused, int key, KeyModifiers modifiers)
{
    // Ctrl+4 in the layout list switches on the display of raw reader replies for the
    // rest of the program's run.
    if (focused == "Combo1" && key == kKey4 && modifiers.ctrl && !modifiers.shift && !modifiers.alt)
        m_program.state.HamGoster = true;
}

void MainWindowModel::timerTick(std::string_view timer)
{
    if (timer == "Timer2") pauseTimerTick();
}

void MainWindowModel::activated()
{
    if (!m_ended) activate();
}

bool MainWindowModel::closeRequested() const { return m_ended; }

void MainWindowModel::aboutPress(std::string_view control)
{
    if (control != "Command1" || !m_aboutOpen) return;
    m_aboutOpen = false;
    m_view.closeAboutBox();
}

void MainWindowModel::aboutClosed() { m_aboutOpen = false; }

// ---- Commands ----

void MainWindowModel::guarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const ProgramEnd&) {
        // The run has closed its files on the way out.
        endProgram();
    } catch (const AnswersExhausted&) {
        // Only a scripted operator runs out; the run has closed its files.
    }
    if (m_op) m_op->flush();
}

Answer MainWindowModel::ask(const std::string& utf8, Buttons buttons, Icon icon)
{
    MessageBoxRequest request;
    request.title = std::string(kProgramName);
    request.text = utf8;
    request.buttons = buttons;
    request.icon = icon;
    request.captions = buttonCaptions(buttons);
    const Answer answer = m_dialogs.message(request);
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (answer == Answer::Yes || answer == Answer::No) return answer;
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

bool MainWindowModel::canAct(std::string_view control) const { return m_controls->canAct(control); }

MainWindowModel::State MainWindowModel::state() const
{
    if (m_panelOpen) return State::Settings;
    return m_running ? State::Running : State::Idle;
}

void MainWindowModel::setEnabling(State state)
{
    const bool idle = state == State::Idle;
    m_controls->setEnabled("Command1", idle);
    m_controls->setEnabled("Command12", state == State::Running);
    m_controls->setEnabled("Command3", idle);
    m_controls->setEnabled("Command2", idle);
    m_controls->setEnabled("Command5", state != State::Settings);
    m_controls->setEnabled("Combo1", idle);
    m_controls->setEnabled("ReplayButton", idle);
    m_controls->setEnabled("LevelsButton", idle);
}

void MainWindowModel::setRunning(bool running)
{
    m_running = running;
    setEnabling(running ? State::Running : State::Idle);
    if (running) return;
    // The end of a run: Read is the default button again, the focus on the list.
    m_view.setDefaultButton("Command1");
    m_view.setFocus("Combo1");
}

void MainWindowModel::fillLayoutList(bool withRtf)
{
    m_controls->setItems("Combo1", layoutNames(m_program.folder, withRtf));
    setLayoutText("");
}

void MainWindowModel::setLayoutText(const std::string& text)
{
    m_controls->setText("Combo1", text);
    previewLayout();
}

void MainWindowModel::previewLayout()
{
    FmtOnizle(m_program.folder, utf8Name(m_controls->text("Combo1")), m_program.layout, *m_op);
}

void MainWindowModel::activate()
{
    m_panel->windowActivated();
    if constexpr (!kOlderEdition) {
        const FormTraits& form = mainWindowTable().form;
        m_controls->setRect(form.name, {0, 0, activeWindowWidth(), form.height});
    }
    m_view.setFocus("Combo1");
}

void MainWindowModel::Marka_Ayarla()
{
    tarvel::Marka_Ayarla(m_program.settings);
    const Rgb colour = m_program.settings.MarkaSecimi == 0 ? kSekonicBlue : kNanhaoGreen;
    m_controls->setColours(mainWindowTable().form.name, colour, kBlack);
    for (std::string_view name : kMakerColoured) {
        const ControlRow* desc = findControl(mainWindowTable(), name);
        m_controls->setColours(name, colour, desc != nullptr && desc->foreground ? *desc->foreground : kBlack);
    }
}

void MainWindowModel::Lisan_Uygula()
{
    const int lisan = m_program.settings.Lisan;
    if (lisan != 0 && lisan != 1) return;
    for (const CaptionRow& row : kCaptions) {
        if (row.control == kWindowControl) continue;
        m_controls->setText(row.control, caption(row.control, lisan));
    }
    showTitle();
    showFileCount();
    showCountsNote();
    showRecordSource();
    showRunStatus();
}

void MainWindowModel::showFileCount()
{
    if (!m_fileCount) return;
    const bool en = m_program.settings.Lisan == 1;
    m_controls->setText("Label14", (en ? "In file: " : "Dosyada: ") + decimalText(*m_fileCount));
}

void MainWindowModel::showCountsNote()
{
    const bool en = m_program.settings.Lisan == 1;
    std::string text = en ? "Sheet count: records in the data file." : "Kağıt Sayısı: veri dosyasındaki kayıtlar.";
    if (m_controls->visible("Label2(3)"))
        text += en ? " Error count: since the program started." : " Hatalı Sayısı: program açıldığından beri.";
    m_controls->setText("CountsNote", text);
}

void MainWindowModel::showRecordSource()
{
    const bool en = m_program.settings.Lisan == 1;
    std::string text;
    if (!m_label8From.empty()) text = (en ? "Last record from " : "Son kayıt: ") + nameUtf8(m_label8From.filename());
    if (!m_text14From.empty() && m_text14From != m_label8From) {
        if (!text.empty()) text += '\n';
        text += (en ? "Result area from " : "Sonuç alanı: ") + nameUtf8(m_text14From.filename());
    }
    m_controls->setText("RecordSource", text);
}

void MainWindowModel::showRunStatus()
{
    const Settings& set = m_program.settings;
    const RunState& s = m_program.state;
    const bool en = set.Lisan == 1;
    std::string text;
    if (!m_replaying.empty())
        text = (en ? "REPLAYING THE CAPTURE " : "OKUMA KAYDINDAN OKUNUYOR: ") + nameUtf8(m_replaying.filename()) + '\n';
    if (s.tally.started) {
        const std::string numbers =
            s.tally.end == RunEndWay::Running
                ? tallyStatusLine(s.tally, s.OkunanSayisi, set.DurSayisi, set.Lisan, s.tally.elapsed())
                : runSummaryText(s.tally, s.OkunanSayisi, set.DurSayisi, set.Lisan);
        text += shownText(numbers);
    }
    m_controls->setText("RunStatus", text);
}

std::string MainWindowModel::nextPanelStop(std::string_view focused, bool backwards) const
{
    if (!m_panelOpen) return {};
    const FormTable& table = mainWindowTable();
    // Shown and enabled, and so is every frame it lies in, up to the panel.
    const auto reachable = [&](const ControlRow& c) {
        bool inPanel = false;
        for (const ControlRow* e = &c; e != nullptr; e = e->parent.empty() ? nullptr : findControl(table, e->parent)) {
            if (!m_controls->visible(e->name) || !m_controls->enabled(e->name)) return false;
            if (e->name == "Frame4") inPanel = true;
        }
        return inPanel;
    };
    std::vector<std::string> stops;
    for (const ControlRow& c : table.controls) {
        switch (c.kind) {
        case ControlKind::Option:
        case ControlKind::CheckBox:
        case ControlKind::TextBox:
        case ControlKind::DropDownList:
        case ControlKind::Button: break;
        default: continue;
        }
        if (c.name == "Frame4" || !reachable(c)) continue;
        if (c.kind == ControlKind::Option) {
            // One stop per group: its selected option, or its first when none is.
            const ControlRow* stop = nullptr;
            for (const ControlRow& o : table.controls) {
                if (o.kind != ControlKind::Option || o.parent != c.parent || !reachable(o)) continue;
                if (stop == nullptr || (m_controls->checked(o.name) && !m_controls->checked(stop->name))) stop = &o;
            }
            if (stop != &c) continue;
        }
        stops.emplace_back(c.name);
    }
    if (stops.empty()) return {};
    const auto at = std::find(stops.begin(), stops.end(), focused);
    if (at == stops.end()) return backwards ? stops.back() : stops.front();
    const size_t i = static_cast<size_t>(at - stops.begin());
    return stops[backwards ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size()];
}

std::string MainWindowModel::title() const
{
    const int lisan = m_program.settings.Lisan;
    std::string t(lisan == 0 || lisan == 1 ? caption(kWindowControl, lisan) : mainWindowTable().form.caption);
    if (!m_replay.empty())
        t += (lisan == 1 ? " — from the capture: " : " — okuma kaydından: ") + nameUtf8(m_replay.filename());
    return t;
}

void MainWindowModel::showTitle()
{
    const std::string t = title();
    if (m_controls->text(kWindowControl) != t) m_controls->setText(kWindowControl, t);
}

void MainWindowModel::okAction()
{
    // During a run the OK action (from the stop-after box) saves the settings but leaves
    // the run's enabling alone, so no second run can start and Stop stays usable.
    m_panelOpen = false;
    setEnabling(m_running ? State::Running : State::Idle);
    m_panel->hide();

    Settings& s = m_program.settings;
    s.Text13 = utf8ToCp1254(m_controls->text("Text13"));
    s.Combo1 = nameText(utf8Name(m_controls->text("Combo1")));
    saveSettings(m_program.folder / kSettingsFile, s);
    m_panel->refresh();
    Marka_Ayarla();
    Lisan_Uygula();
    m_view.setFocus("Combo1");
}

void MainWindowModel::pauseTimerTick()
{
    int16_t& ticks = m_program.state.TikSayaci;
    ticks = ticks >= 32000 ? 0 : static_cast<int16_t>(ticks + 1);
}

void MainWindowModel::openAboutBox()
{
    m_aboutOpen = true;
    m_view.showAboutBox();
}

void MainWindowModel::readCommand()
{
    if (m_running || m_panelOpen || m_ended) return;
    // The last run's summary stays in view until this Read.
    m_program.state.tally = {};
    showRunStatus();
    guarded([&] {
        if (!m_replay.empty()) {
            replayCommand();
            return;
        }
        if (!m_link && m_makeLink) m_link = m_makeLink(m_program, *m_op);
        if (m_link) ReadCommand(m_program, *m_op, *m_link, utf8Name(m_controls->text("Combo1")));
    });
    if (!m_ended) m_view.setDefaultButton("Command1");
}

void MainWindowModel::replayCommand()
{
    // A new link per Read, so that every replay starts from the capture's first sheet;
    // the capture's reading facts stand in for the settings only for this run. The
    // reader's questions say they come from the recording; the banner stays while the
    // replay goes on.
    RecordingMarkedOperator marked(*m_op, m_program.settings.Lisan);
    m_replaying = m_replay;
    const ScopeExit banner([this] {
        m_replaying.clear();
        showRunStatus();
    });
    showRunStatus();
    ReplayReaderLink link(m_program, marked, m_replay);
    if (!link.open()) return;
    const ReplaySettings facts(m_program.settings, link.head());
    const std::filesystem::path layout = utf8Name(m_controls->text("Combo1"));
    if (!replayLayoutFits(m_program, *m_op, link.head(), layout)) return;
    ReadCommand(m_program, *m_op, link, layout);
}

void MainWindowModel::levelsPageCommand()
{
    if (m_running || m_panelOpen || m_ended) return;
    guarded([&] {
        const std::filesystem::path data = m_program.state.DosyaAdi;
        if (data.empty()) {
            ask("Önce bir veri dosyası okuyun: koyuluk raporu onun okuma kaydından yapılır.", Buttons::Ok,
                Icon::Exclamation);
            return;
        }
        const std::optional<std::filesystem::path> page =
            writeLevelsPageFor(m_program, *m_op, data, utf8Name(m_controls->text("Combo1")));
        if (page && !m_dialogs.openInBrowser(*page))
            ask("Sayfa tarayıcıda açılamadı: " + nameUtf8(*page), Buttons::Ok, Icon::Exclamation);
    });
}

void MainWindowModel::setReplay(const std::filesystem::path& capture)
{
    m_replay = capture;
    showTitle();
}

void MainWindowModel::replayFromWindow()
{
    if (m_running || m_panelOpen || m_ended) return;
    const bool en = m_program.settings.Lisan == 1;
    OpenFileRequest request;
    request.title = en ? "Choose a capture" : "Okuma kaydı seçin";
    request.filters = {{en ? "Captures" : "Okuma kayıtları", "*.cap"}, {en ? "All files" : "Tüm Dosyalar", "*.*"}};
    request.start = m_program.folder;
    const std::optional<std::filesystem::path> capture = m_dialogs.chooseOpenFile(request);
    if (!capture || capture->empty()) return;
    const std::filesystem::path kept = m_replay;
    m_replay = *capture;
    showTitle();
    readCommand();
    m_replay = kept;
    if (!m_ended) showTitle();
}

void MainWindowModel::stopCommand() { m_program.state.DurIstegi = 1; }

void MainWindowModel::exitCommand()
{
    okAction();
    endProgram();
}

void MainWindowModel::endProgram()
{
    m_ended = true;
    m_running = false;
    m_view.quit();
}

void MainWindowModel::settingsCommand()
{
    m_panelOpen = true;
    setEnabling(State::Settings);
    m_panel->open();
}

void MainWindowModel::languageCommand()
{
    Settings& s = m_program.settings;
    const std::string shown = m_controls->text("Command13");
    if (shown == "&English") {
        s.Lisan = 1;
        selectOption4(s, 1);
    } else if (shown == "&Türkçe") {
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

void MainWindowModel::deleteLayoutCommand()
{
    const std::string text = m_controls->text("Combo1");
    if (text.empty()) return;
    // Only a plain name in the program folder can be deleted.
    const std::filesystem::path name = utf8Name(text);
    if (!isPlainLayoutName(name)) return;
    if (ask(text + ".fmt isimli dosya silinecek", Buttons::YesNo, Icon::None) != Answer::Yes) return;
    // The file the list's name stands for, as preview and Read take it; only a file is
    // deleted, a folder that bears the name is left alone.
    const std::optional<std::filesystem::path> file = findLayoutFile(m_program.folder, name);
    if (!file) return;
    std::error_code ec;
    std::filesystem::remove(*file, ec); // a failed delete shows nothing; the list is refilled
    m_preview->clear();
    m_view.repaint("Picture1", *m_preview);
    fillLayoutList(false);
}

} // namespace tarvel
