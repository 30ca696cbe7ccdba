# Sourced by the scripts that run the game on a private X server.
#   XvfbPrive FOLDER [WIDTHxHEIGHT]
# starts Xvfb on a free display (its number and log in FOLDER), keeps its
# process id in $xvfb and exports DISPLAY; fails when the server never answers.
XvfbPrive() {
    local dossier=$1 taille=${2:-1280x1024} _
    Xvfb -displayfd 3 -screen 0 "${taille}x24" -nolisten tcp -noreset 3>"$dossier/affichage" 2>"$dossier/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$dossier/affichage" ] && break; sleep 0.1; done
    if [ ! -s "$dossier/affichage" ]; then
        echo "Xvfb did not start: $(cat "$dossier/xvfb.log")" >&2
        return 1
    fi
    export DISPLAY=:$(cat "$dossier/affichage")
}
