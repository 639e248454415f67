# What the scripts share: the project's root, its packages and its builds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${JOBS:-$(nproc)}

# install_packages [tests]: installs whichever are missing.
install_packages() {
    local stop='/^\[tests\]/,$d' missing=() package sudo=()
    [ "${1:-}" = tests ] && stop='/^\[tests\]/d'
    for package in $(sed -e '/^#/d' -e "$stop" "$root/scripts/packages.txt"); do
        [[ $(dpkg-query -W -f '${Status}' "$package" 2>/dev/null) == *"ok installed"* ]] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [ -f "$root/build/$preset/build.ninja" ] || cmake -S "$root" --preset "$preset" >/dev/null
    ninja -C "$root/build/$preset" -j "$jobs" "$@"
}
