#pragma once

namespace chromacode {

// Watches the making of the application object: Qt's messages are held back,
// and when no display can be opened Qt's abort becomes one French line on
// standard error and exit status 1.
void SurveillerAffichage();
// The application object exists: the messages held back go out as Qt would
// have written them.
void AffichageOuvert();

} // namespace chromacode
