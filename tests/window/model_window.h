/*
 * Lets window-model tests run without a real window. RecordingView keeps, under each control's
 * name, the last text, state, colours, rect and items the MainWindowModel gave it, seeded from
 * mainWindowTable(), and counts event pumps, repaints and running timers. ModelDriver turns press,
 * type, pick, key and focus moves into the model's own calls, first checking the recorded state,
 * and reads every answer back from the view. ModelWindowTest owns the folder, view, dialogs and
 * queued sheets; a test writes its files before calling open(), which builds the model on that
 * folder, attaches the driver and starts the model.
 */
#pragma once
// The window model on a fresh program folder, shown by a view that only records what
// it is told, worked by a driver that refuses what that view shows disabled or hidden.
// The questions are answered by ScriptedDialogs. No Qt.
#include "support/files.h"
#include "support/scripted_dialogs.h"
#include "support/stub_link.h"
#include "support/temp_folder.h"
#include "window/pictures.h"
#include "window/window_driver.h"
#include "window/window_model.h"
#include "window/window_view.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvel::test {

// What a view would show: every property the model set, starting from the table.
class RecordingView : public WindowView {
public:
    // One control's last shown state; the colours stay empty until the table row or a setColours
    // call gives one.
    struct Shown {
        std::string text;
        bool enabled = true;
        bool visible = true;
        bool checked = false;
        std::optional<Rgb> background;
        std::optional<Rgb> foreground;
        TwipsRect rect;
        std::vector<std::string> items;
    };

    // Each table control starts with its text, its disabled and hidden flags turned round into
    // enabled and visible, its colours and its rect; the form is then stored under its own name
    // with its caption, a rect at 0,0 of the form's width and height, and its background.
    RecordingView()
    {
        const FormTable& t = mainWindowTable();
        for (const ControlRow& c : t.controls) {
            Shown& s = controls[std::string(c.name)];
            s.text = std::string(c.text);
            s.enabled = !c.has(kDisabled);
            s.visible = !c.has(kHidden);
            s.background = c.background;
            s.foreground = c.foreground;
            s.rect = c.rect;
        }
        Shown& form = controls[std::string(t.form.name)];
        form.text = std::string(t.form.caption);
        form.rect = {0, 0, t.form.width, t.form.height};
        form.background = t.form.background;
    }

    // Like every setter below that uses find, a name missing from the map is ignored, so a view
    // call for a control outside the table leaves no record.
    void setText(std::string_view c, std::string_view text) override
    {
        if (Shown* s = find(c)) s->text = std::string(text);
    }
    void setEnabled(std::string_view c, bool on) override
    {
        if (Shown* s = find(c)) s->enabled = on;
    }
    void setVisible(std::string_view c, bool on) override
    {
        if (Shown* s = find(c)) s->visible = on;
    }
    void setChecked(std::string_view c, bool on) override
    {
        if (Shown* s = find(c)) s->checked = on;
    }
    void setColours(std::string_view c, Rgb background, Rgb text) override
    {
        if (Shown* s = find(c)) {
            s->background = background;
            s->foreground = text;
        }
    }
    void setRect(std::string_view c, const TwipsRect& rect) override
    {
        if (Shown* s = find(c)) s->rect = rect;
    }
    void setItems(std::string_view c, const std::vector<std::string>& items) override
    {
        if (Shown* s = find(c)) s->items = items;
    }
    void setFocus(std::string_view c) override { focused = std::string(c); }
    void setDefaultButton(std::string_view c) override { defaultButton = std::string(c); }
    // Only the number of repaints per picture is kept; the pixels are not.
    void repaint(std::string_view picture, const PixelPicture&) override { ++repaints[std::string(picture)]; }
    // A restarted timer just takes the new interval, and stopping erases it, so the map holds
    // running timers only.
    void startTimer(std::string_view timer, int intervalMs) override { timers[std::string(timer)] = intervalMs; }
    void stopTimer(std::string_view timer) override { timers.erase(std::string(timer)); }
    void showAboutBox() override { aboutShown = true; }
    void closeAboutBox() override { aboutShown = false; }
    // onPump lets a test run its own code at the moment the model pumps events, for example to act
    // while the model waits.
    void pumpEvents() override
    {
        ++pumps;
        if (onPump) onPump();
    }
    void quit() override { quitCalled = true; }

    Shown* find(std::string_view c)
    {
        const auto it = controls.find(std::string(c));
        return it == controls.end() ? nullptr : &it->second;
    }
    // Unlike find, at throws std::out_of_range for a name the map does not hold.
    const Shown& at(std::string_view c) const { return controls.at(std::string(c)); }

    std::map<std::string, Shown> controls;
    std::string focused;
    std::string defaultButton = "Command1";
    std::map<std::string, int> repaints;
    std::map<std::string, int> timers; // running timers and their intervals
    bool aboutShown = false;
    bool quitCalled = false;
    int pumps = 0;
    std::function<void()> onPump;
};

// Works the model as an operator works a view: refused where the recording view shows
// the control (or a frame it lies in) disabled or hidden.
class ModelDriver : public WindowDriver {
public:
    ModelDriver(MainWindowModel& model, RecordingView& view) : m_model(model), m_view(view) {}

    bool press(std::string_view control) override
    {
        if (!usable(control)) return false;
        m_model.press(control);
        return true;
    }
    // The text is cut to the control's table maxLength in bytes when that is above zero, as a
    // box's length limit would: maxLength 4 and "12345" give "1234". The view shows the text
    // before the model hears of it.
    bool type(std::string_view control, std::string_view text) override
    {
        if (!usable(control)) return false;
        std::string typed(text);
        const ControlRow* desc = findControl(mainWindowTable(), control);
        if (desc != nullptr && desc->maxLength > 0 && typed.size() > static_cast<size_t>(desc->maxLength))
            typed.resize(static_cast<size_t>(desc->maxLength));
        m_view.setText(control, typed);
        m_model.textChanged(control, typed);
        return true;
    }
    // The view shows the entry as the control's text, then the model is told it was picked.
    bool pick(std::string_view control, std::string_view entry) override
    {
        if (!usable(control)) return false;
        m_view.setText(control, entry);
        m_model.picked(control, entry);
        return true;
    }
    // Down and up both go to the control focused in the view before the key, even if the key-down
    // moves the focus.
    void key(int key, bool ctrl = false, bool shift = false) override
    {
        const std::string focused = m_view.focused;
        m_model.keyDown(focused, key, {shift, ctrl, false});
        m_model.keyUp(focused, key, {shift, ctrl, false});
    }
    // Only the control that loses the focus is reported, and only if there was one and it is a
    // different control; focusing the same control twice reports nothing.
    void focus(std::string_view control) override
    {
        const std::string left = m_view.focused;
        m_view.focused = std::string(control);
        if (!left.empty() && left != control) m_model.focusLeft(left);
    }
    // The recording view shows nothing: the focus it holds is what a view would show.
    bool focusIsVisible(std::string_view control) override
    {
        focus(control);
        return m_view.focused == control;
    }
    std::string text(std::string_view control) const override { return m_view.at(control).text; }
    bool isEnabled(std::string_view control) const override { return m_view.at(control).enabled; }
    bool isVisible(std::string_view control) const override { return m_view.at(control).visible; }
    bool isChecked(std::string_view control) const override { return m_view.at(control).checked; }
    std::string focused() const override { return m_view.focused; }
    // The recorded twips rect is turned into pixels at kDesignDpi, the same dpi this driver
    // reports.
    PixelRect pixels(std::string_view control) const override { return pixelRect(m_view.at(control).rect, kDesignDpi); }
    int dpi() const override { return kDesignDpi; }
    bool ended() const override { return m_view.quitCalled; }
    std::filesystem::path folder() const override { return m_model.folder(); }

private:
    // Walks from the control up its chain of table parents: each one must be in the view and shown
    // as enabled and visible. The walk ends at a name with no table row or with an empty parent,
    // and a name the view never recorded is refused.
    bool usable(std::string_view control) const
    {
        for (std::string_view c = control; !c.empty();) {
            const auto it = m_view.controls.find(std::string(c));
            if (it == m_view.controls.end() || !it->second.enabled || !it->second.visible) return false;
            const ControlRow* desc = findControl(mainWindowTable(), c);
            c = desc == nullptr ? std::string_view() : desc->parent;
        }
        return true;
    }

    MainWindowModel& m_model;
    RecordingView& m_view;
};

class ModelWindowTest : public ::testing::Test {
protected:
    // Makes the model on the folder as it stands (write files first) and starts it up.
    MainWindowModel& open(ReaderLinkFactory factory = {})
    {
        // Without a factory, each link is a StubLink given the fixture's queued sheets as they
        // stand when the link is made.
        if (!factory)
            factory = [this](Program& p, Operator&) {
                auto link = std::make_unique<StubLink>(p);
                link->sheets = sheets;
                return std::unique_ptr<ReaderLink>(std::move(link));
            };
        // The model needs the view and dialogs to exist first; startUp runs before activated, as
        // they would when the window opens.
        model = std::make_unique<MainWindowModel>(folder.path(), view, dialogs, std::move(factory));
        driver = std::make_unique<ModelDriver>(*model, view);
        model->startUp();
        model->activated();
        return *model;
    }

    // The lines of a CR LF text file, without their ends.
    static std::vector<std::string> fileLines(const std::filesystem::path& file)
    {
        std::vector<std::string> lines;
        const std::string text = readFile(file);
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
    std::vector<std::string> settingsLines() const { return fileLines(folder.path() / "sekonic.ini"); }

    // Enabled state of Read, Stop, Settings, exit, Delete layout, layout list.
    std::vector<bool> enabling() const
    {
        // The flags are read from the recording view, so they show what the model last set, one
        // per name in the order listed.
        std::vector<bool> out;
        for (const char* c : {"Command1", "Command12", "Command3", "Command2", "Command5", "Combo1"})
            out.push_back(view.at(c).enabled);
        return out;
    }

    TempFolder folder;
    RecordingView view;
    ScriptedDialogs dialogs;
    // Sheets for the default StubLink, queued by the test before open().
    std::deque<std::vector<std::string>> sheets;
    std::unique_ptr<MainWindowModel> model;
    std::unique_ptr<ModelDriver> driver;
};

} // namespace tarvel::test
