#include "sondebus.h"

#include <QAccessible>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace chromacode {

namespace {

using Horloge = std::chrono::steady_clock;

enum class Issue { Ok, Erreur, Muet };

// Where a bus listens: a socket file, or a name in the abstract namespace.
struct Prise
{
    bool abstraite = false;
    std::string nom;
};

int Hexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Deschapper(const std::string &valeur)
{
    std::string clair;
    for (std::size_t i = 0; i < valeur.size(); ++i) {
        if (valeur[i] == '%' && i + 2 < valeur.size() && Hexa(valeur[i + 1]) >= 0 && Hexa(valeur[i + 2]) >= 0) {
            clair += char(Hexa(valeur[i + 1]) * 16 + Hexa(valeur[i + 2]));
            i += 2;
        } else {
            clair += valeur[i];
        }
    }
    return clair;
}

// The Unix sockets of a D-Bus address ("unix:path=...;unix:abstract=...");
// other transports are left out.
std::vector<Prise> Prises(const std::string &adresse)
{
    std::vector<Prise> prises;
    std::size_t debut = 0;
    while (debut <= adresse.size()) {
        std::size_t fin = adresse.find(';', debut);
        if (fin == std::string::npos)
            fin = adresse.size();
        const std::string entree = adresse.substr(debut, fin - debut);
        debut = fin + 1;
        if (entree.rfind("unix:", 0) != 0)
            continue;
        std::size_t p = 5;
        while (p < entree.size()) {
            std::size_t q = entree.find(',', p);
            if (q == std::string::npos)
                q = entree.size();
            const std::string cle = entree.substr(p, q - p);
            p = q + 1;
            const std::size_t egal = cle.find('=');
            if (egal == std::string::npos)
                continue;
            const std::string nom = cle.substr(0, egal), valeur = Deschapper(cle.substr(egal + 1));
            if (nom == "path" || nom == "abstract")
                prises.push_back({nom == "abstract", valeur});
        }
    }
    return prises;
}

// A D-Bus message being written, little-endian.
class Ecriture
{
public:
    void Aligner(std::size_t n)
    {
        while (octets.size() % n)
            octets += '\0';
    }
    void Entier(std::uint32_t v, std::size_t place = std::string::npos)
    {
        const char o[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        if (place == std::string::npos) {
            Aligner(4);
            octets.append(o, 4);
        } else {
            octets.replace(place, 4, o, 4);
        }
    }
    void Chaine(const std::string &s)
    {
        Entier(std::uint32_t(s.size()));
        octets += s;
        octets += '\0';
    }
    void Signature(const std::string &s)
    {
        octets += char(s.size());
        octets += s;
        octets += '\0';
    }
    std::string octets;
};

struct Appel
{
    const char *destination, *chemin, *interface, *membre;
    std::vector<std::string> arguments; // strings only
    // Asked of a name only if someone holds it: the bus starts no one for it.
    bool sansDemarrage = false;
};

struct Reponse
{
    bool erreur = false;
    std::string signature, corps;
};

// One connection to a bus. Authentication, Hello and the calls are sent in
// one go and their replies read as they come: a bus that answers costs one
// wait, not one per call. The whole exchange is bounded by one deadline.
class Liaison
{
public:
    ~Liaison()
    {
        if (prise_ >= 0)
            close(prise_);
    }

    // Connects and sends the authentication, Hello, then the calls (serials
    // 2, 3, ...) without waiting; waits for the answer to Hello.
    Issue Ouvrir(const std::string &adresse, const std::vector<Appel> &appels = {})
    {
        echeance_ = Horloge::now() + std::chrono::milliseconds(DelaiBusMs);
        Issue issue = Issue::Erreur;
        for (const Prise &p : Prises(adresse)) {
            issue = Connecter(p);
            if (issue != Issue::Erreur)
                break;
        }
        if (issue != Issue::Ok)
            return issue;
        std::string hexa;
        for (const char c : std::to_string(getuid())) {
            static const char chiffres[] = "0123456789abcdef";
            hexa += chiffres[(unsigned char)c >> 4];
            hexa += chiffres[(unsigned char)c & 15];
        }
        // The bus takes what follows BEGIN as messages once it has said OK.
        std::string envoi = std::string(1, '\0') + "AUTH EXTERNAL " + hexa + "\r\nBEGIN\r\n";
        envoi += Message({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", {}}, ++serie_);
        for (const Appel &appel : appels)
            envoi += Message(appel, ++serie_);
        if (const Issue e = Envoyer(envoi); e != Issue::Ok)
            return e;
        std::size_t fin = 0;
        while ((fin = recu_.find("\r\n")) == std::string::npos)
            if (const Issue e = Recevoir(); e != Issue::Ok)
                return e;
        const bool accepte = recu_.rfind("OK ", 0) == 0;
        recu_.erase(0, fin + 2);
        if (!accepte)
            return Issue::Erreur;
        Reponse r;
        return Attendre(1, &r);
    }

    // The reply to the message of that serial; a reply of error is an answer too.
    Issue Attendre(std::uint32_t serie, Reponse *reponse)
    {
        for (;;) {
            if (const auto trouvee = recues_.find(serie); trouvee != recues_.end()) {
                *reponse = std::move(trouvee->second);
                recues_.erase(trouvee);
                return Issue::Ok;
            }
            std::uint32_t enReponseA = 0;
            int type = 0;
            Reponse lue;
            if (const Issue e = LireMessage(&type, &enReponseA, &lue); e != Issue::Ok)
                return e;
            if ((type == 2 || type == 3) && enReponseA != 0) {
                lue.erreur = type == 3;
                recues_[enReponseA] = std::move(lue);
            }
        }
    }

private:
    Issue Connecter(const Prise &p)
    {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const std::size_t decalage = p.abstraite ? 1 : 0;
        if (p.nom.empty() || p.nom.size() + decalage >= sizeof a.sun_path)
            return Issue::Erreur;
        std::memcpy(a.sun_path + decalage, p.nom.data(), p.nom.size());
        const auto longueur = socklen_t(offsetof(sockaddr_un, sun_path) + decalage + p.nom.size() + (p.abstraite ? 0 : 1));
        for (;;) {
            if (prise_ >= 0)
                close(prise_);
            prise_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (prise_ < 0)
                return Issue::Erreur;
            if (connect(prise_, reinterpret_cast<const sockaddr *>(&a), longueur) == 0)
                return Issue::Ok;
            // A full backlog: the bus takes no one in; another try, until the deadline.
            if (errno != EAGAIN)
                return Issue::Erreur;
            if (Horloge::now() >= echeance_)
                return Issue::Muet;
            usleep(10000);
        }
    }

    int Reste() const
    {
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(echeance_ - Horloge::now()).count();
        return reste > 0 ? int(reste) : 0;
    }

    Issue Envoyer(const std::string &octets)
    {
        std::size_t envoyes = 0;
        while (envoyes < octets.size()) {
            const ssize_t n = send(prise_, octets.data() + envoyes, octets.size() - envoyes, MSG_NOSIGNAL);
            if (n > 0) {
                envoyes += std::size_t(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return Issue::Erreur;
            pollfd attente{prise_, POLLOUT, 0};
            if (poll(&attente, 1, Reste()) == 0)
                return Issue::Muet;
        }
        return Issue::Ok;
    }

    // Adds what has come in to recu_, waiting until the deadline for some.
    Issue Recevoir()
    {
        for (;;) {
            char tampon[4096];
            const ssize_t n = recv(prise_, tampon, sizeof tampon, MSG_DONTWAIT);
            if (n > 0) {
                recu_.append(tampon, std::size_t(n));
                return Issue::Ok;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                return Issue::Erreur;
            pollfd attente{prise_, POLLIN, 0};
            const int pret = poll(&attente, 1, Reste());
            if (pret == 0)
                return Issue::Muet;
            if (pret < 0 && errno != EINTR)
                return Issue::Erreur;
        }
    }

    static std::string Message(const Appel &appel, std::uint32_t serie)
    {
        Ecriture m;
        m.octets = {'l', char(1), char(appel.sansDemarrage ? 2 : 0), char(1)};
        m.Entier(0);
        m.Entier(serie);
        m.Entier(0);
        const auto champ = [&m](char code, char type, const std::string &valeur) {
            m.Aligner(8);
            m.octets += code;
            m.Signature(std::string(1, type));
            if (type == 'g')
                m.Signature(valeur);
            else
                m.Chaine(valeur);
        };
        champ(1, 'o', appel.chemin);
        champ(6, 's', appel.destination);
        champ(2, 's', appel.interface);
        champ(3, 's', appel.membre);
        if (!appel.arguments.empty())
            champ(8, 'g', std::string(appel.arguments.size(), 's'));
        m.Entier(std::uint32_t(m.octets.size() - 16), 12);
        m.Aligner(8);
        Ecriture corps;
        for (const std::string &a : appel.arguments)
            corps.Chaine(a);
        m.Entier(std::uint32_t(corps.octets.size()), 4);
        return m.octets + corps.octets;
    }

    // Reads one whole message: its type, the serial it answers, its body.
    Issue LireMessage(int *type, std::uint32_t *enReponseA, Reponse *reponse)
    {
        while (recu_.size() < 16)
            if (const Issue e = Recevoir(); e != Issue::Ok)
                return e;
        const bool petit = recu_[0] == 'l';
        const auto entier = [&](std::size_t i) {
            std::uint32_t v = 0;
            for (int k = 0; k < 4; ++k) {
                const auto o = std::uint32_t((unsigned char)recu_[i + std::size_t(petit ? k : 3 - k)]);
                v |= o << (8 * k);
            }
            return v;
        };
        const std::uint64_t longueurCorps = entier(4), longueurChamps = entier(12);
        const std::uint64_t debutCorps = (16 + longueurChamps + 7) / 8 * 8;
        if (longueurCorps + debutCorps > (1u << 20))
            return Issue::Erreur;
        const std::size_t total = std::size_t(debutCorps + longueurCorps);
        while (recu_.size() < total)
            if (const Issue e = Recevoir(); e != Issue::Ok)
                return e;
        *type = (unsigned char)recu_[1];
        *enReponseA = 0;
        reponse->signature.clear();
        // The header fields: (code, variant) structures, each on 8 bytes.
        std::size_t i = 16;
        const std::size_t finChamps = std::size_t(16 + longueurChamps);
        while (i < finChamps) {
            i = (i + 7) / 8 * 8;
            if (i + 3 > finChamps)
                break;
            const int code = (unsigned char)recu_[i];
            const std::size_t longueurSig = (unsigned char)recu_[i + 1];
            const char sorte = recu_[i + 2];
            i += 2 + longueurSig + 1;
            if (sorte == 'u') {
                i = (i + 3) / 4 * 4;
                if (code == 5)
                    *enReponseA = entier(i);
                i += 4;
            } else if (sorte == 's' || sorte == 'o') {
                i = (i + 3) / 4 * 4;
                i += 4 + entier(i) + 1;
            } else if (sorte == 'g') {
                const std::size_t n = (unsigned char)recu_[i];
                if (code == 8)
                    reponse->signature = recu_.substr(i + 1, n);
                i += 1 + n + 1;
            } else {
                break;
            }
        }
        reponse->corps = recu_.substr(std::size_t(debutCorps), std::size_t(longueurCorps));
        recu_.erase(0, total);
        return Issue::Ok;
    }

    int prise_ = -1;
    std::uint32_t serie_ = 0;
    std::string recu_;
    std::map<std::uint32_t, Reponse> recues_;
    Horloge::time_point echeance_;
};

std::uint32_t EntierLu(const std::string &o, std::size_t i)
{
    if (i + 4 > o.size())
        return 0;
    return std::uint32_t((unsigned char)o[i]) | std::uint32_t((unsigned char)o[i + 1]) << 8
        | std::uint32_t((unsigned char)o[i + 2]) << 16 | std::uint32_t((unsigned char)o[i + 3]) << 24;
}

// A boolean reply, plain ("b") or in a variant ("v" holding "b").
std::optional<bool> Booleen(const Reponse &r)
{
    if (r.erreur)
        return std::nullopt;
    if (r.signature == "b")
        return EntierLu(r.corps, 0) != 0;
    if (r.signature == "v" && r.corps.compare(0, 3, std::string("\x01" "b\0", 3)) == 0)
        return EntierLu(r.corps, 4) != 0;
    return std::nullopt;
}

std::optional<std::string> Chaine(const Reponse &r)
{
    if (r.erreur || r.signature != "s")
        return std::nullopt;
    const std::uint32_t n = EntierLu(r.corps, 0);
    if (4 + std::size_t(n) > r.corps.size())
        return std::nullopt;
    return r.corps.substr(4, n);
}

std::string Variable(const char *nom)
{
    const char *valeur = std::getenv(nom);
    return valeur ? valeur : "";
}

// The accessibility bus and, when accessibility is on, its registry.
BusMuet SonderAccessibilite(const std::string &adresse, bool active)
{
    Liaison bus;
    std::vector<Appel> appels;
    if (active)
        appels.push_back({"org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                          "GetRegisteredEvents", {}});
    const Issue ouverte = bus.Ouvrir(adresse, appels);
    if (ouverte != Issue::Ok)
        return ouverte == Issue::Muet ? BusMuet::Accessibilite : BusMuet::Aucun;
    if (!active)
        return BusMuet::Aucun;
    Reponse r;
    return bus.Attendre(2, &r) == Issue::Muet ? BusMuet::Registre : BusMuet::Aucun;
}

const char *const AdresseMuette = "unix:path=/dev/null/bus-muet";

} // namespace

BusMuet SonderBus()
{
    std::string adresse = Variable("DBUS_SESSION_BUS_ADDRESS");
    if (adresse.empty()) {
        // D-Bus's own default then, when it is there.
        const std::string defaut = Variable("XDG_RUNTIME_DIR") + "/bus";
        struct stat s{};
        if (Variable("XDG_RUNTIME_DIR").empty() || stat(defaut.c_str(), &s) != 0 || !S_ISSOCK(s.st_mode))
            return BusMuet::Aucun;
        adresse = "unix:path=" + defaut;
    }
    // An accessibility bus named outright is taken as it is, accessibility on.
    const std::string directe = Variable("AT_SPI_BUS_ADDRESS");
    // Whether the launcher holds its name, then what the bridge would ask it,
    // each only of a launcher already there.
    std::vector<Appel> appels;
    if (directe.empty()) {
        appels.push_back({"org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                          {"org.a11y.Bus"}});
        for (const char *propriete : {"IsEnabled", "ScreenReaderEnabled"})
            appels.push_back({"org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                              {"org.a11y.Status", propriete}, true});
        appels.push_back({"org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", {}, true});
    }
    Liaison session;
    if (const Issue ouverte = session.Ouvrir(adresse, appels); ouverte != Issue::Ok)
        return ouverte == Issue::Muet ? BusMuet::Session : BusMuet::Aucun;
    if (!directe.empty())
        return SonderAccessibilite(directe, true);

    Reponse r;
    if (const Issue e = session.Attendre(2, &r); e != Issue::Ok)
        return e == Issue::Muet ? BusMuet::Session : BusMuet::Aucun;
    if (!Booleen(r).value_or(false))
        return BusMuet::Aucun;
    bool active = std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != nullptr;
    for (std::uint32_t serie : {3u, 4u}) {
        if (const Issue e = session.Attendre(serie, &r); e != Issue::Ok)
            return e == Issue::Muet ? BusMuet::Lanceur : BusMuet::Aucun;
        active = active || Booleen(r).value_or(false);
    }
    if (const Issue e = session.Attendre(5, &r); e != Issue::Ok)
        return e == Issue::Muet ? BusMuet::Lanceur : BusMuet::Aucun;
    const std::optional<std::string> accessibilite = Chaine(r);
    if (!accessibilite)
        return BusMuet::Aucun;
    return SonderAccessibilite(*accessibilite, active);
}

GardeBus::GardeBus(BusMuet muet) : muet_(muet)
{
    if (muet_ == BusMuet::Aucun)
        return;
    const char *quoi = muet_ == BusMuet::Session ? "le bus de session D-Bus"
        : muet_ == BusMuet::Lanceur              ? "le service du bus d'accessibilité (org.a11y.Bus)"
        : muet_ == BusMuet::Accessibilite        ? "le bus d'accessibilité"
                                                 : "le registre d'accessibilité (at-spi2-registryd)";
    std::fprintf(stderr, "Chromacode : %s ne répond pas en %d s ; le jeu démarre sans accessibilité.\n", quoi,
                 DelaiBusMs / 1000);
    if (const char *s = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        avaitSession_ = true;
        session_ = s;
    }
    if (const char *a = std::getenv("AT_SPI_BUS_ADDRESS")) {
        avaitAccessibilite_ = true;
        accessibilite_ = a;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", AdresseMuette, 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
}

void GardeBus::ApplicationCreee()
{
    if (muet_ == BusMuet::Aucun)
        return;
    // The bridge is made at its first use, and finds no session bus.
    QAccessible::isActive();
    // A mute session bus stays hidden: whatever asks it later would wait for ever.
    if (muet_ != BusMuet::Session) {
        if (avaitSession_)
            setenv("DBUS_SESSION_BUS_ADDRESS", session_.c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    if (avaitAccessibilite_)
        setenv("AT_SPI_BUS_ADDRESS", accessibilite_.c_str(), 1);
}

} // namespace chromacode
