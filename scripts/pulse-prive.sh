# Sourced by the scripts that play sound through a private sound server:
# ServeurSonPrive and the other functions of scripts/essais.sh.
# shellcheck source=essais.sh
. "$(dirname "${BASH_SOURCE[0]}")/essais.sh"
