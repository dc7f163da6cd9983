#pragma once
// What the program and the window tests set up alike before the window is made.
class QApplication;

namespace tarvel {

// The program's name (shown where a message box has no title of its own) and the
// widget style that honours the window's colours on every platform.
void setUpApplication(QApplication& app);

} // namespace tarvel
