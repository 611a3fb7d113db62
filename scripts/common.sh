# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
set -euo pipefail

ZT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZT_BUILD=${ZT_BUILD:-$ZT_ROOT/build}

zt_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

zt_install_missing() {
    local missing=() pkg
    while read -r pkg; do
        case "$pkg" in ''|'#'*) continue ;; esac
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done < "$ZT_ROOT/scripts/packages.txt"
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    zt_as_root apt-get update -qq
    zt_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

zt_build() {
    # PCH and ccache only mix well when ccache ignores the PCH's time stamps.
    export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
    # Paths relative to the tree's root, so that a clone in another folder hits the same cache.
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ZT_ROOT}
    export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
    if [ ! -f "$ZT_BUILD/build.ninja" ]; then
        cmake -S "$ZT_ROOT" -B "$ZT_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
    fi
    cmake --build "$ZT_BUILD" --parallel "${ZT_JOBS:-$(nproc)}"
}
