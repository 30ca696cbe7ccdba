#include "wav.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace chromacode {

namespace {

// Rates outside this range are no sound a player would make; at a few hertz,
// conversion to the device's rate would multiply the size thousands of times.
constexpr std::uint32_t FrequenceMin = 1000;
constexpr std::uint32_t FrequenceMax = 768000;

constexpr std::uint16_t FormatPcm = 0x0001, FormatMsAdpcm = 0x0002, FormatFlottant = 0x0003,
                        FormatAlaw = 0x0006, FormatMulaw = 0x0007, FormatImaAdpcm = 0x0011,
                        FormatEtendu = 0xfffe;

std::uint32_t Mot(std::span<const unsigned char> o, std::size_t position, int taille)
{
    std::uint32_t valeur = 0;
    for (int i = taille - 1; i >= 0; --i)
        valeur = valeur << 8 | o[position + i];
    return valeur;
}

struct EnTete
{
    std::uint16_t format = 0;
    std::uint32_t canaux = 0;
    std::uint32_t frequence = 0;
    std::uint32_t bloc = 0;
    std::uint32_t bits = 0;
    std::uint64_t donnees = 0; // bytes of the data chunk present in the file
    std::size_t positionDonnees = 0; // of the data chunk's header
};

// The fmt and data chunks, read before SDL sees the file.
std::optional<EnTete> LireEnTete(std::span<const unsigned char> o)
{
    if (o.size() < 12 || std::memcmp(o.data(), "RIFF", 4) != 0 || std::memcmp(o.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    EnTete e;
    bool format = false;
    for (std::size_t position = 12; position + 8 <= o.size();) {
        const unsigned char *nom = o.data() + position;
        const std::uint64_t taille = Mot(o, position + 4, 4);
        const std::size_t corps = position + 8;
        if (std::memcmp(nom, "fmt ", 4) == 0 && taille >= 16 && corps + 16 <= o.size()) {
            e.format = std::uint16_t(Mot(o, corps, 2));
            e.canaux = Mot(o, corps + 2, 2);
            e.frequence = Mot(o, corps + 4, 4);
            e.bloc = Mot(o, corps + 12, 2);
            e.bits = Mot(o, corps + 14, 2);
            // The extensible header names the real format in its sub-format's first two bytes.
            if (e.format == FormatEtendu) {
                if (taille < 40 || corps + 26 > o.size())
                    return std::nullopt;
                e.format = std::uint16_t(Mot(o, corps + 24, 2));
            }
            format = true;
        } else if (std::memcmp(nom, "data", 4) == 0) {
            // A claim beyond the size of any file accepted is no cut file.
            if (!format || taille > TailleWavMax)
                return std::nullopt;
            e.donnees = std::min<std::uint64_t>(taille, o.size() - corps);
            e.positionDonnees = position;
            return e;
        }
        position = corps + taille + (taille & 1);
    }
    return std::nullopt;
}

// An upper bound of the frames that decoding the data chunk can give, for
// every format SDL reads; nullopt for a format it does not.
std::optional<std::uint64_t> TramesMax(const EnTete &e)
{
    switch (e.format) {
    case FormatPcm:
    case FormatFlottant:
    case FormatAlaw:
    case FormatMulaw:
        // At least one byte per sample, whatever the header says of its bits.
        return e.donnees / (e.canaux * std::max<std::uint64_t>(1, e.bits / 8));
    case FormatMsAdpcm:
    case FormatImaAdpcm: {
        if (e.bloc == 0)
            return std::nullopt;
        // Four bits per sample in a block, and at most two more frames in its
        // header; a truncated last block counts whole.
        const std::uint64_t blocs = (e.donnees + e.bloc - 1) / e.bloc;
        return blocs * (std::uint64_t(e.bloc) * 2 / e.canaux + 2);
    }
    default:
        return std::nullopt;
    }
}

std::uint64_t OctetsParTrame(const FormatAudio &f) { return std::uint64_t(f.canaux) * (SDL_AUDIO_BITSIZE(f.format) / 8); }

} // namespace

std::span<const unsigned char> EchantillonsTels(std::span<const unsigned char> octets, const FormatAudio &format)
{
    if (octets.size() > TailleWavMax || format.format != AUDIO_S16LSB || format.canaux <= 0)
        return {};
    const std::optional<EnTete> e = LireEnTete(octets);
    const std::uint32_t trame = 2 * std::uint32_t(format.canaux);
    if (!e || e->format != FormatPcm || e->bits != 16 || e->canaux != std::uint32_t(format.canaux)
        || e->frequence != std::uint32_t(format.frequence) || e->bloc != trame)
        return {};
    return octets.subspan(e->positionDonnees + 8, std::size_t(e->donnees - e->donnees % trame));
}

std::vector<unsigned char> DecoderWav(const FonctionsWav &sdl, std::span<const unsigned char> octets,
                                      const FormatAudio &sortie)
{
    if (octets.size() > TailleWavMax || sortie.frequence <= 0 || sortie.canaux <= 0)
        return {};
    const std::optional<EnTete> e = LireEnTete(octets);
    if (!e || e->canaux == 0 || e->canaux > 8 || e->frequence < FrequenceMin || e->frequence > FrequenceMax)
        return {};
    const std::optional<std::uint64_t> trames = TramesMax(*e);
    if (!trames)
        return {};
    // What SDL decodes (at most 32-bit samples) and what conversion makes of it.
    const std::uint64_t decode = *trames * e->canaux * 4;
    const double converti = double(*trames) * sortie.frequence / e->frequence * double(OctetsParTrame(sortie));
    if (decode > TailleDecodeeMax || converti > double(TailleDecodeeMax))
        return {};
    // Already in the output's format: the samples as they are, SDL's result too.
    if (const auto tels = EchantillonsTels(octets, sortie); !tels.empty())
        return {tels.begin(), tels.end()};

    // SDL allocates what a chunk claims before reading it: the file goes to SDL
    // ending with its data chunk, whose size and the RIFF size say what it holds.
    std::vector<unsigned char> fichier(octets.begin(), octets.begin() + std::ptrdiff_t(e->positionDonnees + 8 + e->donnees));
    const auto ecrire = [&fichier](std::size_t position, std::uint64_t valeur) {
        for (int i = 0; i < 4; ++i)
            fichier[position + i] = static_cast<unsigned char>(valeur >> (8 * i));
    };
    ecrire(4, fichier.size() - 8);
    ecrire(e->positionDonnees + 4, e->donnees);
    SDL_RWops *flux = sdl.RWFromConstMem(fichier.data(), int(fichier.size()));
    if (!flux)
        return {};
    SDL_AudioSpec lu{};
    Uint8 *tampon = nullptr;
    Uint32 longueur = 0;
    if (!sdl.LoadWAV_RW(flux, 1, &lu, &tampon, &longueur))
        return {};
    std::vector<unsigned char> resultat;
    SDL_AudioCVT cvt{};
    const int construit = sdl.BuildAudioCVT(&cvt, lu.format, lu.channels, lu.freq, sortie.format,
                                            Uint8(sortie.canaux), sortie.frequence);
    // The converter works in place in a buffer len_mult times the input.
    if (construit >= 0 && lu.freq == int(e->frequence) && longueur > 0
        && std::uint64_t(longueur) * std::uint64_t(std::max(1, cvt.len_mult)) <= TailleDecodeeMax
        && double(longueur) * cvt.len_ratio <= double(TailleDecodeeMax)) {
        if (construit == 0) {
            resultat.assign(tampon, tampon + longueur);
        } else {
            resultat.resize(std::size_t(longueur) * std::size_t(cvt.len_mult));
            std::memcpy(resultat.data(), tampon, longueur);
            cvt.buf = resultat.data();
            cvt.len = int(longueur);
            if (sdl.ConvertAudio(&cvt) == 0)
                resultat.resize(std::size_t(cvt.len_cvt));
            else
                resultat.clear();
        }
    }
    sdl.FreeWAV(tampon);
    // Whole frames only: the mixer reads them two channels at a time.
    resultat.resize(resultat.size() - resultat.size() % OctetsParTrame(sortie));
    resultat.shrink_to_fit();
    return resultat;
}

} // namespace chromacode
