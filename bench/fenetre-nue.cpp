// The floor for start-up and memory: the least a Qt Widgets window of the
// same kind costs. A main window with a menu bar, one picture and two buttons.
// With --son it also opens an SDL2 audio device after its first paint, as a
// game with sound does: the floor for the memory of a whole game. SDL is
// loaded only then, so that without --son nothing of it is mapped.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <SDL.h>

#include <cstring>
#include <dlfcn.h>

namespace {

// Silence, in the game's device format.
void Remplir(void *, Uint8 *flux, int octets)
{
    std::memset(flux, 0, size_t(octets));
}

void OuvrirSon()
{
    void *sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!sdl)
        return;
    auto indice = reinterpret_cast<SDL_bool (*)(const char *, const char *)>(dlsym(sdl, "SDL_SetHint"));
    auto initialiser = reinterpret_cast<int (*)(Uint32)>(dlsym(sdl, "SDL_InitSubSystem"));
    auto ouvrir = reinterpret_cast<SDL_AudioDeviceID (*)(const char *, int, const SDL_AudioSpec *, SDL_AudioSpec *,
                                                         int)>(dlsym(sdl, "SDL_OpenAudioDevice"));
    auto lancer = reinterpret_cast<void (*)(SDL_AudioDeviceID, int)>(dlsym(sdl, "SDL_PauseAudioDevice"));
    if (!indice || !initialiser || !ouvrir || !lancer)
        return;
    indice(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (initialiser(SDL_INIT_AUDIO) != 0)
        return;
    SDL_AudioSpec voulu{};
    voulu.freq = 44100;
    voulu.format = AUDIO_S16SYS;
    voulu.channels = 2;
    voulu.samples = 512;
    voulu.callback = &Remplir;
    if (const SDL_AudioDeviceID id = ouvrir(nullptr, 0, &voulu, nullptr, 0))
        lancer(id, 0);
}

// Opens the device once the window has painted.
class ApresPeinture : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Paint && !fait_) {
            fait_ = true;
            QTimer::singleShot(0, this, &OuvrirSon);
        }
        return QObject::eventFilter(objet, evenement);
    }

private:
    bool fait_ = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    QMainWindow fenetre;
    fenetre.setWindowTitle(QStringLiteral("Fenetre nue"));
    fenetre.menuBar()->addMenu(QStringLiteral("Jeux"))->addAction(QStringLiteral("Quitter"), &application,
                                                                   &QApplication::quit);

    auto *zone = new QWidget(&fenetre);
    zone->setFixedSize(388, 527);
    fenetre.setCentralWidget(zone);

    QPixmap image(273, 444);
    image.fill(QColor(0x8b, 0x5a, 0x2b));
    auto *plateau = new QLabel(zone);
    plateau->setPixmap(image);
    plateau->setGeometry(4, 80, 273, 444);

    auto *valider = new QPushButton(QStringLiteral("Valider"), zone);
    valider->setGeometry(317, 496, 65, 25);
    auto *effacer = new QPushButton(QStringLiteral("Effacer"), zone);
    effacer->setGeometry(317, 466, 65, 25);

    ApresPeinture apres;
    if (application.arguments().contains(QStringLiteral("--son")))
        zone->installEventFilter(&apres);

    fenetre.show();
    return application.exec();
}
