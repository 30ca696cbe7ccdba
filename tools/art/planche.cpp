// The sprite sheet (six glossy code pegs and two key pegs) and the red square.
// Sprites are drawn with a key colour, so each pixel is either exactly the key
// or wholly art: edges are smoothed against the dark rim, never the key.

#include "art.h"
#include "bruit.h"
#include "geometrie.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace chromacode::art {

namespace g = chromacode::geometrie;

namespace {

constexpr int S = 4;  // subsamples per axis and pixel

struct Disque {
    double cx, cy, r;
    bool Contient(double x, double y) const { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; }
};

// The code peg: a ball slightly up-left of the cell's centre and the shadow it
// casts to the lower right. Pixels 1..22 of the 24 x 24 cell.
constexpr Disque Boule{11.5, 11.5, 10.6};
constexpr Disque OmbreBoule{12.4, 12.4, 10.5};
// The key peg: a disc over pixels 1..16 of the 18 x 18 cell.
constexpr Disque Fiche{9.0, 9.0, 8.0};

struct Teintes {
    Couleur sombre, moyen, vif, clair;
};

// Colour index order: blue, yellow, red, violet, green, white.
constexpr std::array<Teintes, 6> TeintesPions{{
    {{4, 32, 78}, {12, 150, 180}, {12, 149, 255}, {120, 205, 255}},
    {{140, 96, 4}, {233, 207, 12}, {255, 231, 12}, {255, 248, 150}},
    {{96, 4, 6}, {207, 12, 12}, {233, 12, 12}, {255, 110, 100}},
    {{4, 1, 6}, {16, 4, 20}, {28, 8, 36}, {60, 30, 80}},
    {{24, 60, 4}, {77, 150, 12}, {117, 233, 12}, {190, 255, 120}},
    {{118, 118, 150}, {233, 233, 255}, {255, 255, 255}, {255, 255, 255}},
}};

Couleur rampe(const Teintes &t, double e)
{
    if (e < 0.45)
        return melange(t.sombre, t.moyen, e / 0.45);
    if (e < 0.8)
        return melange(t.moyen, t.vif, (e - 0.45) / 0.35);
    return melange(t.vif, t.clair, (e - 0.8) / 0.2 * 0.5);
}

// Colour of the ball at a point of the cell (logical pixels).
Couleur boule(int i, double x, double y)
{
    const Teintes &t = TeintesPions[i];
    const double dx = (x - Boule.cx) / Boule.r, dy = (y - Boule.cy) / Boule.r;
    const double nz = std::sqrt(std::max(0.0, 1 - dx * dx - dy * dy));
    // Light from the upper left, in front.
    constexpr double lx = -0.45, ly = -0.55, lz = 0.70;
    const double diffus = std::max(0.0, dx * lx + dy * ly + nz * lz);
    Couleur c = rampe(t, diffus);
    if (i == 3) {
        // Violet: nearly black, speckled with violet and dark red.
        const double a = alea(int(std::floor(x * 1.4)), int(std::floor(y * 1.4)), 31);
        const Couleur tache = a < 0.22 ? Couleur{77, 12, 117} : a < 0.34 ? Couleur{77, 12, 12} : c;
        c = melange(c, tache, std::min(1.0, 0.35 + diffus));
    }
    // Light thrown back by the board on the lower right.
    const double retour = std::max(0.0, dx * 0.55 + dy * 0.6 - nz * 0.2);
    c = melange(c, t.moyen, 0.35 * retour * retour);
    // Dark rim at the edge, stronger away from the light.
    const double bord = std::pow(1 - nz, 2.5);
    c = melange(c, t.sombre, std::min(1.0, bord * (0.6 + 0.6 * (dx + dy > 0))));
    // Glossy highlight: a sharp spot and a soft sheen around it.
    const double hx = lx, hy = ly, hz = lz + 1.0, hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double ndoth = std::max(0.0, (dx * hx + dy * hy + nz * hz) / hn);
    const double reflet = std::pow(ndoth, 60) + 0.25 * std::pow(ndoth, 8);
    return melange(c, Couleur{255, 255, 255}, std::min(1.0, reflet));
}

Couleur bordBoule(int i) { return fois(TeintesPions[i].sombre, 0.7); }
constexpr Couleur OmbrePortee{22, 12, 8};

// The white key peg seen from above: a flat ring around a shallow hollow.
Couleur ficheBlanche(double x, double y)
{
    const double dx = (x - Fiche.cx) / Fiche.r, dy = (y - Fiche.cy) / Fiche.r;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double creux = 0.42;
    const Couleur ombre{130, 130, 140}, lumiere{255, 255, 255};
    // How much the surface faces the light: the rounded outer edge and the
    // inner wall of the hollow face opposite ways.
    double pente = 0;
    if (d > 0.72)
        pente = -(dx + dy) / std::max(d, 1e-6) * (d - 0.72) / 0.28;
    else if (d < creux + 0.12 && d > creux - 0.12)
        pente = (dx + dy) / std::max(d, 1e-6) * (1 - std::abs(d - creux) / 0.12);
    Couleur c = d < creux ? Couleur{168, 168, 178} : Couleur{246, 246, 250};
    if (pente > 0)
        c = melange(c, lumiere, std::min(1.0, pente * 0.8));
    else
        c = melange(c, ombre, std::min(1.0, -pente * 0.9));
    // A soft shine on the upper left of the ring.
    const double brillance = std::max(0.0, 1 - std::hypot(dx + 0.45, dy + 0.45) / 0.35);
    return melange(c, lumiere, 0.7 * brillance * brillance);
}

// The black key peg seen from above: a glossy ring of rounded section around a
// shallow hollow, lit as the balls are, so its rim and highlight catch the light.
Couleur ficheNoire(double x, double y)
{
    const double dx = (x - Fiche.cx) / Fiche.r, dy = (y - Fiche.cy) / Fiche.r;
    const double d = std::sqrt(dx * dx + dy * dy);
    constexpr double creux = 0.40;
    constexpr double lx = -0.45, ly = -0.55, lz = 0.70;
    const double ux = d > 1e-6 ? dx / d : 0, uy = d > 1e-6 ? dy / d : 0;
    // Normal of the surface: flat in the hollow, round across the ring.
    double nr = 0, nz = 1;
    if (d >= creux) {
        nr = std::clamp(2 * (d - creux) / (1 - creux) - 1, -1.0, 1.0) * 0.92;
        nz = std::sqrt(1 - nr * nr);
    }
    const double nx = nr * ux, ny = nr * uy;
    const double diffus = std::max(0.0, nx * lx + ny * ly + nz * lz);
    Couleur c = d < creux ? melange(Couleur{5, 4, 7}, Couleur{20, 17, 25}, diffus)
                          : melange(Couleur{4, 3, 6}, Couleur{28, 25, 34}, diffus * diffus);
    if (d >= creux) {
        // Faint violet glints in the black of the ring.
        const double a = alea(int(std::floor(x * 1.5)), int(std::floor(y * 1.5)), 47);
        if (a < 0.12)
            c = melange(c, Couleur{77, 30, 110}, 0.45);
    }
    // The rim of the ring catches the light all round, most on the lit side.
    const double bord = std::clamp((d - 0.80) / 0.2, 0.0, 1.0) * (1 - std::abs(d - 0.92) / 0.12);
    const double face = std::max(0.0, -(ux * 0.6 + uy * 0.7));
    c = melange(c, Couleur{190, 186, 212}, std::clamp(bord, 0.0, 1.0) * (0.12 + 0.7 * face));
    // Glossy highlight on the ring: a sharp spot and a soft sheen around it.
    const double hx = lx, hy = ly, hz = lz + 1.0, hn = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double ndoth = std::max(0.0, (nx * hx + ny * hy + nz * hz) / hn);
    const double reflet = d < creux ? 0.0 : 1.2 * std::pow(ndoth, 30) + 0.12 * std::pow(ndoth, 6);
    return melange(c, Couleur{240, 236, 255}, std::min(1.0, reflet));
}

Couleur bordFiche(bool noire) { return noire ? Couleur{4, 3, 6} : Couleur{96, 96, 106}; }

template<typename Dedans, typename Teinte>
void sprite(QImage &image, int x0, int y0, int taille, int n, Dedans dedans, Teinte teinte)
{
    for (int y = 0; y < taille * n; ++y)
        for (int x = 0; x < taille * n; ++x) {
            if (!dedans((x + 0.5) / n, (y + 0.5) / n))
                continue;
            double r = 0, gr = 0, b = 0;
            for (int j = 0; j < S; ++j)
                for (int i = 0; i < S; ++i) {
                    const Couleur c = teinte((x + (i + 0.5) / S) / n, (y + (j + 0.5) / S) / n);
                    r += c.r, gr += c.g, b += c.b;
                }
            const double k = 1.0 / (S * S);
            image.setPixel(x0 * n + x, y0 * n + y, versRgb({r * k, gr * k, b * k}));
        }
}

} // namespace

QImage dessinerPlanche(int n)
{
    QImage image(g::LargeurPlanche * n, g::HauteurPlanche * n, QImage::Format_RGB32);
    image.fill(ClefPlanche);
    auto dansPion = [](double x, double y) { return Boule.Contient(x, y) || OmbreBoule.Contient(x, y); };
    for (int i = 0; i < 6; ++i) {
        const auto src = g::SourcePion(i);
        sprite(image, src.x, src.y, g::TaillePion, n, dansPion, [i](double x, double y) {
            if (Boule.Contient(x, y))
                return boule(i, x, y);
            return OmbreBoule.Contient(x, y) ? OmbrePortee : bordBoule(i);
        });
    }
    auto dansFiche = [](double x, double y) { return Fiche.Contient(x, y); };
    for (bool noire : {false, true}) {
        const auto src = noire ? g::SourceFicheNoire : g::SourceFicheBlanche;
        sprite(image, src.x, src.y, g::TailleFiche, n, dansFiche, [noire](double x, double y) {
            if (!Fiche.Contient(x, y))
                return bordFiche(noire);
            return noire ? ficheNoire(x, y) : ficheBlanche(x, y);
        });
    }
    return image;
}

QImage dessinerCarreRouge(int n)
{
    const int t = g::TailleCarreRouge;
    QImage image(t * n, t * n, QImage::Format_RGB32);
    for (int y = 0; y < t; ++y)
        for (int x = 0; x < t; ++x) {
            // Two-pixel frame with its corners cut, filled in at the inner corner.
            const int bx = std::min(x, t - 1 - x), by = std::min(y, t - 1 - y);
            const bool rouge = ((bx < 2 || by < 2) && bx + by >= 2) || (bx == 2 && by == 2);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    image.setPixel(x * n + i, y * n + j, rouge ? qRgb(255, 0, 0) : ClefCarre);
        }
    return image;
}

} // namespace chromacode::art
