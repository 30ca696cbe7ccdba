#include "erreur.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace chromacode {

QString MessageOuvertureImpossible(const QString &chemin)
{
    return QStringLiteral("Impossible d'ouvrir le fichier %1").arg(chemin);
}

QString MessageImageIncorrecte()
{
    return QStringLiteral("Image bitmap incorrecte");
}

QString TitreDepuisNomFichier(const QString &nomFichier)
{
    const QString nom = nomFichier.section(QLatin1Char('.'), 0, 0);
    if (nom.isEmpty())
        return nom;
    return nom.left(1) + nom.mid(1).toLower();
}

QString TitreApplication()
{
    return TitreDepuisNomFichier(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString TexteBoiteErreur(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

namespace {
RapporteurErreurs &Rapporteur()
{
    static RapporteurErreurs rapporteur;
    return rapporteur;
}
} // namespace

RapporteurErreurs DefinirRapporteurErreurs(RapporteurErreurs rapporteur)
{
    return std::exchange(Rapporteur(), std::move(rapporteur));
}

void HandleException(const EErreur &erreur, QWidget *parent)
{
    if (Rapporteur()) {
        Rapporteur()(TitreApplication(), TexteBoiteErreur(erreur.Message()));
        return;
    }
    QMessageBox boite(QMessageBox::Critical, TitreApplication(), TexteBoiteErreur(erreur.Message()),
                      QMessageBox::Ok, parent);
    boite.exec();
}

} // namespace chromacode
