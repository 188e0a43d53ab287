# Sourced by the project's scripts: install_packages PACKAGE... installs the Debian packages
# named (as root it runs apt-get itself; otherwise it prints the command to run and exits 1).
install_packages() {
    (($#)) || return 0
    if [[ $(id -u) -eq 0 ]]; then
        echo "Installing: $*"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "$@"
    else
        echo "Missing Debian packages. Install them with:" >&2
        echo "  sudo apt-get install -y $*" >&2
        exit 1
    fi
}
