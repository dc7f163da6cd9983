/*
 * Keeps a map, by name, of every table control's state, rectangle and list items, seeded from the
 * table's design values, plus one entry for the form itself. Each setter updates the copy when the
 * name is known and always forwards the change to the view, even for a name it does not know. The
 * note methods update only the copy. Queries read only the copy and return defaults for unknown
 * names. canAct walks the parent chain through that copy.
 */
#include "window/window_controls.h"

#include "window/window_view.h"

namespace tarvel {

WindowControls::WindowControls(const FormTable& table, WindowView& view) : m_table(table), m_view(view)
{
    for (const ControlRow& c : table.controls) {
        Entry e;
        e.desc = &c;
        e.state.text = std::string(c.text);
        e.state.enabled = !c.has(kDisabled);
        e.state.visible = !c.has(kHidden);
        e.rect = c.rect;
        for (std::string_view item : c.items) e.items.emplace_back(item);
        // std::map::emplace keeps the first row when two rows share a name.
        m_entries.emplace(std::string(c.name), std::move(e));
    }
    // The form's entry has no desc, so selectOption and clearOptions ignore it, and canAct refuses
    // it when asked about it directly.
    Entry form;
    form.state.text = std::string(table.form.caption);
    form.rect = {0, 0, table.form.width, table.form.height};
    m_entries.emplace(std::string(table.form.name), std::move(form));
}

WindowControls::Entry* WindowControls::find(std::string_view control)
{
    // std::less<> lets a string_view be looked up without building a std::string.
    const auto it = m_entries.find(control);
    return it == m_entries.end() ? nullptr : &it->second;
}

const WindowControls::Entry* WindowControls::find(std::string_view control) const
{
    const auto it = m_entries.find(control);
    return it == m_entries.end() ? nullptr : &it->second;
}

void WindowControls::setText(std::string_view control, std::string_view text)
{
    if (Entry* e = find(control)) e->state.text = std::string(text);
    // The view gets the change even when the name is not in the copy.
    m_view.setText(control, text);
}

void WindowControls::setEnabled(std::string_view control, bool enabled)
{
    if (Entry* e = find(control)) e->state.enabled = enabled;
    m_view.setEnabled(control, enabled);
}

void WindowControls::setVisible(std::string_view control, bool visible)
{
    if (Entry* e = find(control)) e->state.visible = visible;
    m_view.setVisible(control, visible);
}

void WindowControls::setChecked(std::string_view control, bool checked)
{
    if (Entry* e = find(control)) e->state.checked = checked;
    m_view.setChecked(control, checked);
}

void WindowControls::noteText(std::string_view control, std::string_view text)
{
    if (Entry* e = find(control)) e->state.text = std::string(text);
}

void WindowControls::noteChecked(std::string_view control, bool checked)
{
    if (Entry* e = find(control)) e->state.checked = checked;
}

void WindowControls::selectOption(std::string_view option)
{
    const Entry* chosen = find(option);
    // Unknown names and the form entry are ignored.
    if (chosen == nullptr || chosen->desc == nullptr) return;
    for (auto& [name, e] : m_entries) {
        // A group is every option whose parent is the chosen option's parent.
        if (e.desc == nullptr || e.desc->kind != ControlKind::Option || e.desc->parent != chosen->desc->parent)
            continue;
        // Only options that are already ticked are cleared, so the view gets messages only for
        // real changes.
        if (&e != chosen && e.state.checked) setChecked(name, false);
    }
    setChecked(option, true);
}

void WindowControls::clearOptions(std::string_view anyMember)
{
    const Entry* member = find(anyMember);
    if (member == nullptr || member->desc == nullptr) return;
    const std::string_view parent = member->desc->parent;
    // The given member is cleared too.
    for (auto& [name, e] : m_entries)
        if (e.desc != nullptr && e.desc->kind == ControlKind::Option && e.desc->parent == parent && e.state.checked)
            setChecked(name, false);
}

void WindowControls::setColours(std::string_view control, Rgb background, Rgb text)
{
    // Colours are not kept in the copy; only the view holds them.
    m_view.setColours(control, background, text);
}

void WindowControls::setRect(std::string_view control, const TwipsRect& rect)
{
    if (Entry* e = find(control)) e->rect = rect;
    m_view.setRect(control, rect);
}

void WindowControls::setItems(std::string_view control, std::vector<std::string> items)
{
    // The view must get the items before they are moved into the copy, which leaves the argument
    // empty.
    m_view.setItems(control, items);
    if (Entry* e = find(control)) e->items = std::move(items);
}

const ControlState* WindowControls::state(std::string_view control) const
{
    const Entry* e = find(control);
    return e == nullptr ? nullptr : &e->state;
}

std::string WindowControls::text(std::string_view control) const
{
    const Entry* e = find(control);
    return e == nullptr ? std::string() : e->state.text;
}

bool WindowControls::checked(std::string_view control) const
{
    const Entry* e = find(control);
    return e != nullptr && e->state.checked;
}

bool WindowControls::enabled(std::string_view control) const
{
    const Entry* e = find(control);
    return e != nullptr && e->state.enabled;
}

bool WindowControls::visible(std::string_view control) const
{
    const Entry* e = find(control);
    return e != nullptr && e->state.visible;
}

const std::vector<std::string>& WindowControls::items(std::string_view control) const
{
    // A static empty list, so the returned reference stays valid for unknown names.
    static const std::vector<std::string> kNone;
    const Entry* e = find(control);
    return e == nullptr ? kNone : e->items;
}

TwipsRect WindowControls::rect(std::string_view control) const
{
    const Entry* e = find(control);
    return e == nullptr ? TwipsRect{} : e->rect;
}

bool WindowControls::canAct(std::string_view control) const
{
    const Entry* e = find(control);
    if (e == nullptr || e->desc == nullptr) return false;
    // Up the chain of frames and pictures; the table holds no cycles, but a bound keeps
    // a faulty row from looping.
    for (int depth = 0; e != nullptr && depth < 8; ++depth) {
        if (!e->state.enabled) return false;
        // A parent that is the form entry has no desc and also ends the walk with true.
        if (e->desc == nullptr || e->desc->parent.empty()) return true;
        e = find(e->desc->parent);
    }
    // True when a parent name is not in the copy; false when eight levels pass without reaching a
    // control that has no parent.
    return e == nullptr;
}

} // namespace tarvel
