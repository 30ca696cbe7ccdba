#pragma once

// A picture carried inside the program as raw pixels, ready to be drawn
// without decoding: this header, then hauteur rows of largeur 32-bit pixels
// in the QImage format named, in the byte order of the machine that built it.

#include <cstdint>

namespace chromacode {

struct EnteteImageBrute
{
    char magie[4];          // MagieImageBrute
    std::uint32_t largeur;  // in device pixels
    std::uint32_t hauteur;
    std::uint32_t format;   // QImage::Format, 32 bits per pixel
};
static_assert(sizeof(EnteteImageBrute) == 16, "the pixels follow on a 16-byte boundary");

inline constexpr char MagieImageBrute[4] = {'C', 'C', 'I', 'B'};

} // namespace chromacode

namespace chromacode {

// One raw picture embedded in the program by the build, named as its file
// without the extension ("plateau-bas@2x", "icone-32").
struct ImageEmbarquee
{
    const char *nom;
    const unsigned char *debut;
    const unsigned char *fin;
};

// The build's table of embedded pictures (a generated source).
extern const ImageEmbarquee ImagesEmbarquees[];
extern const int NombreImagesEmbarquees;

} // namespace chromacode

// The first byte of the block of pictures and the byte past its end: their
// addresses only, known without reading anything.
extern "C" {
#pragma GCC visibility push(hidden)
extern const unsigned char chromacode_images_debut[], chromacode_images_fin[];
#pragma GCC visibility pop
}
