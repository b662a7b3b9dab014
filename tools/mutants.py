#!/usr/bin/env python3
"""Mutation sweep: plants each small fault of tools/mutants.txt alone into a
scratch copy of the tree, rebuilds the game's test programs incrementally, runs
them, and prints every fault that no test caught, with caught-of-total.

Each line of the list is

    path :: text => replacement
    path :: text => replacement  ## equivalent: why no test can tell

A \\n in the text or the replacement stands for a line break. The text must occur exactly once in its file; the sweep refuses to start when
one does not, so the list cannot rot silently when code moves. Lines starting
with # are comments; a blank line is nothing. A fault marked equivalent is still
planted: if a test catches it after all, the mark is wrong and is reported.

Usage: tools/mutants.py [--list tools/mutants.txt] [--workers N] [--jobs J]
                        [--only SUBSTRING] [--slow] [--keep]
--slow also runs the slowest tests (the whole run played through: minutes a fault
on a shared machine).
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Tests of minutes under a loaded machine, left out unless --slow: the whole run
# played through and the harness's own checks. Every other test runs.
SLOW_TESTS = "PlayedRun.*:Lesson.ANewcomerClearsWaveZeroWithinAMinute:ScenarioHarness.*"


class Mutant:
    def __init__(self, number, line_no, path, text, replacement, equivalent):
        self.number = number
        self.line_no = line_no
        self.path = path
        self.text = text
        self.replacement = replacement
        self.equivalent = equivalent

    def label(self):
        return "%s:%d  %s  =>  %s" % (self.path, self.line_no, self.text, self.replacement)


def read_list(list_path):
    mutants = []
    errors = []
    with open(list_path, encoding="utf-8") as f:
        for line_no, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            equivalent = None
            if "  ## " in line:
                line, note = line.split("  ## ", 1)
                if not note.startswith("equivalent:") or not note[len("equivalent:"):].strip():
                    errors.append("%s:%d: a note must read '## equivalent: <reason>'" % (list_path, line_no))
                equivalent = note[len("equivalent:"):].strip()
            m = re.match(r"^(\S+) :: (.+?) => (.*)$", line)
            if not m:
                errors.append("%s:%d: not 'path :: text => replacement'" % (list_path, line_no))
                continue
            path = m.group(1)
            text, replacement = (g.replace("\\n", "\n") for g in (m.group(2), m.group(3)))
            if text == replacement:
                errors.append("%s:%d: the replacement is the text itself" % (list_path, line_no))
            mutants.append(Mutant(len(mutants) + 1, line_no, path, text, replacement, equivalent))
    return mutants, errors


def check_texts(mutants, root):
    errors = []
    for m in mutants:
        full = os.path.join(root, m.path)
        if not os.path.isfile(full):
            errors.append("line %d: %s does not exist" % (m.line_no, m.path))
            continue
        count = open(full, encoding="utf-8").read().count(m.text)
        if count != 1:
            errors.append("line %d: %r occurs %d times in %s (must be exactly once)" % (m.line_no, m.text, count, m.path))
    return errors


def game_test_programs(root):
    """(target, folder under tests/game) of every GoogleTest program of the game."""
    programs = []
    for folder, _, files in os.walk(os.path.join(root, "tests", "game")):
        if "CMakeLists.txt" not in files:
            continue
        text = open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8").read()
        # Programs made directly, and those made by a helper function whose first
        # argument names them (one rule for several programs).
        targets = re.findall(r"add_executable\(\s*([A-Za-z0-9_]+)", text)
        targets += re.findall(r"^\s*[a-z_]+\(\s*(test_[A-Za-z0-9_]+)\s", text, re.M)
        for target in sorted(set(targets)):
            if target.startswith("fuzz_"):
                continue
            programs.append((target, os.path.relpath(folder, root)))
    return sorted(programs)


def copy_tree(root, dest):
    files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=root, check=True,
                           capture_output=True).stdout.split(b"\0")
    for name in files:
        if not name:
            continue
        name = name.decode()
        src = os.path.join(root, name)
        if not os.path.isfile(src):
            continue
        target = os.path.join(dest, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(src, target)


class Worker:
    def __init__(self, index, scratch, programs, jobs, env, slow):
        self.slow = slow
        self.index = index
        self.src = os.path.join(scratch, "w%d" % index)
        self.build = os.path.join(self.src, "build")
        self.programs = programs
        self.jobs = jobs
        self.env = env

    def prepare(self):
        copy_tree(ROOT, self.src)
        subprocess.run(["cmake", "-S", self.src, "-B", self.build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                       check=True, capture_output=True, env=self.env)
        ok, out = self.compile([t for t, _ in self.programs])
        if not ok:
            raise RuntimeError("worker %d: the unchanged tree does not build:\n%s" % (self.index, out[-3000:]))
        # Programs of the list that are no GoogleTest programs (tools the tests
        # build) are not run.
        def is_test(path):
            return os.path.isfile(path) and b"gtest_list_tests" in open(path, "rb").read()
        self.programs = [p for p in self.programs if is_test(os.path.join(self.build, p[1], p[0]))]
        # Every test program the build made must be one the sweep runs.
        known = {os.path.join(self.build, folder, target) for target, folder in self.programs}
        for folder, _, files in os.walk(os.path.join(self.build, "tests", "game")):
            for name in files:
                path = os.path.join(folder, name)
                if name.startswith("fuzz_") or path in known or not os.access(path, os.X_OK) or "CMakeFiles" in path:
                    continue
                if not name.endswith(".so") and is_test(path):
                    raise RuntimeError("%s is a test program the sweep does not know; teach game_test_programs" % path)
        for target, folder in self.programs:
            passed, out = self.run_program(target, folder)
            if not passed:
                raise RuntimeError("worker %d: %s fails on the unchanged tree:\n%s" % (self.index, target, out[-3000:]))

    def compile(self, targets):
        cmd = ["cmake", "--build", self.build, "-j", str(self.jobs), "--target"] + targets
        p = subprocess.run(cmd, capture_output=True, text=True, env=self.env)
        return p.returncode == 0, p.stdout + p.stderr

    def run_program(self, target, folder):
        exe = os.path.join(self.build, folder, target)
        try:
            args = [exe, "--gtest_brief=1"] + ([] if self.slow else ["--gtest_filter=-" + SLOW_TESTS])
            p = subprocess.run(args, cwd=os.path.dirname(exe), capture_output=True, text=True,
                               timeout=300, env=self.env)
        except subprocess.TimeoutExpired:
            return False, "timed out"
        return p.returncode == 0, p.stdout + p.stderr

    def order_for(self, mutant):
        # The programs beside the changed file's folder first: they catch most faults.
        part = os.path.dirname(mutant.path).replace("game/", "tests/game/", 1)
        near = [p for p in self.programs if p[1] == part]
        rest = [p for p in self.programs if p[1] != part]
        # The scenario programs, the slowest, last.
        return near + sorted(rest, key=lambda p: p[1].endswith("scenarios"))

    def try_mutant(self, mutant):
        full = os.path.join(self.src, mutant.path)
        original = open(full, encoding="utf-8").read()
        if original.count(mutant.text) != 1:
            return "error", "text not found exactly once in the scratch copy"
        with open(full, "w", encoding="utf-8") as f:
            f.write(original.replace(mutant.text, mutant.replacement, 1))
        try:
            order = self.order_for(mutant)
            built = set()
            for target, folder in order:
                if target not in built:
                    # The first program alone, then all of the rest at once.
                    wanted = [target] if not built else [t for t, _ in order if t not in built]
                    ok, out = self.compile(wanted)
                    if not ok:
                        return "stillborn", out[-1500:]
                    built.update(wanted)
                passed, _ = self.run_program(target, folder)
                if not passed:
                    return "caught", target
            return "survived", ""
        finally:
            with open(full, "w", encoding="utf-8") as f:
                f.write(original)
            now = time.time() + 1
            os.utime(full, (now, now))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--list", default=os.path.join(ROOT, "tools", "mutants.txt"))
    parser.add_argument("--workers", type=int, default=int(os.environ.get("MUTANT_WORKERS", "4")))
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("MUTANT_JOBS", "2")))
    parser.add_argument("--only", default="", help="plant only the faults whose line holds this text")
    parser.add_argument("--slow", action="store_true", help="run the slowest tests too")
    parser.add_argument("--retry", default="", help="plant only the faults a saved report lists as SURVIVED")
    parser.add_argument("--keep", action="store_true", help="keep the scratch copies")
    args = parser.parse_args()
    workers = max(1, min(args.workers, 6))  # the machine is shared

    mutants, errors = read_list(args.list)
    errors += check_texts(mutants, ROOT)
    if errors:
        print("mutants: the list does not match the tree:", file=sys.stderr)
        for e in errors:
            print("  " + e, file=sys.stderr)
        return 2
    if args.only:
        mutants = [m for m in mutants if args.only in m.label()]
    if args.retry:
        # The first line of each fault as the report printed it.
        # The first line of each fault as the report printed it, less the list's
        # line number, which moves as the list grows.
        def key(text):
            return re.sub(r"^(\S+):\d+  ", r"\1  ", text.split("\n")[0].strip())
        listed = set()
        for line in open(args.retry, encoding="utf-8"):
            if line.startswith("SURVIVED"):
                listed.add(key(line[len("SURVIVED"):]))
        mutants = [m for m in mutants if key(m.label()) in listed]
    if not mutants:
        print("mutants: nothing to plant", file=sys.stderr)
        return 2

    programs = game_test_programs(ROOT)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", OMP_WAIT_POLICY="passive",
               OMP_NUM_THREADS="2")
    env.pop("CI", None)
    # A sweep stopped from outside still removes its scratch copies.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(3))
    scratch = tempfile.mkdtemp(prefix="vespra-mutants-")
    started = time.time()
    print("mutants: %d faults, %d workers, scratch copies in %s" % (len(mutants), workers, scratch), flush=True)
    pool = [Worker(i, scratch, programs, args.jobs, env, args.slow) for i in range(min(workers, len(mutants)))]
    results = {}
    lock = threading.Lock()
    try:
        with concurrent.futures.ThreadPoolExecutor(len(pool)) as ex:
            list(ex.map(lambda w: w.prepare(), pool))
        print("mutants: scratch copies built and passing (%.0f s)" % (time.time() - started), flush=True)
        queue = list(mutants)

        def drain(worker):
            while True:
                with lock:
                    if not queue:
                        return
                    m = queue.pop(0)
                outcome, detail = worker.try_mutant(m)
                with lock:
                    results[m.number] = (outcome, detail)
                    mark = {"caught": "caught  ", "survived": "SURVIVED", "stillborn": "NO BUILD", "error": "ERROR   "}
                    note = (" (by %s)" % detail) if outcome == "caught" else ""
                    if m.equivalent and outcome == "survived":
                        mark["survived"] = "equiv.  "
                    print("%s %s%s" % (mark[outcome], m.label(), note), flush=True)

        with concurrent.futures.ThreadPoolExecutor(len(pool)) as ex:
            list(ex.map(drain, pool))
    finally:
        if not args.keep:
            shutil.rmtree(scratch, ignore_errors=True)

    caught = [m for m in mutants if results[m.number][0] == "caught"]
    equivalent = [m for m in mutants if results[m.number][0] == "survived" and m.equivalent]
    survived = [m for m in mutants if results[m.number][0] == "survived" and not m.equivalent]
    broken = [m for m in mutants if results[m.number][0] in ("stillborn", "error")]
    wrong_marks = [m for m in caught if m.equivalent]
    print()
    for m in survived:
        print("SURVIVED  " + m.label())
    for m in broken:
        print("NO BUILD  " + m.label() + "\n" + results[m.number][1])
    for m in wrong_marks:
        print("CAUGHT BUT MARKED EQUIVALENT  " + m.label())
    for m in equivalent:
        print("equivalent  %s  (%s)" % (m.label(), m.equivalent))
    print("mutants: %d caught of %d (%d marked equivalent, %d survived, %d did not build) in %.0f s"
          % (len(caught), len(mutants), len(equivalent), len(survived), len(broken), time.time() - started))
    return 1 if (survived or broken or wrong_marks) else 0


if __name__ == "__main__":
    sys.exit(main())
