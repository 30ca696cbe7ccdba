#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace chromacode {

// A bitmap in logical pixels, held at a whole device-pixel factor.
// Transparent bitmaps are drawn without the pixels of their key colour,
// the colour of their bottom-left pixel.
class TBitmap
{
public:
    TBitmap() = default;
    TBitmap(int largeur, int hauteur, int facteur = 1);
    explicit TBitmap(const QImage &image);

    int Width() const { return largeur_; }
    int Height() const { return hauteur_; }
    int Facteur() const { return facteur_; }
    bool IsEmpty() const { return image_.isNull(); }

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    QRgb TransparentColor() const;

    // Replaces the whole content with a BMP file; throws EErreur when the file
    // cannot be opened, is no valid BMP or has not the expected logical size.
    void LoadFromFile(const QString &chemin, QSize tailleAttendue = {});

    // Drawing, in logical pixels.
    void Draw(int x, int y, const TBitmap &source);
    void CopyRect(const QRect &destination, const TBitmap &source, const QRect &origine);
    void FillRect(const QRect &rectangle, const QColor &couleur);

    // The pixels at the device factor; what is shown when drawn.
    const QImage &Image() const { return image_; }
    // The picture as drawn: key-colour pixels fully transparent when transparent.
    const QImage &Affichage() const;

private:
    void Modifie();

    QImage image_;
    mutable QImage masque_;
    int largeur_ = 0;
    int hauteur_ = 0;
    int facteur_ = 1;
    bool transparent_ = false;
};

} // namespace chromacode
