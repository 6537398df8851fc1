#!/usr/bin/env bash
# Runs a command on a copy of this checkout inside a Debian 13 (trixie) chroot, by default the
# test command (scripts/test.sh). The chroot is made with debootstrap the first time and reused
# afterwards; it is made again when this script changes (its hash is kept beside the chroot).
#
#   scripts/debian13-chroot.sh [COMMAND...]        (default: scripts/test.sh)
#
# Environment:
#   VORREL_CHROOT_DIR          where the chroot lives (default /var/cache/vorrel-ci/debian13;
#                              never inside the checkout)
#   VORREL_DEBIAN_MIRROR       the mirror debootstrap and apt use (default http://deb.debian.org/debian)
#   VORREL_CONFORMANCE_VAULTS  a folder of real vaults, mounted read-only into the chroot and
#                              passed on to the command
#   VORREL_JOBS                passed on to the command
#
# The checkout's files (tracked and untracked, not ignored ones) are copied to /src/vorrel in the
# chroot; its build/ folder stays there between runs, so a second run builds only what changed.
# Every mount lives in a private mount namespace and is undone when the command ends, whatever
# way it ends; the trap removes them explicitly too.
set -euo pipefail
script=$(realpath "$0")
cd "$(dirname "$script")/.."

run_inside_namespace() { # root, vaults mount point, vaults folder, VAR=value..., --, command...
    root=$1 vaults_mount=$2 vaults=$3
    shift 3
    inner_env=()
    while [[ $1 != -- ]]; do
        inner_env+=("$1")
        shift
    done
    shift

    mounted=()
    unmount_all() {
        local index
        for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
            umount -l "${mounted[index]}" 2>/dev/null || true
        done
    }
    trap unmount_all EXIT
    mount_at() { # mount arguments..., target
        local target=${*: -1}
        mkdir -p "$target"
        mount "$@"
        mounted+=("$target")
    }
    mount_at -t proc proc "$root/proc"
    mount_at --rbind /sys "$root/sys"
    mount_at --rbind /dev "$root/dev"
    mount_at -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount_at -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mount_at -t tmpfs -o mode=755 tmpfs "$root/run"
    if [[ -n $vaults_mount ]]; then
        mount_at --bind "$vaults" "$root$vaults_mount"
        mount -o remount,bind,ro "$root$vaults_mount"
    fi

    status=0
    chroot "$root" /usr/bin/env -i "${inner_env[@]}" /bin/bash -c 'cd /src/vorrel && exec "$@"' bash \
        "$@" </dev/null || status=$?
    return "$status"
}

if [[ ${1:-} == --inside-namespace ]]; then
    shift
    run_inside_namespace "$@"
    exit
fi

if ((EUID != 0)); then
    exec sudo --preserve-env=VORREL_CHROOT_DIR,VORREL_DEBIAN_MIRROR,VORREL_CONFORMANCE_VAULTS,VORREL_JOBS,CI \
        "$script" "$@"
fi

root=${VORREL_CHROOT_DIR:-/var/cache/vorrel-ci/debian13}
mirror=${VORREL_DEBIAN_MIRROR:-http://deb.debian.org/debian}
checkout=$(pwd)
# The folder is removed and made again: never /, the checkout, a folder inside it or one holding it.
resolved=$(realpath -m "$root")
if [[ $resolved == / || "$resolved/" == "$checkout"/* || "$checkout/" == "$resolved"/* ]]; then
    echo "debian13-chroot: refusing $root as the chroot folder; choose another VORREL_CHROOT_DIR" >&2
    exit 2
fi
if (($# == 0)); then
    set -- scripts/test.sh
fi

# --- the chroot ----------------------------------------------------------------------------------

stamp="$root.stamp"
wanted=$(sha256sum "$script" | cut -d' ' -f1)
if [[ ! -f "$stamp" || "$(cat "$stamp")" != "$wanted" || ! -x "$root/bin/bash" ]]; then
    if ! command -v debootstrap >/dev/null; then
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
    fi
    if findmnt -rno TARGET | grep -q "^$root/"; then
        echo "debian13-chroot: something is still mounted under $root; not removing it" >&2
        exit 1
    fi
    echo "debian13-chroot: making $root with debootstrap (trixie)"
    rm -rf "$root" "$stamp"
    mkdir -p "$(dirname "$root")"
    debootstrap --variant=minbase --include=ca-certificates,sudo,git \
        trixie "$root.partial" "$mirror" >"$root.log" 2>&1 || {
        tail -n 30 "$root.log" >&2
        rm -rf "$root.partial"
        exit 1
    }
    echo "deb $mirror trixie main" >"$root.partial/etc/apt/sources.list"
    echo "deb $mirror trixie-updates main" >>"$root.partial/etc/apt/sources.list"
    mv "$root.partial" "$root"
    echo "$wanted" >"$stamp"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

# --- the copy of the checkout --------------------------------------------------------------------

source_dir="$root/src/vorrel"
mkdir -p "$source_dir"
find "$source_dir" -mindepth 1 -maxdepth 1 ! -name build -exec rm -rf {} +
# Files deleted but not yet committed are still listed: only those that exist are copied.
git ls-files -z -co --exclude-standard --deduplicate |
    while IFS= read -r -d '' file; do
        if [[ -e $file || -L $file ]]; then
            printf '%s\0' "$file"
        fi
    done | tar --null -T - -cf - | tar -xpf - -C "$source_dir"
# A repository of its own, so that the format check lists the same files as here.
(cd "$source_dir" && git init -q && git add -A && git -c user.name=ci -c user.email=ci@localhost \
    commit -q --allow-empty -m copy) >/dev/null

inner_env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    LANG=C.UTF-8 TERM=dumb CI="${CI:-}" VORREL_JOBS="${VORREL_JOBS:-}")
vaults_mount=
if [[ -n ${VORREL_CONFORMANCE_VAULTS:-} ]]; then
    vaults_mount=/src/shared/vaults
    inner_env+=(VORREL_CONFORMANCE_VAULTS="$vaults_mount")
fi

# --- the run, in a private mount namespace -------------------------------------------------------

# The mounts and the command run as a process of their own inside `unshare --mount` (this script
# again, with --inside-namespace): its mounts are seen by no other process and disappear with the
# namespace.
exec unshare --mount --propagation private -- "$script" --inside-namespace "$root" "$vaults_mount" \
    "${VORREL_CONFORMANCE_VAULTS:-}" "${inner_env[@]}" -- "$@"
