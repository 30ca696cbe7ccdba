#pragma once

#include "erreur.h"

#include <QApplication>

#include <functional>
#include <type_traits>
#include <utility>

namespace chromacode {

// Receives the caption and the text of an error box; the program shows the
// standard box, tests record what would have been shown.
using RapporteurErreurs = std::function<void(const QString &titre, const QString &texte)>;

// The standard error box: error icon, one OK button, the application's title.
void BoiteErreur(const QString &titre, const QString &texte);

// The application object. Every failure that a handler lets through during
// event delivery ends here and becomes the error box; the rest of that
// handler is abandoned and the program goes on.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv, RapporteurErreurs rapporteur = BoiteErreur);

    bool notify(QObject *receveur, QEvent *evenement) override;
    // Reports a failure with the error box, as the event loop does.
    void HandleException(const EErreur &erreur) const;

private:
    RapporteurErreurs rapporteur_;
};

// Reports a failure through the running application; without one, the
// standard box shows it.
void SignalerErreur(const EErreur &erreur);

// Wraps a handler for a connection: Qt Widgets is built without unwinding
// cleanups, so a failure must not cross a signal emitted by a widget; it is
// reported here, as notify reports the rest.
template <typename F>
auto Gestionnaire(F gestionnaire)
{
    return [gestionnaire = std::move(gestionnaire)](auto &&...arguments) {
        try {
            // Like a plain connection, a handler may take fewer arguments than the signal gives.
            if constexpr (std::is_invocable_v<const F &, decltype(arguments)...>)
                gestionnaire(std::forward<decltype(arguments)>(arguments)...);
            else
                gestionnaire();
        } catch (const EErreur &erreur) {
            SignalerErreur(erreur);
        }
    };
}

} // namespace chromacode
