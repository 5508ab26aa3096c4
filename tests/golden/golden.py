#!/usr/bin/env python3
"""Golden runs: fixed (seed, input) runs of tumblewick-sim whose traces and chosen pictures are stored.

    golden.py check BUILD_DIR RUN         runs RUN and compares it with what is stored (ctest)
    golden.py bless BUILD_DIR [RUN...]    runs each RUN (default: all) twice, refuses when the two
                                          runs differ, stores the result and says what changed
    golden.py record BUILD_DIR RUN FILE   runs RUN and writes its golden text to FILE
    golden.py list                        the runs' names
    golden.py summary [RUN...]            what the stored runs cover: states, levels, bonuses taken
    golden.py selftest BUILD_DIR          checks the menus run against a stored copy with one line
                                          changed: the check must fail and name that line

A run's golden text is its trace, one JSON line per frame, with lines starting "#" for what is not
a frame: each simulator run's exit line, the start of the run after a restart, the sending that is
collapsed, the rows the score server stored. tests/golden/expected/RUN.sha256 holds the SHA-256 of
each block of BLOCK lines of that text and of each chosen picture's pixels; RUN.trace.xz the text
itself. Nothing of the machine enters the text: every run plays in a fresh copy of the game folder
under a temporary folder, with a fixed environment for the game's own settings.
"""
import hashlib
import json
import lzma
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import urllib.request
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTED = os.path.join(HERE, "expected")  # the self-test points it at a folder of its own for a while
BLOCK = 100
# Every run but the score exchange names a score server that is not there (the discard port), so
# that no run can reach a server that happens to listen on the default address.
NO_SERVER = "http://127.0.0.1:9"
RUN_FILES = ("settings", "records", "boss", "game", "hero", "platforms", "bonuses", "enemies", "scene")


@dataclass
class Phase:
    """One simulator run; the phases of a golden run play one after the other in the same folder."""
    frames: int
    seed: int = 0
    input: str = ""  # a file in tests/golden/input/
    bot: int = -1  # >= 0: the soak bot with this seed plays instead of an input script
    shots: dict = field(default_factory=dict)  # frame -> name of the picture


@dataclass
class Run:
    what: str
    phases: list
    scores: int = 0  # > 0: against a local tumblewick-scores, the sending collapsed, so many frames kept after it
    records: bytes = b""  # data/records.dat before the first phase (default: the game's own)


# Ten empty rows scoring -1: any finished game enters the table.
EMPTY_TABLE = b"".join(bytes([0] * 12) + (-1).to_bytes(4, "little", signed=True) for _ in range(10))

RUNS = {
    "menus": Run("the intro, main menu by keys and pointer, options applied and cancelled, the high "
                 "scores and the question to clear them, all help pages, the link items, the exit "
                 "question and the closing screen to its end",
                 [Phase(1500, seed=3, input="menus.in",
                        shots={120: "intro", 235: "menu", 298: "options", 405: "records", 415: "clear-question",
                               505: "help-1", 535: "help-4", 885: "exit-question", 1000: "closing"})]),
    "play": Run("the soak bot over levels 1 to 6: the balloon level 5, the raven's freeze, clock stop, "
                "extra life and points, pausing and the quit question",
                [Phase(10000, bot=32, shots={1000: "play", 7600: "balloons"})]),
    "gameover": Run("the soak bot until its first game is over: lives lost, the name entry and country "
                    "typed, the send question declined, the table, the next game",
                    [Phase(7000, bot=2, shots={6650: "name-entry"})]),
    "restart": Run("a game left by a restart in mid-jump (the maximise command) and resumed by the next "
                   "run in the same folder, which plays on, pauses and goes on",
                   # Seed 99: the resumed game draws on from its saved generator, whatever the seed.
                   [Phase(1400, seed=3, input="restart-1.in"), Phase(1200, seed=99, input="restart-2.in")]),
    "scores": Run("a game left for the name entry, a name and a country typed, the score sent to a local "
                  "tumblewick-scores, the notice that it was sent, the main menu; the row the server stored",
                  [Phase(1500, seed=5, input="scores.in", shots={282: "name-typed", 296: "send-question"})],
                  scores=400, records=EMPTY_TABLE),
}


class Failure(Exception):
    pass


NOTES = {}  # by run: what the last play of it measured that its text leaves out


# ---- running ---------------------------------------------------------------------------------


def fresh_game(game, folder, records):
    os.mkdir(folder)
    for name in ("data", "sound", "wdata"):
        shutil.copytree(os.path.join(game, name), os.path.join(folder, name))
    for name in os.listdir(game):
        if name.endswith(".url"):
            shutil.copy(os.path.join(game, name), folder)
    data = os.path.join(folder, "data")
    for name in os.listdir(data):
        if name.lower().split(".")[0] in RUN_FILES and os.path.isfile(os.path.join(data, name)):
            os.remove(os.path.join(data, name))
    if records:
        with open(os.path.join(data, "records.dat"), "wb") as out:
            out.write(records)


def game_environment(work):
    """The caller's environment without the game's own settings; the user folder inside the run."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("TUMBLEWICK_")}
    env["XDG_DATA_HOME"] = os.path.join(work, "xdg")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    return env


def run_phase(build, folder, work, index, phase, server):
    trace = os.path.join(work, "trace%d.jsonl" % index)
    command = [os.path.join(build, "game", "tumblewick-sim"), "--frames", str(phase.frames),
               "--trace", trace, "--score-server", server]
    if phase.bot >= 0:
        command += ["--bot", str(phase.bot)]
    else:
        command += ["--seed", str(phase.seed)]
    if phase.input:
        command += ["--input", os.path.join(HERE, "input", phase.input)]
    shots = {}
    for frame, name in sorted(phase.shots.items()):
        shots[name] = (frame, os.path.join(work, "%s.png" % name))
        command += ["--shot", "%d:%s" % shots[name]]
    done = subprocess.run(command, cwd=folder, env=game_environment(work), capture_output=True, encoding="utf-8",
                          errors="replace", timeout=600)
    lines = done.stdout.splitlines()
    exit_line = lines[-1] if lines else ""
    if done.returncode != 0 or not exit_line.startswith("exit: ") or exit_line.startswith("exit: error"):
        raise Failure("phase %d: tumblewick-sim ended with status %d: %s %s" %
                      (index + 1, done.returncode, exit_line, done.stderr.strip()[-2000:]))
    with open(trace, encoding="utf-8") as text:
        rows = text.read().splitlines()
    return rows, exit_line, shots


def pixels_digest(build, png):
    done = subprocess.run([os.path.join(build, "tests", "tw_png_pixels"), png], capture_output=True)
    if done.returncode != 0:
        raise Failure(done.stderr.decode(errors="replace").strip())
    return hashlib.sha256(done.stdout).hexdigest()


class ScoreServer:
    """tumblewick-scores on a free port of 127.0.0.1 with its database in the run's folder."""

    def __init__(self, build, work):
        self.process = subprocess.Popen(
            [os.path.join(build, "game", "tumblewick-scores"), "--listen", "127.0.0.1:0", "--db",
             os.path.join(work, "scores.sqlite")], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            encoding="utf-8", env=game_environment(work))
        line = self.process.stdout.readline().strip()
        if not line.startswith("listening on 127.0.0.1:"):
            self.stop()
            raise Failure("tumblewick-scores said: %r" % line)
        self.url = "http://127.0.0.1:" + line.rsplit(":", 1)[1]

    def rows(self):
        with urllib.request.urlopen(self.url + "/api/scores", timeout=10) as reply:
            return [{k: row[k] for k in ("rank", "name", "country", "score")} for row in json.load(reply)]

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(timeout=20)


def collapse_sending(rows, kept):
    """The frames of the sending depend on how long the real exchange took (the simulator holds its
    clock back to real time meanwhile): the first of them stays, the others become one line, the
    frames after it count from the end of the sending and `kept` of them stay. The tune plays on
    through the sending, so after it its position is left out."""
    out, sending, after = [], False, None
    for row in rows:
        state = json.loads(row)["state"]
        if state == 24 and after is None:
            if not sending:
                out.append(row)
                out.append("# the sending's other frames, as many as its real time takes")
            sending = True
            continue
        if not sending:
            out.append(row)
            continue
        if after is None:
            after = len(out)
            first = int(json.loads(row)["frame"])
        frame, rest = row.split(",", 1)
        rest = re.sub(r'("music":\{"file":"[^"]*","order":)\d+\}', r'\1"after the sending"}', rest)
        out.append('{"frame":"sent+%d",%s' % (int(frame.split(":")[1]) - first + 1, rest))
    if after is None:
        raise Failure("the score run never ended its sending" if sending else "the score run never sent")
    if len(out) - after < kept:
        raise Failure("the sending took until frame %d: too late for the %d frames kept after it" % (first, kept))
    held = len(rows) - (len(out) - 2)
    return out[:after + kept], held


def play(build, name, keep=None):
    """Plays the run; returns its golden text's lines and the digests of its pictures by name. With
    `keep`, a folder, the pictures are left there as NAME-PICTURE.png."""
    run = RUNS[name]
    work = tempfile.mkdtemp(prefix="tw-golden-%s-" % name)
    server = None
    try:
        folder = os.path.join(work, "game")
        fresh_game(os.path.join(build, "game"), folder, run.records)
        server = ScoreServer(build, work) if run.scores else None
        text, pictures, notes = [], {}, []
        for index, phase in enumerate(run.phases):
            if index > 0:
                text.append("# the next run in the same folder")
            rows, exit_line, shots = run_phase(build, folder, work, index, phase, server.url if server else NO_SERVER)
            if server:
                kept, held = collapse_sending(rows, run.scores)
                text += kept
                notes.append("the sending took %d frames" % held)
            else:
                text += rows
            text.append("# " + exit_line)
            for picture, (frame, png) in shots.items():
                if not os.path.exists(png):
                    raise Failure("no picture of frame %d (%s)" % (frame, picture))
                pictures[picture] = (frame, pixels_digest(build, png))
                if keep:
                    os.makedirs(keep, exist_ok=True)
                    shutil.copy(png, os.path.join(keep, "%s-%s.png" % (name, picture)))
        if server:
            text += ["# stored: " + json.dumps(row, ensure_ascii=False, sort_keys=True) for row in server.rows()]
        NOTES[name] = notes
        return text, pictures
    finally:
        if server:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)


# ---- digests and stored files ------------------------------------------------------------------


def block_digests(text):
    return [hashlib.sha256(("\n".join(text[i:i + BLOCK]) + "\n").encode()).hexdigest()
            for i in range(0, len(text), BLOCK)]


def digest_file_text(name, text, pictures):
    lines = ["# golden run %s: %s" % (name, RUNS[name].what),
             "# %d lines; SHA-256 of each block of %d lines, then of each picture's RGB pixels" % (len(text), BLOCK)]
    for i, digest in enumerate(block_digests(text)):
        lines.append("lines %d-%d %s" % (i * BLOCK + 1, min(len(text), (i + 1) * BLOCK), digest))
    for picture, (frame, digest) in sorted(pictures.items(), key=lambda item: item[1][0]):
        lines.append("picture %s frame %d %s" % (picture, frame, digest))
    return "\n".join(lines) + "\n"


def read_stored(name):
    """The stored block digests, pictures and text of a run (text None when it is not stored)."""
    path = os.path.join(EXPECTED, name + ".sha256")
    if not os.path.exists(path):
        raise Failure("nothing stored for run %s: bless it with scripts/bless-golden.sh %s" % (name, name))
    blocks, pictures = [], {}
    for line in open(path, encoding="utf-8"):
        parts = line.split()
        if parts and parts[0] == "lines":
            blocks.append(parts[2])
        elif parts and parts[0] == "picture":
            pictures[parts[1]] = (int(parts[3]), parts[4])
    text = None
    if os.path.exists(os.path.join(EXPECTED, name + ".trace.xz")):
        with lzma.open(os.path.join(EXPECTED, name + ".trace.xz"), "rt", encoding="utf-8") as stored:
            text = stored.read().splitlines()
        if block_digests(text) != blocks:
            raise Failure("%s.trace.xz does not match %s.sha256: bless the run again" % (name, name))
    return blocks, pictures, text


def store(name, text, pictures):
    os.makedirs(EXPECTED, exist_ok=True)
    with open(os.path.join(EXPECTED, name + ".sha256"), "w", encoding="utf-8") as out:
        out.write(digest_file_text(name, text, pictures))
    # Fixed settings, no time stamp: the same text gives the same file.
    with lzma.open(os.path.join(EXPECTED, name + ".trace.xz"), "wb", preset=9 | lzma.PRESET_EXTREME,
                   check=lzma.CHECK_CRC32) as out:
        out.write(("\n".join(text) + "\n").encode())


# ---- comparing -----------------------------------------------------------------------------------


def field_differences(expected, actual, path=""):
    """The fields in which two trace lines differ, as "path: expected -> actual"."""
    if isinstance(expected, dict) and isinstance(actual, dict):
        out = []
        for key in list(expected) + [k for k in actual if k not in expected]:
            out += field_differences(expected.get(key), actual.get(key), path + "." + key if path else key)
        return out
    if isinstance(expected, list) and isinstance(actual, list) and len(expected) == len(actual):
        out = []
        for i, (e, a) in enumerate(zip(expected, actual)):
            out += field_differences(e, a, "%s[%d]" % (path, i))
        return out
    if expected != actual:
        return ["%s: %s -> %s" % (path or "line", json.dumps(expected, ensure_ascii=False),
                                  json.dumps(actual, ensure_ascii=False))]
    return []


def line_summary(expected, actual):
    try:
        fields = field_differences(json.loads(expected), json.loads(actual))
    except (ValueError, TypeError):
        return []
    shown = fields[:8]
    if len(fields) > len(shown):
        shown.append("... and %d more fields" % (len(fields) - len(shown)))
    return shown


def shorten(line, width=600):
    return line if len(line) <= width else line[:width] + " ... (%d characters)" % len(line)


def differences(name, text, pictures, stored_blocks, stored_pictures, stored_text):
    """What differs between a run and what is stored, as lines for a person; empty when nothing."""
    out = []
    blocks = block_digests(text)
    changed = [i for i in range(max(len(blocks), len(stored_blocks)))
               if i >= len(blocks) or i >= len(stored_blocks) or blocks[i] != stored_blocks[i]]
    if changed:
        first = changed[0]
        out.append("run %s: %d of %d blocks of %d lines differ, the first lines %d-%d (blocks %s)" %
                   (name, len(changed), len(stored_blocks), BLOCK, first * BLOCK + 1, (first + 1) * BLOCK,
                    ", ".join(str(i + 1) for i in changed[:20]) + (" ..." if len(changed) > 20 else "")))
        if stored_text is not None:
            if len(text) != len(stored_text):
                out.append("  %d lines stored, %d now" % (len(stored_text), len(text)))
            lines = [i for i in range(first * BLOCK, max(len(text), len(stored_text)))
                     if i >= len(text) or i >= len(stored_text) or text[i] != stored_text[i]]
            e = stored_text[lines[0]] if lines[0] < len(stored_text) else "(no line)"
            a = text[lines[0]] if lines[0] < len(text) else "(no line)"
            out.append("  first differing line %d:" % (lines[0] + 1))
            out.append("    expected: " + shorten(e))
            out.append("    actual:   " + shorten(a))
            out += ["    " + f for f in line_summary(e, a)]
            if len(lines) > 1:
                out.append("  %d lines differ in all; the next: %s%s" %
                           (len(lines), ", ".join(str(i + 1) for i in lines[1:11]), " ..." if len(lines) > 11 else ""))
    for picture in sorted(set(pictures) | set(stored_pictures)):
        if pictures.get(picture) != stored_pictures.get(picture):
            before, now = stored_pictures.get(picture), pictures.get(picture)
            out.append("run %s: picture %s (frame %s) differs: %s stored, %s now" %
                       (name, picture, (now or before)[0], before[1][:16] if before else "none",
                        now[1][:16] if now else "none"))
    return out


def actual_folder(build, name):
    return os.path.join(build, "golden-actual", name)


def keep_actual(build, name, text):
    """Leaves the actual text beside the actual pictures in BUILD/golden-actual/RUN/."""
    path = os.path.join(actual_folder(build, name), name + ".trace")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(text) + "\n")
    return path


# ---- commands ----------------------------------------------------------------------------------


def check(build, name):
    stored = read_stored(name)
    shutil.rmtree(actual_folder(build, name), ignore_errors=True)
    text, pictures = play(build, name, keep=actual_folder(build, name))
    found = differences(name, text, pictures, *stored)
    if found:
        found.append("this run's trace and pictures: %s" % keep_actual(build, name, text))
        found.append("a change meant to alter this run is blessed with: scripts/bless-golden.sh %s" % name)
        raise Failure("\n".join(found))
    shutil.rmtree(actual_folder(build, name), ignore_errors=True)
    print("golden run %s: %d lines in %d blocks and %d pictures as stored%s" %
          (name, len(text), len(stored[0]), len(pictures), "".join("; " + n for n in NOTES.get(name, []))))


def bless(build, names):
    for name in names or list(RUNS):
        text, pictures = play(build, name)
        again, pictures_again = play(build, name)
        if (text, pictures) != (again, pictures_again):
            lines = differences(name + " (second run)", again, pictures_again, block_digests(text), pictures, text)
            raise Failure("run %s is not the same twice; nothing stored for it:\n%s" % (name, "\n".join(lines)))
        try:
            found = differences(name, text, pictures, *read_stored(name))
        except Failure:
            found = ["run %s: new" % name]
        if not found:
            print("run %s: unchanged (%d lines, %d pictures)" % (name, len(text), len(pictures)))
            continue
        store(name, text, pictures)
        print("\n".join(found))
        size = sum(os.path.getsize(os.path.join(EXPECTED, name + suffix)) for suffix in (".sha256", ".trace.xz"))
        print("run %s: stored (%d lines, %d pictures, %d bytes)" % (name, len(text), len(pictures), size))


STATE_NAMES = {2: "playing", 3: "main menu", 4: "options", 6: "help", 7: "options country", 8: "options boss key",
               9: "exit question", 10: "high scores", 11: "clear question", 12: "paused", 14: "quit question",
               15: "level start", 17: "name entry", 18: "name typed", 19: "country typed", 22: "send question",
               23: "game over", 24: "sending", 25: "send failed", 26: "closing screen", 27: "sent notice"}
# A special counts as taken when its pick-up sound plays as it goes from waiting to taken.
SPECIAL_SOUNDS = {"Snow": "allstop.wav", "Clock": "money.wav", "LifePlus": "drinking.wav", "Banana": "money.wav",
                  "Pear": "money.wav"}


def summary(name, text):
    """What a run's text shows it covers, for a person."""
    rows = [json.loads(line) for line in text if not line.startswith("#")]
    states, levels, taken, balloons, lives_lost = [], set(), {}, 0, 0
    for before, row in zip([None] + rows, rows):
        if not states or states[-1] != row["state"]:
            states.append(row["state"])
        if row["level"]:
            levels.add(row["level"])
        if not before or before["level"] != row["level"]:
            continue
        if before["lives"] is not None and row["lives"] is not None and row["lives"] < before["lives"]:
            lives_lost += before["lives"] - row["lives"]
        sounds = [sound.split("\\")[-1] for sound in row["sounds"]]
        for old, new in zip(before["bonuses"] or [], row["bonuses"] or []):
            if old["kind"] in SPECIAL_SOUNDS and not old["taken"] and new["taken"] and SPECIAL_SOUNDS[old["kind"]] in sounds:
                taken[old["kind"]] = taken.get(old["kind"], 0) + 1
        for old, new in zip(before["balloons"] or [], row["balloons"] or []):
            balloons += not old["taken"] and new["taken"] and "baloon.wav" in sounds
    seen = sorted(set(states))
    return ["%s: %d frames in %d lines; %s" % (name, len(rows), len(text), RUNS[name].what),
            "  states: " + ", ".join("%d %s" % (st, STATE_NAMES.get(st, "?")) for st in seen),
            "  levels: %s; lives lost: %d; specials taken: %s; balloons popped: %d" %
            (", ".join(map(str, sorted(levels))) or "none", lives_lost,
             ", ".join("%s %d" % item for item in sorted(taken.items())) or "none", balloons),
            "  " + "; ".join(line[2:] for line in text if line.startswith("#"))]


def selftest(build):
    """A stored copy of the menus run with one field of line 642 and the menu picture's digest
    changed: the check must fail, name the block, the line, the field and the picture."""
    global EXPECTED
    _, pictures, text = read_stored("menus")
    if text is None or len(text) < 700:
        raise Failure("the menus run is not stored whole")
    row = json.loads(text[641])
    row["sprites"] += 1000
    planted = text[:641] + [json.dumps(row, ensure_ascii=False, separators=(",", ":"))] + text[642:]
    stored_expected, EXPECTED = EXPECTED, tempfile.mkdtemp(prefix="tw-golden-selftest-")
    try:
        frame, digest = pictures["menu"]
        store("menus", planted, dict(pictures, menu=(frame, "0" * 64)))
        try:
            check(build, "menus")
        except Failure as failure:
            report = str(failure)
        else:
            raise Failure("the check passed a run that differs from what is stored")
    finally:
        shutil.rmtree(EXPECTED, ignore_errors=True)
        EXPECTED = stored_expected
        shutil.rmtree(actual_folder(build, "menus"), ignore_errors=True)
    wanted = ["run menus: 1 of %d blocks of 100 lines differ, the first lines 601-700 (blocks 7)" %
              len(block_digests(text)), "first differing line 642:",
              "sprites: %d -> %d" % (row["sprites"], row["sprites"] - 1000),
              "picture menu (frame %d) differs: 0000000000000000 stored, %s now" % (frame, digest[:16])]
    missing = [w for w in wanted if w not in report]
    if missing:
        raise Failure("the check's report lacks %r:\n%s" % (missing, report))
    print("the check names the changed line:\n" + report)


def main(argv):
    if len(argv) >= 1 and argv[0] == "summary":
        try:
            for name in argv[1:] or list(RUNS):
                print("\n".join(summary(name, read_stored(name)[2])))
        except Failure as failure:
            print(failure, file=sys.stderr)
            return 1
        return 0
    if len(argv) >= 1 and argv[0] == "list":
        for name, run in RUNS.items():
            print("%-9s %s" % (name, run.what))
        return 0
    if len(argv) < 2 or argv[0] not in ("check", "bless", "record", "selftest"):
        print(__doc__, file=sys.stderr)
        return 2
    command, build, names = argv[0], os.path.abspath(argv[1]), argv[2:]
    runs = names[:1] if command in ("check", "record") else names
    wanted = {"check": 1, "record": 2, "selftest": 0}.get(command, len(names))
    if len(names) != wanted or any(n not in RUNS for n in runs):
        print("golden.py: wrong arguments: %s (runs: %s)" % (" ".join(argv), " ".join(RUNS)), file=sys.stderr)
        return 2
    try:
        if command == "check":
            check(build, names[0])
        elif command == "bless":
            bless(build, names)
        elif command == "selftest":
            selftest(build)
        else:
            text, _ = play(build, names[0], keep=os.path.dirname(os.path.abspath(names[1])))
            with open(names[1], "w", encoding="utf-8") as out:
                out.write("\n".join(text) + "\n")
    except Failure as failure:
        print(failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
