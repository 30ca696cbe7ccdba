#include "textes.h"

namespace chromacode {

QStringList LignesRegles()
{
    return {
        QStringLiteral("Comment jouer..."),
        QString(),
        QStringLiteral("Chromacode est un jeu de logique. Il vous faut deviner, par déductions successives, "
                       "la couleur et la position des 4 pions cachés sous un écran."),
        QStringLiteral("En mode \"Novice\", l'ordinateur s'interdit les doublons et les trous dans la "
                       "combinaison. Autrement dit, la combinaison comporte obligatoirement 4 pions et "
                       "chacun des pions est de couleur différente."),
        QStringLiteral("En mode \"Expert\", l'ordinateur s'autorise une combinaison avec 2 (voir plus) "
                       "pions identiques, mais sans trou."),
        QStringLiteral("Enfin, en mode \"Commando\", toutes les combinaisons sont possibles : pions "
                       "identiques ET/OU trous."),
        QString(),
        QStringLiteral("Pour composer votre combinaison, choisissez votre couleur puis cliquez sur l'un "
                       "des quatre trous de la rangée, en commençant par celle du bas du plateau."),
        QStringLiteral("Vous pouvez modifier la couleur d'un pion en cliquant à nouveau à sa place avec "
                       "une couleur différente."),
        QStringLiteral("Cliquez du bouton droit sur un pion pour l'effacer."),
        QStringLiteral("Pour effacer toute la rangée, cliquez sur le bouton \"Effacer\". Lorsque vous "
                       "êtes prêt à tester votre combinaison, cliquez sur le bouton \"Valider\""),
        QStringLiteral("L'ordinateur vous donne les indications suivantes :"),
        QStringLiteral("- 1 fiche blanche par couleur trouvée MAIS mal placée."),
        QStringLiteral("- 1 fiche noire par couleur trouvée ET bien placée."),
        QStringLiteral("Vous avez dix essais pour deviner la combinaison."),
        QString(),
        QStringLiteral("A vous de jouer..."),
    };
}

QStringList LignesApropos()
{
    return {
        QStringLiteral("Chromacode - Copyright © 2026 Équipe Chromacode"),
        QStringLiteral("Art et sons - Copyright © 2026 Équipe Chromacode"),
        QString(),
        QStringLiteral("Chromacode est un logiciel gratuit (freeware) : vous pouvez le distribuer "
                       "librement, à condition de fournir avec lui tous les fichiers qui l'accompagnent, "
                       "y compris le fichier Lisez-moi."),
        QString(),
        QStringLiteral("Pour les mises à jour, consultez ma page web."),
    };
}

} // namespace chromacode
