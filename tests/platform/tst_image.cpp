// A picture control shows what it holds: the picture and its draws, painted
// draw by draw at the screen's factor or as one picture at another, are the
// pixels of the same draws made in one bitmap, whatever part is repainted;
// draws hidden under opaque ones leave nothing behind.
#include "image.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

#include <functional>

using namespace chromacode;

namespace {

constexpr int Largeur = 60;
constexpr int Hauteur = 50;

int FacteurEcran()
{
    return qMax(1, qRound(QGuiApplication::primaryScreen()->devicePixelRatio()));
}

// A picture with something different in every band, so that a piece drawn
// from the wrong place shows.
TBitmap Motif(int w, int h, int graine)
{
    TBitmap b(w, h, FacteurEcran());
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 4)
            b.FillRect(QRect(x, y, 4, 3), QColor((x * 7 + graine) % 256, (y * 11 + graine) % 256, (x + y + graine) % 256));
    return b;
}

// A 12 x 12 sprite whose key colour (its bottom-left pixel) rings a square.
TBitmap Sprite(const QColor &couleur, bool transparent)
{
    TBitmap b(12, 12, FacteurEcran());
    b.FillRect(QRect(0, 0, 12, 12), QColor(255, 0, 255));
    b.FillRect(QRect(3, 2, 6, 8), couleur);
    b.SetTransparent(transparent);
    return b;
}

struct Sources
{
    TBitmap fond = Motif(Largeur, Hauteur, 0);
    TBitmap propre = Motif(Largeur, Hauteur, 0);   // what a clear copies back
    TBitmap autre = Motif(Largeur, Hauteur, 90);   // another whole picture
    TBitmap rouge = Sprite(Qt::red, true);
    TBitmap vert = Sprite(Qt::green, true);
    TBitmap plein = Sprite(Qt::blue, false);
};

// One draw, made on the control or on a bitmap alike.
struct Trace
{
    const TBitmap Sources::*source;
    QRect destination;
    QRect origine; // empty: a draw at the destination's corner
};
using Traces = QList<Trace>;

template <typename Cible>
void Tracer(Cible &cible, const Sources &s, const Traces &traces)
{
    for (const Trace &t : traces) {
        if (t.origine.isNull())
            cible.Draw(t.destination.x(), t.destination.y(), s.*(t.source));
        else
            cible.CopyRect(t.destination, s.*(t.source), t.origine);
    }
}

QImage EnRgb(const QImage &image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    rgb.setDevicePixelRatio(1);
    return rgb;
}

} // namespace

Q_DECLARE_METATYPE(Traces)

class TestImage : public QObject
{
    Q_OBJECT

private slots:
    void memesPixels_data()
    {
        QTest::addColumn<Traces>("traces");
        const QRect cellule(10, 8, 16, 16);
        QTest::newRow("sprites, overlapping") << Traces{{&Sources::rouge, {5, 5, 12, 12}, {}},
                                                        {&Sources::plein, {20, 10, 12, 12}, {}},
                                                        {&Sources::vert, {26, 14, 12, 12}, {}}};
        QTest::newRow("cell cleared, then a sprite across its edge")
            << Traces{{&Sources::rouge, {12, 10, 12, 12}, {}},
                      {&Sources::vert, {20, 12, 12, 12}, {}},
                      {&Sources::propre, cellule, cellule},
                      {&Sources::plein, {18, 18, 12, 12}, {}}};
        QTest::newRow("a copy from elsewhere in the source")
            << Traces{{&Sources::rouge, {2, 2, 12, 12}, {}}, {&Sources::autre, {0, 0, 20, 20}, {30, 20, 20, 20}}};
        QTest::newRow("a copy running off the source hides only what it reaches")
            << Traces{{&Sources::rouge, {2, 2, 12, 12}, {}}, {&Sources::autre, {0, 0, 20, 20}, {50, 40, 20, 20}}};
        QTest::newRow("a whole picture, then sprites")
            << Traces{{&Sources::rouge, {5, 5, 12, 12}, {}},
                      {&Sources::autre, {0, 0, Largeur, Hauteur}, {}},
                      {&Sources::vert, {40, 30, 12, 12}, {}},
                      {&Sources::plein, {-4, -4, 12, 12}, {}}};
        QTest::newRow("the same cell put and cleared again and again")
            << Traces{{&Sources::rouge, {10, 8, 12, 12}, {}}, {&Sources::propre, cellule, cellule},
                      {&Sources::vert, {10, 8, 12, 12}, {}},  {&Sources::propre, cellule, cellule},
                      {&Sources::plein, {10, 8, 12, 12}, {}}, {&Sources::rouge, {11, 9, 12, 12}, {}}};
    }

    void memesPixels()
    {
        QFETCH(Traces, traces);
        const Sources s;
        TImage image;
        image.resize(Largeur, Hauteur);
        image.SetPicture(s.fond);
        Tracer(image, s, traces);
        TBitmap attendu = s.fond;
        Tracer(attendu, s, traces);

        QCOMPARE(EnRgb(image.Picture().Image()), EnRgb(attendu.Image()));
        // Painted whole, and one part alone, as a repaint after a draw is.
        const int f = FacteurEcran();
        if (image.devicePixelRatioF() != f)
            return; // a fractional screen scales the picture: drawn from the same composed bitmap
        QCOMPARE(EnRgb(image.grab().toImage()), EnRgb(attendu.Image()));
        const QRect partie(8, 6, 25, 21);
        QCOMPARE(EnRgb(image.grab(partie).toImage()),
                 EnRgb(attendu.Image().copy(partie.x() * f, partie.y() * f, partie.width() * f, partie.height() * f)));
    }

    // The draws laid again over a new base, from their sources as they are now.
    void rejoue()
    {
        Sources s;
        TImage image;
        image.resize(Largeur, Hauteur);
        image.SetPicture(s.fond);
        const QRect cellule(4, 4, 20, 20);
        const Traces traces{{&Sources::rouge, {6, 6, 12, 12}, {}}, {&Sources::propre, cellule, cellule},
                            {&Sources::vert, {30, 20, 12, 12}, {}}};
        Tracer(image, s, traces);
        s.vert = Sprite(Qt::yellow, true);
        s.propre = Motif(Largeur, Hauteur, 40);
        const TBitmap base = Motif(Largeur, Hauteur, 200);
        image.Rejouer(base);
        TBitmap attendu = base;
        Tracer(attendu, s, traces);
        QCOMPARE(EnRgb(image.Picture().Image()), EnRgb(attendu.Image()));
        if (image.devicePixelRatioF() == FacteurEcran())
            QCOMPARE(EnRgb(image.grab().toImage()), EnRgb(attendu.Image()));
    }
};

QTEST_MAIN(TestImage)
#include "tst_image.moc"
