# Shared by ./run, ./test and ./bench. Source it; it sets $root.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_missing_packages LIST...
install_missing_packages() {
    local package missing=() as_root=()
    for package in $(cd "$root" && sed 's/#.*//' "$@"); do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}" >&2
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET TARGET: progress goes to standard error, so that a program's own output stays clean.
build() (
    cd "$root"
    local preset=$1 target=$2 folder=build tests=ON
    [[ $preset == default ]] || folder=build-$preset
    # A clerk's desk builds the program alone, and so needs none of the test tools.
    [[ $target != transport-office ]] || tests=OFF
    if [[ ! -f $folder/build.ninja ]] || { [[ $tests == ON ]] && grep -q '^OFFICE_TESTS:BOOL=OFF' $folder/CMakeCache.txt; }; then
        cmake --preset "$preset" -DOFFICE_TESTS=$tests >&2
    fi
    cmake --build --preset "$preset" --target "$target" >&2
)

# It is stopped and deleted when the calling script ends. Programs find it in $OFFICE_TEST_POSTGRES.
start_throw_away_postgres() {
    server=$(mktemp -d /tmp/office-postgres.XXXXXX)
    trap '"$root/scripts/postgres" stop "$server"; rm -rf "$server"' EXIT
    OFFICE_TEST_POSTGRES=$("$root/scripts/postgres" start "$server")
    export OFFICE_TEST_POSTGRES
}
