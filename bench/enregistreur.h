#pragma once
// Records what the sound server plays (the monitor of its sink) on a thread,
// mono 16-bit at 44.1 kHz, and places each sample on the monotonic clock.

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

inline double MaintenantMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class Enregistreur
{
public:
    static constexpr int Frequence = 44100;

    // source: e.g. "nul.monitor"; false when the server cannot be reached.
    bool Demarrer(const char *source)
    {
        pa_sample_spec format{PA_SAMPLE_S16LE, Frequence, 1};
        pa_buffer_attr attributs{};
        attributs.maxlength = uint32_t(-1);
        attributs.fragsize = 64 * 2; // 1.5 ms pieces: a tight clock
        int erreur = 0;
        flux_ = pa_simple_new(nullptr, "mesure", PA_STREAM_RECORD, source, "enregistrement", &format, nullptr,
                              &attributs, &erreur);
        if (!flux_) {
            erreur_ = pa_strerror(erreur);
            return false;
        }
        fil_ = std::thread([this] {
            int16_t morceau[64];
            while (!arret_) {
                int erreur = 0;
                if (pa_simple_read(flux_, morceau, sizeof morceau, &erreur) < 0)
                    break;
                const double t = MaintenantMs();
                const std::lock_guard garde(verrou_);
                echantillons_.insert(echantillons_.end(), morceau, morceau + 64);
                // The earliest a piece arrives bounds the clock of its samples best.
                decalage_ = std::min(decalage_, t - 1000.0 * double(echantillons_.size()) / Frequence);
            }
        });
        return true;
    }

    void Arreter()
    {
        arret_ = true;
        if (fil_.joinable())
            fil_.join();
        if (flux_)
            pa_simple_free(flux_);
        flux_ = nullptr;
    }

    ~Enregistreur() { Arreter(); }

    std::vector<int16_t> Echantillons()
    {
        const std::lock_guard garde(verrou_);
        return echantillons_;
    }
    // The monotonic time of sample k, in ms.
    double Temps(std::size_t k)
    {
        const std::lock_guard garde(verrou_);
        return decalage_ + 1000.0 * double(k) / Frequence;
    }
    // The sample played at monotonic time t (ms).
    std::size_t Indice(double t)
    {
        const std::lock_guard garde(verrou_);
        return std::size_t(std::max(0.0, (t - decalage_) * Frequence / 1000.0));
    }
    const std::string &Erreur() const { return erreur_; }

private:
    pa_simple *flux_ = nullptr;
    std::thread fil_;
    std::atomic<bool> arret_ = false;
    std::mutex verrou_;
    std::vector<int16_t> echantillons_;
    double decalage_ = 1e300;
    std::string erreur_;
};
