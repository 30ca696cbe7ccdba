#pragma once

namespace chromacode {

// Qt hands large fills, picture conversions and scalings to its global thread
// pool and waits for them; when a new pool thread cannot be created (address
// space or thread limit), its task is lost and the GUI thread waits forever.
// The pool is kept to one thread, started here and never ended, so drawing
// never needs a new one; Qt 6.6's own pool for drawing is turned off. False
// when that thread could not start. Call it before the application object.
bool PreparerFilDessin();

} // namespace chromacode
