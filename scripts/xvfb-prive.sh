# Sourced by the scripts that run the game on a private X server: XvfbPrive
# and the other functions of scripts/essais.sh.
# shellcheck source=essais.sh
. "$(dirname "${BASH_SOURCE[0]}")/essais.sh"
