#pragma once

namespace chromacode {

// Under a plain C or POSIX locale (no locale set, as in a bare shell or a
// service), switches the character type to C.UTF-8 in the environment before
// Qt reads it: the game's texts are UTF-8, and Qt would otherwise switch by
// itself with a warning on standard error. Any other locale is left as it is.
void PasserEnUtf8();

} // namespace chromacode
