#include "sons.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

#include "bibliothequeson.h"
#include "lecturefichier.h"
#include "premiereimage.h"

namespace chromacode {

namespace {

// The device's format; SDL converts to the hardware's own if it differs.
const FormatAudio FormatPeripherique{44100, AUDIO_S16SYS, 2};
constexpr int OctetsParTrame = 4;
// A small buffer keeps the delay from a press to its sound short.
constexpr Uint16 TramesParTampon = 512;
// A cut cue fades out over 8 ms: short enough not to be heard, long enough
// not to click.
constexpr int TramesFondu = 44100 * 8 / 1000;

// How long the device stays open after the last cue has ended.
constexpr int SilenceAvantFermeture = 3000;
// How long after a failed opening the next cue tries again.
constexpr qint64 NouvelEssaiApresEchec = 10000;
// At exit, how long a closing under way may take before the program ends without it.
constexpr auto AttenteFermetureMax = std::chrono::milliseconds(400);

// Runs `travail` in a thread of SDL's own, which SDL cleans up after, and waits for it.
int DansFilSdl(const BibliothequeSon &sdl, const char *nom, const std::function<int()> &travail)
{
    const auto lancer = [](void *donnees) -> int { return (*static_cast<const std::function<int()> *>(donnees))(); };
    int resultat = 0;
    if (SDL_Thread *fil = sdl.CreateThread(lancer, nom, const_cast<std::function<int()> *>(&travail)))
        sdl.WaitThread(fil, &resultat);
    return resultat;
}

// The gain of a fading voice, frame by frame, from 1 down to 0 in a half cosine.
struct Fondu
{
    float gain[TramesFondu];
    Fondu()
    {
        for (int i = 0; i < TramesFondu; ++i)
            gain[i] = float(0.5 + 0.5 * std::cos(M_PI * (i + 1) / (TramesFondu + 1)));
    }
};
const Fondu LeFondu;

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
        bool active() const { return son && position < son->size(); }
    };

    const BibliothequeSon *sdl = nullptr;
    SDL_AudioDeviceID id = 0;
    // The next cue, handed from the GUI thread to the callback.
    std::atomic<const Echantillons *> demande = nullptr;
    // Whether a voice still sounds, as the callback last saw it.
    std::atomic<bool> sonne = false;
    Voix voix, sortante; // the callback's own
    QHash<QString, std::shared_ptr<const Echantillons>> sons;
    std::shared_ptr<const Echantillons> defaut;

    static void Remplir(void *donnees, Uint8 *flux, int longueur)
    {
        auto *p = static_cast<Peripherique *>(donnees);
        if (const Echantillons *nouveau = p->demande.exchange(nullptr, std::memory_order_acquire)) {
            if (p->voix.active()) {
                p->sortante = p->voix;
                p->sortante.fondu = 0;
            }
            p->voix = {nouveau, 0, -1};
        }
        auto *sortie = reinterpret_cast<Sint16 *>(flux);
        const int echantillons = longueur / 2;
        for (int i = 0; i < echantillons; ++i)
            sortie[i] = 0;
        const auto ajouter = [&](Voix &v) {
            if (!v.active())
                return;
            const auto *source = reinterpret_cast<const Sint16 *>(v.son->data() + v.position);
            const int disponibles = int(std::min<std::size_t>((v.son->size() - v.position) / 2, echantillons));
            int i = 0;
            for (; i < disponibles; i += 2) {
                float gain = 1;
                if (v.fondu >= 0) {
                    if (v.fondu >= TramesFondu)
                        break;
                    gain = LeFondu.gain[v.fondu++];
                }
                for (int c = 0; c < 2; ++c) {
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
        p->sonne.store(p->voix.active() || p->sortante.active(), std::memory_order_relaxed);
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

int DureeSonMs(quint32 octets, qint64 octetsParSeconde)
{
    // In 64 bits: a cue of more than about 24 s would wrap in 32.
    const qint64 ms = qint64(octets) * 1000 / qMax<qint64>(1, octetsParSeconde);
    return int(qMin<qint64>(ms, std::numeric_limits<int>::max() - SilenceAvantFermeture));
}

LecteurSdl::LecteurSdl() : lien_(std::make_shared<LienLecteur>())
{
    lien_->contexte = &contexte_;
    fermeture_.setSingleShot(true);
    QObject::connect(&fermeture_, &QTimer::timeout, &contexte_, [this] {
        if (etat_ != Etat::Ouvert)
            return;
        if (peripherique_->sonne.load(std::memory_order_relaxed) || peripherique_->demande.load())
            fermeture_.start(SilenceAvantFermeture);
        else
            fermer();
    });
    etat_ = Etat::Ouverture;
    // Started once the window is on the screen: the loader's lock and the
    // sound server's threads would otherwise hold up its first picture.
    ApresPremiereImage(&contexte_, [this] { ouvrir(); });
}

LecteurSdl::~LecteurSdl()
{
    {
        const std::lock_guard garde(lien_->verrou);
        lien_->contexte = nullptr;
    }
    fermeture_.stop();
    fermer();
    // A closing under way ends first, unless the sound server does not
    // answer: then the program ends without it.
    if (fil_.joinable()) {
        if (finFil_.wait_for(AttenteFermetureMax) == std::future_status::ready)
            fil_.join();
        else
            fil_.detach();
    }
}

void LecteurSdl::enchainer(std::function<void()> travail)
{
    std::promise<void> fin;
    finFil_ = fin.get_future();
    fil_ = std::thread([precedent = std::move(fil_), travail = std::move(travail), fin = std::move(fin)]() mutable {
        if (precedent.joinable())
            precedent.join();
        travail();
        fin.set_value();
    });
}

void LecteurSdl::ouvrir()
{
    etat_ = Etat::Ouverture;
    auto peripherique = std::make_shared<Peripherique>();
    peripherique_ = peripherique;
    // Loading the library and opening the device may take a while (a sound
    // server to reach, devices to probe); the GUI thread goes on meanwhile.
    enchainer([lecteur = this, peripherique, lien = lien_] {
        bool reussi = false;
        if (const BibliothequeSon *sdl = ChargerBibliothequeSon()) {
            // SDL would turn SIGINT and SIGTERM into events nobody reads; the
            // program keeps the default handling, so a logout or a kill ends it.
            sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            peripherique->sdl = sdl;
            reussi = DansFilSdl(*sdl, "ouverture-son", [&] {
                if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
                    return 0;
                SDL_AudioSpec voulu{};
                voulu.freq = FormatPeripherique.frequence;
                voulu.format = FormatPeripherique.format;
                voulu.channels = Uint8(FormatPeripherique.canaux);
                voulu.samples = TramesParTampon;
                voulu.callback = &Peripherique::Remplir;
                voulu.userdata = peripherique.get();
                SDL_AudioSpec obtenu{};
                peripherique->id = sdl->OpenAudioDevice(nullptr, 0, &voulu, &obtenu, 0);
                if (peripherique->id == 0) {
                    sdl->QuitSubSystem(SDL_INIT_AUDIO);
                    return 0;
                }
                sdl->PauseAudioDevice(peripherique->id, 0);
                return 1;
            }) == 1;
        }
        // The player is alive when this runs: it goes with its context.
        lien->Envoyer([lecteur, peripherique, reussi] { lecteur->ouvertureTerminee(peripherique, reussi); });
    });
}

void LecteurSdl::ouvertureTerminee(const std::shared_ptr<Peripherique> &peripherique, bool reussi)
{
    if (peripherique != peripherique_ || etat_ != Etat::Ouverture)
        return;
    sdl_ = peripherique->sdl;
    if (!reussi) {
        // No device: silent; a cue a while later tries again.
        etat_ = Etat::Ferme;
        peripherique_.reset();
        enAttente_.clear();
        echec_.start();
        return;
    }
    etat_ = Etat::Ouvert;
    if (!enAttente_.isEmpty())
        jouerMaintenant(std::exchange(enAttente_, QString()));
    if (!fermeture_.isActive())
        fermeture_.start(SilenceAvantFermeture);
}

bool LecteurSdl::Ouvert() const { return etat_ == Etat::Ouvert; }

void LecteurSdl::fermer()
{
    if (!peripherique_)
        return;
    // After an opening still under way, if any: the steps run in turn.
    enchainer([peripherique = std::move(peripherique_)] {
        if (!peripherique->sdl || peripherique->id == 0)
            return;
        const BibliothequeSon &sdl = *peripherique->sdl;
        DansFilSdl(sdl, "fermeture-son", [&] {
            sdl.CloseAudioDevice(peripherique->id);
            sdl.QuitSubSystem(SDL_INIT_AUDIO);
            return 0;
        });
    });
    etat_ = Etat::Ferme;
}

std::shared_ptr<const Echantillons> LecteurSdl::charger(const QString &chemin)
{
    if (auto son = peripherique_->sons.value(chemin))
        return son;
    const ContenuFichier contenu = LireFichier(chemin, qint64(TailleWavMax));
    if (!contenu.complet)
        return nullptr;
    const QByteArray &octets = contenu.octets;
    auto son = std::make_shared<const Echantillons>(DecoderWav(
        *sdl_, {reinterpret_cast<const unsigned char *>(octets.constData()), std::size_t(octets.size())},
        FormatPeripherique));
    if (son->empty())
        return nullptr;
    peripherique_->sons.insert(chemin, son);
    return son;
}

void LecteurSdl::Jouer(const QString &chemin)
{
    switch (etat_) {
    case Etat::Ouvert:
        jouerMaintenant(chemin);
        break;
    case Etat::Ouverture:
        if (sdl_ && peripherique_)
            jouerMaintenant(chemin);
        else
            enAttente_ = chemin;
        break;
    case Etat::Ferme:
        if (echec_.isValid() && echec_.elapsed() < NouvelEssaiApresEchec)
            break;
        if (sdl_) {
            // The cue is ready before the device: its first callback plays it.
            ouvrir();
            jouerMaintenant(chemin);
        } else {
            enAttente_ = chemin;
            ouvrir();
        }
        break;
    }
}

void LecteurSdl::jouerMaintenant(const QString &chemin)
{
    std::shared_ptr<const Echantillons> son = charger(chemin);
    if (!son) {
        if (!peripherique_->defaut) {
            QFile defaut(QStringLiteral(":/sons/Defaut.wav"));
            if (defaut.open(QIODevice::ReadOnly)) {
                const QByteArray octets = defaut.readAll();
                auto decode = std::make_shared<const Echantillons>(DecoderWav(
                    *sdl_, {reinterpret_cast<const unsigned char *>(octets.constData()), std::size_t(octets.size())},
                    FormatPeripherique));
                if (!decode->empty())
                    peripherique_->defaut = decode;
            }
        }
        son = peripherique_->defaut;
    }
    if (!son)
        return;
    dernier_ = son;
    peripherique_->sonne.store(true, std::memory_order_relaxed);
    peripherique_->demande.store(son.get(), std::memory_order_release);
    // Closes the device once the cue has ended and silence has lasted.
    fermeture_.start(DureeSonMs(quint32(std::min<std::size_t>(son->size(), UINT32_MAX)),
                                qint64(FormatPeripherique.frequence) * OctetsParTrame)
                     + SilenceAvantFermeture);
}

} // namespace chromacode
