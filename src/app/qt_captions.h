#pragma once
// The caption table (window/captions.h) written onto Qt widgets found by their names.
#include "window/captions.h"

class QWidget;

namespace tarvel {

// Writes every caption of the table onto the widgets under root (found by objectName;
// "Form1" is root's window title). lisan 0 Turkish, 1 English, anything else: nothing.
void Lisan_Uygula(QWidget& root, int lisan);

// The design captions, before the settings are loaded.
void applyDesignCaptions(QWidget& root);

} // namespace tarvel
