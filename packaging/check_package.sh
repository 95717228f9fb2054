#!/usr/bin/env bash
# Shows that a built .deb installs on a clean Debian 12 system and starts:
# copies a pristine Debian 12 root (made once with debootstrap), installs the
# package there with apt as a user would, and starts the terminal from its
# desktop entry's Exec line under xvfb-run, logged in to the packaged demo
# server, until it writes a screenshot and quits.
#
# usage: check_package.sh PACKAGE.deb WORK_FOLDER
# Needs root (debootstrap, chroot, mounts) and Debian's package mirror.
set -euo pipefail

deb="$(realpath "$1")"
work="$(realpath -m "$2")"
mirror="${QDX_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
base="$work/bookworm-base"
root="$work/root"

log() { printf '== %s\n' "$*" >&2; }

[[ $(id -u) -eq 0 ]] || { log "needs root: debootstrap and chroot"; exit 2; }
[[ -f "$deb" ]] || { log "no package at $deb"; exit 2; }
if ! command -v debootstrap >/dev/null; then
    log "installing debootstrap"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

mounts=()
# Unmounts in reverse order. The root is only ever deleted after this has
# succeeded, so a failed unmount can never lead rm into the host's /dev.
unmount_all() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
    done
    mounts=()
}
cleanup() {
    if [[ -n "${server_pid:-}" ]]; then kill "$server_pid" 2>/dev/null || true; fi
    unmount_all
}
trap cleanup EXIT

remove_root() {
    if findmnt -rn -o TARGET | grep -q "^$root/\|^$root\$"; then
        log "something is still mounted under $root; not deleting it"
        exit 1
    fi
    rm -rf --one-file-system "$root"
}

if [[ ! -x "$base/usr/bin/apt-get" ]]; then
    log "making a Debian 12 base system in $base (downloads about 100 MB, once)"
    rm -rf --one-file-system "$base"
    mkdir -p "$work"
    debootstrap --variant=minbase bookworm "$base.partial" "$mirror" >"$work/debootstrap.log" 2>&1 \
        || { tail -20 "$work/debootstrap.log"; log "debootstrap failed"; exit 1; }
    mv "$base.partial" "$base"
fi

log "copying the clean root"
remove_root
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# As an installed Debian 12 has them: the stable updates and security fixes.
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
SOURCES
for target in proc sys dev dev/pts; do
    case "$target" in
        proc) mount -t proc proc "$root/proc" ;;
        sys) mount -t sysfs sysfs "$root/sys" ;;
        dev) mount --bind /dev "$root/dev" ;;
        dev/pts) mount -t devpts devpts "$root/dev/pts" ;;
    esac
    mounts+=("$root/$target")
done

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

log "installing $(basename "$deb") with apt"
cp "$deb" "$root/tmp/"
in_root sh -c "export DEBIAN_FRONTEND=noninteractive; apt-get update -qq \
    && cd /tmp && apt install -y -q --no-install-recommends ./$(basename "$deb") xvfb xauth" \
    >"$work/apt.log" 2>&1 || { tail -30 "$work/apt.log"; log "apt install failed"; exit 1; }
in_root dpkg-query -W qdx-terminal

desktop=/usr/share/applications/org.qdx.Terminal.desktop
exec_line="$(sed -n 's/^Exec=//p' "$root$desktop")"
# Field codes (%f, %U, ...) stand for files and addresses; none are passed here.
read -r -a command <<<"${exec_line//%[a-zA-Z]/}"
log "desktop entry starts: ${command[*]}"

log "starting the packaged demo server"
in_root qdx-demo-server --version
chroot "$root" qdx-demo-server --port 0 >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 100); do
    port="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log")"
    [[ -n "$port" ]] && break
    sleep 0.1
done
[[ -n "$port" ]] || { cat "$work/server.log"; log "the demo server did not start"; exit 1; }

# A fresh user with the agreement already accepted: nobody is there to read it.
in_root sh -c 'mkdir -p /root/.config/qdx /root/.local/share /tmp/runtime && chmod 700 /tmp/runtime \
    && printf "[Software]\nQDX\\\\Kelv_RBFS\\\\Contract=1\n" >/root/.config/qdx/terminal.ini \
    && chmod 600 /root/.config/qdx/terminal.ini && rm -f /tmp/screenshot.png'

log "starting the terminal under xvfb-run"
status=0
in_root env XDG_RUNTIME_DIR=/tmp/runtime QDX_PASSWORD=demo \
    timeout 180 xvfb-run -a -s "-screen 0 1280x800x24" \
    "${command[@]}" "IP:127.0.0.1:$port" --account demo --quit-after 10000 --screenshot /tmp/screenshot.png \
    >"$work/terminal.log" 2>&1 || status=$?
cat "$work/terminal.log" >&2
cp "$root/tmp/screenshot.png" "$work/screenshot.png" 2>/dev/null || true
if ((status != 0)) || [[ ! -s "$work/screenshot.png" ]]; then
    log "the terminal did not start and quit cleanly (exit $status)"
    exit 1
fi
if ! grep -q '^LOGIN [0-9]* accepted demo' "$work/server.log"; then
    cat "$work/server.log" >&2
    log "the terminal started but never logged in to the demo server"
    exit 1
fi
log "the terminal started from its desktop entry, logged in and wrote $work/screenshot.png"
