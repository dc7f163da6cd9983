#pragma once
// The model's copy of every control's state (text, enabled, visible, checked), made
// from a table's design state; every change goes to the view as well. The model reads
// its own copy, never the view, so that enabling is checked the same way whatever view
// shows it.
#include "window/controls.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

class WindowView;

struct ControlState {
    std::string text; // UTF-8
    bool enabled = true;
    bool visible = true;
    bool checked = false;
};

class WindowControls {
public:
    WindowControls(const FormTable& table, WindowView& view);

    void setText(std::string_view control, std::string_view text);
    void setEnabled(std::string_view control, bool enabled);
    void setVisible(std::string_view control, bool visible);
    void setChecked(std::string_view control, bool checked);
    // Selects one option and clears the others of its group (the same parent).
    void selectOption(std::string_view option);
    // Clears every option of the group the option belongs to.
    void clearOptions(std::string_view anyMember);
    void setColours(std::string_view control, Rgb background, Rgb text);
    void setRect(std::string_view control, const TwipsRect& rect);
    void setItems(std::string_view control, std::vector<std::string> items);

    // What the view shows already, because the operator did it there: the model's copy
    // follows, nothing goes back to the view (which would disturb the typing).
    void noteText(std::string_view control, std::string_view text);
    void noteChecked(std::string_view control, bool checked);

    // Nothing for an unknown control.
    const ControlState* state(std::string_view control) const;
    std::string text(std::string_view control) const;
    bool checked(std::string_view control) const;
    bool enabled(std::string_view control) const;
    bool visible(std::string_view control) const;
    const std::vector<std::string>& items(std::string_view control) const;
    TwipsRect rect(std::string_view control) const;
    // Enabled, and so is every frame or picture it lies in: an event of a control that
    // cannot act is dropped, whatever message brought it. (A hidden control takes no
    // click from the operator; the view sees to that.)
    bool canAct(std::string_view control) const;

    const FormTable& table() const { return m_table; }
    WindowView& view() { return m_view; }

private:
    struct Entry {
        const ControlRow* desc = nullptr;
        ControlState state;
        TwipsRect rect;
        std::vector<std::string> items;
    };
    Entry* find(std::string_view control);
    const Entry* find(std::string_view control) const;

    const FormTable& m_table;
    WindowView& m_view;
    std::map<std::string, Entry, std::less<>> m_entries;
};

} // namespace tarvel
