// The rules of the game: code draws, scoring, shuffle and outcome, and a
// round played through its verbs.
#include "partie.h"
#include "partieessai.h"

#include <QtTest>

#include <algorithm>
#include <map>

using namespace chromacode;

namespace {

Horloge HeureFixe(std::uint32_t ms)
{
    return [ms] { return ms; };
}

const std::uint32_t Matin = MillisecondesDuJour(3, 25, 45, 678);

// A round whose clock reads `heure`, started at the lowest level that draws
// `code`, then played to row `rangee` with tries that do not win.
struct PartieDonnee
{
    explicit PartieDonnee(const std::string &code, int rangee = 0)
        : heure(HeureDuCode(code, NiveauDuCode(code))), partie([this] { return heure; })
    {
        partie.Commencer(NiveauDuCode(code));
        const Trous perdant = code == "0000" ? Trous{1, 1, 1, 1} : Trous{0, 0, 0, 0};
        while (partie.RangeeCourante() < rangee && !partie.PartieFinie()) {
            PoserRangee(partie, perdant);
            Repondre(partie);
        }
    }

    std::uint32_t heure;
    Partie partie;
};

Trous EnTrous(const QString &essai)
{
    Trous trous{};
    for (int c = 0; c < NombreTrous; ++c)
        trous[std::size_t(c)] = essai[c].digitValue();
    return trous;
}

const Trous Vide{Trou, Trou, Trou, Trou};

} // namespace

class TestPartie : public QObject
{
    Q_OBJECT

private slots:
    void generateurSuitSaRecurrence()
    {
        Generateur g;
        g.Randomize(0);
        QCOMPARE(g.Random(1), 0u);
        QCOMPARE(g.etat, 1u);
        // state 1 × 134775813 + 1, then the high word of state × 6.
        QCOMPARE(g.Random(6), static_cast<std::uint32_t>((134775814ull * 6) >> 32));
        QCOMPARE(g.etat, 134775814u);
    }

    void tirage_data()
    {
        QTest::addColumn<std::uint32_t>("heure");
        QTest::addColumn<int>("niveau");
        QTest::addColumn<QString>("combinaison");
        QTest::addColumn<QString>("reservoir");
        QTest::newRow("03:25:45.678 novice") << Matin << int(Novice) << "3205" << "14";
        QTest::newRow("03:25:45.678 expert") << Matin << int(Expert) << "3305" << "012345";
        QTest::newRow("03:25:45.678 commando") << Matin << int(Commando) << "4306" << "012345";
        QTest::newRow("minuit novice") << 0u << int(Novice) << "0152" << "34";
        QTest::newRow("minuit expert") << 0u << int(Expert) << "0051" << "012345";
        QTest::newRow("minuit commando") << 0u << int(Commando) << "0061" << "012345";
    }

    void tirage()
    {
        QFETCH(std::uint32_t, heure);
        QFETCH(int, niveau);
        QFETCH(QString, combinaison);
        QFETCH(QString, reservoir);
        // A game played to row 7, its generator moved on by the checks.
        PartieDonnee donnee("0123", 7);
        Partie &partie = donnee.partie;
        donnee.heure = heure;
        partie.TirerCombinaison(niveau);
        QCOMPARE(QString::fromStdString(partie.Combinaison()), combinaison);
        QCOMPARE(QString::fromStdString(partie.Reservoir()), reservoir);
        QCOMPARE(partie.RangeeCourante(), 0);
        // Exactly four steps after the re-seed.
        Generateur attendu;
        attendu.Randomize(heure);
        for (int i = 0; i < 4; ++i)
            attendu.Random(2);
        QCOMPARE(partie.EtatGenerateur(), attendu.etat);
    }

    void tirageRespecteLeNiveau()
    {
        for (int niveau : {Novice, Expert, Commando}) {
            int trous = 0;
            for (std::uint32_t graine = 0; graine < 86'400'000u; graine += 4999) {
                Partie partie(HeureFixe(graine));
                partie.TirerCombinaison(niveau);
                const std::string &code = partie.Combinaison();
                QVERIFY2(CombinaisonValide(code, niveau), code.c_str());
                trous += int(std::count(code.begin(), code.end(), '6'));
            }
            QCOMPARE(trous > 0, niveau == Commando);
        }
    }

    // A new game draws the code and empties row 0 and the answers; the
    // colour, the last answer and the rows above are left as they were.
    void nouvellePartieGardeLeReste()
    {
        PartieDonnee donnee("1123", 3);
        Partie &partie = donnee.partie;
        PoserRangee(partie, {1, 2, 3, 4});
        Repondre(partie);
        PoserRangee(partie, {1, Trou, 1, 1});
        FinirPartie(partie);
        partie.ChoisirCouleur(4);
        QVERIFY(partie.PartieFinie() && partie.Repondue(3));
        const std::string reponse = partie.Reponse();
        donnee.heure = Matin;
        partie.Commencer(Expert);
        QCOMPARE(QString::fromStdString(partie.Combinaison()), QStringLiteral("3305"));
        QCOMPARE(partie.Niveau(), int(Expert));
        QVERIFY(!partie.PartieFinie() && !partie.EnVerification());
        QCOMPARE(partie.RangeeCourante(), 0);
        QCOMPARE(partie.CouleurChoisie(), 4);
        QCOMPARE(partie.Reponse(), reponse);
        QCOMPARE(partie.Essai(3), (Trous{1, 2, 3, 4}));
        QCOMPARE(partie.Essai(0), Vide);
        for (int r = 0; r < NombreRangees; ++r)
            QVERIFY(!partie.Repondue(r) && partie.ReponseDonnee(r).empty());
        QCOMPARE(partie.TrouSuivant(), 0);
        QCOMPARE(partie.DernierTrou(), -1);
    }

    // The row composed through the verbs: what it holds, the hole the next
    // peg goes to, the hole taken back first, the holes left empty. Each
    // step: P<c> puts colour 2 into hole c, V<c> empties it, L<c> leaves it
    // empty on purpose, E clears the row.
    void composition_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("rangee");   // the row's holes, 6 for none
        QTest::addColumn<int>("suivant");
        QTest::addColumn<int>("dernier");
        QTest::addColumn<QString>("laisses");  // holes left empty on purpose
        QTest::newRow("nothing yet") << "" << "6666" << 0 << -1 << "";
        QTest::newRow("in order") << "P0 P1" << "2266" << 2 << 1 << "";
        QTest::newRow("out of order") << "P2 P0" << "2626" << 1 << 0 << "";
        QTest::newRow("left empty, passed by") << "L0 P1" << "6266" << 2 << 1 << "0";
        QTest::newRow("full row") << "P0 L1 P2 P3" << "2622" << -1 << 3 << "1";
        QTest::newRow("taken back in turn") << "P0 P1 P2 V2 V1" << "2666" << 1 << 0 << "";
        QTest::newRow("a peg taken out of the middle") << "P0 P1 P2 V1" << "2626" << 1 << 2 << "";
        QTest::newRow("a peg again moves to the end") << "P0 P1 P0" << "2266" << 2 << 0 << "";
        QTest::newRow("a peg over an empty hole") << "L1 P1" << "6266" << 0 << 1 << "";
        QTest::newRow("empty hole taken back") << "P0 L1 V1" << "2666" << 1 << 0 << "";
        QTest::newRow("cleared") << "P0 L1 P2 E" << "6666" << 0 << -1 << "";
        QTest::newRow("cleared then played") << "L0 E P1" << "6266" << 0 << 1 << "";
    }

    void composition()
    {
        QFETCH(QString, pas);
        QFETCH(QString, rangee);
        QFETCH(int, suivant);
        QFETCH(int, dernier);
        QFETCH(QString, laisses);
        Partie partie(HeureFixe(Matin));
        partie.Commencer(Novice);
        partie.ChoisirCouleur(2);
        for (const QString &p : pas.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int c = p.size() > 1 ? p[1].digitValue() : -1;
            switch (p[0].toLatin1()) {
            case 'P': partie.Poser(c); break;
            case 'V': partie.Retirer(c); break;
            case 'L': partie.LaisserVide(c); break;
            default: partie.EffacerRangee(); break;
            }
        }
        QCOMPARE(partie.Essai(0), EnTrous(rangee));
        QCOMPARE(partie.TrouSuivant(), suivant);
        QCOMPARE(partie.DernierTrou(), dernier);
        QString lus;
        for (int c = 0; c < NombreTrous; ++c)
            if (partie.LaisseVide(c))
                lus += QString::number(c);
        QCOMPARE(lus, laisses);
    }

    // A check through the verbs: no peg while it runs, the answer kept once
    // given, the next row fresh; the end of the game takes no peg either.
    void verification()
    {
        Partie partie(HeureFixe(Matin));
        partie.Commencer(Novice); // 3205
        partie.ChoisirCouleur(3);
        partie.Poser(0);
        partie.LaisserVide(1);
        partie.Soumettre();
        QVERIFY(partie.EnVerification());
        QCOMPARE(partie.TrouSuivant(), -1);
        QVERIFY(!partie.Repondue(0));
        QCOMPARE(Noires(partie.Reponse()), 1);
        QCOMPARE(Blanches(partie.Reponse()), 0);
        partie.DonnerReponse();
        QVERIFY(partie.Repondue(0));
        QCOMPARE(partie.ReponseDonnee(0), partie.Reponse());
        QCOMPARE(int(partie.Conclure()), int(Issue::RangeeSuivante));
        QVERIFY(!partie.EnVerification());
        QCOMPARE(partie.RangeeCourante(), 1);
        QVERIFY(!partie.Repondue(1) && !partie.LaisseVide(1));
        QCOMPARE(partie.TrouSuivant(), 0);
        QCOMPARE(partie.DernierTrou(), -1);
        // The answers stay in order, each with its row.
        const std::string premiere = partie.ReponseDonnee(0);
        PoserRangee(partie, {3, 2, 0, 5});
        QCOMPARE(int(Repondre(partie)), int(Issue::Gagne));
        QVERIFY(partie.PartieFinie() && !partie.EnVerification());
        QCOMPARE(partie.ReponseDonnee(0), premiere);
        QCOMPARE(partie.ReponseDonnee(1), std::string("2222"));
        QCOMPARE(partie.RangeeCourante(), 1);
        QCOMPARE(partie.TrouSuivant(), -1);
        // A new game during a check ends it.
        partie.Commencer(Novice);
        partie.Soumettre();
        partie.Commencer(Novice);
        QVERIFY(!partie.EnVerification());
        QCOMPARE(partie.TrouSuivant(), 0);
    }

    // The pause after each key peg: 100 to 300 ms, drawn on from the shuffle's seed.
    void pauses()
    {
        Partie partie(HeureFixe(Matin));
        partie.Commencer(Novice);
        partie.Soumettre();
        Generateur attendu;
        attendu.Randomize(Matin);
        for (std::uint32_t n = 4; n >= 1; --n)
            attendu.Random(n);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(partie.PauseFiche(), 100 * int(attendu.Random(3) + 1));
        QCOMPARE(partie.EtatGenerateur(), attendu.etat);
    }

    void evaluation_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("essai");
        QTest::addColumn<QString>("reponse");
        QTest::newRow("all-right") << "0123" << "0123" << "2222";
        QTest::newRow("all-misplaced") << "0123" << "3210" << "1111";
        QTest::newRow("one-colour-four-times") << "0123" << "0000" << "2000";
        QTest::newRow("pairs-crossed") << "0012" << "1100" << "1011";
        QTest::newRow("duplicates-in-both") << "1123" << "1211" << "2110";
        QTest::newRow("two-and-two") << "2345" << "2354" << "2211";
        QTest::newRow("holes-in-try") << "0123" << "6066" << "0100";
        QTest::newRow("empty-try") << "0123" << "6666" << "0000";
        QTest::newRow("holes-in-code") << "6606" << "6666" << "2220";
        QTest::newRow("holes-misplaced") << "0166" << "6610" << "1111";
        QTest::newRow("all-holes-code") << "6666" << "6666" << "2222";
    }

    void evaluation()
    {
        QFETCH(QString, code);
        QFETCH(QString, essai);
        QFETCH(QString, reponse);
        // On row 3, or on row 0 when every row would win.
        PartieDonnee donnee(code.toStdString(), code == QLatin1String("6666") ? 0 : 3);
        Partie &partie = donnee.partie;
        PoserRangee(partie, EnTrous(essai));
        partie.EvaluerEssai();
        QCOMPARE(QString::fromStdString(partie.Reponse()), reponse);
        QCOMPARE(QString::fromStdString(partie.Combinaison()), code);
    }

    // Every code and try over the seven symbols against the counting formula.
    void evaluationSuitLaFormule()
    {
        // The first time of day that draws each code at Commando, found in one pass.
        std::map<std::string, std::uint32_t> heures;
        std::uint32_t heure = 0;
        Partie partie([&heure] { return heure; });
        for (; heures.size() < 2401 && heure < 86'400'000u; ++heure) {
            partie.TirerCombinaison(Commando);
            heures.emplace(partie.Combinaison(), heure);
        }
        QCOMPARE(int(heures.size()), 2401);
        for (const auto &[c, heureCode] : heures) {
            heure = heureCode;
            partie.Commencer(Commando);
            QCOMPARE(partie.Combinaison(), c);
            for (int essai = 0; essai < 2401; ++essai) {
                int comptesCode[7] = {}, comptesEssai[7] = {}, noires = 0;
                for (int n = essai, i = 0; i < 4; ++i, n /= 7) {
                    if (n % 7 == Trou) {
                        partie.Retirer(i);
                    } else {
                        partie.ChoisirCouleur(n % 7);
                        partie.Poser(i);
                    }
                    if (n % 7 == c[i] - '0') {
                        ++noires;
                    } else {
                        ++comptesEssai[n % 7];
                        ++comptesCode[c[i] - '0'];
                    }
                }
                int blanches = 0;
                for (int s = 0; s < 7; ++s)
                    blanches += std::min(comptesCode[s], comptesEssai[s]);
                partie.EvaluerEssai();
                const std::string &r = partie.Reponse();
                if (r.size() != 4 || std::count(r.begin(), r.end(), '2') != noires
                    || std::count(r.begin(), r.end(), '1') != blanches
                    || !std::is_sorted(r.begin(), r.begin() + noires, std::greater<>())) {
                    QFAIL(qPrintable(QStringLiteral("code %1, essai %2: %3")
                                         .arg(c.c_str()).arg(essai).arg(r.c_str())));
                }
                if (partie.Combinaison() != c)
                    QFAIL("the code changed while scoring");
            }
        }
    }

    // The answer as the board reads it: slot by slot, counted, and a win.
    void lecture_data()
    {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<QString>("fiches");   // N black, B white, - none, by slot
        QTest::addColumn<int>("derniere");
        QTest::addColumn<bool>("gagnante");
        QTest::newRow("four black") << "2222" << "NNNN" << 4 << true;
        QTest::newRow("nothing") << "0000" << "----" << 0 << false;
        QTest::newRow("shuffled, last slot empty") << "1120" << "BBN-" << 3 << false;
        QTest::newRow("gap before the last") << "0201" << "-N-B" << 4 << false;
        QTest::newRow("three black") << "2202" << "NN-N" << 4 << false;
        QTest::newRow("four white") << "1111" << "BBBB" << 4 << false;
    }

    void lecture()
    {
        QFETCH(QString, reponse);
        QFETCH(QString, fiches);
        QFETCH(int, derniere);
        QFETCH(bool, gagnante);
        const std::string r = reponse.toStdString();
        QString lues;
        for (int k = 1; k <= NombreTrous; ++k)
            lues += FicheReponse(r, k) == Fiche::Noire ? 'N' : FicheReponse(r, k) == Fiche::Blanche ? 'B' : '-';
        QCOMPARE(lues, fiches);
        QCOMPARE(Noires(r), int(fiches.count('N')));
        QCOMPARE(Blanches(r), int(fiches.count('B')));
        QCOMPARE(DerniereFiche(r), derniere);
        QCOMPARE(Gagnante(r), gagnante);
    }

    void melange_data()
    {
        QTest::addColumn<std::uint32_t>("heure");
        QTest::addColumn<QString>("melange");
        QTest::newRow("03:25:45.678") << Matin << "1120";
        QTest::newRow("minuit") << 0u << "2101";
    }

    void melange()
    {
        QFETCH(std::uint32_t, heure);
        QFETCH(QString, melange);
        // 1211 against 1123 scores 2110.
        PartieDonnee donnee("1123");
        Partie &partie = donnee.partie;
        PoserRangee(partie, {1, 2, 1, 1});
        partie.EvaluerEssai();
        QCOMPARE(partie.Reponse(), std::string("2110"));
        donnee.heure = heure;
        partie.MelangerReponse();
        QCOMPARE(QString::fromStdString(partie.Reponse()), melange);
        Generateur attendu;
        attendu.Randomize(heure);
        for (std::uint32_t n = 4; n >= 1; --n)
            attendu.Random(n);
        QCOMPARE(partie.EtatGenerateur(), attendu.etat);
        // Submitting does the same two steps.
        PartieDonnee soumise("1123");
        PoserRangee(soumise.partie, {1, 2, 1, 1});
        soumise.heure = heure;
        soumise.partie.Soumettre();
        QCOMPARE(QString::fromStdString(soumise.partie.Reponse()), melange);
        QCOMPARE(soumise.partie.EtatGenerateur(), attendu.etat);
    }

    void issue_data()
    {
        QTest::addColumn<QString>("essai");    // against 0123
        QTest::addColumn<int>("rangee");
        QTest::addColumn<int>("issue");
        QTest::newRow("win on row 0") << "0123" << 0 << int(Issue::Gagne);
        QTest::newRow("win on row 9, not a loss") << "0123" << 9 << int(Issue::Gagne);
        QTest::newRow("nothing on row 9 loses") << "4444" << 9 << int(Issue::Perdu);
        QTest::newRow("three black on row 9 loses") << "0153" << 9 << int(Issue::Perdu);
        QTest::newRow("nothing on row 0 goes on") << "4444" << 0 << int(Issue::RangeeSuivante);
        QTest::newRow("nothing on row 8 goes on") << "4444" << 8 << int(Issue::RangeeSuivante);
    }

    void issue()
    {
        QFETCH(QString, essai);
        QFETCH(int, rangee);
        QFETCH(int, issue);
        // A first game leaves pegs on the row after: the next row is emptied as it comes.
        PartieDonnee donnee("0123", std::min(rangee + 1, 9));
        Partie &partie = donnee.partie;
        if (rangee < 9) {
            PoserRangee(partie, {1, 1, 1, 1});
            partie.Commencer(partie.Niveau());
            while (partie.RangeeCourante() < rangee) {
                PoserRangee(partie, {4, 4, 4, 4});
                Repondre(partie);
            }
        }
        PoserRangee(partie, EnTrous(essai));
        partie.Soumettre();
        partie.DonnerReponse();
        QCOMPARE(int(partie.Conclure()), issue);
        const bool finie = issue != int(Issue::RangeeSuivante);
        QCOMPARE(partie.PartieFinie(), finie);
        QCOMPARE(partie.RangeeCourante(), finie ? rangee : rangee + 1);
        if (!finie)
            QCOMPARE(partie.Essai(rangee + 1), Vide);
        QCOMPARE(partie.Combinaison(), std::string("0123"));
    }
};

QTEST_APPLESS_MAIN(TestPartie)
#include "tst_partie.moc"
