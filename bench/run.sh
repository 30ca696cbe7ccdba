#!/usr/bin/env bash
# Benchmarks of the game: start-up, memory and idle cost under a private Xvfb
# (no window manager), next to a bare Qt window and to the peer games when
# they are installed; then waiting, pauses and repaints in process.
#
#   bench/run.sh [build-dir]          (default: ./build)
#
# Settings (environment):
#   BENCH_TOURS=9     runs per figure; each figure is the median, with min and max
#   BENCH_REPOS_S=10  length of the idle period, in seconds
#   BENCH_SON=auto    auto: also run the game with a private PulseAudio (null
#                     sink) when pulseaudio is installed; non: only without
#   BENCH_AVANT=      another build of the game (its build dir or executable),
#                     measured in the same rounds, e.g. the one before a change
#   BENCH_PROFIL=auto auto: when perf works, split the main thread's processor
#                     time before the first paint by cause; non: skip
#   BENCH_PROFIL_TOURS=5  profiled runs per program
#   BENCH_PLATEAU=oui non: skip the in-process figures of the board
#   BENCH_LATENCE=5   presses per program and device state for the delay from a
#                     press to its sound (needs the private PulseAudio); 0 skips
#   BENCH_ACCES=auto  auto: also time the start with an accessibility client
#                     present (a bus of its own, accessibility switched on, as a
#                     screen reader leaves it) when at-spi2-core is installed; non: skip
#   BENCH_PARTIES=5   whole games per program (ten checks at the keyboard, about
#                     38 s each), for the peak memory after a game and the cost
#                     of a row's keys and of a check; 0 skips
#   BENCH_REF_VERIFICATION_MS=1.8  the reference for a check's processor time
#                     when gnome-mastermind is not installed (its whole check
#                     is measured in the same rounds when it is)
# Installs nothing; colorcode and gnome-mastermind are measured when present.
set -euo pipefail

racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$racine/build}")
tours=${BENCH_TOURS:-9}
repos_s=${BENCH_REPOS_S:-10}
son=${BENCH_SON:-auto}
avant=${BENCH_AVANT:-}
profil=${BENCH_PROFIL:-auto}
tours_profil=${BENCH_PROFIL_TOURS:-5}

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
    cmake -S "$racine" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target bench-outils >/dev/null

attente=$build/bench/attente-fenetre
nue=$build/bench/fenetre-nue
jeu=$build/jeu/Chromacode
mesures=$build/bench/mesures-plateau
if [ -n "$avant" ] && [ -d "$avant" ]; then
    avant=$(realpath "$avant")/jeu/Chromacode
fi
for outil in "$attente" "$nue" "$jeu" "$mesures" ${avant:+"$avant"}; do
    [ -x "$outil" ] || { echo "bench: $outil is missing" >&2; exit 1; }
done

# shellcheck source=../scripts/essais.sh
. "$racine/scripts/essais.sh"
Travail
tmp=$travail
trap 'exit 130' INT TERM

# A private X server on a free display.
XvfbPrive "$tmp" || { echo "bench: Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER

# No sound server unless the private one below: no server found, none spawned.
mkdir -p "$tmp/run" "$tmp/home"
chmod 700 "$tmp/run"
export XDG_RUNTIME_DIR=$tmp/run
printf 'autospawn = no\n' >"$tmp/client.conf"
export PULSE_CLIENTCONFIG=$tmp/client.conf
unset PULSE_SERVER

# Programs measured: label, then the command line run by attente-fenetre.
programmes=(nue jeu)
declare -A libelle commande environnement
libelle[nue]="fenetre nue (Qt 6)";  commande[nue]=$nue
libelle[jeu]="Chromacode, pas de serveur son"; commande[jeu]=$jeu
if [ -n "$avant" ]; then
    programmes+=(avant)
    libelle[avant]="Chromacode avant, pas de serveur"; commande[avant]=$avant
fi

if [ "$son" = auto ] && command -v pulseaudio >/dev/null && command -v pactl >/dev/null; then
    if PulsePrive "$tmp"; then
        # Only the runs that ask for it reach the server.
        serveur=$PULSE_SERVER
        unset PULSE_SERVER
        programmes+=(jeu_son)
        libelle[jeu_son]="Chromacode, PulseAudio prive"
        commande[jeu_son]=$jeu
        environnement[jeu_son]="PULSE_SERVER=$serveur"
        if [ -n "$avant" ]; then
            programmes+=(avant_son)
            libelle[avant_son]="Chromacode avant, PulseAudio"
            commande[avant_son]=$avant
            environnement[avant_son]=${environnement[jeu_son]}
        fi
    fi
fi
# An accessibility client: a session bus of its own with the accessibility bus
# on it, accessibility switched on there as a screen reader does; only the runs
# that ask for it reach that bus.
if [ "${BENCH_ACCES:-auto}" = auto ] && command -v dbus-daemon >/dev/null && command -v dbus-send >/dev/null \
    && [ -x /usr/libexec/at-spi-bus-launcher ]; then
    ancien_bus=${DBUS_SESSION_BUS_ADDRESS-}
    if BusPrive "$tmp"; then
        # Its settings in memory, never in the user's own (dconf).
        GSETTINGS_BACKEND=memory /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
        Garder $!
        if Attendre 30 eval 'dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
                org.a11y.Bus.GetAddress >/dev/null 2>&1' \
            && dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.freedesktop.DBus.Properties.Set \
                string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null 2>&1; then
            for id in nue jeu ${avant:+avant}; do
                programmes+=("${id}_acces")
                libelle[${id}_acces]="${libelle[$id]%%,*}, client d'accessibilite"
                commande[${id}_acces]=${commande[$id]}
                environnement[${id}_acces]="DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
            done
        fi
    fi
    if [ -n "$ancien_bus" ]; then DBUS_SESSION_BUS_ADDRESS=$ancien_bus; else unset DBUS_SESSION_BUS_ADDRESS; fi
fi
for pair in colorcode:colorcode gnome-mastermind:gnome-mastermind; do
    nom=${pair%%:*}
    if chemin=$(command -v "$nom" 2>/dev/null) || chemin=$(command -v "/usr/games/$nom" 2>/dev/null); then
        id=${nom//-/_}
        programmes+=("$id")
        libelle[$id]=$nom
        commande[$id]=$chemin
    fi
done

# Each executable read from the disk by its first run, the others through the
# cache that read left: how the pages of a file come into memory (one large
# folio or many small ones) depends on how they were last read or written.
if command -v python3 >/dev/null; then
    python3 -c 'import os, sys
for chemin in sys.argv[1:]:
    fd = os.open(chemin, os.O_RDONLY); os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED); os.close(fd)' \
        "$jeu" "$nue" ${avant:+"$avant"} 2>/dev/null || true
fi
echo "# Xvfb $DISPLAY, pas de gestionnaire de fenetres; $tours tours, repos ${repos_s} s" >&2
# Round robin, so that a slow moment of the machine does not fall on one program.
for t in $(seq "$tours"); do
    for id in "${programmes[@]}"; do
        [ -t 2 ] && printf '\r# tour %d/%d: %-40s' "$t" "$tours" "${libelle[$id]}" >&2
        # shellcheck disable=SC2086
        if ! env ${environnement[$id]:-} HOME="$tmp/home" "$attente" -t 30 -m 500 -r 1000 -i $((repos_s * 1000)) \
            -l "$tmp/$id.log" -- ${commande[$id]} >"$tmp/$id.$t" 2>>"$tmp/$id.err"; then
            echo "bench: ${libelle[$id]}: run $t failed, see below" >&2
            tail -5 "$tmp/$id.err" >&2
        fi
        sleep 0.2
    done
done
[ -t 2 ] && printf '\r%60s\r' '' >&2

# Median, min and max of the values of one key over the runs of a program.
stat() {
    local id=$1 cle=$2 serie=${3:-}
    cat "$tmp/$id".$serie[0-9]* 2>/dev/null | sed -n "s/^$cle=//p" | sort -g |
        awk '{ v[NR] = $1 } END {
            if (NR == 0) { print "- - -"; exit }
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            print m, v[1], v[NR] }'
}
mediane() { stat "$1" "$2" | cut -d' ' -f1; }

ligne() { # measure program median min max unit ratio
    printf '%-34s %-30s %9s %9s %9s  %-4s %s\n' "$@"
}
rapport() { # value reference
    awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf "%.2fx\n", a / b }'
}
en_mio() { awk -v k="$1" 'BEGIN { if (k == "-") print "-"; else printf "%.1f\n", k / 1024 }'; }

printf '\n'
ligne "mesure" "programme" "mediane" "min" "max" "unit" "rapport a la fenetre nue"
for mesure in carte_ms:"demarrage: MapNotify" peint_ms:"demarrage: peinte (DAMAGE)" \
    cpu_principal_carte_ms:"processeur, fil principal: carte" cpu_principal_peint_ms:"processeur, fil principal: peinte" \
    cpu_processus_peint_ms:"processeur, tous fils: peinte"; do
    cle=${mesure%%:*}
    for id in "${programmes[@]}"; do
        read -r m a b <<<"$(stat "$id" "$cle")"
        # With an accessibility client, against the bare window with that client.
        ref=$(mediane "$([ "${id%_acces}" != "$id" ] && echo nue_acces || echo nue)" "$cle")
        ligne "${mesure#*:}" "${libelle[$id]}" "$m" "$a" "$b" ms "$(rapport "$m" "$ref")"
    done
done
for mesure in "vmhwm_kib|memoire: VmHWM" "vmhwm_fin_kib|memoire: VmHWM, fin du repos"; do
    IFS='|' read -r cle nom <<<"$mesure"
    ref=$(mediane nue "$cle")
    for id in "${programmes[@]}"; do
        read -r m a b <<<"$(stat "$id" "$cle")"
        ligne "$nom" "${libelle[$id]}" "$(en_mio "$m")" "$(en_mio "$a")" "$(en_mio "$b")" MiB "$(rapport "$m" "$ref")"
    done
done
for mesure in "bibliotheques|bibliotheques partagees" "bibliotheques_max|bibliotheques, fin du repos"; do
    IFS='|' read -r cle nom <<<"$mesure"
    ref=$(mediane nue "$cle")
    for id in "${programmes[@]}"; do
        read -r m a b <<<"$(stat "$id" "$cle")"
        ligne "$nom" "${libelle[$id]}" "$m" "$a" "$b" "" "$(rapport "$m" "$ref")"
    done
done
for mesure in "repos_cpu_ms|repos ${repos_s} s: processeur|ms" "repos_tics_ms|repos ${repos_s} s: utime+stime|ms" \
    "repos_reveils|repos ${repos_s} s: reveils|" "repos_fils_finis|repos ${repos_s} s: fils finis|" \
    "repos_dommages|repos ${repos_s} s: dessins X|"; do
    IFS='|' read -r cle nom unite <<<"$mesure"
    for id in "${programmes[@]}"; do
        read -r m a b <<<"$(stat "$id" "$cle")"
        ligne "$nom" "${libelle[$id]}" "$m" "$a" "$b" "$unite" ""
    done
done
# Which threads woke during the idle period (median per thread name).
for id in "${programmes[@]}"; do
    fils=$(cat "$tmp/$id".[0-9]* 2>/dev/null | sed -n 's/^fil_\([^=]*\)=.*/\1/p' | sort -u)
    for f in $fils; do
        # Runs in which the thread did not wake count as zero.
        valeurs=$(for t in $(seq "$tours"); do
            [ -f "$tmp/$id.$t" ] || continue
            awk -F= -v c="fil_$f" '$1 == c { s += $2 } END { print s + 0 }' "$tmp/$id.$t"
        done | sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            print m, v[1], v[NR] }')
        read -r m a b <<<"$valeurs"
        ligne "  reveils, fil $f" "${libelle[$id]}" "$m" "$a" "$b" "" ""
    done
done

# Whole games: ten rows at the keyboard, each checked and left to end, the
# same in every run; a bare window gets the same keys and ignores them. The
# floor for memory with sound is the bare window with an SDL2 device open.
parties=${BENCH_PARTIES:-5}
if [ "$parties" -gt 0 ] && [ -x "$attente" ] && command -v xdotool >/dev/null; then
    jeux=(nue jeu)
    [ -n "$avant" ] && jeux+=(avant)
    if [ -n "${environnement[jeu_son]:-}" ]; then
        jeux+=(nue_son jeu_son)
        libelle[nue_son]="fenetre nue + peripherique SDL2"
        commande[nue_son]="$nue --son"
        environnement[nue_son]=${environnement[jeu_son]}
        [ -n "$avant" ] && jeux+=(avant_son)
    fi
    # The peer game's check, played with the mouse (bench/partie.sh).
    if [ -n "${commande[gnome_mastermind]:-}" ]; then
        jeux+=(gnome_mastermind)
        environnement[gnome_mastermind]="BENCH_JOUEUR=gnome-mastermind"
    fi
    declare -A plancher=([jeu]=nue [avant]=nue [jeu_son]=nue_son [avant_son]=nue_son)
    for t in $(seq "$parties"); do
        for id in "${jeux[@]}"; do
            [ -t 2 ] && printf '\r# partie %d/%d: %-40s' "$t" "$parties" "${libelle[$id]}" >&2
            # shellcheck disable=SC2086
            if ! env ${environnement[$id]:-} HOME="$tmp/home" "$attente" -t 30 -m 300 -r 0 \
                -j "$racine/bench/partie.sh" -l "$tmp/$id.log" -- ${commande[$id]} >"$tmp/$id.p$t" 2>>"$tmp/$id.err" \
                || ! grep -q '^vmhwm_partie_kib=' "$tmp/$id.p$t"; then
                echo "bench: ${libelle[$id]}: game $t failed" >&2
                rm -f "$tmp/$id.p$t"
            fi
            sleep 0.2
        done
    done
    [ -t 2 ] && printf '\r%60s\r' '' >&2
    printf '\nUne partie entiere au clavier (10 verifications, %s parties par programme, en alternance)\n' "$parties"
    ligne "mesure" "programme" "mediane" "min" "max" "unit" "rapport au plancher"
    for mesure in "vmhwm_partie_kib|memoire: VmHWM apres la partie|MiB" "vmhwm_kib|memoire: VmHWM au depart|MiB" \
        "bibliotheques_partie|bibliotheques apres la partie|" "partie_tics_ms|processeur par verification|ms" \
        "rangee_cpu_us|processeur: 4 touches d'une rangee|ms" "verification_cpu_us|processeur: une verification|ms" \
        "verification_entree_cpu_us|processeur: Entree et 0,6 s apres|ms" \
        "partie_fils_nes|fils nes par verification|"; do
        IFS='|' read -r cle nom unite <<<"$mesure"
        for id in "${jeux[@]}"; do
            read -r m a b <<<"$(stat "$id" "$cle" p)"
            ref=$(stat "${plancher[$id]:-$id}" "$cle" p | cut -d' ' -f1)
            [ "$id" = gnome_mastermind ] && [ "$m" = - ] && continue
            r=$([ -n "${plancher[$id]:-}" ] && rapport "$m" "$ref" || echo "(plancher)")
            [ "$id" = gnome_mastermind ] && r=""
            case $cle in
                vmhwm*) m=$(en_mio "$m") a=$(en_mio "$a") b=$(en_mio "$b") ;;
                partie_*) read -r m a b <<<"$(awk -v m="$m" -v a="$a" -v b="$b" 'BEGIN {
                    if (m == "-") print "- - -"; else printf "%.1f %.1f %.1f\n", m / 10, a / 10, b / 10 }')" ;;
                *_cpu_us) read -r m a b <<<"$(awk -v m="$m" -v a="$a" -v b="$b" 'BEGIN {
                    if (m == "-") print "- - -"; else printf "%.2f %.2f %.2f\n", m / 1000, a / 1000, b / 1000 }')" ;;
            esac
            ligne "$nom" "${libelle[$id]}" "$m" "$a" "$b" "$unite" "$r"
        done
    done
    # A check against gnome-mastermind's whole check, measured above in the
    # same rounds; without it, against BENCH_REF_VERIFICATION_MS (1.8 ms, once
    # measured on another machine).
    ref_verif=$(stat gnome_mastermind verification_cpu_us p | awk '{ if ($1 == "-") print "-"; else printf "%.2f\n", $1 / 1000 }')
    source_ref="gnome-mastermind, mesure"
    if [ "$ref_verif" = - ]; then ref_verif=${BENCH_REF_VERIFICATION_MS:-1.8} source_ref="gnome-mastermind (constante)"; fi
    for id in jeu avant; do
        m=$(stat "$id" verification_cpu_us p | awk '{ if ($1 == "-") print "-"; else printf "%.2f\n", $1 / 1000 }')
        [ "$m" = - ] && continue
        ligne "verification / reference" "${libelle[$id]}" "$m" - - ms "$(rapport "$m" "$ref_verif") de $source_ref ($ref_verif ms)"
    done
fi

# Sound at the server: the delay from a press to its first audible sample,
# device closed and open, against a bare SDL program, in the same rounds; then
# the cuts between cues. A middle press on the board is refused with a cue.
latence=${BENCH_LATENCE:-5}
if [ -n "${environnement[jeu_son]:-}" ] && [ "$latence" -gt 0 ] && [ -x "$build/bench/latence-son" ]; then
    sons=(jeu)
    [ -n "$avant" ] && sons+=(avant)
    sons+=(nu)
    declare -A latence_cmd=([jeu]="$jeu" [avant]="$avant" [nu]="$build/bench/son-nu $build/jeu/Medias/TuutTuut.wav")
    declare -A latence_opt=([jeu]="-x 121 -B 57 -b 2" [avant]="-x 121 -B 57 -b 2" [nu]="-x 100 -B 100 -b 1")
    declare -A latence_nom=([jeu]="Chromacode" [avant]="Chromacode avant" [nu]="SDL nu (son-nu)")
    for t in $(seq 3); do
        for id in "${sons[@]}"; do
            [ -t 2 ] && printf '\r# latence %d/3: %-40s' "$t" "${latence_nom[$id]}" >&2
            # shellcheck disable=SC2086
            env ${environnement[jeu_son]} HOME="$tmp/home" "$build/bench/latence-son" -n "$latence" ${latence_opt[$id]} \
                -- ${latence_cmd[$id]} >>"$tmp/latence.$id" 2>>"$tmp/latence.err" || true
        done
    done
    [ -t 2 ] && printf '\r%60s\r' '' >&2
    printf '\nDe l'"'"'appui au premier echantillon audible au serveur (ms, %s appuis par etat et programme)\n' \
        "$((3 * latence))"
    ligne "mesure" "programme" "mediane" "min" "max" "unit" "ecart a SDL nu"
    for etat in ferme:"peripherique ferme" ouvert:"peripherique ouvert"; do
        ref=$(sed -n "s/^${etat%%:*}_ms=//p" "$tmp/latence.nu" 2>/dev/null | sort -g |
            awk '{ v[NR] = $1 } END { if (NR) print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; else print "-" }')
        for id in "${sons[@]}"; do
            read -r m a b <<<"$(sed -n "s/^${etat%%:*}_ms=//p" "$tmp/latence.$id" 2>/dev/null | sort -g |
                awk '{ v[NR] = $1 } END { if (NR == 0) { print "- - -"; exit }
                    print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[1], v[NR] }')"
            ecart=$(awk -v a="$m" -v b="$ref" 'BEGIN { if (a == "-" || b == "-") print "-"; else printf "%+.2f ms\n", a - b }')
            ligne "${etat#*:}" "${latence_nom[$id]}" "$m" "$a" "$b" ms "$ecart"
        done
    done
    if [ -x "$build/bench/coupures" ]; then
        printf '\nCoupures entre sons au serveur (plus grande seconde difference, pleine echelle 1)\n'
        env ${environnement[jeu_son]} "$build/bench/coupures" "$build/jeu/Medias" 15 || true
    fi
fi

# The main thread's processor time from the start to the first paint, by cause.
profil_ok=
if [ "$profil" = auto ] && command -v perf >/dev/null \
    && perf record -q -k mono -F 1000 -o "$tmp/essai.data" -- true >/dev/null 2>&1; then
    profil_ok=1
fi
if [ -n "$profil_ok" ]; then
    profiles=()
    for id in nue avant avant_son jeu jeu_son; do
        [ -n "${libelle[$id]:-}" ] && profiles+=("$id")
    done
    for t in $(seq "$tours_profil"); do
        for id in "${profiles[@]}"; do
            [ -t 2 ] && printf '\r# profil %d/%d: %-40s' "$t" "$tours_profil" "${libelle[$id]}" >&2
            # shellcheck disable=SC2086
            if env ${environnement[$id]:-} HOME="$tmp/home" perf record -q -k mono -F 20000 \
                --call-graph dwarf,32768 -o "$tmp/$id.p$t.data" -- "$attente" -t 30 -m 0 -r 0 -l "$tmp/$id.log" \
                -- ${commande[$id]} >"$tmp/$id.p$t" 2>>"$tmp/$id.err"; then
                fin=$(awk -F= '$1 == "depart_mono_ms" { d = $2 } $1 == "peint_ms" { p = $2 }
                    END { printf "%.6f", (d + p) / 1000 }' "$tmp/$id.p$t")
                perf script --no-inline -F comm,pid,tid,time,period,ip,sym,dso -i "$tmp/$id.p$t.data" 2>/dev/null |
                    awk -v fin="$fin" -f "$racine/bench/causes.awk" >"$tmp/$id.c$t"
            fi
            rm -f "$tmp/$id.p$t.data"
            sleep 0.2
        done
    done
    [ -t 2 ] && printf '\r%60s\r' '' >&2
    # Median milliseconds over the runs of each cause and program (a run
    # without the cause counts as 0), then the table.
    for id in "${profiles[@]}"; do
        for f in "$tmp/$id".c[0-9]*; do [ -f "$f" ] && cat "$f"; done | awk -F'\t' -v id="$id" -v n="$tours_profil" '
            { v[$1, ++k[$1]] = $2 }
            END {
                for (c in k) {
                    m = 0
                    for (i = 1; i <= n; ++i) w[i] = i <= k[c] ? v[c, i] : 0
                    for (i = 2; i <= n; ++i) for (j = i; j > 1 && w[j - 1] > w[j]; --j) { t = w[j]; w[j] = w[j - 1]; w[j - 1] = t }
                    m = n % 2 ? w[(n + 1) / 2] : (w[n / 2] + w[n / 2 + 1]) / 2
                    printf "%s\t%s\t%.2f\n", id, c, m
                }
            }'
    done >"$tmp/causes"
    printf '\nProcesseur du fil principal jusqu'"'"'a la premiere peinture, par cause (ms, mediane de %s tours sous perf,\n' \
        "$tours_profil"
    printf 'echantillons a 20 kHz; perf alourdit le tout, comparer les colonnes entre elles)\n'
    printf '%-46s' "cause"
    for id in "${profiles[@]}"; do printf ' %12s' "$id"; done
    printf '\n'
    ordre=jeu
    awk -F'\t' -v o="$ordre" '$1 == o && $2 != "(perf)" { print $3 "\t" $2 }' "$tmp/causes" | sort -gr | cut -f2 >"$tmp/ordre"
    awk -F'\t' '$2 != "(perf)" { print $2 }' "$tmp/causes" | sort -u | grep -vxFf "$tmp/ordre" >>"$tmp/ordre" || true
    while IFS= read -r cause; do
        printf '%-46s' "$cause"
        for id in "${profiles[@]}"; do
            printf ' %12s' "$(awk -F'\t' -v i="$id" -v c="$cause" '$1 == i && $2 == c { v = $3 } END { print v == "" ? "0.00" : v }' "$tmp/causes")"
        done
        printf '\n'
    done <"$tmp/ordre"
    printf '%-46s' "somme des medianes"
    for id in "${profiles[@]}"; do
        printf ' %12s' "$(awk -F'\t' -v i="$id" '$1 == i && $2 != "(perf)" { s += $3 } END { printf "%.2f", s }' "$tmp/causes")"
    done
    printf '\n%-46s' "sans perf: processeur, fil principal (mediane)"
    for id in "${profiles[@]}"; do printf ' %12s' "$(mediane "$id" cpu_principal_peint_ms)"; done
    printf '\n'
    for id in jeu jeu_son; do
        [ -n "${libelle[$id]:-}" ] || continue
        printf '\nPlus gros couts restants, %s, au-dela de la fenetre nue (ms sous perf):\n' "${libelle[$id]}"
        awk -F'\t' -v o="$id" '$2 != "(perf)" && ($1 == o || $1 == "nue") { v[$2] += ($1 == o ? $3 : -$3) }
            END { for (c in v) printf "%.2f\t%s\n", v[c], c }' "$tmp/causes" | sort -gr | head -6 |
            awk -F'\t' '{ printf "  %+7.2f  %s\n", $1, $2 }'
    done
fi

[ "${BENCH_PLATEAU:-oui}" = non ] && exit 0
printf '\n'
"$mesures" -n "$tours" 2>"$tmp/mesures.err" || { cat "$tmp/mesures.err" >&2; exit 1; }

# The peg sprites to colour-blind eyes: the smallest CIEDE2000 difference.
printf '\n'
"$build/bench/ecarts-couleurs"
