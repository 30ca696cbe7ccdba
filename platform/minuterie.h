#pragma once

#include <QTimer>

#include <functional>

namespace chromacode {

// A single-shot timer for the paced steps of the board; tests hand in one
// that runs on a virtual clock.
class Minuterie
{
public:
    virtual ~Minuterie() = default;
    // Calls `echeance` once, d ms from now, on the GUI thread; arming again
    // replaces the call still due.
    virtual void Armer(int d, std::function<void()> echeance) = 0;
    virtual void Desarmer() = 0;
};

// The timer over Qt's precise timers: ticks arrive through the event queue.
class MinuterieQt final : public Minuterie
{
public:
    MinuterieQt();
    void Armer(int d, std::function<void()> echeance) override;
    void Desarmer() override;

private:
    QTimer timer_;
    std::function<void()> echeance_;
};

} // namespace chromacode
