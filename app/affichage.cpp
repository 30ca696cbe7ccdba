#include "affichage.h"

#include "commande.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace chromacode {

namespace {

// A message of Qt kept with its context, whose texts the context only points to.
struct Message
{
    QtMsgType type;
    QByteArray fichier, fonction, categorie;
    int ligne;
    QString texte;
};

std::mutex verrou;
QtMessageHandler precedent = nullptr;
bool surveille = false;
std::vector<Message> retenus;
int argumentsNombre = 0;
char **arguments = nullptr;

void Rendre(const Message &m)
{
    const QMessageLogContext contexte(m.fichier.isNull() ? nullptr : m.fichier.constData(), m.ligne,
                                      m.fonction.isNull() ? nullptr : m.fonction.constData(),
                                      m.categorie.isNull() ? nullptr : m.categorie.constData());
    precedent(m.type, contexte, m.texte);
}

QByteArray Variable(const char *nom)
{
    const QByteArray valeur = qgetenv(nom);
    return QByteArray(nom) + (valeur.isEmpty() ? QByteArray(" non défini") : "=" + valeur);
}

[[noreturn]] void SansAffichage()
{
    if (const char *etranger = ArgumentEtranger(argumentsNombre, arguments)) {
        SignalerArgumentInconnu(etranger);
        std::_Exit(2);
    }
    QByteArray quoi;
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        quoi = Variable("QT_QPA_PLATFORM") + ", ";
    quoi += Variable("DISPLAY") + ", " + Variable("WAYLAND_DISPLAY");
    std::fprintf(stderr,
                 "Chromacode : aucun affichage graphique n'a pu être ouvert (%s) ; "
                 "le jeu demande une session graphique X11 ou Wayland.\n",
                 quoi.constData());
    // Qt is half made: nothing of it is to be torn down.
    std::_Exit(1);
}

void Retenir(QtMsgType type, const QMessageLogContext &contexte, const QString &texte)
{
    std::unique_lock garde(verrou);
    if (!surveille) { // the watch is over: a late message of another thread
        garde.unlock();
        precedent(type, contexte, texte);
        return;
    }
    // Qt's last word when no platform plugin could start: no display to open.
    if (type == QtFatalMsg && texte.contains(QLatin1String("platform plugin")))
        SansAffichage();
    retenus.push_back({type, contexte.file, contexte.function, contexte.category, contexte.line, texte});
    if (type == QtFatalMsg) {
        for (const Message &m : retenus)
            Rendre(m);
    }
}

} // namespace

void SurveillerAffichage(int argc, char *argv[])
{
    std::lock_guard garde(verrou);
    // The arguments as given: Qt takes its own out of argv as it reads them.
    static std::vector<char *> copie;
    copie.assign(argv, argv + argc);
    argumentsNombre = argc;
    arguments = copie.data();
    precedent = qInstallMessageHandler(Retenir);
    surveille = true;
}

void AffichageOuvert()
{
    std::lock_guard garde(verrou);
    qInstallMessageHandler(precedent);
    for (const Message &m : retenus)
        Rendre(m);
    retenus.clear();
    surveille = false;
}

} // namespace chromacode
