#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace chromacode {

// Larger files are no picture of a board; refusing them keeps memory bounded.
inline constexpr qint64 TailleFichierMax = 64 * 1024 * 1024;

// Decodes a BMP held in memory once its headers pass: its size when one is
// expected, and for an uncompressed picture every row inside the bytes.
// Gives a null image for anything else.
QImage DecoderBmp(const QByteArray &octets, QSize tailleAttendue = {});

// Reads and decodes a BMP file, reading no more than the file holds and
// never more than TailleFichierMax; `ouvert` tells whether it could be opened.
QImage LireBmp(const QString &chemin, QSize tailleAttendue, bool *ouvert);

} // namespace chromacode
