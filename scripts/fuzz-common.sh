# Shared by the fuzz scripts: picks the clang that builds the libFuzzer targets.
#
# CXX_FUZZ wins when set; otherwise the newest of Debian 12's clang packages that is installed
# (clang-19, clang-16), else plain clang++ (clang 14 on Debian 12, which the sources also keep to).

zt_fuzz_cxx() {
    local script=$1 candidate
    if [ -n "${CXX_FUZZ:-}" ]; then
        command -v "$CXX_FUZZ" >/dev/null || { echo "$script: $CXX_FUZZ not found" >&2; return 1; }
        echo "$CXX_FUZZ"
        return 0
    fi
    for candidate in clang++-19 clang++-16 clang++; do
        if command -v "$candidate" >/dev/null; then
            echo "$candidate"
            return 0
        fi
    done
    echo "$script: no clang found (apt-get install clang-16, or clang)" >&2
    return 1
}
