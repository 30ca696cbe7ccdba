#pragma once

#include <functional>

class QObject;

namespace chromacode {

// Runs the work from the event loop once the program's first window has been
// painted and sent to the screen, so that start-up work the first picture does
// not need never holds it up; at the latest a quarter of a second after the
// first request, for a program whose window never shows. Later requests run at
// the next turn of the event loop. Nothing runs once the context is destroyed.
void ApresPremiereImage(QObject *contexte, std::function<void()> travail);

} // namespace chromacode
