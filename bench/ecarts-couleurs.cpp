// How far apart the six peg sprites look to colour-blind eyes: the smallest
// CIEDE2000 difference between the main tones of any two sprites, for normal
// vision and under simulated protanopia, deuteranopia and tritanopia
// (Machado, Oliveira and Fernandes 2009, severity 1.0, in linear sRGB).
//
//   ecarts-couleurs [sprite-sheet.png]
#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

const char *const Noms[] = {"bleu", "jaune", "rouge", "violet", "vert", "blanc"};
constexpr QRgb Clef = 0xFF0CCFFF;

double VersLineaire(double c)
{
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Vec Fois(const Mat &m, const Vec &v)
{
    Vec r{};
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

// CIE L*a*b* (D65) of a colour in linear sRGB, clipped to the gamut.
Vec Lab(Vec lin)
{
    for (double &c : lin)
        c = std::clamp(c, 0.0, 1.0);
    const Mat versXyz{{{0.4124564, 0.3575761, 0.1804375},
                       {0.2126729, 0.7151522, 0.0721750},
                       {0.0193339, 0.1191920, 0.9503041}}};
    Vec xyz = Fois(versXyz, lin);
    const Vec blanc{0.95047, 1.0, 1.08883};
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    const double fx = f(xyz[0] / blanc[0]), fy = f(xyz[1] / blanc[1]), fz = f(xyz[2] / blanc[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// CIEDE2000 (Sharma, Wu and Dalal 2005).
double De2000(const Vec &a, const Vec &b)
{
    constexpr double Pi = 3.14159265358979323846;
    const auto deg = [](double r) { return r * 180 / Pi; };
    const auto rad = [](double d) { return d * Pi / 180; };
    const double c1 = std::hypot(a[1], a[2]), c2 = std::hypot(b[1], b[2]);
    const double cm = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * a[1], a2 = (1 + g) * b[1];
    const double cp1 = std::hypot(a1, a[2]), cp2 = std::hypot(a2, b[2]);
    const auto teinte = [&](double x, double y) {
        if (x == 0 && y == 0)
            return 0.0;
        double h = deg(std::atan2(y, x));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = teinte(a1, a[2]), h2 = teinte(a2, b[2]);
    const double dl = b[0] - a[0], dc = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lm = (a[0] + b[0]) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            hm = (h1 + h2) / 2;
        else
            hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm))
        + 0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    const double dtheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    const double rt = -std::sin(rad(2 * dtheta)) * rc;
    return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2)
                     + rt * (dc / sc) * (dH / sh));
}

// The body tone of a sprite as drawn: the median pixel, by lightness, of the
// ball inside its dark rim (8 pixels around the centre).
Vec TonMesure(const QImage &planche, int i)
{
    std::vector<QRgb> pixels;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (std::hypot(x + 0.5 - 11.5, y + 0.5 - 11.5) < 8 && planche.pixel(24 * i + x, y) != Clef)
                pixels.push_back(planche.pixel(24 * i + x, y));
    std::sort(pixels.begin(), pixels.end(), [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    const QRgb p = pixels[pixels.size() / 2];
    return {double(qRed(p)), double(qGreen(p)), double(qBlue(p))};
}

// The two main tones each sprite is drawn with (its mid and bright body tones;
// the violet ball is nearly black, speckled with its two tones).
const Vec TonsNommes[6][2] = {
    {{12, 150, 180}, {12, 149, 255}}, {{255, 231, 12}, {233, 207, 12}}, {{233, 12, 12}, {207, 12, 12}},
    {{77, 12, 117}, {77, 12, 12}},    {{117, 233, 12}, {77, 150, 12}},  {{255, 255, 255}, {233, 233, 255}},
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Two pairs of the published CIEDE2000 test data (Sharma, Wu and Dalal).
    if (std::abs(De2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}) - 2.0425) > 1e-4
        || std::abs(De2000({50, 2.5, 0}, {73, 25, -18}) - 27.1492) > 1e-4) {
        std::fprintf(stderr, "CIEDE2000 does not match its test data\n");
        return 1;
    }
    const QString chemin = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(PLANCHE);
    const QImage planche = QImage(chemin).convertToFormat(QImage::Format_RGB32);
    if (planche.width() < 144 || planche.height() < 24) {
        std::fprintf(stderr, "cannot read the sprite sheet %s\n", qPrintable(chemin));
        return 1;
    }
    const struct { const char *nom; Mat m; } visions[] = {
        {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                         {-0.003882, -0.048116, 1.051998}}}},
        {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                           {-0.011820, 0.042940, 0.968881}}}},
        {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                         {0.004733, 0.691367, 0.303900}}}},
    };
    const auto vu = [](const Mat &m, const Vec &srgb) {
        return Lab(Fois(m, {VersLineaire(srgb[0]), VersLineaire(srgb[1]), VersLineaire(srgb[2])}));
    };
    Vec mesures[6];
    std::printf("measured body tones (sRGB):");
    for (int i = 0; i < 6; ++i) {
        mesures[i] = TonMesure(planche, i);
        std::printf("  %s %.0f,%.0f,%.0f", Noms[i], mesures[i][0], mesures[i][1], mesures[i][2]);
    }
    std::printf("\n\n%-13s  %-28s  %s\n", "vision", "min dE00, two main tones", "min dE00, measured body tones");
    for (const auto &vision : visions) {
        // For the named tones a pair of sprites is as close as its closest two tones.
        struct { double d = 1e9; int p = 0, q = 0; } nommes, mesure;
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j) {
                for (const Vec &a : TonsNommes[i])
                    for (const Vec &b : TonsNommes[j]) {
                        const double d = De2000(vu(vision.m, a), vu(vision.m, b));
                        if (d < nommes.d)
                            nommes = {d, i, j};
                    }
                const double d = De2000(vu(vision.m, mesures[i]), vu(vision.m, mesures[j]));
                if (d < mesure.d)
                    mesure = {d, i, j};
            }
        char a[64], b[64];
        std::snprintf(a, sizeof a, "%5.1f  %s / %s", nommes.d, Noms[nommes.p], Noms[nommes.q]);
        std::snprintf(b, sizeof b, "%5.1f  %s / %s", mesure.d, Noms[mesure.p], Noms[mesure.q]);
        std::printf("%-13s  %-28s  %s\n", vision.nom, a, b);
    }
    return 0;
}
