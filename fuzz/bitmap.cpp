// The upper-board picture as the board loads it: the input as the plain
// file at the board's size, then as the high-density rendering at 2x and 3x
// beside a valid plain file, through TBitmap::LoadFromFile as at run time.
#include "bitmap.h"
#include "erreur.h"
#include "geometrie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace chromacode;

namespace {

const QSize Taille(geometrie::PlateauHaut.w, geometrie::PlateauHaut.h);

struct Dossiers
{
    // tmpfs when there is one: every input is written out.
    QTemporaryDir simple{QFileInfo::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/fuzz-bitmap-XXXXXX")
                                                                   : QDir::tempPath() + "/fuzz-bitmap-XXXXXX"};
    QTemporaryDir dense{simple.path() + "-dense"};
    QString CheminSimple() const { return simple.path() + "/PlateauHaut.bmp"; }
    QString CheminDense() const { return dense.path() + "/PlateauHaut.bmp"; }
};

Dossiers *dossiers = nullptr;

void Ecrire(const QString &chemin, const char *octets, qint64 taille)
{
    QFile fichier(chemin);
    if (fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fichier.write(octets, taille);
}

void Charger(const QString &chemin, int facteur)
{
    TBitmap image(1, 1, facteur);
    try {
        image.LoadFromFile(chemin, Taille);
    } catch (const EErreur &) {
        return;
    }
    // What the board does with a loaded picture: its size is the one asked for.
    if (image.Width() != Taille.width() || image.Height() != Taille.height()
        || image.Image().size() != Taille * facteur)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static Dossiers d;
    dossiers = &d;
    // The dense folder's plain picture is valid: only the rendering varies there.
    QImage valide(Taille, QImage::Format_RGB32);
    valide.fill(Qt::darkYellow);
    valide.save(d.CheminDense(), "BMP");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *octets, std::size_t taille)
{
    const auto *donnees = reinterpret_cast<const char *>(octets);
    Ecrire(dossiers->CheminSimple(), donnees, qint64(taille));
    Charger(dossiers->CheminSimple(), 1);
    for (int facteur : {2, 3}) {
        Ecrire(dossiers->dense.path() + QStringLiteral("/PlateauHaut@%1x.bmp").arg(facteur), donnees, qint64(taille));
        Charger(dossiers->CheminDense(), facteur);
    }
    return 0;
}
