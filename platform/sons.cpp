#include "sons.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <span>
#include <utility>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include "bibliothequeson.h"
#include "chemins.h"
#include "fondu.h"
#include "lecturefichier.h"
#include "premiereimage.h"

namespace chromacode {

namespace {

// Off by default; tests turn it on to tell a cue dropped for its age from one never asked for.
Q_LOGGING_CATEGORY(lcSon, "chromacode.son", QtWarningMsg)

constexpr FormatAudio FormatPeripherique = FormatLecteur;
constexpr int Canaux = FormatLecteur.canaux;
constexpr int OctetsParTrame = 2 * Canaux;
// A small buffer keeps the delay from a press to its sound short.
constexpr Uint16 TramesParTampon = 512;
// How long the device stays open after the last cue has ended.
constexpr int SilenceAvantFermeture = 3000;
// At exit, how long a closing under way may take before the program ends without it.
constexpr auto AttenteFermetureMax = std::chrono::milliseconds(400);

// The steady clock in nanoseconds, as the cues' ages are counted.
qint64 NsMaintenant()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs `travail` in a thread of SDL's own, which SDL cleans up after, and
// waits for it; on the calling thread when SDL cannot make one.
int DansFilSdl(const BibliothequeSon &sdl, const char *nom, const std::function<int()> &travail)
{
    const auto lancer = [](void *donnees) -> int { return (*static_cast<const std::function<int()> *>(donnees))(); };
    SDL_Thread *fil = sdl.CreateThread(lancer, nom, const_cast<std::function<int()> *>(&travail));
    if (!fil)
        return travail();
    int resultat = 0;
    sdl.WaitThread(fil, &resultat);
    return resultat;
}

// What a file was when it was decoded: a cue follows its file when it changes.
struct Empreinte
{
    dev_t peripherique = 0;
    ino_t inode = 0;
    off_t taille = 0;
    timespec modification{};
    bool operator==(const Empreinte &e) const
    {
        return peripherique == e.peripherique && inode == e.inode && taille == e.taille
            && modification.tv_sec == e.modification.tv_sec && modification.tv_nsec == e.modification.tv_nsec;
    }
};

// The file's print when it is a regular file (links followed).
bool LireEmpreinte(const QString &chemin, Empreinte &empreinte)
{
    struct stat etat {};
    if (::stat(OctetsDuChemin(chemin).constData(), &etat) != 0 || !S_ISREG(etat.st_mode))
        return false;
    empreinte = {etat.st_dev, etat.st_ino, etat.st_size, etat.st_mtim};
    return true;
}

// A file's samples in the device's format, null when it cannot be played: the
// cues as made are copied once, straight from the file's data.
std::shared_ptr<const Echantillons> Decoder(const BibliothequeSon &sdl, const QByteArray &octets)
{
    const std::span<const unsigned char> fichier{reinterpret_cast<const unsigned char *>(octets.constData()),
                                                 std::size_t(octets.size())};
    std::shared_ptr<const Echantillons> son;
    if (const auto tels = EchantillonsTels(fichier, FormatPeripherique); !tels.empty()) {
        son = std::make_shared<const Echantillons>(tels.begin(), tels.end());
    } else {
        const std::vector<unsigned char> decode = DecoderWav(sdl, fichier, FormatPeripherique);
        son = std::make_shared<const Echantillons>(decode.begin(), decode.end());
    }
    return son->empty() ? nullptr : son;
}

// How the game's stream is named to the sound server.
struct NomsFlux
{
    QByteArray application, icone;
};

} // namespace

// What the GUI thread and the audio callback share while the device is open.
// The cues it keeps outlive the device, whichever thread closes it.
struct Peripherique
{
    struct Voix
    {
        const Echantillons *son = nullptr;
        std::size_t position = 0; // in bytes
        int fondu = -1;           // frames of the fade done; -1 while not fading
        bool Active() const { return son && position < son->size(); }
    };

    const BibliothequeSon *sdl = nullptr;
    SDL_AudioDeviceID id = 0;
    // The next cue, handed from the GUI thread to the callback, and when it
    // was asked for: the time is stored first, the cue then, so the callback
    // never sees a cue with an earlier time than its own.
    std::atomic<const Echantillons *> demande = nullptr;
    std::atomic<qint64> demandeA = 0;
    qint64 ageMax = 0;       // nanoseconds
    qint64 dernierAppel = 0; // the callback's last run; the callback's own
    std::shared_ptr<CompteSons> compte;
    // Whether a voice still sounds, as the callback last saw it.
    std::atomic<bool> sonne = false;
    Voix voix, sortante; // the callback's own
    struct Decode
    {
        Empreinte empreinte;
        std::shared_ptr<const Echantillons> son;
    };
    QHash<QString, Decode> sons;
    // Cues whose file has changed: the callback may still be playing them.
    std::vector<std::shared_ptr<const Echantillons>> remplaces;
    std::shared_ptr<const Echantillons> defaut;

    static void Remplir(void *donnees, Uint8 *flux, int longueur)
    {
        auto *p = static_cast<Peripherique *>(donnees);
        const qint64 maintenant = NsMaintenant();
        const auto couper = [p] {
            if (p->voix.Active()) {
                p->sortante = p->voix;
                p->sortante.fondu = 0;
            }
            p->voix = {};
        };
        // The device stalled (its server stopped or starved it): what it was
        // playing would now come late, and fades out.
        if (p->dernierAppel != 0 && maintenant - p->dernierAppel > p->ageMax)
            couper();
        p->dernierAppel = maintenant;
        if (const Echantillons *nouveau = p->demande.exchange(nullptr, std::memory_order_acquire)) {
            const qint64 age = maintenant - p->demandeA.load(std::memory_order_relaxed);
            if (age > p->ageMax) {
                p->compte->agePerime.store(age, std::memory_order_relaxed);
                p->compte->perimes.fetch_add(1, std::memory_order_release);
            } else {
                couper();
                p->voix = {nouveau, 0, -1};
                p->compte->commences.fetch_add(1, std::memory_order_relaxed);
            }
        }
        auto *sortie = reinterpret_cast<Sint16 *>(flux);
        const int echantillons = longueur / 2;
        for (int i = 0; i < echantillons; ++i)
            sortie[i] = 0;
        const auto ajouter = [&](Voix &v) {
            if (!v.Active())
                return;
            const auto *source = reinterpret_cast<const Sint16 *>(v.son->data() + v.position);
            const int disponibles = int(std::min<std::size_t>((v.son->size() - v.position) / 2, echantillons));
            int i = 0;
            for (; i < disponibles; i += Canaux) {
                float gain = 1;
                if (v.fondu >= 0) {
                    if (v.fondu >= TramesFondu)
                        break;
                    gain = GainsFondu.gain[v.fondu++];
                }
                for (int c = 0; c < Canaux; ++c) {
                    const int somme = sortie[i + c] + int(std::lrint(source[i + c] * gain));
                    sortie[i + c] = Sint16(std::clamp(somme, -32768, 32767));
                }
            }
            v.position += std::size_t(i) * 2;
            if (v.fondu >= TramesFondu)
                v = {};
        };
        ajouter(p->sortante);
        ajouter(p->voix);
        p->sonne.store(p->voix.Active() || p->sortante.Active(), std::memory_order_relaxed);
    }
};

// Lets a background step tell the player it has ended, unless the player has gone.
struct LienLecteur
{
    std::mutex verrou;
    QObject *contexte = nullptr;

    template <typename Fonction>
    void Envoyer(Fonction &&fonction)
    {
        const std::lock_guard garde(verrou);
        if (contexte)
            QMetaObject::invokeMethod(contexte, std::forward<Fonction>(fonction), Qt::QueuedConnection);
    }
};

template <typename T>
T *AllocateurPages<T>::allocate(std::size_t n)
{
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
        throw std::bad_alloc();
    void *p = ::mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<T *>(p);
}

template <typename T>
void AllocateurPages<T>::deallocate(T *p, std::size_t n) noexcept
{
    ::munmap(p, n * sizeof(T));
}

template struct AllocateurPages<unsigned char>;

int DureeSonMs(quint32 octets, qint64 octetsParSeconde)
{
    // In 64 bits: a cue of more than about 24 s would wrap in 32.
    const qint64 ms = qint64(octets) * 1000 / qMax<qint64>(1, octetsParSeconde);
    return int(qMin<qint64>(ms, std::numeric_limits<int>::max() - SilenceAvantFermeture));
}

LecteurSdl::LecteurSdl(ReglagesLecteur reglages) : reglages_(std::move(reglages)), lien_(std::make_shared<LienLecteur>())
{
    lien_->contexte = &contexte_;
    fermeture_.setSingleShot(true);
    QObject::connect(&fermeture_, &QTimer::timeout, &contexte_, [this] {
        SignalerPerimes();
        if (etat_ != Etat::Ouvert)
            return;
        const bool sonne = peripherique_->sonne.load(std::memory_order_relaxed) || peripherique_->demande.load();
        // With no thread to close it on, the device stays open, silent, for a while more.
        if ((sonne && !Perdu()) || !Fermer())
            fermeture_.start(SilenceAvantFermeture);
    });
    etat_ = Etat::Ouverture;
    // Started once the window is on the screen: the loader's lock and the
    // sound server's threads would otherwise hold up its first picture. A cue
    // asked for before is due from then.
    ApresPremiereImage(&contexte_, [this] {
        enAttenteA_ = std::max(enAttenteA_, NsMaintenant());
        Ouvrir(std::exchange(enAttente_, QString()), enAttenteA_);
    });
}

LecteurSdl::~LecteurSdl()
{
    {
        const std::lock_guard garde(lien_->verrou);
        lien_->contexte = nullptr;
    }
    fermeture_.stop();
    if (!Fermer() && peripherique_) {
        // The device could not be closed: its callback may run until the
        // process ends, so what it reads stays.
        static auto *gardes = new std::vector<std::shared_ptr<Peripherique>>;
        gardes->push_back(std::move(peripherique_));
    }
    // A closing under way ends first, unless the sound server does not
    // answer: then the program ends without it.
    if (fil_.joinable()) {
        if (finFil_.wait_for(AttenteFermetureMax) == std::future_status::ready)
            fil_.join();
        else
            fil_.detach();
    }
}

bool LecteurSdl::Enchainer(std::function<void()> travail)
{
    std::shared_ptr<std::thread> precedent;
    try {
        precedent = std::make_shared<std::thread>(std::move(fil_));
        auto fin = std::make_shared<std::promise<void>>();
        std::future<void> finFil = fin->get_future();
        fil_ = reglages_.lancerFil([precedent, travail = std::move(travail), fin] {
            if (precedent->joinable())
                precedent->join();
            travail();
            fin->set_value();
        });
        finFil_ = std::move(finFil);
        return true;
    } catch (...) {
        // No thread (or no memory for one): the previous step stays the last.
        if (precedent)
            fil_ = std::move(*precedent);
        return false;
    }
}

void LecteurSdl::Ouvrir(const QString &chemin, qint64 instant)
{
    enAttente_.clear();
    // Nothing to reach (no server, no device): silent, with no library
    // loaded and no thread started; the next cue looks again.
    const PresenceSon presence = reglages_.sonder();
    if (presence.Aucune()) {
        etat_ = Etat::Ferme;
        peripherique_.reset();
        return;
    }
    etat_ = Etat::Ouverture;
    auto peripherique = std::make_shared<Peripherique>();
    peripherique->ageMax = std::chrono::duration_cast<std::chrono::nanoseconds>(reglages_.ageMax).count();
    peripherique->compte = compte_;
    peripherique_ = peripherique;
    // A volume panel shows the stream under the game's name and icon.
    NomsFlux noms{QCoreApplication::applicationName().toUtf8(), QGuiApplication::desktopFileName().toUtf8()};
    if (noms.icone.isEmpty())
        noms.icone = noms.application.toLower();
    // SDL's PulseAudio client names neither icon, role nor application id:
    // that client reads them from its environment, before any connection.
    if (!noms.icone.isEmpty() && !qEnvironmentVariableIsSet("PULSE_PROP_application.icon_name"))
        qputenv("PULSE_PROP_application.icon_name", noms.icone);
    if (!noms.icone.isEmpty() && !qEnvironmentVariableIsSet("PULSE_PROP_application.id"))
        qputenv("PULSE_PROP_application.id", noms.icone);
    if (!qEnvironmentVariableIsSet("PULSE_PROP_media.role"))
        qputenv("PULSE_PROP_media.role", "game");
    // SDL's PipeWire driver names the application and role but neither icon
    // nor id: PipeWire's client adds the stream properties of PIPEWIRE_PROPS,
    // here under PipeWire's names and PulseAudio's, which mixers read.
    if (!noms.icone.isEmpty() && !qEnvironmentVariableIsSet("PIPEWIRE_PROPS"))
        qputenv("PIPEWIRE_PROPS", "{ application.id=\"" + noms.icone + "\" application.icon-name=\"" + noms.icone
                                      + "\" application.icon_name=\"" + noms.icone + "\" }");
    // Loading the library and opening the device may take a while (a sound
    // server to reach, devices to probe); the GUI thread goes on meanwhile.
    // When the first driver's device cannot be opened, the others that found
    // something are tried, once each.
    const QList<QByteArray> pilotes = presence.Pilotes(pilote_);
    const bool lance = Enchainer([lecteur = this, peripherique, lien = lien_, noms, pilotes] {
        QByteArray pilote;
        if (const BibliothequeSon *sdl = ChargerBibliothequeSon()) {
            // SDL would turn SIGINT and SIGTERM into events nobody reads; the
            // program keeps the default handling, so a logout or a kill ends it.
            sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            if (!noms.application.isEmpty())
                sdl->SetHint(SDL_HINT_APP_NAME, noms.application.constData());
            sdl->SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Sons du jeu");
            sdl->SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
            peripherique->sdl = sdl;
            DansFilSdl(*sdl, "ouverture-son", [&] {
                // No list: the driver the user named, through SDL's own choice.
                for (qsizetype i = 0; i < std::max<qsizetype>(1, pilotes.size()); ++i) {
                    if (sdl->AudioInit(pilotes.isEmpty() ? nullptr : pilotes[i].constData()) != 0)
                        continue;
                    SDL_AudioSpec voulu{};
                    voulu.freq = FormatPeripherique.frequence;
                    voulu.format = FormatPeripherique.format;
                    voulu.channels = Uint8(FormatPeripherique.canaux);
                    voulu.samples = TramesParTampon;
                    voulu.callback = &Peripherique::Remplir;
                    voulu.userdata = peripherique.get();
                    SDL_AudioSpec obtenu{};
                    peripherique->id = sdl->OpenAudioDevice(nullptr, 0, &voulu, &obtenu, 0);
                    if (peripherique->id != 0) {
                        const char *nom = sdl->GetCurrentAudioDriver();
                        pilote = nom ? QByteArray(nom) : QByteArray("?");
                        sdl->PauseAudioDevice(peripherique->id, 0);
                        return 1;
                    }
                    sdl->AudioQuit();
                }
                return 0;
            });
        }
        // The player is alive when this runs: it goes with its context.
        lien->Envoyer([lecteur, peripherique, pilote] { lecteur->OuvertureTerminee(peripherique, pilote); });
    });
    if (!lance) {
        OuvertureTerminee(peripherique, {});
        return;
    }
    if (chemin.isEmpty())
        return;
    if (sdl_) {
        // The cue is ready before the device: its first callback plays it.
        JouerMaintenant(chemin, instant);
    } else {
        enAttente_ = chemin;
        enAttenteA_ = instant;
    }
}

void LecteurSdl::OuvertureTerminee(const std::shared_ptr<Peripherique> &peripherique, const QByteArray &pilote)
{
    if (peripherique != peripherique_ || etat_ != Etat::Ouverture)
        return;
    if (peripherique->sdl)
        sdl_ = peripherique->sdl;
    if (pilote.isEmpty()) {
        // No device: silent; the next cue looks again.
        etat_ = Etat::Ferme;
        peripherique_.reset();
        enAttente_.clear();
        return;
    }
    pilote_ = pilote;
    etat_ = Etat::Ouvert;
    if (!enAttente_.isEmpty())
        JouerMaintenant(std::exchange(enAttente_, QString()), enAttenteA_);
    if (!fermeture_.isActive())
        fermeture_.start(SilenceAvantFermeture);
}

bool LecteurSdl::Ouvert() const { return etat_ == Etat::Ouvert; }

bool LecteurSdl::Perdu() const
{
    // Reads a flag of SDL's: never waits on the sound server.
    return etat_ == Etat::Ouvert && sdl_->GetAudioDeviceStatus(peripherique_->id) == SDL_AUDIO_STOPPED;
}

bool LecteurSdl::Fermer()
{
    if (!peripherique_)
        return true;
    // After an opening still under way, if any: the steps run in turn.
    const bool lance = Enchainer([peripherique = peripherique_] {
        if (!peripherique->sdl || peripherique->id == 0)
            return;
        const BibliothequeSon &sdl = *peripherique->sdl;
        DansFilSdl(sdl, "fermeture-son", [&] {
            sdl.CloseAudioDevice(peripherique->id);
            sdl.AudioQuit();
            return 0;
        });
        // What the sound library freed goes back to the system: an idle game
        // keeps none of it.
        ::malloc_trim(0);
    });
    if (!lance)
        return false;
    peripherique_.reset();
    etat_ = Etat::Ferme;
    return true;
}

std::shared_ptr<const Echantillons> LecteurSdl::Charger(const QString &chemin)
{
    Empreinte empreinte;
    const bool present = LireEmpreinte(chemin, empreinte);
    const auto connu = peripherique_->sons.constFind(chemin);
    if (connu != peripherique_->sons.cend()) {
        if (present && connu->empreinte == empreinte)
            return connu->son;
        // Removed, replaced or changed: read again.
        peripherique_->remplaces.push_back(connu->son);
        peripherique_->sons.erase(connu);
    }
    if (!present)
        return nullptr;
    const ContenuFichier contenu = LireFichier(chemin, qint64(TailleWavMax));
    if (!contenu.complet)
        return nullptr;
    auto son = Decoder(*sdl_, contenu.octets);
    if (!son)
        return nullptr;
    peripherique_->sons.insert(chemin, {empreinte, son});
    return son;
}

void LecteurSdl::Jouer(Bruitage bruitage) { JouerFichier(Fichier(bruitage)); }

void LecteurSdl::SignalerPerimes()
{
    const int perimes = compte_->perimes.load(std::memory_order_acquire);
    if (perimes == perimesSignales_)
        return;
    qCInfo(lcSon, "%d cue(s) dropped, the last %lld ms after its request", perimes - perimesSignales_,
           compte_->agePerime.load(std::memory_order_relaxed) / 1000000);
    perimesSignales_ = perimes;
}

void LecteurSdl::JouerFichier(const QString &chemin)
{
    const qint64 instant = NsMaintenant();
    SignalerPerimes();
    switch (etat_) {
    case Etat::Ouvert:
        if (!Perdu()) {
            JouerMaintenant(chemin, instant);
            break;
        }
        // The sound server has gone (restarted, device removed): a new device
        // plays this cue, once the old one is closed.
        if (Fermer())
            Ouvrir(chemin, instant);
        break;
    case Etat::Ouverture:
        if (sdl_ && peripherique_) {
            JouerMaintenant(chemin, instant);
        } else {
            enAttente_ = chemin;
            enAttenteA_ = instant;
        }
        break;
    case Etat::Ferme:
        Ouvrir(chemin, instant);
        break;
    }
}

void LecteurSdl::JouerMaintenant(const QString &chemin, qint64 instant)
{
    std::shared_ptr<const Echantillons> son = Charger(chemin);
    if (!son) {
        if (!peripherique_->defaut) {
            QFile defaut(QStringLiteral(":/sons/Defaut.wav"));
            if (defaut.open(QIODevice::ReadOnly)) {
                peripherique_->defaut = Decoder(*sdl_, defaut.readAll());
            }
        }
        son = peripherique_->defaut;
    }
    if (!son)
        return;
    dernier_ = son;
    peripherique_->sonne.store(true, std::memory_order_relaxed);
    peripherique_->demandeA.store(instant, std::memory_order_relaxed);
    peripherique_->demande.store(son.get(), std::memory_order_release);
    // Closes the device once the cue has ended and silence has lasted.
    fermeture_.start(DureeSonMs(quint32(std::min<std::size_t>(son->size(), UINT32_MAX)),
                                qint64(FormatPeripherique.frequence) * OctetsParTrame)
                     + SilenceAvantFermeture);
}

} // namespace chromacode
