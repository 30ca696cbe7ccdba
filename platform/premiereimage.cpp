#include "premiereimage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <utility>
#include <vector>

namespace chromacode {

namespace {

constexpr int DelaiMaximal = 250;

bool premiereImageFaite = false;

// Watches every event until the first expose of a window. A window is painted
// and flushed while its expose is handled, so work posted from here runs after.
class Guetteur : public QObject
{
public:
    using QObject::QObject;

    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> travaux;

    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        if (evenement->type() == QEvent::Expose && objet->isWindowType() && static_cast<QWindow *>(objet)->isExposed())
            QTimer::singleShot(0, this, &Guetteur::Terminer);
        return false;
    }

    void Terminer()
    {
        if (premiereImageFaite)
            return;
        premiereImageFaite = true;
        QCoreApplication::instance()->removeEventFilter(this);
        for (auto &[contexte, travail] : std::exchange(travaux, {})) {
            if (contexte)
                travail();
        }
        deleteLater();
    }
};

QPointer<Guetteur> guetteur;

} // namespace

void ApresPremiereImage(QObject *contexte, std::function<void()> travail)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (premiereImageFaite || !application) {
        QTimer::singleShot(0, contexte, std::move(travail));
        return;
    }
    if (!guetteur) {
        guetteur = new Guetteur(application);
        application->installEventFilter(guetteur);
        QTimer::singleShot(DelaiMaximal, guetteur, &Guetteur::Terminer);
    }
    guetteur->travaux.emplace_back(contexte, std::move(travail));
}

} // namespace chromacode
