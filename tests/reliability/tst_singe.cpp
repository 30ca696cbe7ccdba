// Random input on the shown board window: presses of every button anywhere,
// moves, drags, the menu shortcuts and level changes, fast and also inside
// the pauses of a check; the game's state is checked after every event.
// CHROMACODE_GRAINE sets the seed, CHROMACODE_EVENEMENTS the number of events.
#include "../board/banc.h"
#include "aproposweb.h"
#include "erreur.h"
#include "geometrie.h"
#include "groupe.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cstring>

using namespace chromacode;
namespace g = chromacode::geometrie;

namespace {

QRect VersQt(const g::Rect &r)
{
    return {r.x, r.y, r.w, r.h};
}

bool MemeZone(const QImage &a, const QImage &b, const QRect &zone)
{
    for (int y = zone.top(); y <= zone.bottom(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y)) + zone.left();
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y)) + zone.left();
        if (std::memcmp(la, lb, sizeof(QRgb) * zone.width()) != 0)
            return false;
    }
    return true;
}

// The offscreen platform cannot raise a window or grab the keyboard; it says so every time.
QtMessageHandler precedent = nullptr;
void Messages(QtMsgType type, const QMessageLogContext &contexte, const QString &texte)
{
    if (!texte.contains(QLatin1String("does not support raise()"))
        && !texte.contains(QLatin1String("does not support grabbing the keyboard")))
        precedent(type, contexte, texte);
}

quint32 Parametre(const char *nom, quint32 defaut)
{
    bool ok = false;
    const quint32 valeur = qEnvironmentVariable(nom).toUInt(&ok);
    return ok ? valeur : defaut;
}

} // namespace

class TestSinge : public QObject
{
    Q_OBJECT

private slots:
    void singe();

private:
    void pas();
    void agir();
    void verifier(const char *quoi);
    void suivreVerification();
    QPoint pointAuHasard();
    QPoint pointVise();
    void jouerLeCode();
    void cliquer(QPoint p, Qt::MouseButton bouton = Qt::LeftButton);
    bool eventFilter(QObject *objet, QEvent *evenement) override;

    QEventLoop *boucle = nullptr;
    QRandomGenerator hasard;
    std::unique_ptr<Banc> banc;
    TForm1 *f = nullptr;
    QImage avecPions[NombreCouleurs]; // the clean board with a peg of one colour in every hole
    QImage couvert;                    // the upper board while the code is hidden
    int partieVerifiee = -1;           // the game of the check under way, once started
    bool finieAvantVerification = false;
    int partie = 0;
    int restants = 0;
    int evenements = 0;
    int fermetures = 0;
    int victoires = 0;
    int defaites = 0;
    int controles = 0;
    int lancees = 0;
    bool echec = false;
    // Wild phases do anything; player phases start no new game and press
    // "Valider" often, until a loss or, when they aim at it, a win.
    enum Phase { Sauvage, Perdre, Gagner } phase = Sauvage;
    int finPhase = 400;
    int phasesJoueur = 0;
    QString derniereAction;
};

void TestSinge::singe()
{
    const quint32 graine = Parametre("CHROMACODE_GRAINE", 20260101);
    restants = int(Parametre("CHROMACODE_EVENEMENTS", 7000));
    qInfo("seed %u (CHROMACODE_GRAINE=%u replays this run), %d events", graine, graine, restants);
    hasard.seed(graine);
    precedent = qInstallMessageHandler(Messages);

    TForm2 infos;
    banc = std::make_unique<Banc>(hasard.generate(), true, false, 1);
    f = banc->fenetre.get();
    f->Form2 = &infos;
    QCOMPARE(banc->erreurs, QStringList{});
    for (int i = 0; i < NombreCouleurs; ++i) {
        TBitmap plein = f->PlateauBasVierge;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 4; ++c)
                plein.Draw(g::PositionPion(c, r).x, g::PositionPion(c, r).y, f->Pions[i]);
        avecPions[i] = plein.Image();
    }
    couvert = f->ImagePlateauHaut->Picture().Image();

    // Every new game, from the menu, its shortcut or the level selector.
    connect(f->NouvellePartie, &QAction::triggered, this, [this] { ++partie; });
    connect(f->Niveau, &TRadioGroup::Click, this, [this] { ++partie; });
    f->BoutonOK->installEventFilter(this);
    f->installEventFilter(this);

    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    verifier("start");

    QElapsedTimer duree;
    duree.start();
    QTimer::singleShot(0, this, &TestSinge::pas);
    // Everything runs from the timer chain, in a loop of the test's own that
    // blocks on the queue between events (qWait would sleep 10 ms a turn);
    // a failure stops it. Then a check still under way runs to its end.
    QEventLoop attente;
    boucle = &attente;
    QTimer::singleShot(240000, &attente, [&] { attente.exit(1); });
    QCOMPARE(attente.exec(), 0);
    boucle = nullptr;
    banc->temps.Derouler();
    QVERIFY(!f->VerificationEnCours());
    verifier("end");
    qInfo("%d events in %lld ms: %d games, %d checks, %d wins, %d losses, %d closes held back, %d state checks",
          evenements, duree.elapsed(), partie, lancees, victoires, defaites, fermetures, controles);
    QVERIFY2(!echec, qPrintable(derniereAction));
    QCOMPARE(banc->erreurs, QStringList{});
    f->removeEventFilter(this);
    f->BoutonOK->removeEventFilter(this);
    banc.reset();
    f = nullptr;
    infos.close();
}

void TestSinge::pas()
{
    if (restants <= 0 || echec) {
        boucle->quit();
        return;
    }
    --restants;
    suivreVerification();
    // Events come 0 to 6 ms apart, and the board's clock moves on as much,
    // so that they also land inside the pauses of a check.
    const int ecart = int(hasard.bounded(7));
    QTimer::singleShot(ecart, this, [this, ecart] {
        banc->temps.Avancer(ecart);
        pas();
    });
    if (phase == Sauvage && evenements >= finPhase) {
        phase = ++phasesJoueur % 2 ? Perdre : Gagner;
        finPhase = evenements + 5000;
    } else if (phase != Sauvage && ((f->Jeu.PartieFinie && !f->VerificationEnCours()) || evenements >= finPhase)) {
        phase = Sauvage;
        finPhase = evenements + 400;
    }
    agir();
    ++evenements;
    verifier("after");
}

QPoint TestSinge::pointAuHasard()
{
    // Players keep off the menu bar and the level selector, which would end their game.
    const int haut = phase == Sauvage ? 0 : f->centralWidget()->y();
    const QRect niveau(f->Niveau->mapTo(f, QPoint(0, 0)), f->Niveau->size());
    for (;;) {
        const QPoint p(int(hasard.bounded(f->width())), haut + int(hasard.bounded(f->height() - haut)));
        if (phase == Sauvage || !niveau.contains(p))
            return p;
    }
}

void TestSinge::cliquer(QPoint p, Qt::MouseButton bouton)
{
    QTest::mouseClick(f->windowHandle(), bouton, {}, f->centralWidget()->mapTo(f, p));
}

// A player who found the code: the code's pegs into the current row, then "Valider".
void TestSinge::jouerLeCode()
{
    derniereAction = QStringLiteral("playing the code %1").arg(QString::fromStdString(f->Jeu.Combinaison));
    const std::string code = f->Jeu.Combinaison;
    for (int c = 0; c < 4; ++c) {
        const int d = code[c] - '0';
        const g::Point pion = g::PositionPion(c, f->Jeu.Rangee);
        const QPoint trou(g::PlateauBas.x + pion.x + 12, g::PlateauBas.y + pion.y + 12);
        if (d < Trou) {
            cliquer(QPoint(g::Palette.x + 15, g::Palette.y + 14 + 28 * d));
            cliquer(trou);
        } else {
            cliquer(trou, Qt::RightButton);
        }
    }
    cliquer(f->BoutonOK->geometry().center());
}

// A point on something that reacts: a hole of the current row, a colour,
// a button or a level.
QPoint TestSinge::pointVise()
{
    QWidget *zone = f->centralWidget();
    QPoint p;
    switch (hasard.bounded(6)) {
    case 0:
    case 1: {
        const g::Point pion = g::PositionPion(int(hasard.bounded(4)), f->Jeu.Rangee);
        p = QPoint(g::PlateauBas.x + pion.x + 12, g::PlateauBas.y + pion.y + 12);
        break;
    }
    case 2:
        p = QPoint(g::Palette.x + 15, g::Palette.y + 14 + 28 * int(hasard.bounded(6)));
        break;
    case 3:
        p = f->BoutonEffacer->geometry().center();
        break;
    case 4:
        p = hasard.bounded(3) == 0 ? f->BoutonOK->geometry().center()
                                   : QPoint(g::PlateauBas.x + int(hasard.bounded(g::PlateauBas.w)),
                                            g::PlateauBas.y + int(hasard.bounded(g::PlateauBas.h)));
        break;
    default:
        if (phase != Sauvage)
            return zone->mapTo(f, f->BoutonOK->geometry().center());
        p = f->Niveau->geometry().topLeft() + QPoint(20, 14 + 16 * int(hasard.bounded(3)) + 8);
        break;
    }
    return zone->mapTo(f, p);
}

void TestSinge::agir()
{
    QWindow *fenetre = f->windowHandle();
    static const Qt::MouseButton boutons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                              Qt::MiddleButton};
    const int choix = int(hasard.bounded(100));
    if (phase == Gagner && hasard.bounded(50) == 0) {
        jouerLeCode();
    } else if (choix < 60) {
        const QPoint p = hasard.bounded(2) ? pointVise() : pointAuHasard();
        const Qt::MouseButton bouton = boutons[hasard.bounded(5)];
        derniereAction = QStringLiteral("press %1 at %2,%3").arg(int(bouton)).arg(p.x()).arg(p.y());
        QTest::mouseClick(fenetre, bouton, {}, p);
    } else if (choix < 80) {
        const QPoint p = pointAuHasard();
        derniereAction = QStringLiteral("move to %1,%2").arg(p.x()).arg(p.y());
        QTest::mouseMove(fenetre, p);
    } else if (choix < 88) {
        const QPoint a = hasard.bounded(2) ? pointVise() : pointAuHasard();
        const QPoint b = pointAuHasard();
        const Qt::MouseButton bouton = boutons[hasard.bounded(5)];
        derniereAction = QStringLiteral("drag %1 from %2,%3 to %4,%5")
                             .arg(int(bouton)).arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
        QTest::mousePress(fenetre, bouton, {}, a);
        QTest::mouseMove(fenetre, (a + b) / 2);
        QTest::mouseMove(fenetre, b);
        QTest::mouseRelease(fenetre, bouton, {}, b);
    } else {
        struct Touche { Qt::Key touche; Qt::KeyboardModifiers modificateurs; const char *nom; };
        static const Touche touches[] = {
            {Qt::Key_N, Qt::ControlModifier, "Ctrl+N"}, {Qt::Key_F1, {}, "F1"},
            {Qt::Key_F1, Qt::ShiftModifier, "Shift+F1"}, {Qt::Key_Escape, {}, "Escape"},
            {Qt::Key_Up, {}, "Up"}, {Qt::Key_Down, {}, "Down"}, {Qt::Key_Tab, {}, "Tab"},
            {Qt::Key_J, Qt::AltModifier, "Alt+J"}, {Qt::Key_A, Qt::AltModifier, "Alt+A"},
        };
        // Players use only the help keys and Escape.
        const Touche &t = phase == Sauvage ? touches[hasard.bounded(int(std::size(touches)))]
                                           : touches[1 + hasard.bounded(3)];
        derniereAction = QString::fromLatin1(t.nom);
        QTest::keyClick(fenetre, t.touche, t.modificateurs);
    }
}

bool TestSinge::eventFilter(QObject *objet, QEvent *evenement)
{
    // Quitting would end the run: closes are counted and held back.
    if (objet == f && evenement->type() == QEvent::Close) {
        ++fermetures;
        evenement->ignore();
        return true;
    }
    // A release that clicks "Valider" starts a check, which runs on from the
    // event loop until it ends or a new game ends it.
    if (objet == f->BoutonOK && evenement->type() == QEvent::MouseButtonRelease) {
        auto *souris = static_cast<QMouseEvent *>(evenement);
        if (souris->button() == Qt::LeftButton && f->BoutonOK->isEnabled() && f->BoutonOK->isDown()
            && f->BoutonOK->rect().contains(souris->position().toPoint())) {
            suivreVerification();
            ++lancees;
            finieAvantVerification = f->Jeu.PartieFinie;
            static_cast<QObject *>(f->BoutonOK)->event(evenement);
            partieVerifiee = partie;
            verifier("after \"Valider\"");
            return true;
        }
    }
    return false;
}

// Counts the outcome of a check that has ended in its own game.
void TestSinge::suivreVerification()
{
    if (partieVerifiee < 0 || f->VerificationEnCours())
        return;
    if (partieVerifiee == partie && !finieAvantVerification && f->Jeu.PartieFinie)
        ++(f->Jeu.Reponse == "2222" ? victoires : defaites);
    partieVerifiee = -1;
}

void TestSinge::verifier(const char *quoi)
{
    if (echec)
        return;
    ++controles;
    const auto faute = [&](const QString &texte) {
        echec = true;
        derniereAction = QStringLiteral("%1 (%2 \"%3\", event %4)").arg(texte, QString::fromLatin1(quoi),
                                                                       derniereAction).arg(evenements);
        qWarning("%s", qPrintable(derniereAction));
    };
    const Partie &jeu = f->Jeu;
    if (!CombinaisonValide(jeu.Combinaison, f->Niveau->ItemIndex()))
        return faute(QStringLiteral("code %1 invalid at level %2")
                         .arg(QString::fromStdString(jeu.Combinaison)).arg(f->Niveau->ItemIndex()));
    if (jeu.Rangee < 0 || jeu.Rangee > 9)
        return faute(QStringLiteral("row %1").arg(jeu.Rangee));
    if (jeu.CouleurChoisie < 0 || jeu.CouleurChoisie >= NombreCouleurs)
        return faute(QStringLiteral("colour %1").arg(jeu.CouleurChoisie));
    if (f->Compteur->text() != QStringLiteral("%1").arg(jeu.Rangee + 1, 2, 10, QLatin1Char('0')))
        return faute(QStringLiteral("counter %1 on row %2").arg(f->Compteur->text()).arg(jeu.Rangee));

    const QImage bas = f->ImagePlateauBas->Picture().Image();
    const QImage &vierge = f->PlateauBasVierge.Image();
    for (int c = 0; c < 4; ++c) {
        const int couleur = jeu.Essais[jeu.Rangee][c];
        if (couleur < 0 || couleur > Trou)
            return faute(QStringLiteral("hole %1 holds %2").arg(c).arg(couleur));
        const QRect cellule = VersQt(g::RectangleCase(c, jeu.Rangee));
        if (!MemeZone(bas, couleur == Trou ? vierge : avecPions[couleur], cellule))
            return faute(QStringLiteral("hole %1 of row %2 does not show %3").arg(c).arg(jeu.Rangee).arg(couleur));
    }
    for (int r = jeu.Rangee + 1; r < 10; ++r)
        if (!MemeZone(bas, vierge, VersQt(g::RectangleRangee(r))))
            return faute(QStringLiteral("row %1 above the current row %2 is not clean").arg(r).arg(jeu.Rangee));

    const bool enCours = f->VerificationEnCours();
    const bool composition = !jeu.PartieFinie && !enCours;
    if (f->BoutonOK->isEnabled() != composition || f->BoutonEffacer->isEnabled() != composition)
        return faute(QStringLiteral("buttons %1/%2 while %3")
                         .arg(f->BoutonOK->isEnabled()).arg(f->BoutonEffacer->isEnabled())
                         .arg(jeu.PartieFinie ? "finished" : enCours ? "checking" : "composing"));

    // The code stays covered until the end of the game, and shows after it.
    const QImage haut = f->ImagePlateauHaut->Picture().Image();
    if (!jeu.PartieFinie && haut != couvert)
        return faute(QStringLiteral("code uncovered during the game"));
    if (jeu.PartieFinie && !enCours) {
        TBitmap revele;
        revele.LoadFromFile(banc->medias() + QStringLiteral("PlateauHaut.bmp"));
        for (int k = 1; k <= 4; ++k) {
            const int d = jeu.Combinaison[k - 1] - '0';
            if (d < Trou)
                revele.Draw(g::PositionCode(k).x, g::PositionCode(k).y, f->Pions[d]);
        }
        if (haut != revele.Image())
            return faute(QStringLiteral("finished game without its code shown"));
    }
    // Now and then, the screen itself.
    if (controles % 500 == 0 && f->ImagePlateauBas->grab().toImage().convertToFormat(QImage::Format_RGB32) != bas)
        return faute(QStringLiteral("lower board on the screen differs from its bitmap"));
}

CHROMACODE_ESSAI_MAIN(TestSinge)
#include "tst_singe.moc"
