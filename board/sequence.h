#pragma once

#include "minuterie.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace chromacode {

// A timed sequence of steps written top to bottom: a coroutine that runs at
// once up to its first wait and is resumed by a timer tick at each of the
// next. Destroying it ends it where it waits: the waits' own destructors
// disarm their timer. A failure inside it comes out of the start or of the
// resumption that met it, once the sequence is freed.
class Sequence
{
public:
    struct promise_type
    {
        std::exception_ptr echec;
        std::function<void()> quandFinie;

        // Freed at the end or ended early, the sequence is over: told once,
        // when EnCours() is already false.
        ~promise_type()
        {
            if (quandFinie)
                quandFinie();
        }

        Sequence get_return_object() { return Sequence(Poignee::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { echec = std::current_exception(); }
    };
    using Poignee = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence &&autre) noexcept : poignee_(std::exchange(autre.poignee_, {})) {}
    Sequence &operator=(Sequence &&autre) noexcept
    {
        if (this != &autre) {
            Liberer();
            poignee_ = std::exchange(autre.poignee_, {});
        }
        return *this;
    }
    ~Sequence() { Liberer(); }

    // True from the start until the last step has run or the sequence is ended.
    bool EnCours() const { return poignee_ && !poignee_.done(); }

    // Runs `suite` once the sequence is over, run to its end or destroyed.
    void QuandFinie(std::function<void()> suite)
    {
        if (poignee_)
            poignee_.promise().quandFinie = std::move(suite);
    }

    // Runs the next step; once the last has run, frees the sequence and lets
    // its failure through.
    void Reprendre()
    {
        if (EnCours())
            poignee_.resume();
        Conclure();
    }
    // Frees a sequence that has run to its end, letting its failure through.
    void Conclure()
    {
        if (!poignee_ || !poignee_.done())
            return;
        const std::exception_ptr echec = poignee_.promise().echec;
        Liberer();
        if (echec)
            std::rethrow_exception(echec);
    }

private:
    explicit Sequence(Poignee poignee) : poignee_(poignee) {}
    void Liberer()
    {
        // Cleared first: destructors of the steps' locals may look at EnCours().
        if (const Poignee poignee = std::exchange(poignee_, {}))
            poignee.destroy();
    }

    Poignee poignee_;
};

// One wait of a sequence: arms the timer on suspending, and disarms it when
// the sequence is destroyed while it waits.
class Attente
{
public:
    Attente(Minuterie &minuterie, int d, std::function<void()> tic)
        : minuterie_(minuterie), d_(d), tic_(std::move(tic))
    {
    }
    Attente(const Attente &) = delete;
    Attente &operator=(const Attente &) = delete;
    ~Attente()
    {
        if (armee_)
            minuterie_.Desarmer();
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>)
    {
        minuterie_.Armer(d_, tic_);
        armee_ = true;
    }
    void await_resume() noexcept { armee_ = false; }

private:
    Minuterie &minuterie_;
    int d_;
    std::function<void()> tic_;
    bool armee_ = false;
};

} // namespace chromacode
