#include "recettes.h"

#include "calcul.h"

#include <cmath>

namespace chromacode::sons {

namespace {

// A short burst of band-passed noise: the strike of a mallet or a stick.
void AjouterFrappe(Signal &s, std::uint32_t graine, double frequence, double duree, double amplitude)
{
    Bruit bruit(graine);
    FiltreVariable filtre;
    const std::size_t n = std::min(s.size(), Echantillons(duree));
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double enveloppe = Sinus(t / 2) * (1 - t); // quick rise, straight fall
        s[i] += amplitude * enveloppe * filtre.Filtrer(bruit.Suivant(), frequence, 1.5).passeBande;
    }
}

// Palette: a marimba bar, its two tuned overtones (×4, ×10) and a soft mallet;
// short-lived, so that quick picks do not blur.
Signal Pong()
{
    Signal s = Silence(0.30);
    Partiel p;
    p.duree = 0.30;
    p.frequence = 587.33; // D5
    p.glissement = 0.03;
    p.tempsGlissement = 0.006;
    p.attaque = 0.0015;
    p.amortissement = 0.045;
    Ajouter(s, p);
    p.frequence *= 3.97, p.amplitude = 0.22, p.amortissement = 0.0135;
    Ajouter(s, p);
    p.frequence = 587.33 * 9.9, p.amplitude = 0.05, p.amortissement = 0.0045;
    Ajouter(s, p);
    AjouterFrappe(s, 11, 2500, 0.004, 0.08);
    Fondre(s, 0.001, FonduFinal);
    return s;
}

// Refusal: two soft, slightly falling hooted tones.
Signal TuutTuut()
{
    Signal s = Silence(0.28);
    Partiel p;
    p.duree = 0.10;
    p.attaque = 0.012;
    p.relache = 0.035;
    p.frequence = 415.30; // G#4
    AjouterHarmoniques(s, p, {1, 0.30, 0.12, 0.05}, 0);
    p.debut = 0.15;
    p.frequence = 369.99; // F#4
    AjouterHarmoniques(s, p, {1, 0.30, 0.12, 0.05}, 0);
    Fondre(s, 0.002, FonduFinal);
    return s;
}

// A peg taken out: breathy noise whose band falls from 4.5 kHz to 1.2 kHz,
// swelling at once and dying away as a breath does; nothing above 8 kHz,
// nothing under 150 Hz.
Signal Chouish()
{
    const double chute = 0.22; // how fast the band falls
    Signal s = Silence(0.30);
    Bruit bruit(2024);
    FiltreVariable filtre, doux[3], grave[2];
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Cadence;
        const double frequence = 4500 * Exp(-t / chute * 1.35);
        const double enveloppe = (1 - Exp(-t / 0.018)) * Exp(-t / 0.036);
        const auto sortie = filtre.Filtrer(bruit.Suivant(), frequence, 1.1);
        double x = sortie.passeBande + 0.25 * sortie.passeBas;
        for (FiltreVariable &f : doux)
            x = f.Filtrer(x, 5500, 0.7071).passeBas;
        for (FiltreVariable &f : grave)
            x = f.Filtrer(x, 150, 0.7071).passeHaut;
        s[i] = enveloppe * x;
    }
    Fondre(s, 0.003, FonduFinal);
    return s;
}

// A damped wooden block: a main mode, an inharmonic upper one and, of
// amplitude `troisieme`, a third higher still.
Signal Tok(double frequence, double amortissement, double haut, double clair, std::uint32_t graine, double duree,
           double troisieme = 0)
{
    Signal s = Silence(duree);
    Partiel p;
    p.duree = duree;
    p.frequence = frequence;
    p.glissement = 0.06;
    p.tempsGlissement = 0.004;
    p.attaque = 0.0008;
    p.amortissement = amortissement;
    Ajouter(s, p);
    p.frequence = frequence * haut, p.amplitude = 0.35, p.amortissement = amortissement / 2.5;
    Ajouter(s, p);
    if (troisieme > 0) {
        p.frequence = frequence * 4.9, p.amplitude = troisieme, p.amortissement = amortissement / 4;
        Ajouter(s, p);
    }
    AjouterFrappe(s, graine, frequence * 3.5, 0.003, clair);
    Fondre(s, 0.0008, FonduFinal);
    return s;
}

// Placed peg, white key peg: a light, high, dry tok of wood, well struck.
Signal Tounc1() { return Tok(1150, 0.007, 2.63, 0.5, 7, 0.075, 0.18); }

// Black key peg: a rounder, lower tonc, without the bright strike.
Signal Tounc2() { return Tok(400, 0.010, 2.3, 0.04, 13, 0.090); }

// Try submitted: a small bell, with beating pairs of inharmonic partials.
Signal Cloche()
{
    struct Mode {
        double rapport, decalage, amplitude, duree;
    };
    static const Mode modes[] = {
        {0.56, 0, 1, 1}, {0.56, 1, 0.67, 0.9}, {0.92, 0, 1, 0.65}, {0.92, 1.7, 1.8, 0.55},
        {1.19, 0, 2.67, 0.325}, {1.70, 0, 1.67, 0.35}, {2.00, 0, 1.46, 0.25}, {2.74, 0, 0.8, 0.2},
        {3.00, 0, 0.8, 0.15}, {3.76, 0, 0.6, 0.1}, {4.07, 0, 0.8, 0.075},
    };
    const double longueur = 1.15;
    const double fondamentale = 1100;
    Signal s = Silence(longueur);
    for (const Mode &m : modes) {
        Partiel p;
        p.duree = longueur;
        p.frequence = fondamentale * m.rapport + m.decalage;
        p.amplitude = m.amplitude;
        p.attaque = 0.001;
        p.amortissement = longueur * m.duree / 3.2;
        Ajouter(s, p);
    }
    AjouterFrappe(s, 5, 4000, 0.002, 0.3);
    // Damped after its first half second, so that its hum dies away before the end.
    for (std::size_t i = Echantillons(0.5); i < s.size(); ++i)
        s[i] *= Exp(-(static_cast<double>(i) / Cadence - 0.5) / 0.15);
    Fondre(s, 0.001, FonduFinal);
    return s;
}

// Game lost: a falling minor triad, the last note sagging with a slow waver.
Signal Erreur()
{
    Signal s = Silence(1.10);
    const std::vector<double> timbre = {1, 0.45, 0.22, 0.10, 0.04};
    Partiel p;
    p.attaque = 0.02;
    p.relache = 0.08;
    p.amortissement = 0.2;
    p.duree = 0.27;
    p.frequence = 440.00; // A4
    AjouterHarmoniques(s, p, timbre, 0.5);
    p.debut = 0.24;
    p.frequence = 349.23; // F4
    AjouterHarmoniques(s, p, timbre, 0.5);
    p.debut = 0.48;
    p.duree = 0.58;
    p.relache = 0.30;
    p.frequence = 293.66; // D4
    p.balayage = -0.04;
    p.vibrato = 0.006;
    p.frequenceVibrato = 4.5;
    AjouterHarmoniques(s, p, timbre, 0.5);
    Fondre(s, 0.002, FonduFinal);
    return s;
}

// Game won: bright plucks climbing C major to the top C, which rings on
// over the held chord.
Signal Bravo()
{
    const double longueur = 1.30;
    Signal s = Silence(longueur);
    const std::vector<double> timbre = {1, 0.5, 0.33, 0.25, 0.2, 0.12, 0.08};
    const double notes[] = {523.25, 659.26, 783.99, 1046.50}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        Partiel p;
        p.debut = 0.09 * i;
        p.duree = longueur - FonduFinal - 0.01 - p.debut;
        p.frequence = notes[i];
        p.attaque = 0.003;
        p.relache = 0.2;
        p.amortissement = i == 3 ? 1.0 : 0.6;
        p.amplitude = i == 3 ? 1.2 : 0.8;
        if (i == 3) {
            p.vibrato = 0.004;
            p.frequenceVibrato = 6;
        }
        AjouterHarmoniques(s, p, timbre, 0.8);
    }
    // A sparkle an octave above the top note, as it lands.
    Partiel etincelle;
    etincelle.debut = 0.27;
    etincelle.duree = 0.8;
    etincelle.frequence = 2093.0;
    etincelle.amplitude = 0.25;
    etincelle.attaque = 0.004;
    etincelle.relache = 0.2;
    etincelle.amortissement = 0.25;
    Ajouter(s, etincelle);
    Fondre(s, 0.002, FonduFinal);
    return s;
}

// New game, code revealed: a rising whoosh, noise and a tone sweeping three
// octaves, loudest as it starts, when the cover appears, then dying away. The
// rise is over by 250 ms, where a won game's fanfare cuts it; the hiss is
// kept below 8 kHz.
Signal Zoom()
{
    const double duree = 0.50;
    const double montee = 0.25;
    Signal s = Silence(duree);
    Bruit bruit(99);
    FiltreVariable filtre, doux[3];
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Cadence;
        // Eases into its top at the end of the rise, and stays there.
        const double u = std::min(t / montee, 1.0);
        const double frequence = 350 * Exp((1 - (1 - u) * (1 - u)) * 3.6 * Ln2);
        // The band widens as it rises: its level is held to that of the start.
        // Once at the top it dies away quickly.
        const double enveloppe = (1 - Exp(-t / 0.012)) * Exp(-t / 0.14) * Exp(-std::max(t - montee, 0.0) / 0.05)
                               * std::sqrt(350 / frequence);
        double x = filtre.Filtrer(bruit.Suivant(), frequence, 2.5).passeBande;
        for (FiltreVariable &f : doux)
            x = f.Filtrer(x, 6000, 0.7071).passeBas;
        s[i] = 2.4 * enveloppe * x;
    }
    Partiel ton;
    ton.duree = montee;
    ton.frequence = 180;
    ton.balayage = 3 / montee;
    ton.amplitude = 0.12;
    ton.attaque = 0.02;
    ton.amortissement = 0.1;
    ton.relache = 0.08;
    AjouterHarmoniques(s, ton, {1, 0.4, 0.2}, 0);
    Fondre(s, 0.005, FonduFinal);
    return s;
}

// Fallback alert: two plain chimes, a fifth apart.
Signal Defaut()
{
    Signal s = Silence(0.30);
    Partiel p;
    p.duree = 0.28;
    p.frequence = 880; // A5
    p.attaque = 0.002;
    p.amortissement = 0.045;
    AjouterHarmoniques(s, p, {1, 0.15}, 1);
    p.debut = 0.08;
    p.duree = 0.20;
    p.amortissement = 0.032;
    p.frequence = 1318.51; // E6
    AjouterHarmoniques(s, p, {1, 0.15}, 1);
    Fondre(s, 0.001, FonduFinal);
    return s;
}

} // namespace

// Loudness on 100 ms, in dB: placing pegs and key pegs quietest; the palette,
// refusals and removals next; the bell and the whoosh above them. The end of
// a game, a phrase of more than a second, sits with the bell and the whoosh on
// the whole and above them on 400 ms, under the desktop's own bell; a lost one
// a little below a won one so that it is never the louder, on 100 ms, 400 ms
// or the whole.
std::vector<Son> SonsDuJeu()
{
    return {
        {"Pong.wav", Pong(), SonieMoyenne},     {"TuutTuut.wav", TuutTuut(), SonieMoyenne},
        {"Chouish.wav", Chouish(), SonieMoyenne}, {"Tounc1.wav", Tounc1(), SonieDiscrete},
        {"Tounc2.wav", Tounc2(), SonieDiscrete},  {"Cloche.wav", Cloche(), SonieAnnonce},
        {"Erreur.wav", Erreur(), SonieFinPerdue},       {"Bravo.wav", Bravo(), SonieFin},
        {"Zoom.wav", Zoom(), SonieAnnonce},
    };
}

Son SonParDefaut() { return {"Defaut.wav", Defaut(), SonieMoyenne}; }

} // namespace chromacode::sons
