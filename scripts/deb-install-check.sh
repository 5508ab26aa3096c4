#!/usr/bin/env bash
# Installs the three Debian packages of scripts/package.sh on this machine, starts the game the way
# a desktop does (the Exec line of its desktop entry) under Xvfb for a player with a fresh HOME,
# then purges the packages: the player's files must land in $XDG_DATA_HOME/tumblewick (by default
# ~/.local/share/tumblewick) with their modes, the installed files stay as packaged, and after the
# purge nothing of the packages is left on the system (the player's own files in HOME stay, as they
# should). Needs root; refuses to run when a tumblewick package is installed already.
#
#   scripts/deb-install-check.sh [DEB_DIR]     (default build-deb/)
set -euo pipefail
cd "$(dirname "$0")/.."
DEB_DIR=$(realpath "${1:-build-deb}")
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
packages=(tumblewick tumblewick-data tumblewick-scores)
fail() { echo "deb-install-check: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root (it installs and purges the packages)"
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -qv 'not-installed'; then
    fail "$p is installed already: this check installs and purges it, so it runs only without it"
  fi
done
debs=("$DEB_DIR/tumblewick_${version}_$arch.deb" "$DEB_DIR/tumblewick-data_${version}_all.deb"
  "$DEB_DIR/tumblewick-scores_${version}_$arch.deb")
for deb in "${debs[@]}"; do [ -f "$deb" ] || fail "no $deb: run scripts/package.sh first"; done

work=$(mktemp -d)
xvfb=""
purge() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 "${packages[@]}" \
    >>"$work/apt.log" 2>&1
}
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  if dpkg-query -W -f='${Status}' tumblewick 2>/dev/null | grep -q installed; then purge || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends \
  "${debs[@]}" >"$work/apt.log" 2>&1 || fail "install: $(tail -n 20 "$work/apt.log")"
for p in "${packages[@]}"; do dpkg -L "$p"; done | grep -vx '/\.' | sort -u >"$work/installed"
echo "deb-install-check: installed ${packages[*]} ($(grep -c . "$work/installed") paths)"

# The desktop entry's command, run as a desktop session would: a user's PATH (with /usr/games), a
# fresh HOME without XDG_DATA_HOME, an X display.
entry=/usr/share/applications/tumblewick.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$exec_line" ] || fail "no Exec line in $entry"
home="$work/home"
mkdir -p "$home"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
(cd "$home" && exec env -i HOME="$home" USER=player PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
  DISPLAY=":$(head -n 1 "$work/display")" SDL_AUDIODRIVER=dummy TUMBLEWICK_HOST_LOG="$work/host.log" \
  sh -c "exec $exec_line" >"$work/game.log" 2>&1) &
game=$!
for _ in $(seq 300); do grep -q 'first frame shown' "$work/host.log" 2>/dev/null && break; sleep 0.1; done
grep -q 'first frame shown' "$work/host.log" 2>/dev/null || fail "the game showed no frame: $(cat "$work/game.log")"
sleep 1
kill -TERM "$game"
wait "$game" || fail "the game ended with status $?: $(cat "$work/game.log")"
echo "deb-install-check: '$exec_line' from $entry showed its first frame; ended by SIGTERM with status 0"

user="$home/.local/share/tumblewick/data"
for name in settings.dat records.dat records.dat.bak; do
  [ -f "$user/$name" ] || fail "no $name in $user: $(ls -la "$user" 2>&1)"
  [ "$(stat -c %a "$user/$name")" = 644 ] || fail "$name has mode $(stat -c %a "$user/$name")"
done
[ "$(stat -c %a "$user")" = 755 ] || fail "$user has mode $(stat -c %a "$user")"
echo "deb-install-check: the player's files: $(cd "$user" && ls | tr '\n' ' ')in ~/.local/share/tumblewick/data"
dpkg --verify "${packages[@]}" >"$work/verify" || true
[ ! -s "$work/verify" ] || fail "installed files changed: $(cat "$work/verify")"
if [ -n "$(find /usr/share/games/tumblewick -newer "$work/installed" -print -quit)" ]; then
  fail "the game wrote into its data: $(find /usr/share/games/tumblewick -newer "$work/installed" | head -n 3)"
fi

purge || fail "purge: $(tail -n 20 "$work/apt.log")"
for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -qv 'not-installed'; then fail "$p is still known to dpkg"; fi
done
# What remains of the installed paths: only folders that other packages share (/usr/share/icons/...).
left=()
while IFS= read -r path; do
  if [ -e "$path" ] && { [ ! -d "$path" ] || [ -z "$(dpkg -S "$path" 2>/dev/null)" ]; }; then left+=("$path"); fi
done <"$work/installed"
[ ${#left[@]} -eq 0 ] || fail "left after the purge: ${left[*]}"
for path in /usr/share/games/tumblewick /usr/share/tumblewick-scores /usr/share/doc/tumblewick \
  /usr/share/doc/tumblewick-data /usr/share/doc/tumblewick-scores /var/lib/tumblewick-scores; do
  [ ! -e "$path" ] || fail "left after the purge: $path"
done
[ -f "$user/records.dat" ] || fail "the purge took the player's files"
echo "deb-install-check: purged; nothing of the packages left; the player's files stay in HOME"
