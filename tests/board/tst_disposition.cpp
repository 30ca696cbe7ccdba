// The board window as it opens: layout, menus, palette, and start-up failures.
#include "aproposweb.h"
#include "banc.h"
#include "erreur.h"
#include "etiquette.h"
#include "groupe.h"
#include "menus.h"
#include "outils.h"
#include "version.h"

#include <QAction>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace chromacode;
namespace g = chromacode::geometrie;

class TestDisposition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(traduction_.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCoreApplication::installTranslator(&traduction_);
    }

    void controles_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QRect>("place");
        QTest::newRow("lower board") << "ImagePlateauBas" << QRect(4, 80, 273, 444);
        QTest::newRow("upper board") << "ImagePlateauHaut" << QRect(4, 4, 273, 76);
        QTest::newRow("counter") << "Compteur" << QRect(340, 216, 41, 41);
        QTest::newRow("red square") << "CarreRouge" << QRect(282, 354, 30, 30);
        QTest::newRow("palette") << "ImagePions" << QRect(282, 354, 30, 168);
        QTest::newRow("Valider") << "BoutonOK" << QRect(317, 496, 65, 25);
        QTest::newRow("level") << "Niveau" << QRect(285, 24, 97, 65);
        QTest::newRow("Effacer") << "BoutonEffacer" << QRect(317, 466, 65, 25);
    }

    void controles()
    {
        QFETCH(QString, nom);
        QFETCH(QRect, place);
        Banc banc;
        TForm1 &f = *banc.fenetre;
        const QHash<QString, QWidget *> controles{
            {"ImagePlateauBas", f.ImagePlateauBas}, {"ImagePlateauHaut", f.ImagePlateauHaut},
            {"Compteur", f.Compteur}, {"CarreRouge", f.CarreRouge}, {"ImagePions", f.ImagePions},
            {"BoutonOK", f.BoutonOK}, {"Niveau", f.Niveau}, {"BoutonEffacer", f.BoutonEffacer}};
        QCOMPARE(controles.value(nom)->geometry(), place);
    }

    // The level selector's frame crosses neither its title nor an item's
    // indicator or label, with a pixel to spare, and holds the three items, at
    // whatever density the screen has (run again with QT_SCALE_FACTOR).
    void niveauDessine()
    {
        Banc banc;
        TRadioGroup &niveau = *banc.fenetre->Niveau;
        const QColor fond = niveau.palette().color(QPalette::Window);
        for (int i = 0; i < 3; ++i)
            niveau.Element(i)->hide();
        const QImage avecTitre = niveau.grab().toImage();
        // The frame alone: the title written in no colour.
        const QPalette palette = niveau.palette();
        QPalette sansTitre = palette;
        sansTitre.setColor(QPalette::WindowText, Qt::transparent);
        niveau.setPalette(sansTitre);
        const QImage cadre = niveau.grab().toImage();
        niveau.setPalette(palette);
        for (int i = 0; i < 3; ++i)
            niveau.Element(i)->show();
        QCOMPARE(cadre.size(), (niveau.size() * niveau.devicePixelRatioF()));

        // The frame's lines: neither the window's colour nor that of the frame's inside.
        const QColor dedans = cadre.pixelColor(cadre.width() / 2, cadre.height() / 2);
        const auto ligne = [&](int x, int y) {
            const QColor c = cadre.pixelColor(x, y);
            return c != fond && c != dedans;
        };
        QRect lignes, encre;
        for (int y = 0; y < cadre.height(); ++y)
            for (int x = 0; x < cadre.width(); ++x) {
                if (ligne(x, y))
                    lignes |= QRect(x, y, 1, 1);
                if (avecTitre.pixel(x, y) != cadre.pixel(x, y))
                    encre |= QRect(x, y, 1, 1);
            }
        QVERIFY2(!encre.isEmpty(), "no title");
        // The top line runs through the title, with the frame on both sides of it.
        const qreal f = niveau.devicePixelRatioF();
        QVERIFY(lignes.top() > encre.top() && lignes.top() < encre.bottom());
        QVERIFY(lignes.left() < encre.left() && lignes.right() > encre.right());
        QVERIFY(lignes.bottom() >= cadre.height() - f);

        // What the frame must keep clear of, in device pixels, a logical pixel around each.
        const auto enPixels = [f](const QRect &r) {
            return QRectF(r.x() * f, r.y() * f, r.width() * f, r.height() * f).adjusted(-f, -f, f, f).toAlignedRect();
        };
        QList<QPair<QString, QRect>> zones{{"title", encre.adjusted(-f, -f, f, f)}};
        for (int i = 0; i < 3; ++i) {
            const QRadioButton *bouton = niveau.Element(i);
            QStyleOptionButton option;
            option.initFrom(bouton);
            option.text = bouton->text();
            const QPoint coin = bouton->geometry().topLeft();
            const QRect indicateur = bouton->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, bouton);
            QRect libelle = bouton->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, bouton);
            libelle.setWidth(bouton->fontMetrics().horizontalAdvance(bouton->text()));
            const QRect focus = bouton->style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, bouton);
            zones << qMakePair(bouton->text() + " indicator", enPixels(indicateur.translated(coin)))
                  << qMakePair(bouton->text() + " label", enPixels(libelle.translated(coin)))
                  << qMakePair(bouton->text() + " focus frame", enPixels(focus.translated(coin)));
            // Inside the frame, clear of its lines.
            QVERIFY2(QRect(lignes.left() + 1, lignes.top() + 1, lignes.width() - 2, lignes.height() - 2)
                         .contains(enPixels(bouton->geometry().intersected(indicateur.translated(coin) | libelle.translated(coin)))),
                     qPrintable(bouton->text()));
        }
        for (const auto &[nom, zone] : zones)
            for (int y = zone.top(); y <= zone.bottom(); ++y)
                for (int x = zone.left(); x <= zone.right(); ++x)
                    if (cadre.rect().contains(x, y) && ligne(x, y))
                        QFAIL(qPrintable(QStringLiteral("a frame line crosses the %1 at %2, %3").arg(nom).arg(x).arg(y)));
    }

    void etatApresDemarrage()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        QCOMPARE(f.windowTitle(), QStringLiteral("Chromacode - Version " CHROMACODE_VERSION));
        QCOMPARE(f.centralWidget()->size(), QSize(388, 527));
        QCOMPARE(f.Compteur->text(), QStringLiteral("01"));
        QVERIFY(f.BoutonOK->isEnabled());
        QVERIFY(f.BoutonEffacer->isEnabled());
        QVERIFY(!f.Compteur->isEnabled());
        QVERIFY(!f.Label4->isEnabled());
        QCOMPARE(f.Label4->text(), QStringLiteral("Essai n°"));
        QCOMPARE(f.Niveau->ItemIndex(), 0);
        QVERIFY(!f.PartieJouee().PartieFinie());
        QCOMPARE(f.PartieJouee().RangeeCourante(), 0);
        QVERIFY(CombinaisonValide(f.PartieJouee().Combinaison(), Novice));
        QCOMPARE(f.RepertoireMedias, banc.dossier.path() + "/Medias/");
        QCOMPARE(banc.sons.noms, QStringList{"Zoom.wav"});
        QVERIFY(!f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // The icon comes once the window's first picture is made.
        QTRY_VERIFY(!f.windowIcon().isNull());
        // The lower board is clean and the cover hides the code slots.
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), f.PlateauBasVierge.Image());
        TBitmap couvert(g::PlateauHaut.w, g::PlateauHaut.h, f.Facteur());
        couvert.LoadFromFile(banc.Medias() + "PlateauHaut.bmp");
        couvert.Draw(g::PositionCapot.x, g::PositionCapot.y, f.ImageCapot->Picture());
        QCOMPARE(f.ImagePlateauHaut->Picture().Image(), couvert.Image());
    }

    void menus()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        QCOMPARE(f.Jeux1->title(), QStringLiteral("&Jeux"));
        QCOMPARE(f.Aide1->title(), QStringLiteral("&Aide"));
        struct Attendu { QAction *action; const char *texte; const char *raccourci; };
        const Attendu attendus[] = {
            {f.NouvellePartie, "&Nouvelle partie...", "Ctrl+N"},
            {f.Quitter, "&Quitter", "Ctrl+Q"},
            {f.Commentjouer1, "&Comment jouer...", "F1"},
            {f.AproposdeChromacode1, "&A propos de Chromacode...", "Maj+F1"},
        };
        for (const Attendu &a : attendus) {
            QCOMPARE(a.action->text(), QString::fromUtf8(a.texte));
            QCOMPARE(a.action->shortcut().toString(QKeySequence::NativeText), QString::fromUtf8(a.raccourci));
            QCOMPARE(a.action->shortcutContext(), Qt::ApplicationShortcut);
            QVERIFY(a.action->isEnabled());
        }
        QCOMPARE(f.Jeux1->actions().size(), 2);
        QCOMPARE(f.Aide1->actions().size(), 2);
    }

    void touchesAcces_data()
    {
        QTest::addColumn<QStringList>("libelles");
        QTest::addColumn<QStringList>("marques");
        QTest::newRow("first letters") << QStringList{"Jeux", "Aide"} << QStringList{"&Jeux", "&Aide"};
        QTest::newRow("taken letter skipped") << QStringList{"Comment", "Copier"} << QStringList{"&Comment", "C&opier"};
        QTest::newRow("case does not matter") << QStringList{"abc", "Ab"} << QStringList{"&abc", "A&b"};
        QTest::newRow("ampersand kept literal") << QStringList{"R&D"} << QStringList{"&R&&D"};
    }

    void touchesAcces()
    {
        QFETCH(QStringList, libelles);
        QFETCH(QStringList, marques);
        QCOMPARE(AttribuerTouchesAcces(libelles), marques);
    }

    void raccourcisAtteignentLeursCommandes()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(QApplication::focusWidget(), f.BoutonOK);
        banc.AllerARangee(3);
        banc.sons.Vider();
        QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(banc.sons.noms, QStringList{"Zoom.wav"});
        QCOMPARE(f.PartieJouee().RangeeCourante(), 0);
        int regles = 0, apropos = 0;
        connect(f.Commentjouer1, &QAction::triggered, this, [&] { ++regles; });
        connect(f.AproposdeChromacode1, &QAction::triggered, this, [&] { ++apropos; });
        QTest::keyClick(&f, Qt::Key_F1);
        QTest::keyClick(&f, Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(regles, 1);
        QCOMPARE(apropos, 1);
        int fermetures = 0;
        f.installEventFilter(this);
        compteurFermetures_ = &fermetures;
        QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(fermetures, 1);
        compteurFermetures_ = nullptr;
    }

    // The help commands reach the information window from either window,
    // and refill it in place.
    void aideDepuisLesDeuxFenetres()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        TForm2 infos;
        f.Form2 = &infos;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::keyClick(&f, Qt::Key_F1);
        QVERIFY(infos.isVisible());
        QCOMPARE(infos.windowTitle(), QStringLiteral("Chromacode - Version " CHROMACODE_VERSION));
        QCOMPARE(infos.Texte->document()->blockCount(), 17);
        QCOMPARE(infos.Texte->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        infos.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&infos));
        const QPoint place = infos.pos();
        QTest::keyClick(infos.AProposOk, Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(infos.Texte->document()->blockCount(), 6);
        QCOMPARE(infos.Texte->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(infos.pos(), place);
        QTest::keyClick(infos.AProposOk, Qt::Key_F1);
        QCOMPARE(infos.Texte->document()->blockCount(), 17);
        // Ctrl+N from the information window starts a game on the board.
        banc.sons.Vider();
        QTest::keyClick(infos.AProposOk, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(banc.sons.noms, QStringList{"Zoom.wav"});
    }

    // A help command that comes before the information window was handed in
    // makes it at once, and only once.
    void aideAvantLaFenetreDInformations()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        std::unique_ptr<TForm2> infos;
        int creations = 0;
        f.CreerForm2 = [&] {
            ++creations;
            infos = std::make_unique<TForm2>();
            return infos.get();
        };
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::keyClick(&f, Qt::Key_F1);
        QVERIFY(infos && infos->isVisible());
        QCOMPARE(infos->Texte->document()->blockCount(), 17);
        QTest::keyClick(&f, Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(infos->Texte->document()->blockCount(), 6);
        QCOMPARE(creations, 1);
    }

    void palette()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        const QImage vue = f.centralWidget()->grab().toImage();
        const QColor fond = f.palette().color(QPalette::Window);
        for (int y = g::Palette.y; y < g::Palette.y + g::Palette.h; ++y)
            for (int x = g::Palette.x; x < g::Palette.x + g::Palette.w; ++x)
                QVERIFY2(vue.pixelColor(x, y) != QColor(0, 255, 255), "cyan shows");
        // Each peg of the palette is its sprite on the window's colour, in colour order.
        for (int i = 0; i < NombreCouleurs; ++i) {
            const g::Point p = g::PositionPalette(i);
            const QImage pion = f.Pions[i].Affichage();
            for (int y = 0; y < g::TaillePion; ++y)
                for (int x = 0; x < g::TaillePion; ++x) {
                    const QColor vu = vue.pixelColor(g::Palette.x + p.x + x, g::Palette.y + p.y + y);
                    if (qAlpha(pion.pixel(x, y)))
                        QCOMPARE(vu, QColor(pion.pixel(x, y)));
                    else if (i > 0)
                        QCOMPARE(vu, fond);
                }
        }
        // The red square frames the first peg: red on its left, top, right and bottom edges.
        const QColor rouge(255, 0, 0);
        for (int t = 2; t < 28; ++t) {
            QCOMPARE(vue.pixelColor(282, 354 + t), rouge);
            QCOMPARE(vue.pixelColor(282 + 29, 354 + t), rouge);
            QCOMPARE(vue.pixelColor(282 + t, 354), rouge);
            QCOMPARE(vue.pixelColor(282 + t, 354 + 29), rouge);
        }
        QCOMPARE(vue.pixelColor(282, 354 + 28 + 14), fond);
    }

    // The red square as the window shows it, at whatever density the screen
    // has (run again with QT_SCALE_FACTOR): pure red lines on whole device
    // pixels, the four of them equally wide, around the first peg and, once
    // moved, around the fourth.
    void carreRougeNet()
    {
        Banc banc;
        TForm1 &f = *banc.fenetre;
        const qreal ratio = f.devicePixelRatioF();
        for (int couleur : {0, 3}) {
            QTest::mouseClick(f.ImagePions, Qt::LeftButton, {}, QPoint(15, 28 * couleur + 14));
            QCOMPARE(f.CarreRouge->pos(), QPoint(282, 354 + 28 * couleur));
            const QImage vue = f.grab().toImage();
            const QRect place(f.CarreRouge->mapTo(&f, QPoint(0, 0)), f.CarreRouge->size());
            const QRect zone = QRectF(place.x() * ratio, place.y() * ratio, place.width() * ratio, place.height() * ratio)
                                   .toAlignedRect().adjusted(-2, -2, 2, 2);
            const auto rouge = [&vue](int x, int y) { return vue.pixel(x, y) == qRgb(255, 0, 0); };
            QRect carre;
            for (int y = zone.top(); y <= zone.bottom(); ++y)
                for (int x = zone.left(); x <= zone.right(); ++x) {
                    const QColor c = vue.pixelColor(x, y);
                    // Nothing between red and what lies around it: no blurred edge.
                    QVERIFY2(rouge(x, y) || c.red() < c.green() + 64 || c.red() < c.blue() + 64,
                             qPrintable(QStringLiteral("%1, %2 is %3").arg(x).arg(y).arg(c.name())));
                    if (rouge(x, y))
                        carre |= QRect(x, y, 1, 1);
                }
            QCOMPARE(carre.width(), carre.height());
            QVERIFY(std::abs(carre.width() - 30 * ratio) <= 1);
            const auto epaisseur = [&](QPoint depart, QPoint pas) {
                int n = 0;
                for (QPoint p = depart; rouge(p.x(), p.y()); p += pas)
                    ++n;
                return n;
            };
            const QPoint milieu = carre.center();
            const int gauche = epaisseur({carre.left(), milieu.y()}, {1, 0});
            const int lignes[] = {epaisseur({carre.right(), milieu.y()}, {-1, 0}),
                                  epaisseur({milieu.x(), carre.top()}, {0, 1}),
                                  epaisseur({milieu.x(), carre.bottom()}, {0, -1})};
            for (int autre : lignes)
                QCOMPARE(autre, gauche);
            QVERIFY2(std::abs(gauche - 2 * ratio) < 1, qPrintable(QStringLiteral("lines %1 px wide").arg(gauche)));
        }
    }

    void echecAuDemarrage_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << false << "Impossible d'ouvrir le fichier %1PlateauHaut.bmp.";
        QTest::newRow("not a bitmap") << QByteArray("\x89PNG\r\n\x1a\n not really") << true
                                      << "Image bitmap incorrecte.";
        QTest::newRow("empty") << QByteArray() << true << "Image bitmap incorrecte.";
    }

    void echecAuDemarrage()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, present);
        QFETCH(QString, message);
        QStringList &boites = ApplicationEssai::Instance().boites;
        boites.clear();
        QTemporaryDir dossier;
        QDir(dossier.path()).mkdir("Medias");
        if (present) {
            QFile fichier(dossier.path() + "/Medias/PlateauHaut.bmp");
            fichier.open(QIODevice::WriteOnly);
            fichier.write(contenu);
        }
        SonsEnregistres sons;
        Environnement environnement;
        environnement.sons = &sons;
        environnement.repertoireProgramme = dossier.path();
        environnement.facteur = 1;
        TForm1 f(environnement);

        QCOMPARE(boites, (QStringList{"tst_disposition", message.arg(dossier.path() + "/Medias/")}));
        QCOMPARE(sons.noms, QStringList{"Zoom.wav"});
        // The window keeps what its layout gives it, with the palette drawn.
        QCOMPARE(f.windowTitle(), QStringLiteral("Chromacode - Version " CHROMACODE_VERSION));
        QCOMPARE(f.Compteur->text(), QStringLiteral("10"));
        QVERIFY(f.BoutonOK->isEnabled());
        QVERIFY(f.BoutonEffacer->isEnabled());
        QCOMPARE(f.ImagePlateauBas->Picture().Image(), f.PlateauBasVierge.Image());
        QVERIFY(!f.ImagePions->Picture().IsEmpty());
        QVERIFY(CombinaisonValide(f.PartieJouee().Combinaison(), Novice));
    }

    void titreApplication_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("titre");
        QTest::newRow("plain") << "Chromacode" << "Chromacode";
        QTest::newRow("upper case") << "CHROMACODE.bin" << "Chromacode";
        QTest::newRow("lower first kept") << "chromaCode" << "chromacode";
        QTest::newRow("two dots") << "Chroma.code.exe" << "Chroma";
    }

    void titreApplication()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, titre);
        QCOMPARE(TitreDepuisNomFichier(fichier), titre);
    }

    void texteBoiteErreur_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("texte");
        QTest::newRow("letter gets a stop") << "Image bitmap incorrecte" << "Image bitmap incorrecte.";
        QTest::newRow("stop kept") << "Fini." << "Fini.";
        QTest::newRow("digit sorts after") << "Erreur 42" << "Erreur 42.";
        QTest::newRow("closing bracket sorts before") << "(a)" << "(a)";
        QTest::newRow("exclamation sorts before") << "Oups!" << "Oups!";
    }

    void texteBoiteErreur()
    {
        QFETCH(QString, message);
        QFETCH(QString, texte);
        QCOMPARE(TexteBoiteErreur(message), texte);
    }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() == QEvent::Close && compteurFermetures_) {
            ++*compteurFermetures_;
            event->ignore();
            return true;
        }
        return QObject::eventFilter(objet, event);
    }

private:
    QTranslator traduction_;
    int *compteurFermetures_ = nullptr;
};

CHROMACODE_ESSAI_MAIN(TestDisposition)
#include "tst_disposition.moc"
