# Sourced by the scripts that play sound through a private PulseAudio.
#   PulsePrive FOLDER
# starts a PulseAudio of its own with a null sink "nul" (FOLDER holds its
# socket and home), keeps its process id in $pulse and exports PULSE_SERVER;
# fails when the server never answers.
PulsePrive() {
    local dossier=$1 _
    mkdir -p "$dossier/pa/run/pulse" "$dossier/pa/home"
    chmod 700 "$dossier/pa/run"
    XDG_RUNTIME_DIR=$dossier/pa/run HOME=$dossier/pa/home PULSE_CLIENTCONFIG=/dev/null \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --disallow-exit --use-pid-file=no \
        -L "module-null-sink sink_name=nul rate=44100 norewinds=1" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$dossier/pa/run/pulse/native" \
        -L module-always-sink >"$dossier/pulse.log" 2>&1 &
    pulse=$!
    export PULSE_SERVER=unix:$dossier/pa/run/pulse/native
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "PulseAudio did not start: $(cat "$dossier/pulse.log")" >&2
    return 1
}
