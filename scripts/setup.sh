# Shared by ./run, ./test and ./bench. Source it; it sets $root.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

install_missing_packages() {
    local package missing=() as_root=()
    for package in $(sed 's/#.*//' "$root/packages.txt"); do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}" >&2
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET TARGET...: progress goes to standard error, so that a program's own output stays clean.
build() (
    cd "$root"
    local preset=$1 folder=build
    [[ $preset == default ]] || folder=build-$preset
    [[ -f $folder/build.ninja ]] || cmake --preset "$preset" >&2
    cmake --build --preset "$preset" --target "${@:2}" >&2
)

# It is stopped and deleted when the calling script ends. Programs find it in $OFFICE_TEST_POSTGRES.
start_throw_away_postgres() {
    server=$(mktemp -d /tmp/office-postgres.XXXXXX)
    trap '"$root/scripts/postgres" stop "$server"; rm -rf "$server"' EXIT
    OFFICE_TEST_POSTGRES=$("$root/scripts/postgres" start "$server")
    export OFFICE_TEST_POSTGRES
}
