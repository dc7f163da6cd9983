#pragma once
// A window view that shows nothing: the window model driven without a screen, by tests
// and benchmarks that look at the model alone.
#include "window/window_view.h"

namespace tarvel::test {

class SilentView : public WindowView {
public:
    void setText(std::string_view, std::string_view) override {}
    void setEnabled(std::string_view, bool) override {}
    void setVisible(std::string_view, bool) override {}
    void setChecked(std::string_view, bool) override {}
    void setColours(std::string_view, Rgb, Rgb) override {}
    void setRect(std::string_view, const TwipsRect&) override {}
    void setItems(std::string_view, const std::vector<std::string>&) override {}
    void setFocus(std::string_view) override {}
    void setDefaultButton(std::string_view) override {}
    void repaint(std::string_view, const PixelPicture&) override {}
    void startTimer(std::string_view, int) override {}
    void stopTimer(std::string_view) override {}
    void showAboutBox() override {}
    void closeAboutBox() override {}
    void pumpEvents() override {}
    void quit() override {}
};

} // namespace tarvel::test
