#include "minuterie.h"

#include <utility>

namespace chromacode {

MinuterieQt::MinuterieQt()
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        // The call may arm the timer again: it runs from its own copy.
        const auto echeance = std::exchange(echeance_, {});
        if (echeance)
            echeance();
    });
}

void MinuterieQt::Armer(int d, std::function<void()> echeance)
{
    echeance_ = std::move(echeance);
    timer_.start(d);
}

void MinuterieQt::Desarmer()
{
    timer_.stop();
    echeance_ = {};
}

} // namespace chromacode
