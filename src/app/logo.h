#pragma once
// The logo picture of the right-hand strip, drawn by the program itself.
#include <QPixmap>

namespace tarvel {

QPixmap drawLogo(int width, int height);

} // namespace tarvel
