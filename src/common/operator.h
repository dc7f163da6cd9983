#pragma once
// Everything the reading run says to or asks of the operator goes through this
// interface, so the same run is driven by the window, the terminal and the tests.
// All texts are Windows-1254; message lines are joined by CR alone.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvel {

enum class Buttons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };
enum class Icon { None, Stop, Question, Exclamation, Information };

// One entry of the data-file chooser's filter list: caption and patterns.
struct FileFilter {
    std::string caption;  // "Veri Dosyaları"
    std::string patterns; // "*.dat; *.txt"
};

struct FileChoiceRequest {
    std::string title;               // "Dosya Aç"
    std::vector<FileFilter> filters; // in order; the first is selected
};

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Thrown by an operator that has no more answers to give (a terminal run whose answers
// file ran out, a scripted test): the run closes its files as at an end of the run.
struct AnswersExhausted {
    std::string question;
};

class Operator {
public:
    virtual ~Operator() = default;

    // Modal message with an OK button.
    virtual void message(const std::string& text, Icon icon = Icon::None) = 0;
    // Modal question; returns Yes, No or (with YesNoCancel) Cancel.
    virtual Answer question(const std::string& text, Buttons buttons, Icon icon = Icon::None) = 0;
    // Input box with OK and Cancel; Cancel gives the empty text.
    virtual std::string inputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    // The open-file dialog of the Read command: the name chosen, as the system names it
    // (not a Windows-1254 text); empty when none was chosen.
    virtual std::filesystem::path chooseDataFile(const FileChoiceRequest& request) = 0;

    // Display updates, by the window's control names ("Label2(0)", "Label13", "Text14",
    // "Label8", "Label12", "Label14"): a control's text, and whether it is shown.
    virtual void setText(const std::string& control, const std::string& text) = 0;
    virtual void setVisible(const std::string& control, bool visible) = 0;
    // Run state of the window's buttons: true while a reading run goes on (Read, Exit,
    // Settings and the layout list disabled, Stop enabled), false when idle again.
    virtual void setRunning(bool running) = 0;
    // The layout preview picture Picture1: cleared, and one point drawn in twips.
    // Its size in twips is needed for the mirrored drawing of reversed sheets.
    virtual void clearPreview() = 0;
    virtual void plot(int xTwips, int yTwips, Rgb colour) = 0;
    virtual int previewWidthTwips() const = 0;
    virtual int previewHeightTwips() const = 0;

    // This run's tally changed (Program's state.tally): after every sheet, and once
    // more when the run has ended (its summary). A terminal shows nothing per sheet.
    virtual void runTallied() {}

    // Lets pending window events run (the Stop button, the timers). Called at the start
    // of every sheet and inside every wait.
    virtual void pumpEvents() = 0;
};

} // namespace tarvel
