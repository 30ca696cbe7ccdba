#include "chemins.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace chromacode {

namespace {

constexpr char16_t Echappe = 0xDC00;

// The length of the valid UTF-8 sequence at `i`, and its code point; 0 when
// the byte there starts none (overlong forms and surrogates included).
int SequenceUtf8(const QByteArray &o, qsizetype i, char32_t *point)
{
    const auto octet = [&o](qsizetype k) { return static_cast<unsigned char>(o[k]); };
    const unsigned char premier = octet(i);
    int longueur = 0;
    char32_t valeur = 0, minimum = 0;
    if (premier < 0x80) {
        *point = premier;
        return 1;
    } else if ((premier & 0xE0) == 0xC0) {
        longueur = 2, valeur = premier & 0x1F, minimum = 0x80;
    } else if ((premier & 0xF0) == 0xE0) {
        longueur = 3, valeur = premier & 0x0F, minimum = 0x800;
    } else if ((premier & 0xF8) == 0xF0) {
        longueur = 4, valeur = premier & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + longueur > o.size())
        return 0;
    for (int k = 1; k < longueur; ++k) {
        if ((octet(i + k) & 0xC0) != 0x80)
            return 0;
        valeur = valeur << 6 | (octet(i + k) & 0x3F);
    }
    if (valeur < minimum || valeur > 0x10FFFF || (valeur >= 0xD800 && valeur <= 0xDFFF))
        return 0;
    *point = valeur;
    return longueur;
}

bool EstEchappe(const QString &chemin, qsizetype i)
{
    const char16_t c = chemin[i].unicode();
    return c >= Echappe + 0x80 && c <= Echappe + 0xFF && (i == 0 || !chemin[i - 1].isHighSurrogate());
}

} // namespace

QString CheminDepuisOctets(const QByteArray &octets)
{
    QString chemin;
    chemin.reserve(octets.size());
    for (qsizetype i = 0; i < octets.size();) {
        char32_t point = 0;
        if (const int longueur = SequenceUtf8(octets, i, &point)) {
            chemin.append(QString::fromUcs4(&point, 1));
            i += longueur;
        } else {
            chemin.append(QChar(char16_t(Echappe + static_cast<unsigned char>(octets[i]))));
            ++i;
        }
    }
    return chemin;
}

QByteArray OctetsDuChemin(const QString &chemin)
{
    QByteArray octets;
    octets.reserve(chemin.size());
    qsizetype debut = 0;
    for (qsizetype i = 0; i < chemin.size(); ++i) {
        if (!EstEchappe(chemin, i))
            continue;
        octets += QStringView(chemin).mid(debut, i - debut).toUtf8();
        octets += char(chemin[i].unicode() - Echappe);
        debut = i + 1;
    }
    octets += QStringView(chemin).mid(debut).toUtf8();
    return octets;
}

QString CheminAffiche(const QString &chemin)
{
    QString affiche = chemin;
    for (qsizetype i = 0; i < affiche.size(); ++i)
        if (EstEchappe(chemin, i))
            affiche[i] = QChar::ReplacementCharacter;
    return affiche;
}

namespace {

// The file mapped at this code's address, as the process's map names it: the
// executable, the library being static. The map has no length limit; it
// writes a newline in a name as \012.
QByteArray CheminDansCarte()
{
    const auto adresse = reinterpret_cast<std::uintptr_t>(&CheminDansCarte);
    std::FILE *carte = std::fopen("/proc/self/maps", "re");
    if (!carte)
        return {};
    QByteArray chemin;
    char *ligne = nullptr;
    std::size_t taille = 0;
    while (getline(&ligne, &taille, carte) > 0) {
        unsigned long debut = 0, fin = 0;
        int nom = 0;
        if (std::sscanf(ligne, "%lx-%lx %*s %*s %*s %*s %n", &debut, &fin, &nom) < 2 || nom == 0)
            continue;
        if (adresse < debut || adresse >= fin)
            continue;
        chemin = QByteArray(ligne + nom);
        if (chemin.endsWith('\n'))
            chemin.chop(1);
        chemin.replace("\\012", "\n");
        break;
    }
    std::free(ligne);
    std::fclose(carte);
    return chemin.startsWith('/') ? chemin : QByteArray();
}

} // namespace

QString CheminProgramme()
{
    // Qt decodes this link as UTF-8 and gives nothing for other bytes; the
    // system refuses it past PATH_MAX, where the map still names the file.
    QByteArray octets(4096, Qt::Uninitialized);
    const ssize_t lus = readlink("/proc/self/exe", octets.data(), size_t(octets.size()));
    if (lus > 0 && lus < octets.size()) {
        octets.truncate(lus);
        return CheminDepuisOctets(octets);
    }
    if (const QByteArray carte = CheminDansCarte(); !carte.isEmpty())
        return CheminDepuisOctets(carte);
    return QCoreApplication::applicationFilePath();
}

QString DossierProgramme()
{
    const QString chemin = CheminProgramme();
    return chemin.left(chemin.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace chromacode
