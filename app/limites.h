#pragma once

namespace chromacode {

// The descriptors a whole game (start, a check, a new game, the boxes) opens
// beyond those already open when it starts: the board and its windows alone,
// and with the sound device as well. bench/limites.sh measures a game: at
// most 9 open without sound and 19 with it, 3 of them inherited; the
// information window adds 4. Each threshold keeps a margin over that.
inline constexpr int DescripteursJeu = 12;
inline constexpr int DescripteursSon = 24;
// How far the soft limit is raised, when the hard one allows: past 1024,
// descriptors no longer fit the select() calls of some libraries.
inline constexpr int DescripteursVoulus = 1024;

// The stack: the game crashed at start with 80 KiB and played a whole game
// with 128; the soft limit is raised toward 8 MiB, for new threads as well.
inline constexpr long PileMinimaleKio = 128;
inline constexpr long PileVoulueKio = 8192;

// Raises the soft stack limit toward PileVoulueKio when the hard one allows;
// false when what is left is under PileMinimaleKio, given in `kio`.
bool PreparerPile(long *kio);

// The address space: under 130 MiB the game's pictures fail to allocate and
// it crashed or froze; the soft limit is raised to the hard one when lower.
inline constexpr long AdressesMinimalesKio = 160 * 1024;

// Raises the soft address-space limit to the hard one when it is under
// AdressesMinimalesKio; false when it stays under, given in `kio`.
bool PreparerAdresses(long *kio);

enum class Sonorite { Avec, Sans, Impossible };

// Raises the soft limit of open descriptors toward the hard one, then tells
// what the game can do under it: play with sound, play silently, or not start.
// `libres` receives the descriptors left, `besoin` the fewest the game needs.
Sonorite PreparerDescripteurs(int *libres, int *besoin);

// Keeps the allocator to two arenas: each thread's own would reserve 64 MiB
// of address space, most of the game's use under an address-space limit.
void LimiterArenes();

// A write to a closed pipe or socket then fails with EPIPE instead of ending
// the program; programs it starts get the default behaviour back at exec.
void IgnorerTubesFermes();

} // namespace chromacode
