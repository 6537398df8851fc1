# Sourced by the scripts that start the built programs. `program_path BUILD NAME` prints where the
# build in folder BUILD put the program NAME, as CMake wrote it into BUILD/programs.txt.
program_path() {
    local build=$1 name=$2 line
    [[ -r $build/programs.txt ]] || {
        echo "$build/programs.txt is missing: configure and build first (cmake --preset ...)" >&2
        return 1
    }
    while IFS= read -r line; do
        if [[ ${line%%=*} == "$name" ]]; then
            printf '%s\n' "${line#*=}"
            return 0
        fi
    done <"$build/programs.txt"
    echo "$build/programs.txt names no program $name" >&2
    return 1
}
