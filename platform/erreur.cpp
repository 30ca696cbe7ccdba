#include "erreur.h"

#include "chemins.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace chromacode {

QString MessageOuvertureImpossible(const QString &chemin)
{
    return QStringLiteral("Impossible d'ouvrir le fichier %1").arg(chemin);
}

QString MessageImageIncorrecte()
{
    return QStringLiteral("Image bitmap incorrecte");
}

QString MessageMemoireInsuffisante()
{
    return QStringLiteral("Mémoire insuffisante");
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
    return TitreDepuisNomFichier(QFileInfo(CheminProgramme()).fileName());
}

QString TexteBoiteErreur(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace chromacode
