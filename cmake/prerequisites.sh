# Installs the Debian packages named as arguments that this machine lacks,
# with sudo when not root.  Sourced by run-probes and run-tests.
install_missing() {
    missing=""
    for p in "$@"; do
        # Only a package in state "installed" counts (not one removed but
        # not purged, which dpkg -s still reports).
        status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
        [ "$status" = installed ] || missing="$missing $p"
    done
    [ -n "$missing" ] || return 0
    as_root=""
    [ "$(id -u)" -eq 0 ] || as_root=sudo
    echo "installing:$missing" >&2
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # shellcheck disable=SC2086
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
}
