// The pictures the build drew, checked against the board geometry and the
// rules of key-colour transparency.

#include "geometrie.h"
#include "luminance.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>
#include <climits>
#include <cmath>

namespace g = chromacode::geometrie;

namespace {

constexpr QRgb ClefPlanche = qRgb(12, 207, 255);
constexpr QRgb ClefCarre = qRgb(0, 255, 255);
constexpr QRgb ClefCapot = qRgb(54, 165, 255);

QString chemin(const QString &nom, int n)
{
    const QString suffixe = n == 1 ? QString() : QStringLiteral("@%1x").arg(n);
    return QStringLiteral(ART_DIR "/") + nom + suffixe + ".png";
}

QImage image(const QString &nom, int n) { return QImage(chemin(nom, n)).convertToFormat(QImage::Format_RGB32); }

QRect enPixels(g::Rect r, int n) { return QRect(r.x * n, r.y * n, r.w * n, r.h * n); }
QRect enPixels(g::Point p, int taille, int n) { return QRect(p.x * n, p.y * n, taille * n, taille * n); }

int somme(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

// The pixels of a sprite that are drawn: all but the key colour.
QSet<QPoint> contour(const QImage &planche, QRect source)
{
    QSet<QPoint> points;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (planche.pixel(source.x() + x, source.y() + y) != ClefPlanche)
                points.insert(QPoint(x, y));
    return points;
}

// The bottom of a hole: the darkest pixels of the window, all but the
// smoothed edge.
struct Fond {
    double x = 0, y = 0;
    QList<QPoint> pixels;
};
Fond fondDuTrou(const QImage &im, QRect fenetre)
{
    int minimum = INT_MAX;
    for (int y = fenetre.top(); y <= fenetre.bottom(); ++y)
        for (int x = fenetre.left(); x <= fenetre.right(); ++x)
            minimum = std::min(minimum, somme(im.pixel(x, y)));
    Fond f;
    for (int y = fenetre.top(); y <= fenetre.bottom(); ++y)
        for (int x = fenetre.left(); x <= fenetre.right(); ++x)
            if (somme(im.pixel(x, y)) <= minimum + 24) {
                f.pixels.append(QPoint(x, y));
                f.x += x;
                f.y += y;
            }
    f.x /= f.pixels.size();
    f.y /= f.pixels.size();
    return f;
}

// Checks that a hole lies 1 to 2 px up and left of the centre of the sprite
// drawn over it, is about diametre across, and is hidden by the sprite.
void verifierTrou(const QImage &plateau, const QImage &planche, QRect sprite, QRect source, double diametre,
                  int n, const QString &nom)
{
    const Fond f = fondDuTrou(plateau, sprite);
    const double cx = sprite.x() + (sprite.width() - 1) / 2.0, cy = sprite.y() + (sprite.height() - 1) / 2.0;
    const double dx = (cx - f.x) / n, dy = (cy - f.y) / n;
    QVERIFY2(dx >= 0.95 && dx <= 2.05 && dy >= 0.95 && dy <= 2.05,
             qPrintable(QStringLiteral("%1: hole %2, %3 px up-left of the sprite centre").arg(nom).arg(dy).arg(dx)));
    const double largeur = 2 * std::sqrt(f.pixels.size() / M_PI) / n;
    QVERIFY2(std::abs(largeur - diametre) <= 1.6,
             qPrintable(QStringLiteral("%1: dark centre %2 px across").arg(nom).arg(largeur)));
    for (const QPoint &p : f.pixels)
        QVERIFY2(planche.pixel(source.topLeft() + p - sprite.topLeft()) != ClefPlanche,
                 qPrintable(QStringLiteral("%1: the sprite leaves the hole's pixel %2, %3 visible").arg(nom).arg(p.x()).arg(p.y())));
}

void echelles()
{
    QTest::addColumn<int>("n");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
    QTest::newRow("3x") << 3;
}

} // namespace

class TestImages : public QObject {
    Q_OBJECT

private slots:
    void tailles_data();
    void tailles();
    void clefsEnBasAGauche_data() { echelles(); }
    void clefsEnBasAGauche();
    void plancheSansFrange_data() { echelles(); }
    void plancheSansFrange();
    void pionsDeMemeContour_data() { echelles(); }
    void pionsDeMemeContour();
    void fichesSansRecouvrement_data() { echelles(); }
    void fichesSansRecouvrement();
    void ficheNoireSeDetache_data() { echelles(); }
    void ficheNoireSeDetache();
    void carreRouge_data() { echelles(); }
    void carreRouge();
    void coinsDuCapot_data() { echelles(); }
    void coinsDuCapot();
    void trousSousLesPions_data() { echelles(); }
    void trousSousLesPions();
    void bordNoir_data() { echelles(); }
    void bordNoir();
    void plateauSansRaccord_data() { echelles(); }
    void plateauSansRaccord();
    void teintesDuBois();
    void icones_data();
    void icones();
    void iconeVectorielle();
};

void TestImages::tailles_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<int>("n");
    QTest::addColumn<QSize>("taille");
    const struct {
        const char *nom;
        QSize taille;
    } images[] = {{"plateau-haut", {273, 76}}, {"plateau-bas", {273, 444}}, {"planche", {203, 24}},
                  {"carre-rouge", {30, 30}},   {"capot", {136, 53}}};
    for (const auto &i : images)
        for (int n = 1; n <= 3; ++n)
            QTest::addRow("%s %dx", i.nom, n) << QString::fromLatin1(i.nom) << n << i.taille * n;
    for (int t : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("icone-%d", t) << QStringLiteral("icone-%1").arg(t) << 1 << QSize(t, t);
}

void TestImages::tailles()
{
    QFETCH(QString, nom);
    QFETCH(int, n);
    QFETCH(QSize, taille);
    QCOMPARE(QImage(chemin(nom, n)).size(), taille);
}

void TestImages::clefsEnBasAGauche()
{
    QFETCH(int, n);
    const QImage planche = image("planche", n);
    QCOMPARE(planche.pixel(0, planche.height() - 1), ClefPlanche);
    // Each sprite is made transparent on its own, by its own bottom-left pixel.
    for (int i = 0; i < 6; ++i) {
        const QRect r = enPixels(g::SourcePion(i), n);
        QCOMPARE(planche.pixel(r.left(), r.bottom()), ClefPlanche);
    }
    for (const auto &r : {g::SourceFicheBlanche, g::SourceFicheNoire})
        QCOMPARE(planche.pixel(r.x * n, (r.y + r.h) * n - 1), ClefPlanche);
    const QImage carre = image("carre-rouge", n);
    QCOMPARE(carre.pixel(0, carre.height() - 1), ClefCarre);
    const QImage capot = image("capot", n);
    QCOMPARE(capot.pixel(0, capot.height() - 1), ClefCapot);
}

void TestImages::plancheSansFrange()
{
    QFETCH(int, n);
    const QImage planche = image("planche", n);
    QRegion sprites;
    for (int i = 0; i < 6; ++i)
        sprites += enPixels(g::SourcePion(i), n);
    sprites += enPixels(g::SourceFicheBlanche, n);
    sprites += enPixels(g::SourceFicheNoire, n);
    for (int y = 0; y < planche.height(); ++y)
        for (int x = 0; x < planche.width(); ++x) {
            const QRgb c = planche.pixel(x, y);
            if (c == ClefPlanche)
                continue;
            QVERIFY2(sprites.contains(QPoint(x, y)), qPrintable(QStringLiteral("art outside the sprites at %1, %2").arg(x).arg(y)));
            // A pixel mixed with the key would leave a light-blue fringe once the key is removed.
            const int ecart = std::max({std::abs(qRed(c) - 12), std::abs(qGreen(c) - 207), std::abs(qBlue(c) - 255)});
            QVERIFY2(ecart >= 40, qPrintable(QStringLiteral("pixel %1, %2 is near the key colour").arg(x).arg(y)));
        }
}

void TestImages::pionsDeMemeContour()
{
    QFETCH(int, n);
    const QImage planche = image("planche", n);
    const QSet<QPoint> reference = contour(planche, enPixels(g::SourcePion(0), n));
    QRect boite;
    for (const QPoint &p : reference)
        boite |= QRect(p, QSize(1, 1));
    QVERIFY2(boite.width() >= 21 * n && boite.width() <= 23 * n, qPrintable(QString::number(boite.width())));
    QVERIFY2(boite.height() >= 21 * n && boite.height() <= 23 * n, qPrintable(QString::number(boite.height())));
    for (int i = 1; i < 6; ++i)
        QVERIFY2(contour(planche, enPixels(g::SourcePion(i), n)) == reference, qPrintable(QString::number(i)));
    // Every pixel of the ball's disc is drawn: a peg over another hides it.
    const double r = 10.0 * n, c = 11.5 * n;
    for (int y = 0; y < 24 * n; ++y)
        for (int x = 0; x < 24 * n; ++x)
            if (std::hypot(x + 0.5 - c, y + 0.5 - c) < r)
                QVERIFY(reference.contains(QPoint(x, y)));
}

void TestImages::fichesSansRecouvrement()
{
    QFETCH(int, n);
    const QImage planche = image("planche", n);
    const QRect blanche = enPixels(g::SourceFicheBlanche, n), noire = enPixels(g::SourceFicheNoire, n);
    const QSet<QPoint> forme = contour(planche, blanche);
    QCOMPARE(contour(planche, noire), forme);
    QRect boite;
    for (const QPoint &p : forme)
        boite |= QRect(p, QSize(1, 1));
    QVERIFY2(std::abs(boite.width() - 16 * n) <= n && std::abs(boite.height() - 16 * n) <= n,
             qPrintable(QStringLiteral("%1 x %2").arg(boite.width()).arg(boite.height())));

    // Draw the four slots of a row, white and black in turn, and check that
    // every drawn pixel of every key peg is still visible afterwards.
    const int r = 4;
    QImage rangee(100 * n, g::HauteurPlateauBas * n, QImage::Format_RGB32);
    rangee.fill(Qt::darkGray);
    QRect sources[5];
    for (int k = 1; k <= 4; ++k) {
        sources[k] = k % 2 ? blanche : noire;
        const QPoint o = QPoint(g::PositionFiche(k, r).x, g::PositionFiche(k, r).y) * n;
        for (const QPoint &p : forme)
            rangee.setPixel(o + p, planche.pixel(sources[k].topLeft() + p));
    }
    for (int k = 1; k <= 4; ++k) {
        const QPoint o = QPoint(g::PositionFiche(k, r).x, g::PositionFiche(k, r).y) * n;
        for (const QPoint &p : forme)
            QVERIFY2(rangee.pixel(o + p) == planche.pixel(sources[k].topLeft() + p),
                     qPrintable(QStringLiteral("key peg %1 is covered at %2, %3").arg(k).arg(p.x()).arg(p.y())));
    }
}

// On every row the black key peg stays black, darker in its body than the
// empty hole and the wood it covers, while its highlight is lighter than the
// lightest of that wood: it reads as a peg, not as a hole.
void TestImages::ficheNoireSeDetache()
{
    namespace l = chromacode::luminance;
    QFETCH(int, n);
    const QImage planche = image("planche", n), plateau = image("plateau-bas", n);
    const QRect source = l::SourceFicheNoire(n);
    const QList<QPoint> fiche = l::Dessines(planche, source);
    const double corps = l::Mediane(planche, source.topLeft(), fiche);
    const double eclat = l::Eclat(planche, source.topLeft(), fiche);
    for (int r = 0; r < 10; ++r)
        for (int k = 1; k <= 4; ++k) {
            const QPoint fente = l::Fente(k, r, n);
            const double trou = l::Mediane(plateau, fente, fiche), bois = l::Eclat(plateau, fente, fiche);
            const QString ou = QStringLiteral("row %1, slot %2: ").arg(r).arg(k);
            QVERIFY2(l::Rapport(corps, trou) <= 0.75,
                     qPrintable(ou + QStringLiteral("body %1 against %2").arg(corps).arg(trou)));
            QVERIFY2(l::Rapport(eclat, bois) >= 1.3,
                     qPrintable(ou + QStringLiteral("highlight %1 against %2").arg(eclat).arg(bois)));
        }
}

void TestImages::carreRouge()
{
    QFETCH(int, n);
    const QImage carre = image("carre-rouge", n);
    QCOMPARE(carre.size(), QSize(30 * n, 30 * n));
    auto rouge = [](int x, int y) {
        auto dans = [x](std::initializer_list<std::pair<int, int>> plages) {
            for (auto [a, b] : plages)
                if (x >= a && x <= b)
                    return true;
            return false;
        };
        if (y == 0 || y == 29)
            return dans({{2, 27}});
        if (y == 1 || y == 28)
            return dans({{1, 28}});
        if (y == 2 || y == 27)
            return dans({{0, 2}, {27, 29}});
        return dans({{0, 1}, {28, 29}});
    };
    for (int y = 0; y < 30 * n; ++y)
        for (int x = 0; x < 30 * n; ++x)
            QVERIFY2(carre.pixel(x, y) == (rouge(x / n, y / n) ? qRgb(255, 0, 0) : ClefCarre),
                     qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
}

void TestImages::coinsDuCapot()
{
    QFETCH(int, n);
    const QImage capot = image("capot", n);
    const int l = capot.width(), h = capot.height(), coin = 6 * n;
    int parCoin[4] = {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
            if (capot.pixel(x, y) != ClefCapot)
                continue;
            const bool gauche = x < coin, droite = x >= l - coin, haut = y < coin, bas = y >= h - coin;
            QVERIFY2((gauche || droite) && (haut || bas), qPrintable(QStringLiteral("key colour at %1, %2").arg(x).arg(y)));
            ++parCoin[(droite ? 1 : 0) + (bas ? 2 : 0)];
        }
    for (int c : parCoin)
        QCOMPARE(c, parCoin[0]);
    if (n == 1)
        QCOMPARE(parCoin[0], 8);
    else
        QVERIFY(std::abs(parCoin[0] - 7.7 * n * n) <= 2 * n);

    // Drawn at its place on the upper board, the cover hides the four code slots.
    const QRect place(QPoint(g::PositionCapot.x, g::PositionCapot.y) * n, capot.size());
    for (int k = 1; k <= 4; ++k) {
        const QRect emplacement = enPixels(g::PositionCode(k), g::TaillePion, n);
        QVERIFY(place.contains(emplacement));
        for (int y = emplacement.top(); y <= emplacement.bottom(); ++y)
            for (int x = emplacement.left(); x <= emplacement.right(); ++x)
                QVERIFY(capot.pixel(QPoint(x, y) - place.topLeft()) != ClefCapot);
    }
}

void TestImages::trousSousLesPions()
{
    QFETCH(int, n);
    const QImage bas = image("plateau-bas", n), haut = image("plateau-haut", n), planche = image("planche", n);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 4; ++c)
            verifierTrou(bas, planche, enPixels(g::PositionPion(c, r), g::TaillePion, n), enPixels(g::SourcePion(0), n),
                         12.5, n, QStringLiteral("hole %1 of row %2").arg(c).arg(r));
        for (int k = 1; k <= 4; ++k)
            verifierTrou(bas, planche, enPixels(g::PositionFiche(k, r), g::TailleFiche, n),
                         enPixels(g::SourceFicheBlanche, n), 5.5, n, QStringLiteral("key hole %1 of row %2").arg(k).arg(r));
        // The holes lie in their cells; the key-peg holes left of them all.
        QVERIFY(enPixels(g::RectangleCase(0, r), n).contains(enPixels(g::PositionPion(0, r), g::TaillePion, n)));
        QVERIFY(enPixels(g::PositionFiche(4, r), g::TailleFiche, n).right() < g::GaucheTrous * n);
    }
    for (int k = 1; k <= 4; ++k)
        verifierTrou(haut, planche, enPixels(g::PositionCode(k), g::TaillePion, n), enPixels(g::SourcePion(0), n),
                     12.5, n, QStringLiteral("code slot %1").arg(k));
}

void TestImages::bordNoir()
{
    QFETCH(int, n);
    const QImage haut = image("plateau-haut", n), bas = image("plateau-bas", n);
    const QRgb noir = qRgb(0, 0, 0);
    auto colonneNoire = [noir](const QImage &im, int x) {
        for (int y = 0; y < im.height(); ++y)
            if (im.pixel(x, y) != noir)
                return false;
        return true;
    };
    auto ligneNoire = [noir](const QImage &im, int y) {
        for (int x = 0; x < im.width(); ++x)
            if (im.pixel(x, y) != noir)
                return false;
        return true;
    };
    const int w = haut.width();
    for (const QImage *im : {&haut, &bas}) {
        // 1 px on the left, 2 px on the right, and no wider.
        for (int i = 0; i < n; ++i)
            QVERIFY(colonneNoire(*im, i));
        QVERIFY(!colonneNoire(*im, n));
        for (int i = 1; i <= 2 * n; ++i)
            QVERIFY(colonneNoire(*im, w - i));
        QVERIFY(!colonneNoire(*im, w - 2 * n - 1));
    }
    for (int i = 0; i < n; ++i)
        QVERIFY(ligneNoire(haut, i));
    QVERIFY(!ligneNoire(haut, n));
    for (int i = 1; i <= 2 * n; ++i)
        QVERIFY(ligneNoire(bas, bas.height() - i));
    QVERIFY(!ligneNoire(bas, bas.height() - 2 * n - 1));
    // The board goes on from one picture to the other: no black line between.
    QVERIFY(!ligneNoire(haut, haut.height() - 1));
    QVERIFY(!ligneNoire(bas, 0));
}

void TestImages::plateauSansRaccord()
{
    QFETCH(int, n);
    const QImage haut = image("plateau-haut", n), bas = image("plateau-bas", n);
    auto ecart = [n](const QImage &a, int ya, const QImage &b, int yb) {
        double s = 0;
        int compte = 0;
        for (int x = 4 * n; x < a.width() - 4 * n; ++x, ++compte) {
            const QRgb p = a.pixel(x, ya), q = b.pixel(x, yb);
            s += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
        return s / compte;
    };
    const int h = haut.height();
    const double voisins = (ecart(haut, h - 3, haut, h - 2) + ecart(haut, h - 2, haut, h - 1) + ecart(bas, 0, bas, 1)
                            + ecart(bas, 1, bas, 2)) / 4;
    const double raccord = ecart(haut, h - 1, bas, 0);
    QVERIFY2(raccord <= 1.5 * voisins + 2, qPrintable(QStringLiteral("seam %1, rows nearby %2").arg(raccord).arg(voisins)));
}

void TestImages::teintesDuBois()
{
    auto moyenne = [](const QImage &im, QRect r) {
        double s[3] = {};
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb c = im.pixel(x, y);
                s[0] += qRed(c), s[1] += qGreen(c), s[2] += qBlue(c);
            }
        const double k = 1.0 / (r.width() * r.height());
        return std::array<double, 3>{s[0] * k, s[1] * k, s[2] * k};
    };
    auto proche = [](std::array<double, 3> m, std::array<double, 3> attendu, double tolerance) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(m[i] - attendu[i]) > tolerance * attendu[i])
                return false;
        return true;
    };
    const QImage haut = image("plateau-haut", 1), bas = image("plateau-bas", 1);
    const auto h = moyenne(haut, haut.rect());
    QVERIFY2(proche(h, {182, 91, 43}, 0.15), qPrintable(QStringLiteral("%1 %2 %3").arg(h[0]).arg(h[1]).arg(h[2])));
    const auto dessus = moyenne(bas, QRect(1, 0, 270, 40));
    QVERIFY2(proche(dessus, {153, 75, 36}, 0.15), qPrintable(QStringLiteral("%1 %2 %3").arg(dessus[0]).arg(dessus[1]).arg(dessus[2])));
    const auto dessous = moyenne(bas, QRect(1, 402, 270, 40));
    QVERIFY2(proche(dessous, {88, 46, 25}, 0.15), qPrintable(QStringLiteral("%1 %2 %3").arg(dessous[0]).arg(dessous[1]).arg(dessous[2])));
}

void TestImages::icones_data()
{
    QTest::addColumn<int>("taille");
    for (int t : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", t) << t;
}

void TestImages::icones()
{
    QFETCH(int, taille);
    const QImage icone = QImage(chemin(QStringLiteral("icone-%1").arg(taille), 1)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icone.size(), QSize(taille, taille));
    QSet<QRgb> couleurs;
    int opaques = 0;
    for (int y = 0; y < taille; ++y)
        for (int x = 0; x < taille; ++x) {
            const QRgb c = icone.pixel(x, y);
            couleurs.insert(c);
            if (qAlpha(c) == 0)
                continue;
            opaques += qAlpha(c) == 255;
            QVERIFY2(std::abs(qRed(c) - qGreen(c)) <= 2 && std::abs(qGreen(c) - qBlue(c)) <= 2,
                     qPrintable(QStringLiteral("not grey at %1, %2").arg(x).arg(y)));
        }
    for (QPoint coin : {QPoint(0, 0), QPoint(taille - 1, 0), QPoint(0, taille - 1), QPoint(taille - 1, taille - 1)})
        QCOMPARE(qAlpha(icone.pixel(coin)), 0);
    QVERIFY2(opaques >= taille * taille * 35 / 100, qPrintable(QString::number(opaques)));
    if (taille == 32)
        QVERIFY2(couleurs.size() <= 16, qPrintable(QString::number(couleurs.size())));
}

void TestImages::iconeVectorielle()
{
    QFile f(QStringLiteral(ART_DIR "/icone.svg"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    int chemins = 0;
    bool racine = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        racine |= xml.name() == QLatin1String("svg") && xml.attributes().value("viewBox") == QLatin1String("0 0 256 256");
        chemins += xml.name() == QLatin1String("path");
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(racine);
    QVERIFY(chemins >= 3);
}

QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
