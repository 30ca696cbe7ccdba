#pragma once

#include <QByteArray>
#include <QList>

namespace chromacode {

// The sound servers and devices that can be reached now, as far as a few
// system calls that never wait can tell: a socket that accepts a connection,
// a playback device node. Nothing of the sound libraries is loaded to find out.
struct PresenceSon
{
    bool pulse = false;    // a PulseAudio server (or PipeWire's replacement for it)
    bool pipewire = false; // a PipeWire server
    bool alsa = false;     // a playback device of the kernel's
    // SDL_AUDIODRIVER names the driver: the user's choice, which SDL follows.
    QByteArray impose;

    bool Aucune() const { return !pulse && !pipewire && !alsa && impose.isEmpty(); }
    // SDL's drivers to try, in order: the one that worked last first, then
    // PulseAudio, PipeWire, ALSA, each only where something answers. Empty
    // when the user named the driver: SDL then follows that name.
    QList<QByteArray> Pilotes(const QByteArray &precedent) const;
};

// Looks at the environment and the sockets a sound client would use; takes a
// few microseconds and never blocks (a frozen server still accepts).
PresenceSon SonderPresence();

} // namespace chromacode
