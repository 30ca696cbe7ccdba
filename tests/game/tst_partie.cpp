// The rules of the game: code draws, scoring, shuffle and outcome.
#include "partie.h"

#include <QtTest>

#include <algorithm>

using namespace chromacode;

namespace {

Horloge HeureFixe(std::uint32_t ms)
{
    return [ms] { return ms; };
}

const std::uint32_t Matin = MillisecondesDuJour(3, 25, 45, 678);

Partie PartieAvecEssai(const std::string &code, const std::array<int, 4> &essai, int rangee = 0)
{
    Partie partie(HeureFixe(0));
    partie.Combinaison = code;
    partie.Rangee = rangee;
    std::copy(essai.begin(), essai.end(), partie.Essais[rangee].begin());
    return partie;
}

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
        Partie partie(HeureFixe(heure));
        partie.Rangee = 7;
        partie.generateur.etat = 99;
        partie.TirerCombinaison(niveau);
        QCOMPARE(QString::fromStdString(partie.Combinaison), combinaison);
        QCOMPARE(QString::fromStdString(partie.Reservoir), reservoir);
        QCOMPARE(partie.Rangee, 0);
        // Exactly four steps after the re-seed.
        Generateur attendu;
        attendu.Randomize(heure);
        for (int i = 0; i < 4; ++i)
            attendu.Random(2);
        QCOMPARE(partie.generateur.etat, attendu.etat);
    }

    void tirageRespecteLeNiveau()
    {
        for (int niveau : {Novice, Expert, Commando}) {
            int trous = 0;
            for (std::uint32_t graine = 0; graine < 86'400'000u; graine += 4999) {
                Partie partie(HeureFixe(graine));
                partie.TirerCombinaison(niveau);
                QVERIFY2(CombinaisonValide(partie.Combinaison, niveau), partie.Combinaison.c_str());
                trous += int(std::count(partie.Combinaison.begin(), partie.Combinaison.end(), '6'));
            }
            QCOMPARE(trous > 0, niveau == Commando);
        }
    }

    void nouvellePartieGardeLeReste()
    {
        Partie partie(HeureFixe(Matin));
        partie.CouleurChoisie = 4;
        partie.Reponse = "2110";
        partie.Essais[3] = {1, 2, 3, 4};
        partie.Rangee = 5;
        partie.PartieFinie = true;
        partie.TirerCombinaison(Expert);
        partie.ViderRangee(0);
        partie.PartieFinie = false;
        QCOMPARE(partie.CouleurChoisie, 4);
        QCOMPARE(partie.Reponse, std::string("2110"));
        QCOMPARE(partie.Essais[3], (std::array<std::int32_t, 4>{1, 2, 3, 4}));
        QCOMPARE(partie.Essais[0], (std::array<std::int32_t, 4>{Trou, Trou, Trou, Trou}));
        QCOMPARE(partie.Rangee, 0);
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
        std::array<int, 4> trous{};
        for (int c = 0; c < 4; ++c)
            trous[c] = essai[c].digitValue();
        Partie partie = PartieAvecEssai(code.toStdString(), trous, 3);
        partie.EvaluerEssai();
        QCOMPARE(QString::fromStdString(partie.Reponse), reponse);
        QCOMPARE(QString::fromStdString(partie.Combinaison), code);
    }

    // Every code and try over the seven symbols against the counting formula.
    void evaluationSuitLaFormule()
    {
        Partie partie(HeureFixe(0));
        for (int code = 0; code < 2401; ++code) {
            std::string c;
            for (int n = code, i = 0; i < 4; ++i, n /= 7)
                c += char('0' + n % 7);
            partie.Combinaison = c;
            for (int essai = 0; essai < 2401; ++essai) {
                int comptesCode[7] = {}, comptesEssai[7] = {}, noires = 0;
                for (int n = essai, i = 0; i < 4; ++i, n /= 7) {
                    partie.Essais[0][i] = n % 7;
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
                const auto &r = partie.Reponse;
                if (r.size() != 4 || std::count(r.begin(), r.end(), '2') != noires
                    || std::count(r.begin(), r.end(), '1') != blanches
                    || !std::is_sorted(r.begin(), r.begin() + noires, std::greater<>())) {
                    QFAIL(qPrintable(QStringLiteral("code %1, essai %2: %3")
                                         .arg(c.c_str()).arg(essai).arg(r.c_str())));
                }
                if (partie.Combinaison != c)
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
        Partie partie(HeureFixe(heure));
        partie.Reponse = "2110";
        partie.MelangerReponse();
        QCOMPARE(QString::fromStdString(partie.Reponse), melange);
        Generateur attendu;
        attendu.Randomize(heure);
        for (std::uint32_t n = 4; n >= 1; --n)
            attendu.Random(n);
        QCOMPARE(partie.generateur.etat, attendu.etat);
    }

    void issue_data()
    {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<int>("rangee");
        QTest::addColumn<int>("issue");
        QTest::newRow("win on row 0") << "2222" << 0 << int(Issue::Gagne);
        QTest::newRow("win on row 9, not a loss") << "2222" << 9 << int(Issue::Gagne);
        QTest::newRow("nothing on row 9 loses") << "0000" << 9 << int(Issue::Perdu);
        QTest::newRow("three black on row 9 loses") << "2202" << 9 << int(Issue::Perdu);
        QTest::newRow("nothing on row 0 goes on") << "0000" << 0 << int(Issue::RangeeSuivante);
        QTest::newRow("nothing on row 8 goes on") << "0000" << 8 << int(Issue::RangeeSuivante);
    }

    void issue()
    {
        QFETCH(QString, reponse);
        QFETCH(int, rangee);
        QFETCH(int, issue);
        Partie partie(HeureFixe(0));
        partie.Combinaison = "0123";
        partie.Reponse = reponse.toStdString();
        partie.Rangee = rangee;
        if (rangee < 9)
            partie.Essais[rangee + 1] = {1, 1, 1, 1};
        QCOMPARE(int(partie.Conclure()), issue);
        const bool finie = issue != int(Issue::RangeeSuivante);
        QCOMPARE(partie.PartieFinie, finie);
        QCOMPARE(partie.Rangee, finie ? rangee : rangee + 1);
        if (!finie)
            QCOMPARE(partie.Essais[rangee + 1], (std::array<std::int32_t, 4>{Trou, Trou, Trou, Trou}));
        QCOMPARE(partie.Combinaison, std::string("0123"));
    }
};

QTEST_APPLESS_MAIN(TestPartie)
#include "tst_partie.moc"
