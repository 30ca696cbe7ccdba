#include "application.h"

#include <QMessageBox>

namespace chromacode {

void BoiteErreur(const QString &titre, const QString &texte)
{
    QMessageBox boite(QMessageBox::Critical, titre, texte, QMessageBox::Ok);
    boite.exec();
}

TApplication::TApplication(int &argc, char **argv, RapporteurErreurs rapporteur)
    : QApplication(argc, argv), rapporteur_(std::move(rapporteur))
{
}

bool TApplication::notify(QObject *receveur, QEvent *evenement)
{
    try {
        return QApplication::notify(receveur, evenement);
    } catch (const EErreur &erreur) {
        HandleException(erreur);
        return true;
    }
}

void TApplication::HandleException(const EErreur &erreur) const
{
    rapporteur_(TitreApplication(), TexteBoiteErreur(erreur.Message()));
}

void SignalerErreur(const EErreur &erreur)
{
    if (const auto *application = qobject_cast<TApplication *>(QCoreApplication::instance()))
        application->HandleException(erreur);
    else
        BoiteErreur(TitreApplication(), TexteBoiteErreur(erreur.Message()));
}

} // namespace chromacode
