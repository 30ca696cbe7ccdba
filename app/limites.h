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

// What the game can do under a limit: play with sound, play silently, or not start.
enum class Sonorite { Avec, Sans, Impossible };

// The address space a whole session maps at most (start, a check, a new game,
// the rules and About windows, a box, the link opener, Ctrl+Q), measured by
// bench/limites.sh. Silent, it plays every step from 130 MiB with Qt 6.4 and
// 120 with Qt 6.8, mapping 121 at most (more when there is room: a second
// allocator arena); under that a thread or a picture fails. With sound it
// maps up to 754 MiB, 512 of them PulseAudio's eight 64 MiB pools (SDL opens
// two contexts, each mapping its own pool and the server's ones), and under
// a limit those pools fail to map and the device stays silent. Each
// threshold keeps a margin over what was measured.
inline constexpr long AdressesMinimalesKio = 176 * 1024;
inline constexpr long AdressesSonKio = 896 * 1024;

// Raises the soft address-space limit to the hard one when it is under
// AdressesSonKio, then tells what the game can do under it; the limit, or -1
// when there is none, is given in `kio`.
Sonorite PreparerAdresses(long *kio);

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
