#pragma once

#include <string>

namespace chromacode {

// The first bus that did not answer when asked before the first window.
enum class BusMuet { Aucun, Session, Lanceur, Accessibilite, Registre };

// Asks, within a second per bus, what the toolkit's accessibility bridge asks
// at start-up without a deadline of its own: the session bus, the
// accessibility bus's launcher on it, the accessibility bus and, when
// accessibility is on, its registry. Nothing is changed when every bus
// answers, is absent or refuses at once: only a bus that takes the message
// and never answers freezes a start.
BusMuet SonderBus();

// The deadline of the exchange with each bus, in milliseconds.
inline constexpr int DelaiBusMs = 1000;

// Keeps accessibility off for this process when a bus is mute: the session
// bus is hidden from the toolkit while the application object and its
// accessibility bridge are made (and for good when the session bus itself
// is mute); one line on standard error says so.
class GardeBus
{
public:
    explicit GardeBus(BusMuet muet);
    // The application object exists: makes the bridge now, off, and gives the
    // programs the game starts the buses back.
    void ApplicationCreee();

private:
    BusMuet muet_;
    bool avaitSession_ = false, avaitAccessibilite_ = false;
    std::string session_, accessibilite_;
};

} // namespace chromacode
