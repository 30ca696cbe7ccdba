#pragma once

namespace chromacode {

// Qt hands large fills, picture conversions and scalings to its global thread
// pool and waits for them; when a new pool thread cannot be created (address
// space or thread limit), its task is lost and the GUI thread waits forever.
// The pool is kept to one thread, started here and never ended, so drawing
// never needs a new one. False when that thread could not start.
bool PreparerFilDessin();

} // namespace chromacode
