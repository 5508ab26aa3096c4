#!/usr/bin/env bash
# The Windows build proven under Wine (a throw-away WINEPREFIX under build-windows/, every wait
# bounded, wineserver stopped at the end):
#  - the Windows simulator's trace equals the Linux simulator's frame by frame, and the files the two
#    write are byte-identical, over 5 seeds: a game played into a maximise restart, then resumed and
#    played on by the soak bot (3,000 frames); a game saved by one resumes the same on the other;
#  - the real tumblewick.exe starts under Xvfb, shows frames, a maximise restarts it into the same
#    game in full screen, and the boss key there restarts it minimised and it resumes;
#  - a score sent by the Windows game through curl reaches tumblewick-scores on 127.0.0.1;
#  - the installer installs silently, the installed game writes its files under %APPDATA%\Tumblewick,
#    and the silent uninstall removes the program and leaves those files. The Windows user's name is
#    Cyrillic (Wine names the profile after $USER), so %APPDATA% is a Cyrillic path, as it is for
#    many of our players.
# Builds build-windows/ first (scripts/windows.sh; incremental when it exists).
set -euo pipefail
cd "$(dirname "$0")/.."
OUT="${WINDOWS_BUILD_DIR:-build-windows}"
started=$(date +%s)
bash scripts/windows.sh
echo "windows-test: built in $(($(date +%s) - started)) s"
started=$(date +%s)
ROOT="$PWD"
GAME="$ROOT/$OUT/game"
HOST_GAME="$ROOT/$OUT/host/game"
work="$ROOT/$OUT/wine-test"
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export USER="Игрок" LOGNAME="Игрок"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  timeout 30 wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "windows-test: $* ($(date +%T))"; }

step "the executables and the portable zip"
subsystem() { x86_64-w64-mingw32-objdump -p "$1" | awk '/^Subsystem/ {print $2}'; }
[ "$(subsystem "$GAME/tumblewick.exe")" = 00000002 ] || fail "tumblewick.exe is not a GUI program"
[ "$(subsystem "$GAME/tumblewick-sim.exe")" = 00000003 ] || fail "tumblewick-sim.exe is not a console program"
for exe in tumblewick.exe tumblewick-sim.exe; do
  for mark in PerMonitorV2 '<activeCodePage' 'F.i.l.e.V.e.r.s.i.o.n'; do
    grep -qaP "$mark" "$GAME/$exe" || fail "$exe lacks $mark in its resources"
  done
done
# The icon holds every size Windows shows, 16 and 32 px (title bar, taskbar, lists) up to 256.
icon_sizes=$(python3 -c 'import struct, sys
b = open(sys.argv[1], "rb").read()
print(" ".join(str(b[6 + 16 * i] or 256) for i in range(struct.unpack("<H", b[4:6])[0])))' "$ROOT/$OUT/tumblewick.ico")
[ "$icon_sizes" = "16 32 48 64 128 256" ] || fail "the icon holds $icon_sizes px"
ZIP=$(ls "$ROOT/$OUT"/tumblewick-*-win64.zip | head -1)
mkdir -p "$work/zip"
unzip -q "$ZIP" -d "$work/zip"
portable=$(ls -d "$work/zip"/tumblewick-*)
for f in portable tumblewick.exe tumblewick-sim.exe SDL2.dll SDL2_image.dll SDL2_mixer.dll libopenmpt-0.dll \
  libcurl.dll libstdc++-6.dll data/Interface.dat; do
  [ -f "$portable/$f" ] || fail "the zip lacks $f"
done

step "Wine prefix"
timeout 300 wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot: $(tail -5 "$work/wineboot.log")"

winpath() { echo "Z:${1//\//\\}"; }
# fresh DIR: a game folder with the generated data and no user files.
fresh() {
  rm -rf "$1"
  mkdir -p "$1"
  for entry in data sound wdata pages; do [ -e "$HOST_GAME/$entry" ] && cp -r "$HOST_GAME/$entry" "$1/"; done
  cp "$HOST_GAME"/*.url "$1/"
}
# sim linux|windows DIR TRACE ARGS...: one simulator run on the game folder DIR; prints its last line.
sim() {
  local kind=$1 dir=$2 trace=$3
  shift 3
  if [ "$kind" = linux ]; then
    timeout 600 "$HOST_GAME/tumblewick-sim" --dir "$dir" --trace "$trace" "$@" >"$trace.out" 2>"$trace.err" || true
  else
    timeout 600 wine "$GAME/tumblewick-sim.exe" --dir "$(winpath "$dir")" --trace "$(winpath "$trace")" "$@" \
      >"$trace.out" 2>"$trace.err" || true
  fi
  tail -n 1 "$trace.out" | tr -d '\r'
}
same() {  # same WHAT A B: the two files or folders are byte-identical
  diff -r "$2" "$3" >"$work/diff" 2>&1 || fail "$1 differ: $(head -c 2000 "$work/diff")"
}

# Enter after the intro, a walk, a jump, a shot and a walk back, then the maximise that restarts.
script() {
  printf '%s\n' "240 key 28" "450 down 205" "470 up 205" "475 key 200" "500 key 29" "520 down 203" \
    "560 up 203" "565 key 200" "$1 window maximise"
}

# play_on linux|windows DIR TRACE SEED: the soak bot resumes the game and plays 3,000 frames in all;
# the boss key it presses restarts the run, which then resumes again (the next part with the next
# seed, so that it does not press it at the same moment for ever). The parts' traces, joined, go
# to TRACE.jsonl.
play_on() {
  local kind=$1 dir=$2 trace=$3 seed=$4 left=3000 part=0 result
  : >"$trace.jsonl"
  while [ $left -gt 0 ] && [ $part -lt 40 ]; do
    result=$(sim $kind "$dir" "$trace.part" --bot $((seed * 100 + part)) --frames $left)
    case "$result" in
      "exit: frames" | "exit: restart") ;;
      *) fail "$kind seed $seed, resumed part $part: '$result'" ;;
    esac
    cat "$trace.part" >>"$trace.jsonl"
    left=$((left - $(wc -l <"$trace.part")))
    part=$((part + 1))
  done
  [ $left -le 0 ] || fail "$kind seed $seed: $part restarts in 3,000 frames"
}

step "simulator traces, 5 seeds"
for seed in 1 2 3 4 5; do
  maximise=$((600 + 37 * seed))
  script $maximise >"$work/input-$seed.txt"
  for kind in linux windows; do
    dir="$work/$kind-$seed"
    fresh "$dir"
    input="$work/input-$seed.txt"
    [ $kind = windows ] && input=$(winpath "$input")
    result=$(sim $kind "$dir" "$work/$kind-$seed-a.jsonl" --seed $seed --frames 1500 --input "$input")
    [ "$result" = "exit: restart" ] || fail "$kind seed $seed: the maximise gave '$result'"
    cp -r "$dir" "$dir-saved"
    play_on $kind "$dir" "$work/$kind-$seed-b" $seed
  done
  same "seed $seed: traces before the restart" "$work/linux-$seed-a.jsonl" "$work/windows-$seed-a.jsonl"
  same "seed $seed: the saved game and settings" "$work/linux-$seed-saved" "$work/windows-$seed-saved"
  same "seed $seed: the resumed traces" "$work/linux-$seed-b.jsonl" "$work/windows-$seed-b.jsonl"
  same "seed $seed: the files after the resumed game" "$work/linux-$seed" "$work/windows-$seed"
  grep -q '"state":2,' "$work/linux-$seed-a.jsonl" || fail "seed $seed: no game was played before the restart"
done
# A game saved by one build resumes on the other exactly as on its own.
for pair in "linux windows" "windows linux"; do
  read -r from to <<<"$pair"
  cp -r "$work/$from-1-saved" "$work/cross-$to"
  play_on $to "$work/cross-$to" "$work/cross-$to" 1
  same "saved on $from, resumed on $to" "$work/$from-1-b.jsonl" "$work/cross-$to.jsonl"
done
# File names go to Windows as UTF-16: a game folder with Cyrillic letters plays the same.
cyrillic="$work/Пользователь/Игра"
fresh "$cyrillic"
result=$(sim windows "$cyrillic" "$work/cyrillic-a.jsonl" --seed 1 --frames 1500 --input "$(winpath "$work/input-1.txt")")
[ "$result" = "exit: restart" ] || fail "the Cyrillic game folder: '$result' $(head -3 "$work/cyrillic-a.jsonl.err")"
same "in a Cyrillic folder, the trace" "$work/linux-1-a.jsonl" "$work/cyrillic-a.jsonl"
same "in a Cyrillic folder, the saved files" "$work/linux-1-saved" "$cyrillic"
echo "windows-test: traces equal for 5 seeds (a game into a maximise restart, then 3,000 resumed frames each), saved files equal"

# The unpacked zip plays on its own DLLs and keeps the player's files beside the game.
result=$(sim windows "$portable" "$work/zip.jsonl" --seed 1 --frames 1500 --input "$(winpath "$work/input-1.txt")")
[ "$result" = "exit: restart" ] || fail "the portable copy: '$result'"
[ -f "$portable/data/game.dat" ] || fail "the portable copy did not keep its files beside the game"
same "the portable copy's trace" "$work/linux-1-a.jsonl" "$work/zip.jsonl"

step "a score sent through the Windows build's curl"
scores_dir="$work/scores"
fresh "$scores_dir"
python3 -c 'import struct,sys; open(sys.argv[1],"wb").write(struct.pack("<B10sBi", 0, b"", 0, -1) * 10)' \
  "$scores_dir/data/records.dat"
# A game left at once for the menu, the name "Йцу", "OK" and yes to the send question.
printf '%s\n' "240 key 28" "260 key 1" "265 key 28" '271 text "Й"' '275 text "ц"' '277 text "у"' "280 key 28" \
  "283 key 208" "286 key 208" "290 key 28" "295 key 28" >"$work/send.txt"
mkfifo "$work/scores.fifo"
"$HOST_GAME/tumblewick-scores" --listen 127.0.0.1:0 --db "$work/scores.sqlite" >"$work/scores.fifo" \
  2>"$work/scores.log" &
pids+=("$!")
read -r -t 20 line <"$work/scores.fifo" || fail "tumblewick-scores did not start: $(cat "$work/scores.log")"
scores_url="http://127.0.0.1:${line##*:}"
result=$(sim windows "$scores_dir" "$work/send.jsonl" --seed 5 --frames 900 --input "$(winpath "$work/send.txt")" \
  --score-server "$scores_url")
[ "$result" = "exit: frames" ] || fail "the sending run: '$result' $(tail -3 "$work/send.jsonl.err")"
python3 - "$scores_url" "$work/send.jsonl" <<'PY'
import json, sys, urllib.request
base, trace = sys.argv[1:3]
states = [json.loads(line)["state"] for line in open(trace)]
assert 27 in states, "no notice that the score was sent: %s" % sorted(set(states))
rows = json.load(urllib.request.urlopen(base + "/api/scores", timeout=10))
assert [(r["name"], r["score"]) for r in rows] == [("Йцу", 0)], rows
page = urllib.request.urlopen(base + "/cgi/version.pl?prg=Tumblewick&show&type=0", timeout=10).read().decode("utf-8")
assert "<td>Йцу</td>" in page, "the row is not on the page"
PY
grep -q ' GET /cgi/version.pl?hs&prg=Tumblewick&inf=.* 200 ' "$work/scores.log" ||
  fail "no submission in the server's log: $(cat "$work/scores.log")"
echo "windows-test: the score reached tumblewick-scores and its page"
# Without libcurl.dll the same game shows the failure notice, as on Linux without libcurl, and goes on.
nocurl="$work/no-curl"
mkdir -p "$nocurl/bin"
cp "$GAME"/*.dll "$GAME/tumblewick-sim.exe" "$nocurl/bin/"
rm "$nocurl/bin/libcurl.dll"
fresh "$nocurl/game"
cp "$scores_dir/data/records.dat" "$nocurl/game/data/"
result=$(cd "$work" && timeout 300 wine "$nocurl/bin/tumblewick-sim.exe" --dir "$(winpath "$nocurl/game")" \
  --seed 5 --frames 900 --input "$(winpath "$work/send.txt")" --score-server "$scores_url" \
  --trace "$(winpath "$nocurl/trace.jsonl")" 2>"$nocurl/err" | tail -n 1 | tr -d '\r')
[ "$result" = "exit: frames" ] || fail "without libcurl.dll: '$result'"
grep -q '"prints":\["Невозможно","подключиться"' "$nocurl/trace.jsonl" ||
  fail "without libcurl.dll there was no failure notice"
echo "windows-test: without libcurl.dll the failure notice, and the game went on"

step "the real game under Xvfb: frames, a game, a maximise's restart, the boss key's restart, resumes"
# In a folder with blanks and Cyrillic letters, like "C:\Program Files": each restart hands Windows
# the executable's path as one quoted argument.
desk="$work/Мои игры/Tumble wick"
# Wine's desktop process must start on the X display: a fresh wineserver.
timeout 30 wineserver -k 2>/dev/null || true
fresh "$desk"
cp "$GAME"/*.dll "$GAME/tumblewick.exe" "$desk/"
timeout 240 xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash tests/windows/desktop.sh "$desk" "$work" \
  >"$work/desktop.log" 2>&1 || fail "the real game under Wine: $(tail -n 20 "$work/desktop.log")"
tail -n 1 "$work/desktop.log"

step "the installer: silent install, the installed game, silent uninstall"
timeout 30 wineserver -k 2>/dev/null || true
SETUP=$(ls "$ROOT/$OUT"/tumblewick-*-setup.exe | head -1)
timeout 300 wine "$SETUP" /S >"$work/setup.log" 2>&1 || fail "the silent install failed: $(tail -5 "$work/setup.log")"
installed="$WINEPREFIX/drive_c/Program Files/Tumblewick"
for f in tumblewick.exe tumblewick-sim.exe SDL2.dll libcurl.dll uninstall.exe data/Interface.dat; do
  [ -f "$installed/$f" ] || fail "not installed: $f"
done
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tumblewick.lnk" ] ||
  fail "no Start-menu shortcut"
timeout 60 wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tumblewick' /v DisplayVersion \
  2>/dev/null | tr -d '\r' | grep -q 'DisplayVersion.*[0-9]' || fail "no entry in the installed programs"
# %APPDATA% of the Cyrillic user (cmd's echo would print it in the console's code page).
appdata="$WINEPREFIX/drive_c/users/$USER/AppData/Roaming/Tumblewick"
rm -rf "$appdata"
result=$(cd "$work" && timeout 300 wine "$installed/tumblewick-sim.exe" --dir 'C:\Program Files\Tumblewick' \
  --seed 1 --frames 1500 --input "$(winpath "$work/input-1.txt")" | tail -n 1 | tr -d '\r')
[ "$result" = "exit: restart" ] || fail "the installed game's run: '$result'"
[ -f "$appdata/data/game.dat" ] && [ -f "$appdata/data/settings.dat" ] ||
  fail "the installed game's files are not under %APPDATA%\\Tumblewick: $(ls -R "$appdata" 2>&1 | head)"
[ ! -e "$installed/data/game.dat" ] || fail "the installed game wrote into its program folder"
timeout 300 wine "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || true
for i in $(seq 100); do [ -e "$installed" ] || break; sleep 0.2; done
[ ! -e "$installed" ] || fail "the uninstall left the program: $(ls "$installed")"
[ ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tumblewick.lnk" ] ||
  fail "the uninstall left the shortcut"
[ -f "$appdata/data/game.dat" ] || fail "the uninstall removed the player's files"
echo "windows-test: installed, ran with its files in %APPDATA%\\Tumblewick (a Cyrillic profile), uninstalled leaving them"
echo "windows-test: all passed; the Wine tests took $(($(date +%s) - started)) s"
