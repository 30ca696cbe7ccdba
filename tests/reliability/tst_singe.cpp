// Random input on the shown board window: presses of every button anywhere,
// moves, drags, the menu shortcuts and level changes, fast and also inside
// the pauses of a check; the game's state is checked after every event.
// CHROMACODE_GRAINE sets the seed, CHROMACODE_EVENEMENTS the number of events.
#include "banc.h"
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
    void Pas();
    void Agir();
    void Verifier(const char *quoi);
    void SuivreVerification();
    QPoint PointAuHasard();
    QPoint PointVise();
    void JouerLeCode();
    void Cliquer(QPoint p, Qt::MouseButton bouton = Qt::LeftButton);
    bool eventFilter(QObject *objet, QEvent *evenement) override;

    QEventLoop *boucle_ = nullptr;
    QRandomGenerator hasard_;
    std::unique_ptr<Banc> banc_;
    TForm1 *f_ = nullptr;
    QImage avecPions_[NombreCouleurs]; // the clean board with a peg of one colour in every hole
    QImage couvert_;                    // the upper board while the code is hidden
    int partieVerifiee_ = -1;           // the game of the check under way, once started
    bool finieAvantVerification_ = false;
    int partie_ = 0;
    int restants_ = 0;
    int evenements_ = 0;
    int fermetures_ = 0;
    int victoires_ = 0;
    int defaites_ = 0;
    int controles_ = 0;
    int lancees_ = 0;
    bool echec_ = false;
    // Wild phases do anything; player phases start no new game and press
    // "Valider" often, until a loss or, when they aim at it, a win.
    enum Phase { Sauvage, Perdre, Gagner } phase_ = Sauvage;
    int finPhase_ = 400;
    int phasesJoueur_ = 0;
    QString derniereAction_;
};

void TestSinge::singe()
{
    const quint32 graine = Parametre("CHROMACODE_GRAINE", 20260101);
    restants_ = int(Parametre("CHROMACODE_EVENEMENTS", 7000));
    qInfo("seed %u (CHROMACODE_GRAINE=%u replays this run), %d events", graine, graine, restants_);
    hasard_.seed(graine);
    precedent = qInstallMessageHandler(Messages);

    TForm2 infos;
    banc_ = std::make_unique<Banc>(hasard_.generate(), true, false, 1);
    f_ = banc_->fenetre.get();
    f_->Form2 = &infos;
    QCOMPARE(banc_->erreurs, QStringList{});
    for (int i = 0; i < NombreCouleurs; ++i) {
        TBitmap plein = f_->PlateauBasVierge;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 4; ++c)
                plein.Draw(g::PositionPion(c, r).x, g::PositionPion(c, r).y, f_->Pions[i]);
        avecPions_[i] = plein.Image();
    }
    couvert_ = f_->ImagePlateauHaut->Picture().Image();

    // Every new game, from the menu, its shortcut or the level selector.
    connect(f_->NouvellePartie, &QAction::triggered, this, [this] { ++partie_; });
    connect(f_->Niveau, &TRadioGroup::Click, this, [this] { ++partie_; });
    f_->BoutonOK->installEventFilter(this);
    f_->installEventFilter(this);

    f_->show();
    QVERIFY(QTest::qWaitForWindowExposed(f_));
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_));
    Verifier("start");

    QElapsedTimer duree;
    duree.start();
    QTimer::singleShot(0, this, &TestSinge::Pas);
    // Everything runs from the timer chain, in a loop of the test's own that
    // blocks on the queue between events (qWait would sleep 10 ms a turn);
    // a failure stops it. Then a check still under way runs to its end.
    QEventLoop attente;
    boucle_ = &attente;
    QTimer::singleShot(240000, &attente, [&] { attente.exit(1); });
    QCOMPARE(attente.exec(), 0);
    boucle_ = nullptr;
    banc_->temps.Derouler();
    QVERIFY(!f_->VerificationEnCours());
    Verifier("end");
    qInfo("%d events in %lld ms: %d games, %d checks, %d wins, %d losses, %d closes held back, %d state checks",
          evenements_, duree.elapsed(), partie_, lancees_, victoires_, defaites_, fermetures_, controles_);
    QVERIFY2(!echec_, qPrintable(derniereAction_));
    QCOMPARE(banc_->erreurs, QStringList{});
    f_->removeEventFilter(this);
    f_->BoutonOK->removeEventFilter(this);
    banc_.reset();
    f_ = nullptr;
    infos.close();
}

void TestSinge::Pas()
{
    if (restants_ <= 0 || echec_) {
        boucle_->quit();
        return;
    }
    --restants_;
    SuivreVerification();
    // Events come 0 to 6 ms apart, and the board's clock moves on as much,
    // so that they also land inside the pauses of a check.
    const int ecart = int(hasard_.bounded(7));
    QTimer::singleShot(ecart, this, [this, ecart] {
        banc_->temps.Avancer(ecart);
        Pas();
    });
    if (phase_ == Sauvage && evenements_ >= finPhase_) {
        phase_ = ++phasesJoueur_ % 2 ? Perdre : Gagner;
        finPhase_ = evenements_ + 5000;
    } else if (phase_ != Sauvage && ((f_->PartieJouee().PartieFinie() && !f_->VerificationEnCours()) || evenements_ >= finPhase_)) {
        phase_ = Sauvage;
        finPhase_ = evenements_ + 400;
    }
    Agir();
    ++evenements_;
    Verifier("after");
}

QPoint TestSinge::PointAuHasard()
{
    // Players keep off the menu bar and the level selector, which would end their game.
    const int haut = phase_ == Sauvage ? 0 : f_->centralWidget()->y();
    const QRect niveau(f_->Niveau->mapTo(f_, QPoint(0, 0)), f_->Niveau->size());
    for (;;) {
        const QPoint p(int(hasard_.bounded(f_->width())), haut + int(hasard_.bounded(f_->height() - haut)));
        if (phase_ == Sauvage || !niveau.contains(p))
            return p;
    }
}

void TestSinge::Cliquer(QPoint p, Qt::MouseButton bouton)
{
    QTest::mouseClick(f_->windowHandle(), bouton, {}, f_->centralWidget()->mapTo(f_, p));
}

// A player who found the code: the code's pegs into the current row, then "Valider".
void TestSinge::JouerLeCode()
{
    derniereAction_ = QStringLiteral("playing the code %1").arg(QString::fromStdString(f_->PartieJouee().Combinaison()));
    const std::string code = f_->PartieJouee().Combinaison();
    for (int c = 0; c < 4; ++c) {
        const int d = code[c] - '0';
        const g::Point pion = g::PositionPion(c, f_->PartieJouee().RangeeCourante());
        const QPoint trou(g::PlateauBas.x + pion.x + 12, g::PlateauBas.y + pion.y + 12);
        if (d < Trou) {
            Cliquer(QPoint(g::Palette.x + 15, g::Palette.y + 14 + 28 * d));
            Cliquer(trou);
        } else {
            Cliquer(trou, Qt::RightButton);
        }
    }
    Cliquer(f_->BoutonOK->geometry().center());
}

// A point on something that reacts: a hole of the current row, a colour,
// a button or a level.
QPoint TestSinge::PointVise()
{
    QWidget *zone = f_->centralWidget();
    QPoint p;
    switch (hasard_.bounded(6)) {
    case 0:
    case 1: {
        const g::Point pion = g::PositionPion(int(hasard_.bounded(4)), f_->PartieJouee().RangeeCourante());
        p = QPoint(g::PlateauBas.x + pion.x + 12, g::PlateauBas.y + pion.y + 12);
        break;
    }
    case 2:
        p = QPoint(g::Palette.x + 15, g::Palette.y + 14 + 28 * int(hasard_.bounded(6)));
        break;
    case 3:
        p = f_->BoutonEffacer->geometry().center();
        break;
    case 4:
        p = hasard_.bounded(3) == 0 ? f_->BoutonOK->geometry().center()
                                   : QPoint(g::PlateauBas.x + int(hasard_.bounded(g::PlateauBas.w)),
                                            g::PlateauBas.y + int(hasard_.bounded(g::PlateauBas.h)));
        break;
    default:
        if (phase_ != Sauvage)
            return zone->mapTo(f_, f_->BoutonOK->geometry().center());
        p = f_->Niveau->geometry().topLeft() + QPoint(20, 14 + 16 * int(hasard_.bounded(3)) + 8);
        break;
    }
    return zone->mapTo(f_, p);
}

void TestSinge::Agir()
{
    QWindow *fenetre = f_->windowHandle();
    static const Qt::MouseButton boutons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                              Qt::MiddleButton};
    const int choix = int(hasard_.bounded(100));
    if (phase_ == Gagner && hasard_.bounded(50) == 0) {
        JouerLeCode();
    } else if (choix < 60) {
        const QPoint p = hasard_.bounded(2) ? PointVise() : PointAuHasard();
        const Qt::MouseButton bouton = boutons[hasard_.bounded(5)];
        derniereAction_ = QStringLiteral("press %1 at %2,%3").arg(int(bouton)).arg(p.x()).arg(p.y());
        QTest::mouseClick(fenetre, bouton, {}, p);
    } else if (choix < 80) {
        const QPoint p = PointAuHasard();
        derniereAction_ = QStringLiteral("move to %1,%2").arg(p.x()).arg(p.y());
        QTest::mouseMove(fenetre, p);
    } else if (choix < 88) {
        const QPoint a = hasard_.bounded(2) ? PointVise() : PointAuHasard();
        const QPoint b = PointAuHasard();
        const Qt::MouseButton bouton = boutons[hasard_.bounded(5)];
        derniereAction_ = QStringLiteral("drag %1 from %2,%3 to %4,%5")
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
        const Touche &t = phase_ == Sauvage ? touches[hasard_.bounded(int(std::size(touches)))]
                                           : touches[1 + hasard_.bounded(3)];
        derniereAction_ = QString::fromLatin1(t.nom);
        QTest::keyClick(fenetre, t.touche, t.modificateurs);
    }
}

bool TestSinge::eventFilter(QObject *objet, QEvent *evenement)
{
    // Quitting would end the run: closes are counted and held back.
    if (objet == f_ && evenement->type() == QEvent::Close) {
        ++fermetures_;
        evenement->ignore();
        return true;
    }
    // A release that clicks "Valider" starts a check, which runs on from the
    // event loop until it ends or a new game ends it.
    if (objet == f_->BoutonOK && evenement->type() == QEvent::MouseButtonRelease) {
        auto *souris = static_cast<QMouseEvent *>(evenement);
        if (souris->button() == Qt::LeftButton && f_->BoutonOK->isEnabled() && f_->BoutonOK->isDown()
            && f_->BoutonOK->rect().contains(souris->position().toPoint())) {
            SuivreVerification();
            ++lancees_;
            finieAvantVerification_ = f_->PartieJouee().PartieFinie();
            static_cast<QObject *>(f_->BoutonOK)->event(evenement);
            partieVerifiee_ = partie_;
            Verifier("after \"Valider\"");
            return true;
        }
    }
    return false;
}

// Counts the outcome of a check that has ended in its own game.
void TestSinge::SuivreVerification()
{
    if (partieVerifiee_ < 0 || f_->VerificationEnCours())
        return;
    if (partieVerifiee_ == partie_ && !finieAvantVerification_ && f_->PartieJouee().PartieFinie())
        ++(f_->PartieJouee().Reponse() == "2222" ? victoires_ : defaites_);
    partieVerifiee_ = -1;
}

void TestSinge::Verifier(const char *quoi)
{
    if (echec_)
        return;
    ++controles_;
    const auto faute = [&](const QString &texte) {
        echec_ = true;
        derniereAction_ = QStringLiteral("%1 (%2 \"%3\", event %4)").arg(texte, QString::fromLatin1(quoi),
                                                                       derniereAction_).arg(evenements_);
        qWarning("%s", qPrintable(derniereAction_));
    };
    const Partie &jeu = f_->PartieJouee();
    if (!CombinaisonValide(jeu.Combinaison(), f_->Niveau->ItemIndex()))
        return faute(QStringLiteral("code %1 invalid at level %2")
                         .arg(QString::fromStdString(jeu.Combinaison())).arg(f_->Niveau->ItemIndex()));
    if (jeu.RangeeCourante() < 0 || jeu.RangeeCourante() > 9)
        return faute(QStringLiteral("row %1").arg(jeu.RangeeCourante()));
    if (jeu.CouleurChoisie() < 0 || jeu.CouleurChoisie() >= NombreCouleurs)
        return faute(QStringLiteral("colour %1").arg(jeu.CouleurChoisie()));
    if (f_->Compteur->text() != QStringLiteral("%1").arg(jeu.RangeeCourante() + 1, 2, 10, QLatin1Char('0')))
        return faute(QStringLiteral("counter %1 on row %2").arg(f_->Compteur->text()).arg(jeu.RangeeCourante()));

    const QImage bas = f_->ImagePlateauBas->Picture().Image();
    const QImage &vierge = f_->PlateauBasVierge.Image();
    for (int c = 0; c < 4; ++c) {
        const int couleur = jeu.Pion(c, jeu.RangeeCourante());
        if (couleur < 0 || couleur > Trou)
            return faute(QStringLiteral("hole %1 holds %2").arg(c).arg(couleur));
        const QRect cellule = VersQt(g::RectangleCase(c, jeu.RangeeCourante()));
        if (!MemeZone(bas, couleur == Trou ? vierge : avecPions_[couleur], cellule))
            return faute(QStringLiteral("hole %1 of row %2 does not show %3").arg(c).arg(jeu.RangeeCourante()).arg(couleur));
    }
    for (int r = jeu.RangeeCourante() + 1; r < 10; ++r)
        if (!MemeZone(bas, vierge, VersQt(g::RectangleRangee(r))))
            return faute(QStringLiteral("row %1 above the current row %2 is not clean").arg(r).arg(jeu.RangeeCourante()));

    const bool enCours = f_->VerificationEnCours();
    const bool composition = !jeu.PartieFinie() && !enCours;
    if (f_->BoutonOK->isEnabled() != composition || f_->BoutonEffacer->isEnabled() != composition)
        return faute(QStringLiteral("buttons %1/%2 while %3")
                         .arg(f_->BoutonOK->isEnabled()).arg(f_->BoutonEffacer->isEnabled())
                         .arg(jeu.PartieFinie() ? "finished" : enCours ? "checking" : "composing"));

    // The code stays covered until the end of the game, and shows after it.
    const QImage haut = f_->ImagePlateauHaut->Picture().Image();
    if (!jeu.PartieFinie() && haut != couvert_)
        return faute(QStringLiteral("code uncovered during the game"));
    if (jeu.PartieFinie() && !enCours) {
        TBitmap revele;
        revele.LoadFromFile(banc_->Medias() + QStringLiteral("PlateauHaut.bmp"));
        for (int k = 1; k <= 4; ++k) {
            const int d = jeu.Combinaison()[k - 1] - '0';
            if (d < Trou)
                revele.Draw(g::PositionCode(k).x, g::PositionCode(k).y, f_->Pions[d]);
        }
        if (haut != revele.Image())
            return faute(QStringLiteral("finished game without its code shown"));
    }
    // Now and then, the screen itself.
    if (controles_ % 500 == 0 && f_->ImagePlateauBas->grab().toImage().convertToFormat(QImage::Format_RGB32) != bas)
        return faute(QStringLiteral("lower board on the screen differs from its bitmap"));
}

CHROMACODE_ESSAI_MAIN(TestSinge)
#include "tst_singe.moc"
