#include "presenceson.h"

#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace chromacode {

namespace {

// Whether a server listens on this Unix socket. The connection is made
// without waiting and closed at once: the kernel completes it, or queues it
// for a server that is busy or stopped, or refuses it when nobody listens.
bool Ecoute(const QByteArray &chemin)
{
    sockaddr_un adresse{};
    if (chemin.isEmpty() || std::size_t(chemin.size()) >= sizeof adresse.sun_path)
        return false;
    // Nothing at the path, or no socket there: no server, told without making
    // a socket, which costs tens of microseconds where a look costs one.
    struct stat etat;
    if (::stat(chemin.constData(), &etat) != 0 || !S_ISSOCK(etat.st_mode))
        return false;
    adresse.sun_family = AF_UNIX;
    std::memcpy(adresse.sun_path, chemin.constData(), std::size_t(chemin.size()));
    const int prise = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (prise < 0)
        return false;
    const int resultat = ::connect(prise, reinterpret_cast<const sockaddr *>(&adresse), sizeof adresse);
    const bool ecoute = resultat == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(prise);
    return ecoute;
}

QByteArray Variable(const char *nom) { return qgetenv(nom); }

// PulseAudio's client looks for its server where PULSE_SERVER says (a list;
// an entry may be a socket path, unix:PATH, or a network address), else in
// its runtime folder, else in the system-wide one.
bool PulseJoignable()
{
    const QByteArray serveurs = Variable("PULSE_SERVER");
    if (!serveurs.trimmed().isEmpty()) {
        for (QByteArray entree : serveurs.simplified().split(' ')) {
            if (entree.startsWith('{')) // {machine id}address: the address follows
                entree = entree.mid(entree.indexOf('}') + 1);
            if (entree.startsWith("unix:"))
                entree = entree.mid(5);
            if (!entree.startsWith('/'))
                return true; // a network address: only a connection would tell, so SDL is left to try
            if (Ecoute(entree))
                return true;
        }
        return false;
    }
    const QByteArray dossier = Variable("PULSE_RUNTIME_PATH");
    if (!dossier.isEmpty())
        return Ecoute(dossier + "/native");
    const QByteArray execution = Variable("XDG_RUNTIME_DIR");
    return (!execution.isEmpty() && Ecoute(execution + "/pulse/native")) || Ecoute("/run/pulse/native");
}

// PipeWire's client connects to PIPEWIRE_REMOTE ("pipewire-0" by default) in
// PIPEWIRE_RUNTIME_DIR, else in XDG_RUNTIME_DIR; an absolute name is a path.
bool PipewireJoignable()
{
    QByteArray nom = Variable("PIPEWIRE_REMOTE");
    if (nom.isEmpty())
        nom = "pipewire-0";
    if (nom.startsWith('/'))
        return Ecoute(nom);
    QByteArray dossier = Variable("PIPEWIRE_RUNTIME_DIR");
    if (dossier.isEmpty())
        dossier = Variable("XDG_RUNTIME_DIR");
    return !dossier.isEmpty() && Ecoute(dossier + '/' + nom);
}

// A playback device of the kernel's sound drivers: /dev/snd/pcmC<card>D<device>p.
bool AlsaPresent()
{
    DIR *dossier = ::opendir("/dev/snd");
    if (!dossier)
        return false;
    bool present = false;
    while (const dirent *entree = ::readdir(dossier)) {
        const std::size_t longueur = std::strlen(entree->d_name);
        if (std::strncmp(entree->d_name, "pcmC", 4) == 0 && longueur > 4 && entree->d_name[longueur - 1] == 'p') {
            present = true;
            break;
        }
    }
    ::closedir(dossier);
    return present;
}

} // namespace

QList<QByteArray> PresenceSon::Pilotes(const QByteArray &precedent) const
{
    QList<QByteArray> pilotes;
    if (!impose.isEmpty())
        return pilotes;
    const auto ajouter = [&](bool present, const char *nom) {
        if (present && !pilotes.contains(nom))
            pilotes.append(nom);
    };
    ajouter(precedent == "pulseaudio" && pulse, "pulseaudio");
    ajouter(precedent == "pipewire" && pipewire, "pipewire");
    ajouter(precedent == "alsa" && alsa, "alsa");
    ajouter(pulse, "pulseaudio");
    ajouter(pipewire, "pipewire");
    ajouter(alsa, "alsa");
    return pilotes;
}

PresenceSon SonderPresence()
{
    PresenceSon presence;
    presence.impose = Variable("SDL_AUDIODRIVER").trimmed();
    if (!presence.impose.isEmpty())
        return presence;
    presence.pulse = PulseJoignable();
    presence.pipewire = PipewireJoignable();
    presence.alsa = AlsaPresent();
    return presence;
}

} // namespace chromacode
