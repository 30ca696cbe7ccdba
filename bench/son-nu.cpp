// The floor of the delay from a press to its sound: a bare X window that plays
// a WAV file through SDL2 on each button press, as plainly as SDL allows. The
// device opens on the press when closed, with a buffer of 512 frames, and
// closes 3 s after the sound has ended, like the game's.
//   son-nu FILE.wav
#include <SDL.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

std::vector<Uint8> son;
std::atomic<std::size_t> position{0};

void Remplir(void *, Uint8 *flux, int longueur)
{
    std::size_t p = position.load();
    const std::size_t n = p < son.size() ? std::min<std::size_t>(son.size() - p, std::size_t(longueur)) : 0;
    if (n)
        std::memcpy(flux, son.data() + p, n);
    std::memset(flux + n, 0, std::size_t(longueur) - n);
    position.store(p + n);
}

double MaintenantMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: son-nu FILE.wav\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_AudioSpec lu;
    Uint8 *tampon = nullptr;
    Uint32 longueur = 0;
    if (!SDL_LoadWAV(argv[1], &lu, &tampon, &longueur)) {
        std::fprintf(stderr, "son-nu: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, lu.format, lu.channels, lu.freq, AUDIO_S16SYS, 2, 44100);
    son.resize(std::size_t(longueur) * std::size_t(cvt.len_mult));
    std::memcpy(son.data(), tampon, longueur);
    SDL_FreeWAV(tampon);
    cvt.buf = son.data();
    cvt.len = int(longueur);
    if (cvt.needed)
        SDL_ConvertAudio(&cvt);
    son.resize(cvt.needed ? std::size_t(cvt.len_cvt) : longueur);
    position = son.size();

    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "son-nu: no X display\n");
        return 1;
    }
    const Window fenetre = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 400, 300, 0, 0, 0xffffff);
    XStoreName(dpy, fenetre, "son-nu");
    XSelectInput(dpy, fenetre, ButtonPressMask | ExposureMask);
    XMapWindow(dpy, fenetre);
    XFlush(dpy);

    SDL_AudioDeviceID peripherique = 0;
    double fermeture = 0;
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type != ButtonPress)
                continue;
            if (!peripherique) {
                SDL_InitSubSystem(SDL_INIT_AUDIO);
                SDL_AudioSpec voulu{};
                voulu.freq = 44100;
                voulu.format = AUDIO_S16SYS;
                voulu.channels = 2;
                voulu.samples = 512;
                voulu.callback = Remplir;
                position = 0;
                peripherique = SDL_OpenAudioDevice(nullptr, 0, &voulu, nullptr, 0);
                if (peripherique)
                    SDL_PauseAudioDevice(peripherique, 0);
            } else {
                position = 0;
            }
            fermeture = MaintenantMs() + double(son.size()) / 4 / 44.1 + 3000;
        }
        if (peripherique && MaintenantMs() > fermeture) {
            SDL_CloseAudioDevice(peripherique);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            peripherique = 0;
        }
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, 50);
    }
}
