#pragma once

namespace chromacode {

// Gives the desktop one identity for the program: the Wayland app id is the
// menu entry's id, and the X11 window class the application's title, which
// the menu entry names as its StartupWMClass.
void DeclarerIdentite();

} // namespace chromacode
