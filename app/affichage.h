#pragma once

namespace chromacode {

// Watches the making of the application object: Qt's messages are held back,
// and when no display can be opened Qt's abort becomes one French line on
// standard error and exit status 1, or, for an argument that is not Qt's,
// the line of an unknown argument and status 2, as with a display.
void SurveillerAffichage(int argc, char *argv[]);
// The application object exists: the messages held back go out as Qt would
// have written them.
void AffichageOuvert();

} // namespace chromacode
