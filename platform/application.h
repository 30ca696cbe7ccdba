#pragma once

#include "erreur.h"

#include <QApplication>
#include <QList>
#include <QPointer>

#include <functional>
#include <new>
#include <vector>
#include <type_traits>
#include <utility>

class QMessageBox;

namespace chromacode {

// Receives the caption and the text of an error box, in place of the box:
// tests record what would have been shown.
using RapporteurErreurs = std::function<void(const QString &titre, const QString &texte)>;

// The application object. Every failure that a handler lets through during
// event delivery ends here and becomes the error box; the rest of that
// handler is abandoned and the program goes on.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    // Without a reporter, failures show the standard error box.
    explicit TApplication(int &argc, char **argv, RapporteurErreurs rapporteur = {});
    ~TApplication() override;

    bool notify(QObject *receveur, QEvent *evenement) override;
    // Reports a failure with the error box, as the event loop does.
    void HandleException(const EErreur &erreur);
    // Runs `suite` once no error box is open: at once, or when the last is closed.
    void ApresBoites(std::function<void()> suite);

private:
    void MontrerBoite(const QString &titre, const QString &texte);

    RapporteurErreurs rapporteur_;
    // The standard boxes still open: modal to the whole program, shown without
    // a loop of their own, so the event loop stays the only one.
    QList<QPointer<QMessageBox>> boites_;
    std::vector<std::function<void()>> suites_;
};

// Reports a failure through the running application; without one, it is
// written to the log.
void SignalerErreur(const EErreur &erreur);

// Reports memory running out as the failure of the handler it stopped;
// when even the box cannot be made, the message goes to standard error.
void SignalerManqueMemoire() noexcept;

// Runs `action`, reporting a failure it lets through (EErreur, or memory
// running out) with the error box; the rest of `action` is then abandoned.
template <typename F>
void Proteger(F &&action)
{
    try {
        action();
    } catch (const EErreur &erreur) {
        try {
            SignalerErreur(erreur);
        } catch (const std::bad_alloc &) {
            SignalerManqueMemoire();
        }
    } catch (const std::bad_alloc &) {
        SignalerManqueMemoire();
    }
}

// Wraps a handler for a connection: Qt Widgets is built without unwinding
// cleanups, so a failure must not cross a signal emitted by a widget; it is
// reported here, as notify reports the rest.
template <typename F>
auto Gestionnaire(F gestionnaire)
{
    return [gestionnaire = std::move(gestionnaire)](auto &&...arguments) {
        Proteger([&] {
            // Like a plain connection, a handler may take fewer arguments than the signal gives.
            if constexpr (std::is_invocable_v<const F &, decltype(arguments)...>)
                gestionnaire(std::forward<decltype(arguments)>(arguments)...);
            else
                gestionnaire();
        });
    };
}

} // namespace chromacode
