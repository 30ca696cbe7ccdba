// Playing from the keyboard: the keys, the focus around a check, the marker,
// what assistive technology reads and hears, and the verbs asked of the board.
#include "accessibilite.h"
#include "anneaufocus.h"
#include "annonce.h"
#include "banc.h"
#include "clavier.h"
#include "groupe.h"
#include "outils.h"
#include "plateauenregistre.h"

#include <QAccessible>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace chromacode;
namespace g = chromacode::geometrie;

namespace {

using Rangee = std::array<std::int32_t, 4>;
constexpr std::int32_t T = Trou;

// One key by name: "1".."9", "0", "kp3" (keypad), "maj3" (Shift, as on a
// French keyboard), "azerty3" (the top row's third key without Shift on a
// French keyboard: '"'), "ctrl1", "retour" (Backspace), "souris2" (a left
// press on hole 2 of the current row).
void Appuyer(TForm1 &f, const QString &nom)
{
    if (nom.startsWith(QLatin1String("souris"))) {
        const g::Point p = g::PositionPion(nom.back().digitValue(), f.PartieJouee().RangeeCourante());
        QTest::mouseClick(f.ImagePlateauBas, Qt::LeftButton, {}, QPoint(p.x + 12, p.y + 12));
        return;
    }
    if (nom.startsWith(QLatin1String("azerty"))) {
        static const Qt::Key Imprimees[] = {Qt::Key_Ampersand, Qt::Key_Eacute, Qt::Key_QuoteDbl,
                                            Qt::Key_Apostrophe, Qt::Key_ParenLeft, Qt::Key_Minus};
        const int i = nom.back().digitValue() - 1;
        QKeyEvent touche(QEvent::KeyPress, Imprimees[i], Qt::NoModifier, quint32(10 + i), 0, 0);
        QCoreApplication::sendEvent(f.BoutonOK, &touche);
        return;
    }
    Qt::KeyboardModifiers modificateurs;
    QString reste = nom;
    for (const auto &[prefixe, modificateur] : {std::pair{QStringLiteral("kp"), Qt::KeypadModifier},
                                                std::pair{QStringLiteral("maj"), Qt::ShiftModifier},
                                                std::pair{QStringLiteral("ctrl"), Qt::ControlModifier}})
        if (reste.startsWith(prefixe)) {
            modificateurs |= modificateur;
            reste.remove(0, prefixe.size());
        }
    const Qt::Key cle = reste == QLatin1String("retour") ? Qt::Key_Backspace : Qt::Key(Qt::Key_0 + reste.toInt());
    // The focus is on "Valider", as at start: the key goes up from there.
    QTest::keyClick(f.BoutonOK, cle, modificateurs);
}

void Appuyer(TForm1 &f, const QStringList &noms)
{
    for (const QString &nom : noms)
        Appuyer(f, nom);
}

// The lower board as the window shows it, in logical pixels.
QImage PlateauAffiche(TForm1 &f)
{
    return f.centralWidget()->grab(VersQt(g::PlateauBas)).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage PlateauTenu(TForm1 &f)
{
    return f.ImagePlateauBas->Picture().Image().convertToFormat(QImage::Format_RGB32);
}

struct Annonce
{
    QAccessible::Event type;
    QString nom;
};


bool Entendu(const QList<Annonce> &liste, QAccessible::Event type, const QString &nom)
{
    return std::any_of(liste.begin(), liste.end(), [&](const Annonce &a) { return a.type == type && a.nom == nom; });
}

// What the board hands the screen reader, collected in order.
void Ecouter(TForm1 &f, QStringList &dits)
{
    QObject::connect(f.findChild<Annonceur *>(), &Annonceur::Dit, &f, [&dits](const QString &t) { dits << t; });
}

} // namespace

class TestClavier : public QObject
{
    Q_OBJECT

private slots:
    // Keys from a fresh game, blue selected: the row they compose, the colour
    // left selected and the sounds, one by one.
    void touches_data()
    {
        QTest::addColumn<QStringList>("touches");
        QTest::addColumn<Rangee>("rangee");
        QTest::addColumn<int>("couleur");
        QTest::addColumn<QStringList>("sons");
        QTest::newRow("selected colour: no Pong") << QStringList{"1"} << Rangee{0, T, T, T} << 0
                                                  << QStringList{"Tounc1.wav"};
        QTest::newRow("another colour") << QStringList{"3"} << Rangee{2, T, T, T} << 2
                                        << QStringList{"Pong.wav", "Tounc1.wav"};
        QTest::newRow("keypad") << QStringList{"kp6", "kp2"} << Rangee{5, 1, T, T} << 1
                                << QStringList{"Pong.wav", "Tounc1.wav", "Pong.wav", "Tounc1.wav"};
        QTest::newRow("Shift and a digit") << QStringList{"maj4"} << Rangee{3, T, T, T} << 3
                                           << QStringList{"Pong.wav", "Tounc1.wav"};
        QTest::newRow("French top row") << QStringList{"azerty3", "azerty1"} << Rangee{2, 0, T, T} << 0
                                        << QStringList{"Pong.wav", "Tounc1.wav", "Pong.wav", "Tounc1.wav"};
        QTest::newRow("full row refuses") << QStringList{"1", "1", "1", "1", "2"} << Rangee{0, 0, 0, 0} << 0
                                          << (QStringList(4, "Tounc1.wav") << "TuutTuut.wav");
        QTest::newRow("0 leaves a hole") << QStringList{"0", "1", "0", "1"} << Rangee{T, 0, T, 0} << 0
                                         << QStringList{"Chouish.wav", "Tounc1.wav", "Chouish.wav", "Tounc1.wav"};
        QTest::newRow("four holes, then refused") << QStringList{"0", "0", "0", "0", "1", "0"} << Rangee{T, T, T, T}
                                                  << 0 << (QStringList(4, "Chouish.wav") << "TuutTuut.wav"
                                                                                        << "TuutTuut.wav");
        QTest::newRow("Backspace takes the last") << QStringList{"1", "2", "retour"} << Rangee{0, T, T, T} << 1
                                                  << QStringList{"Tounc1.wav", "Pong.wav", "Tounc1.wav",
                                                                 "Chouish.wav"};
        QTest::newRow("Backspace takes a hole back") << QStringList{"0", "retour", "1"} << Rangee{0, T, T, T} << 0
                                                     << QStringList{"Chouish.wav", "Chouish.wav", "Tounc1.wav"};
        QTest::newRow("Backspace on nothing") << QStringList{"retour"} << Rangee{T, T, T, T} << 0
                                              << QStringList{"TuutTuut.wav"};
        QTest::newRow("mouse pegs count") << QStringList{"souris0", "2", "souris3", "retour", "retour"}
                                          << Rangee{0, T, T, T} << 1
                                          << QStringList{"Tounc1.wav", "Pong.wav", "Tounc1.wav", "Tounc1.wav",
                                                         "Chouish.wav", "Chouish.wav"};
        QTest::newRow("next empty hole after the mouse") << QStringList{"souris1", "3", "3"} << Rangee{2, 0, 2, T}
                                                         << 2
                                                         << QStringList{"Tounc1.wav", "Pong.wav", "Tounc1.wav",
                                                                        "Tounc1.wav"};
        QTest::newRow("not ours") << QStringList{"ctrl1", "7", "9"} << Rangee{T, T, T, T} << 0 << QStringList{};
    }

    void touches()
    {
        QFETCH(QStringList, touches);
        QFETCH(Rangee, rangee);
        QFETCH(int, couleur);
        QFETCH(QStringList, sons);
        Banc banc;
        TForm1 &f = *banc.fenetre;
        banc.sons.Vider();
        Appuyer(f, touches);
        QCOMPARE(f.PartieJouee().Essai(0), rangee);
        QCOMPARE(f.PartieJouee().CouleurChoisie(), couleur);
        QCOMPARE(f.CarreRouge->pos(), QPoint(282, 354 + 28 * couleur));
        QCOMPARE(banc.sons.noms, sons);
    }

    // The keyboard on a board of its own: each key asks the board's verbs,
    // a refusal with its reason, and nothing else.
    void verbesDemandes_data()
    {
        QTest::addColumn<QList<int>>("touches");
        QTest::addColumn<int>("etat");  // 0 playing, 1 game over, 2 check under way
        QTest::addColumn<QStringList>("verbes");
        QTest::newRow("digits and 0") << QList<int>{Qt::Key_3, Qt::Key_0, Qt::Key_1} << 0
                                      << QStringList{"couleur 2", "poser 0", "laisser 1", "couleur 0", "poser 2"};
        QTest::newRow("Backspace takes back, empty holes too")
            << QList<int>{Qt::Key_1, Qt::Key_0, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace} << 0
            << QStringList{"couleur 0", "poser 0", "laisser 1", "retirer 1", "retirer 0", "refus vide"};
        QTest::newRow("full row") << QList<int>{Qt::Key_2, Qt::Key_0, Qt::Key_0, Qt::Key_0, Qt::Key_2, Qt::Key_0}
                                  << 0
                                  << QStringList{"couleur 1", "poser 0", "laisser 1", "laisser 2", "laisser 3",
                                                 "refus pleine", "refus pleine"};
        QTest::newRow("game over") << QList<int>{Qt::Key_4, Qt::Key_0, Qt::Key_Backspace} << 1
                                   << QStringList(3, "refus partie finie");
        QTest::newRow("check under way") << QList<int>{Qt::Key_4, Qt::Key_0, Qt::Key_Backspace} << 2
                                         << QStringList(3, "refus vérification");
    }

    void verbesDemandes()
    {
        QFETCH(QList<int>, touches);
        QFETCH(int, etat);
        QFETCH(QStringList, verbes);
        PlateauEnregistre plateau;
        if (etat == 1)
            FinirPartie(plateau.jeu);
        if (etat == 2) {
            plateau.jeu.Soumettre();
            plateau.verification = true;
        }
        QWidget fenetre;
        auto *valider = new QPushButton(&fenetre);
        auto *effacer = new QPushButton(&fenetre);
        Clavier clavier(plateau, {&fenetre, valider, effacer, new QWidget(&fenetre), new TImage(&fenetre),
                                  new TImage(&fenetre)});
        QList<int> relectures;
        connect(&clavier, &Clavier::RelectureDemandee, this, [&](int sens) { relectures << sens; });
        for (int touche : touches)
            QTest::keyClick(&fenetre, Qt::Key(touche));
        QCOMPARE(plateau.verbes, verbes);
        // Up and Down on a button ask for the rows to be read, and play nothing.
        QTest::keyClick(valider, Qt::Key_Up);
        QTest::keyClick(effacer, Qt::Key_Down);
        QCOMPARE(relectures, (QList<int>{1, -1}));
        QCOMPARE(plateau.verbes, verbes);
    }

    // The same try by keys and by mouse leaves the same board.
    void clavierCommeSouris()
    {
        Banc parClavier;
        Appuyer(*parClavier.fenetre, {"5", "0", "2", "5"});
        Banc parSouris;
        TForm1 &f = *parSouris.fenetre;
        for (const auto &[couleur, c] : {std::pair{4, 0}, std::pair{1, 2}, std::pair{4, 3}}) {
            QTest::mouseClick(f.ImagePions, Qt::LeftButton, {}, QPoint(15, 28 * couleur + 14));
            Appuyer(f, QStringLiteral("souris%1").arg(c));
        }
        QCOMPARE(parClavier.fenetre->PartieJouee().Essai(0), f.PartieJouee().Essai(0));
        QCOMPARE(parClavier.fenetre->ImagePlateauBas->Picture().Image(), f.ImagePlateauBas->Picture().Image());
    }

    // After the end of the game and during a check a key changes nothing,
    // not even the colour.
    void refusees()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        banc.Finir();
        banc.sons.Vider();
        Appuyer(f, {"3", "0", "retour"});
        QCOMPARE(banc.sons.noms, QStringList(3, "TuutTuut.wav"));
        QCOMPARE(f.PartieJouee().CouleurChoisie(), 0);
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), f.PlateauBasVierge.Image());

        banc.Code("1234");
        Appuyer(f, "1");
        QStringList pendant;
        QImage avant;
        banc.temps.Apres(300, [&] {
            avant = f.ImagePlateauBas->Picture().Image();
            banc.sons.Vider();
            Appuyer(f, {"3", "0", "retour"});
            pendant = banc.sons.noms;
            QCOMPARE(f.ImagePlateauBas->Picture().Image(), avant);
        });
        QTest::mouseClick(f.BoutonOK, Qt::LeftButton);
        banc.temps.Derouler();
        QCOMPARE(pendant, QStringList(3, "TuutTuut.wav"));
        QCOMPARE(f.PartieJouee().CouleurChoisie(), 0);
        QCOMPARE(f.PartieJouee().Essai(0), (Rangee{0, T, T, T}));
        QCOMPARE(f.PartieJouee().RangeeCourante(), 1);
    }

    // Enter presses "Valider"; during the check the focus stays on it, disabled,
    // so that the arrows cannot change the level; then Enter submits the next row.
    void focusApresVerification()
    {
        Banc banc(MillisecondesDuJour(3, 25, 45, 678));
        TForm1 &f = *banc.fenetre;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(f.focusWidget(), f.BoutonOK);
        Appuyer(f, {"2", "2"});
        QWidget *focusPendant = nullptr;
        banc.temps.Apres(300, [&] {
            focusPendant = f.focusWidget();
            for (Qt::Key fleche : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left})
                QTest::keyClick(QApplication::focusWidget(), fleche);
        });
        QTest::keyClick(f.BoutonOK, Qt::Key_Return);
        banc.temps.Derouler();
        QCOMPARE(f.PartieJouee().RangeeCourante(), 1);
        QCOMPARE(focusPendant, f.BoutonOK);
        QCOMPARE(f.Niveau->ItemIndex(), 0);
        QCOMPARE(f.focusWidget(), f.BoutonOK);
        // Arrows on "Valider" stay there: they never reach the level selector.
        for (Qt::Key fleche : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left})
            QTest::keyClick(f.BoutonOK, fleche);
        QCOMPARE(f.focusWidget(), f.BoutonOK);
        QCOMPARE(f.Niveau->ItemIndex(), 0);
        // The code of this clock is 3205: the next row wins with keypad Enter.
        Appuyer(f, {"4", "3", "1", "6"});
        QTest::keyClick(f.BoutonOK, Qt::Key_Enter, Qt::KeypadModifier);
        banc.temps.Derouler();
        QVERIFY(f.PartieJouee().PartieFinie());
        QCOMPARE(f.focusWidget(), f.BoutonOK);
        for (Qt::Key fleche : {Qt::Key_Down, Qt::Key_Up})
            QTest::keyClick(QApplication::focusWidget(), fleche);
        QCOMPARE(f.Niveau->ItemIndex(), 0);
        // A new game gives the focus back to "Valider".
        QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!f.PartieJouee().PartieFinie());
        QCOMPARE(f.focusWidget(), f.BoutonOK);
        // Tab still goes from "Valider" to the level selector, then to "Effacer".
        QTest::keyClick(f.BoutonOK, Qt::Key_Tab);
        QCOMPARE(f.focusWidget(), f.Niveau->Element(0));
    }

    // The marker shows only after keyboard play: a game played with the mouse
    // shows on the board exactly the picture that the board holds.
    void repereSeulementAuClavier()
    {
        Banc banc(MillisecondesDuJour(3, 25, 45, 678));
        TForm1 &f = *banc.fenetre;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const auto egaux = [&f] { return PlateauAffiche(f) == PlateauTenu(f); };
        QVERIFY(egaux());
        QTest::mouseClick(f.ImagePions, Qt::LeftButton, {}, QPoint(15, 60));
        Appuyer(f, {"souris0", "souris1"});
        QVERIFY(egaux());
        QTest::mouseClick(f.BoutonOK, Qt::LeftButton);
        banc.temps.Derouler();
        QVERIFY(!f.ClavierJeu->Repere()->isVisible());
        QVERIFY(egaux());
        QTest::mouseClick(f.BoutonEffacer, Qt::LeftButton);
        QVERIFY(egaux());

        // From the keyboard: a frame around the next hole, and only there.
        Appuyer(f, "2");
        QVERIFY(f.ClavierJeu->Repere()->isVisible());
        const QRect cellule = VersQt(g::RectangleCase(1, 1));
        QCOMPARE(f.ClavierJeu->Repere()->geometry(), cellule.translated(g::PlateauBas.x, g::PlateauBas.y));
        const QImage affiche = PlateauAffiche(f), tenu = PlateauTenu(f);
        QVERIFY(affiche != tenu);
        QVERIFY(MemesPixelsHors(affiche, tenu, cellule));
        Appuyer(f, {"0", "2", "0"});
        QVERIFY(!f.ClavierJeu->Repere()->isVisible());
        Appuyer(f, "retour");
        QCOMPARE(f.ClavierJeu->Repere()->geometry().topLeft(),
                 QPoint(g::PlateauBas.x + g::RectangleCase(3, 1).x, g::PlateauBas.y + g::RectangleCase(3, 1).y));
        // A press of the mouse on the board puts it away.
        QTest::mouseClick(f.ImagePlateauBas, Qt::MiddleButton, {}, QPoint(20, 20));
        QVERIFY(!f.ClavierJeu->Repere()->isVisible());
        QVERIFY(egaux());
        Appuyer(f, "1");
        QVERIFY(f.ClavierJeu->Repere()->isVisible() == false);  // the row is full
        QTest::keyClick(f.BoutonOK, Qt::Key_Return);
        banc.temps.Derouler();
        QVERIFY(f.ClavierJeu->Repere()->isVisible());
        QCOMPARE(f.ClavierJeu->Repere()->geometry().topLeft(),
                 QPoint(g::PlateauBas.x + g::RectangleCase(0, 2).x, g::PlateauBas.y + g::RectangleCase(0, 2).y));
        // A row submitted with a hole still to fill: no frame while it is checked.
        Appuyer(f, "3");
        QVERIFY(f.ClavierJeu->Repere()->isVisible());
        QTest::keyClick(f.BoutonOK, Qt::Key_Return);
        QVERIFY(!f.ClavierJeu->Repere()->isVisible());
        banc.temps.Avancer(700);
        QVERIFY(!f.ClavierJeu->Repere()->isVisible());
        banc.temps.Derouler();
        QVERIFY(f.ClavierJeu->Repere()->isVisible());
        QCOMPARE(f.ClavierJeu->Repere()->geometry().topLeft(),
                 QPoint(g::PlateauBas.x + g::RectangleCase(0, 3).x, g::PlateauBas.y + g::RectangleCase(0, 3).y));
    }

    // Names of the rows, holes, key pegs, palette and code, and the
    // announcements that come as they change.
    void arbreEtAnnonces()
    {
        Banc banc(MillisecondesDuJour(3, 25, 45, 678));
        TForm1 &f = *banc.fenetre;
        // What goes to the screen reader, named as it is when it goes.
        QList<Annonce> liste;
        connect(f.findChild<AnnoncesPlateau *>(), &AnnoncesPlateau::Annoncee, this, [&](QAccessibleEvent *e) {
            liste.append({e->type(), e->accessibleInterface()->text(QAccessible::Name)});
        });
        QAccessibleInterface *bas = QAccessible::queryAccessibleInterface(f.ImagePlateauBas);
        QAccessibleInterface *haut = QAccessible::queryAccessibleInterface(f.ImagePlateauHaut);
        QAccessibleInterface *palette = QAccessible::queryAccessibleInterface(f.ImagePions);
        QCOMPARE(bas->role(), QAccessible::List);
        QCOMPARE(bas->childCount(), 10);
        QCOMPARE(bas->child(0)->childCount(), 5);
        QCOMPARE(haut->text(QAccessible::Name), QStringLiteral("Code caché"));
        QCOMPARE(palette->childCount(), 6);
        QVERIFY(palette->child(0)->state().selected && !palette->child(2)->state().selected);
        QVERIFY(bas->child(0)->state().active && !bas->child(1)->state().active);

        Appuyer(f, {"3", "0", "1"});
        QCOMPARE(bas->child(0)->text(QAccessible::Name),
                 QStringLiteral("Essai 1 en cours, rouge, trou laissé vide, bleu, trou vide"));
        QCOMPARE(bas->child(0)->child(3)->text(QAccessible::Description),
                 QStringLiteral("le prochain chiffre le remplit"));
        QVERIFY(Entendu(liste, QAccessible::NameChanged, QStringLiteral("Trou 1, rouge")));
        QVERIFY(Entendu(liste, QAccessible::NameChanged, QStringLiteral("Trou 2, laissé vide")));
        QVERIFY(Entendu(liste, QAccessible::NameChanged, QStringLiteral("Trou 3, bleu")));
        QVERIFY(palette->child(0)->state().selected);
        Appuyer(f, "retour");
        QVERIFY(Entendu(liste, QAccessible::NameChanged, QStringLiteral("Trou 3, vide")));

        // Code 3205 (violet, red, blue, white): red in a wrong place, one black for nothing else.
        liste.clear();
        QTest::mouseClick(f.BoutonOK, Qt::LeftButton);
        banc.temps.Derouler();
        QCOMPARE(bas->child(0)->text(QAccessible::Name),
                 QStringLiteral("Essai 1, rouge, trou vide, trou vide, trou vide, 1 fiche blanche"));
        QVERIFY(Entendu(liste, QAccessible::NameChanged, QStringLiteral("1 fiche blanche")));
        QCOMPARE(bas->child(1)->text(QAccessible::Name),
                 QStringLiteral("Essai 2 en cours, trou vide, trou vide, trou vide, trou vide"));
        QCOMPARE(bas->child(2)->text(QAccessible::Name), QStringLiteral("Essai 3, à jouer"));
        QVERIFY(Entendu(liste, QAccessible::NameChanged, bas->child(1)->text(QAccessible::Name)));

        liste.clear();
        Appuyer(f, {"4", "3", "1", "6"});
        QTest::mouseClick(f.BoutonOK, Qt::LeftButton);
        banc.temps.Derouler();
        QCOMPARE(haut->text(QAccessible::Name), QStringLiteral("Code violet, rouge, bleu, blanc"));
        QCOMPARE(haut->text(QAccessible::Description), QStringLiteral("Partie gagnée en 2 essais"));
        QVERIFY(Entendu(liste, QAccessible::NameChanged, QStringLiteral("4 fiches noires")));
        QVERIFY(Entendu(liste, QAccessible::NameChanged, QStringLiteral("Code violet, rouge, bleu, blanc")));
        QVERIFY(Entendu(liste, QAccessible::DescriptionChanged, QStringLiteral("Code violet, rouge, bleu, blanc")));
        QVERIFY(!bas->child(1)->state().active);

        // A new game covers the code again and empties the rows.
        f.NouvellePartie->trigger();
        QCOMPARE(haut->text(QAccessible::Name), QStringLiteral("Code caché"));
        QCOMPARE(bas->child(1)->text(QAccessible::Name), QStringLiteral("Essai 2, à jouer"));
    }

    // What the screen reader is told while a game is played from the keyboard,
    // in order: pegs, refusals, answers, rows read again, the end, a new game.
    void paroles()
    {
        Banc banc(MillisecondesDuJour(3, 25, 45, 678));
        TForm1 &f = *banc.fenetre;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QStringList dits;
        Ecouter(f, dits);
        const auto touches = [&](const QStringList &noms) {
            for (const QString &nom : noms) {
                if (nom == "entree") {
                    QTest::keyClick(f.BoutonOK, Qt::Key_Return);
                    banc.temps.Derouler();
                } else if (nom == "haut" || nom == "bas") {
                    QTest::keyClick(f.BoutonOK, nom == "haut" ? Qt::Key_Up : Qt::Key_Down);
                } else {
                    Appuyer(f, nom);
                }
            }
        };
        // The code 3205 is violet, red, blue, white.
        touches({"retour", "3", "0", "retour", "retour", "2", "0", "1", "6", "5", "entree"});
        QCOMPARE(dits, (QStringList{"rangée vide", "rouge, trou 1", "trou 2 laissé vide", "trou 2 vidé",
                                    "trou 1 vidé", "jaune, trou 1", "trou 2 laissé vide", "bleu, trou 3",
                                    "Rangée complète, jaune, trou laissé vide, bleu, blanc", "rangée pleine",
                                    "2 fiches noires, rangée jouée avec 1 trou vide"}));
        dits.clear();
        QTest::mouseClick(f.BoutonEffacer, Qt::LeftButton);
        touches({"bas", "bas", "haut", "haut", "haut"});
        QCOMPARE(dits, (QStringList{"rangée vidée", "Essai 1, jaune, trou vide, bleu, blanc, "
                                                     "2 fiches noires",
                                    "Essai 1, jaune, trou vide, bleu, blanc, 2 fiches noires",
                                    "Essai 2 en cours, trou vide, trou vide, trou vide, trou vide",
                                    "Partie en cours, essai 2 sur 10, niveau Novice",
                                    "Partie en cours, essai 2 sur 10, niveau Novice"}));
        dits.clear();
        touches({"4", "3", "1", "6", "entree", "1", "haut"});
        QCOMPARE(dits.mid(4), (QStringList{"4 fiches noires", "Gagné en 2 essais, violet, rouge, bleu, blanc",
                                           "partie finie", "Gagné en 2 essais, violet, rouge, bleu, blanc"}));
        // A new game by the level selector, told once the focus is back on "Valider".
        dits.clear();
        QTest::mouseClick(f.Niveau->Element(2), Qt::LeftButton);
        QTRY_COMPARE(dits, QStringList{"Nouvelle partie, niveau Commando"});
        QCOMPARE(f.focusWidget(), f.BoutonOK);
    }

    // A second pass for a blind player, in one game: the answer said when the
    // next row takes keys, the full row said once, the board read from the
    // level selector after the end, the last text again, the state line.
    void aveugle()
    {
        Banc banc(MillisecondesDuJour(3, 25, 45, 678));
        TForm1 &f = *banc.fenetre;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QStringList dits;
        QList<int> suivants;   // the hole the next digit fills, as each text is said
        connect(f.findChild<Annonceur *>(), &Annonceur::Dit, this, [&](const QString &t) {
            dits << t;
            suivants << f.PartieJouee().TrouSuivant();
        });
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(f.centralWidget());
        QAccessibleInterface *etat = QAccessible::queryAccessibleInterface(f.findChild<Annonceur *>());
        QCOMPARE(table->role(), QAccessible::ToolBar);
        QCOMPARE(etat->role(), QAccessible::StatusBar);
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Partie en cours, essai 1 sur 10, niveau Novice"));

        // A mouse peg repainted in a full row says the peg only.
        Appuyer(f, {"1", "1", "1", "1", "souris2"});
        QCOMPARE(dits.mid(3), (QStringList{"Rangée complète, bleu, bleu, bleu, bleu", "bleu, trou 3"}));
        dits.clear();
        suivants.clear();
        QTest::keyClick(f.BoutonOK, Qt::Key_Return);
        banc.temps.Derouler();
        QCOMPARE(dits, QStringList{"1 fiche noire"});
        QCOMPARE(suivants, QList<int>{0});
        QCOMPARE(etat->text(QAccessible::Name), QStringLiteral("Partie en cours, essai 2 sur 10, niveau Novice"));
        QCOMPARE(table->text(QAccessible::Name), etat->text(QAccessible::Name));
        // The code of this clock is 3205.
        Appuyer(f, {"4", "3", "1", "6"});
        QTest::keyClick(f.BoutonOK, Qt::Key_Return);
        banc.temps.Derouler();
        QVERIFY(f.PartieJouee().PartieFinie());
        const QString fin = QStringLiteral("Gagné en 2 essais, violet, rouge, bleu, blanc");
        QCOMPARE(etat->text(QAccessible::Name), fin);

        // After the end, from the level selector: L reads the board, R the last text.
        QTest::keyClick(f.BoutonOK, Qt::Key_Tab);
        QCOMPARE(f.focusWidget(), f.Niveau->Element(0));
        dits.clear();
        QTest::keyClick(f.Niveau->Element(0), Qt::Key_L);
        QTest::keyClick(f.Niveau->Element(0), Qt::Key_R);
        const QString tout = fin + QStringLiteral(". Essai 1, bleu, bleu, bleu, bleu, 1 fiche noire. Essai 2, violet, "
                                                  "rouge, bleu, blanc, 4 fiches noires");
        QCOMPARE(dits, (QStringList{tout, tout}));
        QVERIFY(f.PartieJouee().PartieFinie());
        QCOMPARE(f.Niveau->ItemIndex(), 0);
    }

    // In the level selector the arrows step from level to level, each a new
    // game, the focus staying there; Enter goes to "Valider".
    void niveauAuxFleches()
    {
        Banc banc(MillisecondesDuJour(3, 25, 45, 678));
        TForm1 &f = *banc.fenetre;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QStringList dits;
        Ecouter(f, dits);
        QTest::keyClick(f.BoutonOK, Qt::Key_Tab);
        for (Qt::Key fleche : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
            QTest::keyClick(QApplication::focusWidget(), fleche);
        QTest::qWait(20);
        QCOMPARE(dits, (QStringList{"Nouvelle partie, niveau Expert", "Nouvelle partie, niveau Commando",
                                    "Nouvelle partie, niveau Expert"}));
        QCOMPARE(f.focusWidget(), f.Niveau->Element(1));
        // A row submitted with holes at "Expert" is named so.
        QTest::keyClick(f.Niveau->Element(1), Qt::Key_Return);
        QCOMPARE(f.focusWidget(), f.BoutonOK);
        dits.clear();
        Appuyer(f, {"2", "0"});
        QTest::keyClick(f.BoutonOK, Qt::Key_Return);
        banc.temps.Derouler();
        QCOMPARE(dits.last(), QStringLiteral("aucune fiche, rangée jouée avec 3 trous vides"));
        // A level clicked gives the focus back to "Valider", as before.
        QTest::mouseClick(f.Niveau->Element(2), Qt::LeftButton);
        QTRY_COMPARE(f.focusWidget(), f.BoutonOK);
    }

    // The menu items are named without their closing "...".
    void menusLus()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(f.Jeux1);
        QAccessibleInterface *element = menu->child(0);
        QCOMPARE(element->text(QAccessible::Name), QStringLiteral("Nouvelle partie"));
        QCOMPARE(element->role(), QAccessible::MenuItem);
        QCOMPARE(menu->indexOfChild(element), 0);
        QCOMPARE(menu->child(1)->text(QAccessible::Name), QStringLiteral("Quitter"));
        QCOMPARE(QAccessible::queryAccessibleInterface(f.Aide1)->child(1)->text(QAccessible::Name),
                 QStringLiteral("A propos de Chromacode"));
        QCOMPARE(f.NouvellePartie->text(), QStringLiteral("&Nouvelle partie..."));
    }

    // The focus ring: black around "Valider" from start-up, through a check
    // and after the end, and on the level selector when the focus goes there.
    void anneauFocus()
    {
        Banc banc(MillisecondesDuJour(3, 25, 45, 678));
        TForm1 &f = *banc.fenetre;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto *anneau = f.findChild<AnneauFocus *>();
        const auto autour = [&](QWidget *w) {
            const QImage image = f.centralWidget()->grab().toImage();
            const QPoint coin = w->mapTo(f.centralWidget(), QPoint(0, 0));
            return anneau->Cible() == w && image.pixelColor(coin + QPoint(-2, w->height() / 2)) == Qt::black
                && image.pixelColor(coin + QPoint(-3, w->height() / 2)) == Qt::black
                && image.pixelColor(coin + QPoint(-1, w->height() / 2)) != Qt::black
                && image.pixelColor(coin + QPoint(w->width() / 2, -2)) == Qt::black;
        };
        QVERIFY(autour(f.BoutonOK));
        Appuyer(f, {"4", "3", "1", "6"});
        bool pendant = false;
        banc.temps.Apres(300, [&] { pendant = autour(f.BoutonOK); });
        QTest::keyClick(f.BoutonOK, Qt::Key_Return);
        banc.temps.Derouler();
        QVERIFY(pendant);
        QVERIFY(f.PartieJouee().PartieFinie());
        QVERIFY(autour(f.BoutonOK));
        QTest::keyClick(f.BoutonOK, Qt::Key_Tab);
        QVERIFY(autour(f.Niveau->Element(0)));
    }

    // A lost game reads as lost, holes of a "Commando" code as holes.
    void perdueEtTrous()
    {
        Banc banc(0, true, true);
        TForm1 &f = *banc.fenetre;
        QTest::mouseClick(f.Niveau->Element(2), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(f.PartieJouee().Combinaison()), QStringLiteral("0061"));
        QAccessibleInterface *haut = QAccessible::queryAccessibleInterface(f.ImagePlateauHaut);
        QCOMPARE(haut->text(QAccessible::Name), QStringLiteral("Code bleu, bleu, trou vide, jaune"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QStringList dits;
        Ecouter(f, dits);
        // The last but one row is told as such, the last as lost with the code.
        banc.AllerARangee(8);
        QTest::mouseClick(f.BoutonOK, Qt::LeftButton);
        banc.temps.Derouler();
        QVERIFY(dits.last().endsWith(QStringLiteral(", dernier essai")));
        QCOMPARE(f.PartieJouee().RangeeCourante(), 9);
        QTest::mouseClick(f.BoutonOK, Qt::LeftButton);
        banc.temps.Derouler();
        QCOMPARE(dits.last(), QStringLiteral("Perdu, bleu, bleu, trou vide, jaune"));
        QCOMPARE(haut->text(QAccessible::Description), QStringLiteral("Partie perdue"));
    }
};

CHROMACODE_ESSAI_MAIN(TestClavier)
#include "tst_clavier.moc"
