#pragma once

namespace chromacode {

// What the command line asks for, read before anything else starts.
enum class Commande { Jouer, Aide, Version };

// --help or -h anywhere asks for the help, else --version for the version;
// every other argument is left to Qt, which takes its own options.
Commande LireCommande(int argc, char *argv[]);

// Writes the help or the version on standard output.
void AfficherAide();
void AfficherVersion();

// After Qt took its options: reports the first argument left, if any, on
// standard error and returns false.
bool ArgumentsEpuises(int argc, char *argv[]);

// Before Qt has read them, for when it cannot: the first argument that is
// neither one of Qt's options nor the value of one, or null.
const char *ArgumentEtranger(int argc, char *argv[]);
// The line on standard error for an argument that is not the game's.
void SignalerArgumentInconnu(const char *argument);

} // namespace chromacode
