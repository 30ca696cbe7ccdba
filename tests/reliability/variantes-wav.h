#pragma once
// WAV files of every encoding SDL reads, made from 16-bit samples: for the
// player's tests and the fuzz target's seed corpus.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace chromacode::variantes {

using Octets = std::vector<unsigned char>;

enum class Codage { Pcm8, Pcm16, Pcm24, Pcm32, Flottant, Alaw, Mulaw, MsAdpcm, ImaAdpcm, Etendu };

inline void Mot(Octets &o, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        o.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline void Bloc(Octets &o, const char *nom, const Octets &corps)
{
    o.insert(o.end(), nom, nom + 4);
    Mot(o, std::uint32_t(corps.size()), 4);
    o.insert(o.end(), corps.begin(), corps.end());
    if (corps.size() & 1)
        o.push_back(0);
}

inline unsigned char Alaw(std::int16_t s)
{
    int signe = s >= 0 ? 0x80 : 0;
    int v = s >= 0 ? s : -(s + 1);
    v >>= 3;
    int segment = 0;
    while (v >= 32 && segment < 7)
        v >>= 1, ++segment;
    const int mantisse = segment ? (v & 15) : (v >> 1) & 15;
    return static_cast<unsigned char>((signe | segment << 4 | mantisse) ^ 0x55);
}

inline unsigned char Mulaw(std::int16_t s)
{
    int v = s;
    const int signe = v < 0 ? 0x80 : 0;
    v = std::min(std::abs(v), 32635) + 0x84;
    int exposant = 7;
    for (int masque = 0x4000; !(v & masque) && exposant > 0; masque >>= 1)
        --exposant;
    const int mantisse = (v >> (exposant + 3)) & 15;
    return static_cast<unsigned char>(~(signe | exposant << 4 | mantisse));
}

// IMA ADPCM, mono, in blocks of `bloc` bytes: a 4-byte header and 4-bit codes.
inline Octets ImaAdpcm(const std::vector<std::int16_t> &x, int bloc, int &parBloc)
{
    static const int pas[89] = {7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55,
        60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494,
        544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024,
        3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289,
        16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static const int saut[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
    parBloc = 1 + (bloc - 4) * 2;
    Octets o;
    int index = 0;
    for (std::size_t debut = 0; debut < x.size(); debut += std::size_t(parBloc)) {
        int predit = x[debut];
        Mot(o, std::uint16_t(predit), 2);
        o.push_back(static_cast<unsigned char>(index));
        o.push_back(0);
        unsigned char octet = 0;
        for (int k = 1; k < parBloc; ++k) {
            const int s = debut + k < x.size() ? x[debut + k] : 0;
            int d = s - predit, code = 0, p = pas[index], diff = p >> 3;
            if (d < 0)
                code = 8, d = -d;
            if (d >= p) code |= 4, d -= p, diff += p;
            p >>= 1;
            if (d >= p) code |= 2, d -= p, diff += p;
            p >>= 1;
            if (d >= p) code |= 1, diff += p;
            predit = std::clamp(predit + (code & 8 ? -diff : diff), -32768, 32767);
            index = std::clamp(index + saut[code], 0, 88);
            if (k % 2)
                octet = static_cast<unsigned char>(code);
            else
                o.push_back(static_cast<unsigned char>(octet | code << 4));
        }
    }
    return o;
}

// MS ADPCM, mono, with the first of the seven standard predictors only.
inline Octets MsAdpcm(const std::vector<std::int16_t> &x, int bloc, int &parBloc)
{
    static const int adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
    parBloc = 2 + (bloc - 7) * 2;
    Octets o;
    for (std::size_t debut = 0; debut < x.size(); debut += std::size_t(parBloc)) {
        const auto lire = [&](std::size_t i) { return i < x.size() ? int(x[i]) : 0; };
        int s1 = lire(debut + 1), delta = 16;
        o.push_back(0);
        Mot(o, std::uint16_t(delta), 2);
        Mot(o, std::uint16_t(s1), 2);
        Mot(o, std::uint16_t(lire(debut)), 2);
        unsigned char octet = 0;
        for (int k = 2; k < parBloc; ++k) {
            const int predit = s1; // coefficients 256 and 0
            int code = std::clamp((lire(debut + k) - predit) / delta, -8, 7);
            const int s = std::clamp(predit + code * delta, -32768, 32767);
            code &= 15;
            delta = std::max(16, adaptation[code] * delta / 256);
            s1 = s;
            if (k % 2 == 0)
                octet = static_cast<unsigned char>(code << 4);
            else
                o.push_back(static_cast<unsigned char>(octet | code));
        }
    }
    return o;
}

// A mono file of the samples given, in the encoding given, at `frequence` Hz.
inline Octets Wav(const std::vector<std::int16_t> &x, Codage codage, std::uint32_t frequence)
{
    Octets fmt, donnees;
    std::uint16_t format = 1, bits = 16, bloc = 2;
    Octets extension;
    bool avecExtension = false;
    switch (codage) {
    case Codage::Pcm8:
        bits = 8, bloc = 1;
        for (auto s : x)
            donnees.push_back(static_cast<unsigned char>((s >> 8) + 128));
        break;
    case Codage::Pcm16:
    case Codage::Etendu:
        for (auto s : x)
            Mot(donnees, std::uint16_t(s), 2);
        break;
    case Codage::Pcm24:
        bits = 24, bloc = 3;
        for (auto s : x)
            Mot(donnees, std::uint32_t(std::int32_t(s) * 256), 3);
        break;
    case Codage::Pcm32:
        bits = 32, bloc = 4;
        for (auto s : x)
            Mot(donnees, std::uint32_t(std::int32_t(s) * 65536), 4);
        break;
    case Codage::Flottant: {
        format = 3, bits = 32, bloc = 4;
        for (auto s : x) {
            const float f = float(s) / 32768.0f;
            std::uint32_t v;
            std::memcpy(&v, &f, 4);
            Mot(donnees, v, 4);
        }
        break;
    }
    case Codage::Alaw:
    case Codage::Mulaw:
        format = codage == Codage::Alaw ? 6 : 7, bits = 8, bloc = 1;
        for (auto s : x)
            donnees.push_back(codage == Codage::Alaw ? Alaw(s) : Mulaw(s));
        break;
    case Codage::ImaAdpcm: {
        format = 0x11, bits = 4, bloc = 256;
        int parBloc = 0;
        donnees = ImaAdpcm(x, bloc, parBloc);
        avecExtension = true;
        Mot(extension, std::uint16_t(parBloc), 2);
        break;
    }
    case Codage::MsAdpcm: {
        format = 2, bits = 4, bloc = 256;
        int parBloc = 0;
        donnees = MsAdpcm(x, bloc, parBloc);
        avecExtension = true;
        static const int coefficients[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
        Mot(extension, std::uint16_t(parBloc), 2);
        Mot(extension, 7, 2);
        for (int c : coefficients)
            Mot(extension, std::uint16_t(c), 2);
        break;
    }
    }
    const std::uint32_t octetsParSeconde = codage == Codage::ImaAdpcm || codage == Codage::MsAdpcm
        ? frequence * bloc / std::max<std::uint32_t>(1, std::uint32_t(bloc - 7) * 2 + 2) : frequence * bloc;
    Mot(fmt, codage == Codage::Etendu ? 0xfffe : format, 2);
    Mot(fmt, 1, 2);
    Mot(fmt, frequence, 4);
    Mot(fmt, octetsParSeconde, 4);
    Mot(fmt, bloc, 2);
    Mot(fmt, bits, 2);
    if (codage == Codage::Etendu) {
        // Valid bits, channel mask, then the PCM sub-format's GUID.
        static const unsigned char guid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
        Mot(fmt, 22, 2);
        Mot(fmt, 16, 2);
        Mot(fmt, 4, 4);
        fmt.insert(fmt.end(), guid, guid + 16);
    } else if (avecExtension) {
        Mot(fmt, std::uint16_t(extension.size()), 2);
        fmt.insert(fmt.end(), extension.begin(), extension.end());
    }
    Octets corps = {'W', 'A', 'V', 'E'};
    Bloc(corps, "fmt ", fmt);
    if (avecExtension) {
        Octets fact;
        Mot(fact, std::uint32_t(x.size()), 4);
        Bloc(corps, "fact", fact);
    }
    Bloc(corps, "data", donnees);
    Octets o = {'R', 'I', 'F', 'F'};
    Mot(o, std::uint32_t(corps.size()), 4);
    o.insert(o.end(), corps.begin(), corps.end());
    return o;
}

// The samples of a mono 16-bit PCM file; empty for any other.
inline std::vector<std::int16_t> Echantillons16(const Octets &o)
{
    std::vector<std::int16_t> x;
    for (std::size_t i = 12; i + 8 <= o.size();) {
        std::uint32_t taille = 0;
        std::memcpy(&taille, o.data() + i + 4, 4);
        if (std::memcmp(o.data() + i, "data", 4) == 0) {
            for (std::size_t k = i + 8; k + 1 < std::min<std::size_t>(o.size(), i + 8 + taille); k += 2)
                x.push_back(std::int16_t(o[k] | o[k + 1] << 8));
            return x;
        }
        i += 8 + taille + (taille & 1);
    }
    return x;
}

} // namespace chromacode::variantes
