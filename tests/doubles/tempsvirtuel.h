#pragma once

// A virtual clock for the board's timer: the test moves time on, and every
// tick and every event the test plans run in time order, at once.

#include "minuterie.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <utility>

namespace chromacode {

class TempsVirtuel : public Minuterie
{
public:
    qint64 Maintenant() const { return maintenant_; }

    // Plans `action` at `ms` from now on the virtual clock.
    void Apres(qint64 ms, std::function<void()> action) { prevus_.emplace(maintenant_ + ms, std::move(action)); }

    void Armer(int d, std::function<void()> echeance) override
    {
        echeance_ = maintenant_ + d;
        tic_ = std::move(echeance);
    }
    void Desarmer() override { tic_ = {}; }
    bool Arme() const { return bool(tic_); }

    // Runs ticks and planned events in time order while the board's timer is
    // armed, that is until the check under way ends.
    void Derouler()
    {
        while (Arme())
            Suivant();
    }

    // Moves the clock on by `ms`, running in time order what falls due.
    void Avancer(qint64 ms)
    {
        const qint64 fin = maintenant_ + ms;
        while ((Arme() && echeance_ <= fin) || (!prevus_.empty() && prevus_.begin()->first <= fin))
            Suivant();
        maintenant_ = fin;
    }

private:
    // Runs the next planned event or tick, whichever is due first.
    void Suivant()
    {
        if (!prevus_.empty() && (!Arme() || prevus_.begin()->first < echeance_)) {
            auto noeud = prevus_.extract(prevus_.begin());
            maintenant_ = noeud.key();
            noeud.mapped()();
        } else {
            maintenant_ = echeance_;
            std::exchange(tic_, {})();
        }
    }

    qint64 maintenant_ = 0;
    qint64 echeance_ = 0;
    std::function<void()> tic_;
    std::multimap<qint64, std::function<void()>> prevus_;
};

} // namespace chromacode
