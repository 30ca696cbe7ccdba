// The information window: texts, showing, keyboard, links and the text area.
// Mouse events go through the window system layer, so the implicit mouse grab
// and double-click detection are Qt's own.
#define QTEST_QPA_MOUSE_HANDLING

#include "annonce.h"
#include "aproposweb.h"
#include "centrage.h"
#include "textes.h"
#include "version.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QScrollBar>
#include <QScreen>
#include <QTextBlock>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace chromacode;

namespace {

const QString Titre = QStringLiteral("Chromacode - Version " CHROMACODE_VERSION);
const QColor Bleu(0, 0, 255);
const QColor Rouge(255, 0, 0);

bool ContientCouleur(QWidget *widget, const QColor &couleur)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == couleur)
                return true;
    return false;
}

// Height of the whole laid-out text, margins included, in pixels.
qreal HauteurTexte(QPlainTextEdit *texte)
{
    QTextDocument *doc = texte->document();
    qreal hauteur = 2 * doc->documentMargin();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        hauteur += doc->documentLayout()->blockBoundingRect(b).height();
    return hauteur;
}

QStringList Lignes(const QPlainTextEdit *texte)
{
    return texte->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

class TestInfos : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm2> f_;

    // Shows the window the way the board window's commands do and waits for it.
    void Montrer(const QStringList &lignes = LignesRegles(), bool barre = true)
    {
        f_->Afficher(Titre, lignes, barre);
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
    }

private slots:
    void init()
    {
        f_ = std::make_unique<TForm2>();
    }

    void cleanup()
    {
        f_.reset();
    }

    void reglesMotPourMot()
    {
        const QStringList attendu{
            "Comment jouer...",
            "",
            "Chromacode est un jeu de logique. Il vous faut deviner, par déductions successives, la couleur et la position des 4 pions cachés sous un écran.",
            "En mode \"Novice\", l'ordinateur s'interdit les doublons et les trous dans la combinaison. Autrement dit, la combinaison comporte obligatoirement 4 pions et chacun des pions est de couleur différente.",
            "En mode \"Expert\", l'ordinateur s'autorise une combinaison avec 2 (voir plus) pions identiques, mais sans trou.",
            "Enfin, en mode \"Commando\", toutes les combinaisons sont possibles : pions identiques ET/OU trous.",
            "",
            "Pour composer votre combinaison, choisissez votre couleur puis cliquez sur l'un des quatre trous de la rangée, en commençant par celle du bas du plateau.",
            "Vous pouvez modifier la couleur d'un pion en cliquant à nouveau à sa place avec une couleur différente.",
            "Cliquez du bouton droit sur un pion pour l'effacer.",
            "Pour effacer toute la rangée, cliquez sur le bouton \"Effacer\". Lorsque vous êtes prêt à tester votre combinaison, cliquez sur le bouton \"Valider\"",
            "L'ordinateur vous donne les indications suivantes :",
            "- 1 fiche blanche par couleur trouvée MAIS mal placée.",
            "- 1 fiche noire par couleur trouvée ET bien placée.",
            "Vous avez dix essais pour deviner la combinaison.",
            "",
            "A vous de jouer...",
        };
        QCOMPARE(LignesRegles(), attendu);
    }

    void aProposEnSixLignes()
    {
        const QStringList lignes = LignesApropos();
        QCOMPARE(lignes.size(), 6);
        const QRegularExpression droits(QStringLiteral("^\\S.* - Copyright © \\d{4}(-\\d{4})? \\S.*$"));
        QVERIFY2(droits.match(lignes[0]).hasMatch(), qPrintable(lignes[0]));
        QVERIFY2(droits.match(lignes[1]).hasMatch(), qPrintable(lignes[1]));
        QVERIFY(lignes[0] != lignes[1]);
        QCOMPARE(lignes[2], QString());
        QVERIFY(lignes[3].contains(QStringLiteral("freeware")));
        QCOMPARE(lignes[4], QString());
        QCOMPARE(lignes[5], QStringLiteral("Pour les mises à jour, consultez ma page web."));
    }

    void etatACreation()
    {
        QVERIFY(!f_->isVisible());
        QCOMPARE(f_->windowTitle(), QStringLiteral("A propos..."));
        QVERIFY(f_->Texte->toPlainText().isEmpty());
        QCOMPARE(f_->size(), QSize(314, 301));
        QCOMPARE(f_->minimumSize(), f_->maximumSize());
        QCOMPARE(f_->GoToWeb.Url, QString::fromUtf8(CHROMACODE_URL));
        QCOMPARE(f_->GoToWeb.EMail, QString::fromUtf8(CHROMACODE_EMAIL));
        QCOMPARE(f_->PageWeb->text(), f_->GoToWeb.Url);
        QCOMPARE(f_->EMail->text(), f_->GoToWeb.EMail);
    }

    // The text is built in a hidden window too, and a second fill replaces the first.
    void afficherRemplace()
    {
        f_->Afficher(Titre, LignesRegles(), true);
        f_->Afficher(Titre, LignesRegles(), true);
        QCOMPARE(f_->windowTitle(), Titre);
        QCOMPARE(f_->Texte->document()->blockCount(), 17);
        QCOMPARE(Lignes(f_->Texte), LignesRegles());
        QVERIFY(QTest::qWaitForWindowActive(f_.get()));
        QCOMPARE(f_->Texte->verticalScrollBar()->value(), 0);
    }

    void changerDeTexteEnPlace()
    {
        Montrer(LignesRegles(), true);
        QVERIFY(f_->Texte->verticalScrollBar()->isVisible());
        const QPoint place = f_->pos();
        f_->Afficher(Titre, LignesApropos(), false);
        QCOMPARE(f_->windowTitle(), Titre);
        QCOMPARE(Lignes(f_->Texte), LignesApropos());
        QCOMPARE(f_->Texte->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!f_->Texte->verticalScrollBar()->isVisible());
        QVERIFY(f_->isVisible());
        QCOMPARE(f_->pos(), place);
        f_->Afficher(Titre, LignesRegles(), true);
        QVERIFY(f_->Texte->verticalScrollBar()->isVisible());
    }

    // The About text is meant to be read whole; the rules need their scroll bar.
    void texteTient_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<bool>("barre");
        QTest::addColumn<bool>("tient");
        QTest::newRow("a propos") << LignesApropos() << false << true;
        QTest::newRow("regles") << LignesRegles() << true << false;
    }

    void texteTient()
    {
        QFETCH(QStringList, lignes);
        QFETCH(bool, barre);
        QFETCH(bool, tient);
        Montrer(lignes, barre);
        const qreal hauteur = HauteurTexte(f_->Texte);
        QVERIFY2((hauteur <= f_->Texte->viewport()->height()) == tient,
                 qPrintable(QStringLiteral("%1 px of text in %2 px").arg(hauteur).arg(f_->Texte->viewport()->height())));
        QCOMPARE(f_->Texte->verticalScrollBar()->maximum() == 0, tient);
    }

    // Centring of a frame: integer halves, within the desktop's free area,
    // never above or left of it.
    void coinCentre_data()
    {
        QTest::addColumn<QSize>("cadre");
        QTest::addColumn<QRect>("bureau");
        QTest::addColumn<QPoint>("coin");
        QTest::newRow("board frame under openbox") << QSize(390, 566) << QRect(0, 0, 1280, 1024) << QPoint(445, 229);
        QTest::newRow("odd leftover rounds down") << QSize(315, 302) << QRect(0, 0, 1280, 1024) << QPoint(482, 361);
        QTest::newRow("panel on the left and top") << QSize(316, 322) << QRect(48, 24, 1232, 1000) << QPoint(506, 363);
        QTest::newRow("higher than the desktop") << QSize(390, 566) << QRect(0, 30, 800, 500) << QPoint(205, 30);
        QTest::newRow("wider than the desktop") << QSize(390, 566) << QRect(10, 0, 300, 768) << QPoint(10, 101);
    }

    void coinCentre()
    {
        QFETCH(QSize, cadre);
        QFETCH(QRect, bureau);
        QFETCH(QPoint, coin);
        QCOMPARE(CoinCentre(cadre, bureau), coin);
    }

    void centreALaPremiereFois()
    {
        Montrer();
        const QRect bureau = f_->screen()->availableGeometry();
        const QSize taille = f_->frameGeometry().size();
        const QPoint centre(bureau.left() + qMax(0, (bureau.width() - taille.width()) / 2),
                            bureau.top() + qMax(0, (bureau.height() - taille.height()) / 2));
        QCOMPARE(f_->frameGeometry().topLeft(), centre);
    }

    // Once placed, the window stays where the user left it.
    void placeGardee_data()
    {
        QTest::addColumn<bool>("cacherParOk");
        QTest::newRow("deja visible") << false;
        QTest::newRow("cachee par OK puis remontree") << true;
    }

    void placeGardee()
    {
        QFETCH(bool, cacherParOk);
        Montrer();
        const QPoint ailleurs(37, 41);
        f_->move(ailleurs);
        QTRY_COMPARE(f_->pos(), ailleurs);
        if (cacherParOk) {
            QTest::mouseClick(f_->AProposOk, Qt::LeftButton);
            QVERIFY(!f_->isVisible());
        }
        Montrer(LignesApropos(), false);
        QCOMPARE(f_->pos(), ailleurs);
    }

    // The focus starts on "OK"; Tab goes to the two links and back, Enter
    // opens the focused link, and the next showing starts on "OK" again.
    void focusEtLiens()
    {
        Montrer();
        QCOMPARE(QApplication::focusWidget(), f_->AProposOk);
        QList<QUrl> ouvertes;
        f_->GoToWeb.ouvreur = [&](const QUrl &url) {
            ouvertes << url;
            return true;
        };
        QTest::keyClick(f_->AProposOk, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f_->PageWeb);
        QTest::keyClick(f_->PageWeb, Qt::Key_Return);
        QTest::keyClick(f_->PageWeb, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f_->EMail);
        QTest::keyClick(f_->EMail, Qt::Key_Space);
        QCOMPARE(ouvertes, (QList<QUrl>{QUrl(f_->GoToWeb.Url), QUrl(QStringLiteral("mailto:") + f_->GoToWeb.EMail)}));
        QVERIFY(f_->isVisible());
        QAccessibleInterface *lien = QAccessible::queryAccessibleInterface(f_->EMail);
        QCOMPARE(lien->role(), QAccessible::Link);
        QCOMPARE(lien->text(QAccessible::Name), f_->GoToWeb.EMail);
        lien->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(ouvertes.size(), 3);
        QTest::keyClick(f_->EMail, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f_->AProposOk);
        QTest::keyClick(f_->AProposOk, Qt::Key_Backtab);
        f_->close();
        Montrer();
        QCOMPARE(QApplication::focusWidget(), f_->AProposOk);
    }

    // The rules are said once the window is up, without the marks a screen
    // reader would spell out; the arrows and Page Up and Down read them from
    // "OK" paragraph by paragraph, to the last; Escape still does nothing.
    void lectureEtDefilement()
    {
        QStringList dits;
        connect(f_->findChild<Annonceur *>(), &Annonceur::Dit, this, [&](const QString &t) { dits << t; });
        Montrer();
        QTRY_COMPARE(dits.size(), 1);
        const QString lu = dits[0];
        QVERIFY(lu.startsWith(QStringLiteral("Comment jouer.\nChromacode est un jeu de logique.")));
        for (const char *signe : {"...", "\"", "/", ":", "(", ")", "- "})
            QVERIFY2(!lu.contains(QLatin1String(signe)), signe);
        QScrollBar *barre = f_->Texte->verticalScrollBar();
        QVERIFY(barre->maximum() > 0);
        QCOMPARE(barre->value(), 0);
        const auto touche = [&](Qt::Key cle, int fois) {
            dits.clear();
            for (int i = 0; i < fois; ++i)
                QTest::keyClick(f_->AProposOk, cle);
        };
        // Thirteen paragraphs follow the title; a Down past the last says nothing.
        touche(Qt::Key_Down, 14);
        QCOMPARE(dits.size(), 13);
        QCOMPARE(dits[1], QStringLiteral("En mode Novice, l'ordinateur s'interdit les doublons et les trous dans la "
                                         "combinaison. Autrement dit, la combinaison comporte obligatoirement 4 "
                                         "pions et chacun des pions est de couleur différente."));
        QCOMPARE(dits[2], QStringLiteral("En mode Expert, l'ordinateur s'autorise une combinaison avec 2, voir plus, "
                                         "pions identiques, mais sans trou."));
        QCOMPARE(dits[3], QStringLiteral("Enfin, en mode Commando, toutes les combinaisons sont possibles, pions "
                                         "identiques et ou trous."));
        QCOMPARE(dits[8], QStringLiteral("L'ordinateur vous donne les indications suivantes"));
        QCOMPARE(dits[9], QStringLiteral("1 fiche blanche par couleur trouvée MAIS mal placée."));
        QCOMPARE(dits.last(), QStringLiteral("A vous de jouer"));
        QCOMPARE(barre->value(), barre->maximum());
        touche(Qt::Key_Up, 1);
        QCOMPARE(dits, QStringList{"Vous avez dix essais pour deviner la combinaison."});
        // A page at a time, up to the title and down to the last paragraph.
        touche(Qt::Key_PageUp, 13);
        QVERIFY(dits.size() < 12);
        QCOMPARE(dits.last(), QStringLiteral("Comment jouer"));
        QCOMPARE(barre->value(), 0);
        touche(Qt::Key_PageDown, 13);
        QVERIFY(dits.size() < 12);
        QCOMPARE(dits.last(), QStringLiteral("A vous de jouer"));
        QTest::keyClick(f_->AProposOk, Qt::Key_Escape);
        QVERIFY(f_->isVisible());
        QCOMPARE(QApplication::focusWidget(), f_->AProposOk);
    }

    void clavier_data()
    {
        QTest::addColumn<int>("touche");
        QTest::addColumn<Qt::KeyboardModifiers>("modificateurs");
        QTest::addColumn<bool>("cachee");
        QTest::newRow("Entree") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Entree du pave") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Espace") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Echap") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << false;
        QTest::newRow("Maj+Entree") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Entree") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Alt+Entree") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    }

    void clavier()
    {
        QFETCH(int, touche);
        QFETCH(Qt::KeyboardModifiers, modificateurs);
        QFETCH(bool, cachee);
        Montrer();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(touche), modificateurs);
        QCOMPARE(f_->isVisible(), !cachee);
        QCOMPARE(f_->windowTitle(), Titre);
        QCOMPARE(Lignes(f_->Texte), LignesRegles());
    }

    // The close box asks the window to close; it hides and keeps its contents.
    void fermerCache()
    {
        Montrer(LignesApropos(), false);
        QVERIFY(f_->windowHandle()->close());
        QVERIFY(!f_->isVisible());
        QCOMPARE(f_->windowTitle(), Titre);
        QCOMPARE(Lignes(f_->Texte), LignesApropos());
        Montrer(LignesApropos(), false);
        QVERIFY(f_->isVisible());
    }

    // Each case: the mouse on a link; the recording opener fails, as with no browser.
    void liens_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QString>("geste");
        QTest::addColumn<int>("ouvertures");
        for (const bool mail : {false, true}) {
            const char *nom = mail ? "EMail" : "PageWeb";
            QTest::addRow("%s clic", nom) << mail << "clic" << 1;
            QTest::addRow("%s relache dehors", nom) << mail << "dehors" << 0;
            QTest::addRow("%s double clic", nom) << mail << "double" << 1;
            QTest::addRow("%s clic droit", nom) << mail << "droit" << 0;
            QTest::addRow("%s clic milieu", nom) << mail << "milieu" << 0;
        }
    }

    void liens()
    {
        QFETCH(bool, mail);
        QFETCH(QString, geste);
        QFETCH(int, ouvertures);
        Montrer();
        TLabelLien *lien = mail ? f_->EMail : f_->PageWeb;
        const QUrl attendue = mail ? QUrl(QStringLiteral("mailto:") + f_->GoToWeb.EMail) : QUrl(f_->GoToWeb.Url);
        QList<QUrl> ouvertes;
        bool rougePendantOuverture = true;
        f_->GoToWeb.ouvreur = [&](const QUrl &url) {
            ouvertes << url;
            rougePendantOuverture = rougePendantOuverture && ContientCouleur(lien, Rouge);
            return false;
        };
        const int fenetres = QApplication::topLevelWidgets().size();
        QVERIFY(ContientCouleur(lien, Bleu));

        const Qt::MouseButton bouton = geste == "droit" ? Qt::RightButton
                                     : geste == "milieu" ? Qt::MiddleButton : Qt::LeftButton;
        if (geste == "double") {
            QTest::mouseDClick(lien, bouton);
        } else {
            QTest::mousePress(lien, bouton);
            QVERIFY(ContientCouleur(lien, Rouge));
            QVERIFY(!ContientCouleur(lien, Bleu));
            QVERIFY(ouvertes.isEmpty());
            QPoint relache = lien->rect().center();
            if (geste == "dehors") {
                relache = lien->mapFrom(f_.get(), f_->AProposOk->geometry().center());
                QTest::mouseMove(lien, relache);
            }
            QTest::mouseRelease(lien, bouton, {}, relache);
        }

        QCOMPARE(ouvertes.size(), ouvertures);
        for (const QUrl &url : std::as_const(ouvertes))
            QCOMPARE(url, attendue);
        QVERIFY(rougePendantOuverture);
        QVERIFY(ContientCouleur(lien, Bleu));
        QVERIFY(!ContientCouleur(lien, Rouge));
        QVERIFY(f_->isVisible());
        QCOMPARE(QApplication::topLevelWidgets().size(), fenetres);
    }

    // A left press on the text is a drag that nothing accepts, ended in one of three ways.
    void glisserDansTexte_data()
    {
        QTest::addColumn<QString>("fin");
        QTest::newRow("relache gauche") << "gauche";
        QTest::newRow("bouton droit") << "droit";
        QTest::newRow("Echap") << "echap";
    }

    void glisserDansTexte()
    {
        QFETCH(QString, fin);
        Montrer();
        QWidget *zone = f_->Texte->viewport();
        QCOMPARE(zone->cursor().shape(), Qt::ArrowCursor);
        const int caret = f_->Texte->textCursor().position();
        // The end point lies below the text, where a selecting press would scroll it.
        const QPoint debut(20, 30), arrivee(150, zone->height() + 20);

        QTest::mousePress(zone, Qt::LeftButton, {}, debut);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
        QTest::mouseMove(zone, arrivee);
        QCursor::setPos(zone->mapToGlobal(arrivee));
        QTest::qWait(300);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
        QCOMPARE(f_->Texte->verticalScrollBar()->value(), 0);

        if (fin == "gauche") {
            QTest::mouseRelease(zone, Qt::LeftButton, {}, arrivee);
        } else if (fin == "droit") {
            QTest::mousePress(zone, Qt::RightButton, {}, arrivee);
            QTest::mouseRelease(zone, Qt::RightButton, {}, arrivee);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QVERIFY(!QGuiApplication::overrideCursor());
        if (fin != "gauche") {
            QTest::mouseMove(zone, debut);
            QTest::mouseRelease(zone, Qt::LeftButton, {}, debut);
        }

        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!f_->Texte->textCursor().hasSelection());
        QCOMPARE(f_->Texte->textCursor().position(), caret);
        QCOMPARE(QApplication::focusWidget(), f_->AProposOk);
        QVERIFY(f_->isVisible());
    }

    void doubleClicDansTexte()
    {
        Montrer();
        const int caret = f_->Texte->textCursor().position();
        QTest::mouseDClick(f_->Texte->viewport(), Qt::LeftButton, {}, QPoint(60, 40));
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!f_->Texte->textCursor().hasSelection());
        QCOMPARE(f_->Texte->textCursor().position(), caret);
        QCOMPARE(QApplication::focusWidget(), f_->AProposOk);
    }

    // Dark above light: the separator reads as a groove in the window.
    void separateurGrave()
    {
        const QImage ligne = f_->Panel1->grab().toImage();
        QCOMPARE(ligne.height(), 3);
        const QColor fond = f_->palette().color(QPalette::Window);
        const int x = ligne.width() / 2;
        QVERIFY(ligne.pixelColor(x, 0).lightness() < fond.lightness());
        QVERIFY(ligne.pixelColor(x, 2).lightness() > ligne.pixelColor(x, 0).lightness());
    }

    void liensEntiers()
    {
        for (TLabelLien *lien : {f_->PageWeb, f_->EMail}) {
            QCOMPARE(lien->height(), 13);
            QVERIFY(lien->width() >= lien->fontMetrics().horizontalAdvance(lien->text()));
            QVERIFY(lien->geometry().right() < f_->width());
            QVERIFY(lien->font().underline());
        }
    }
};

QTEST_MAIN(TestInfos)
#include "tst_infos.moc"
