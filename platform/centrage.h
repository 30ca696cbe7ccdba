#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace chromacode {

// Top-left corner of a frame of the given size centred in the desktop's free
// area: left = (width - frame width) div 2, top likewise, neither above nor
// left of the area.
QPoint CoinCentre(const QSize &cadre, const QRect &bureau);

// Centres a top-level window on its screen's desktop, frame included. The
// frame is known only once a window manager has put one around the window:
// until then the frame of another visible window of the program stands in
// (none, without a window manager), and when the window manager's own frame
// turns out different at the first showing, the window is centred again
// with it, unless it has been moved in between. Where the window system
// places windows itself (Wayland), this changes nothing.
void CentrerAvecCadre(QWidget *fenetre);

} // namespace chromacode
