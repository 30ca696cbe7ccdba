// A picture of the whole board in play, to judge the art by eye: two boards
// side by side, the left one with its cover, the right one with the code shown.

#include "art.h"
#include "geometrie.h"

#include <QPainter>

namespace chromacode::art {

namespace g = chromacode::geometrie;

namespace {

// Draws the rectangle source of image without the pixels of its key colour,
// the colour of its bottom-left pixel, as the game does.
void dessinerTransparent(QImage &cible, QPoint position, const QImage &image, QRect source)
{
    const QRgb clef = image.pixel(source.left(), source.bottom());
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb c = image.pixel(source.x() + x, source.y() + y);
            const QPoint p = position + QPoint(x, y);
            if (c != clef && cible.rect().contains(p))
                cible.setPixel(p, c);
        }
}

QRect enPixels(g::Rect r, int n) { return QRect(r.x * n, r.y * n, r.w * n, r.h * n); }

} // namespace

QImage dessinerApercu(int n)
{
    const Plateau plateau = dessinerPlateau(n);
    const QImage planche = dessinerPlanche(n);
    const QImage capot = dessinerCapot(n);
    const int marge = 4 * n, largeur = g::PlateauHaut.w * n, hauteur = (g::PlateauHaut.h + g::PlateauBas.h) * n;
    QImage apercu(3 * marge + 2 * largeur, 2 * marge + hauteur, QImage::Format_RGB32);
    apercu.fill(qRgb(239, 239, 239));

    // Some tries: colours of each row, 6 for an empty hole, and the answers.
    const int essais[][4] = {{0, 1, 2, 3}, {4, 5, 0, 1}, {2, 2, 3, 3}, {5, 4, 1, 0}, {3, 6, 0, 5}};
    const char *reponses[] = {"2100", "1110", "2200", "2221", "12"};
    const int code[4] = {3, 4, 1, 0};
    for (int cote = 0; cote < 2; ++cote) {
        const QPoint origine(marge + cote * (largeur + marge), marge);
        QImage haut = plateau.haut, bas = plateau.bas;
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 4; ++c)
                if (essais[r][c] < 6) {
                    const auto p = g::PositionPion(c, r);
                    dessinerTransparent(bas, QPoint(p.x, p.y) * n, planche, enPixels(g::SourcePion(essais[r][c]), n));
                }
            for (int k = 1; reponses[r][k - 1]; ++k) {
                const char a = reponses[r][k - 1];
                if (a == '0')
                    continue;
                const auto p = g::PositionFiche(k, r);
                const auto source = a == '2' ? g::SourceFicheNoire : g::SourceFicheBlanche;
                dessinerTransparent(bas, QPoint(p.x, p.y) * n, planche, enPixels(source, n));
            }
        }
        for (int k = 1; k <= 4; ++k) {
            const auto p = g::PositionCode(k);
            dessinerTransparent(haut, QPoint(p.x, p.y) * n, planche, enPixels(g::SourcePion(code[k - 1]), n));
        }
        if (cote == 0)
            dessinerTransparent(haut, QPoint(g::PositionCapot.x, g::PositionCapot.y) * n, capot, capot.rect());
        QPainter p(&apercu);
        p.drawImage(origine, haut);
        p.drawImage(origine + QPoint(0, g::PlateauHaut.h * n), bas);
    }
    return apercu;
}

} // namespace chromacode::art
