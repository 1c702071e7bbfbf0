#!/usr/bin/env bash
# Installs the Debian packages that QUENTARIBOL needs, where they are missing, in two sets:
#   scripts/install-deps.sh play   what building and playing need (`make play`)
#   scripts/install-deps.sh dev    that and what developing and testing add (`make test`, the
#                                  sanitizers, the benchmarks, the fuzzers)
# Uses sudo when not run as root. Safe to run again: when everything is there it only asks dpkg
# and installs nothing. apt-get waits for the package lock when another install is running.
set -euo pipefail

# One package a line: adding one is a one-line change.
play_packages=(
  build-essential
  cmake
  ninja-build
  pkg-config
  libsdl2-dev
  libpng-dev
  zlib1g-dev
  libdeflate-dev # whole-buffer deflate for the PNG frames
  libxxhash-dev
  libgif-dev # GIFs read by the X-ray program, each frame with its own table and delay
  console-setup-linux # the VGA console font of the opening text screen
)

dev_packages=(
  clang
  clang-format
  libclang-rt-dev # the fuzzer and sanitizer runtimes of clang
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  ffmpeg
  xvfb
  xauth
  xdotool
  imagemagick
  desktop-file-utils # desktop-file-validate, for the package's menu entry
  appstream          # appstreamcli, for the package's metainfo
  lintian            # Debian's checker, run on the package
  python3
  locales
  emscripten         # the web page's compiler
  chromium           # the web page's tests, in a real browser
  python3-websocket  # their DevTools client
)

usage() {
  echo "usage: $0 play|dev" >&2
  exit 2
}

[ $# -eq 1 ] || usage
case "$1" in
  play) wanted=("${play_packages[@]}") ;;
  dev) wanted=("${play_packages[@]}" "${dev_packages[@]}") ;;
  *) usage ;;
esac
# The web page's muxer comes from npm (npm ci from its lock file). Any npm on PATH serves: a
# Node.js from elsewhere (NodeSource's) carries its own and conflicts with Debian's package.
if [ "$1" = dev ] && ! command -v npm >/dev/null; then
  wanted+=(npm)
fi

# One dpkg-query for the whole set: a package is there when its status is "install ok installed".
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null |
  awk '$2 == "install" && $3 == "ok" && $4 == "installed" { print $1 }' || true)
missing=()
for p in "${wanted[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
lock_timeout=600
export DEBIAN_FRONTEND=noninteractive

# apt-get waits for the dpkg lock by itself (DPkg::Lock::Timeout), but `update` fails at once when
# another process holds the lock of the package lists: try again until the timeout.
update_lists() {
  local deadline=$((SECONDS + lock_timeout)) log
  until log=$("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=$lock_timeout update -qq 2>&1); do
    if ! grep -q "Could not get lock" <<<"$log" || [ $SECONDS -ge $deadline ]; then
      echo "$log" >&2
      return 1
    fi
    [ -n "${waited:-}" ] || echo "Waiting for another package manager to finish..." >&2
    waited=1
    sleep 2
  done
  [ -z "$log" ] || echo "$log"
}

update_lists
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=$lock_timeout install -y -qq --no-install-recommends \
  "${missing[@]}"
