#!/usr/bin/env python3
"""clang-tidy over the project's C++ sources (tools/lint.sh runs it).

    tidy.py BUILD_DIR [--all] [--jobs N] [--list]

Which files: with --all, every source file the build compiles (src/, apps/, tests/, bench/). Without,
what a change can have broken plus a rotating share of the rest, so that a run stays short and every
file is still checked every few commits:
  - the files changed since the branch left main, and in the last WINDOW first-parent commits
    (merges count as one), with the files that include a changed header;
  - slice (number of first-parent commits) mod SLICES of every file, the files spread over the slices
    by a hash of their path: any SLICES commits in a row on main check every file between them.

Results are cached: a file whose preprocessed text, compile flags, clang-tidy version and .clang-tidy
are as in an earlier clean run is not checked again. The cache only saves time; an empty or missing
one checks the same files. Only clean results are kept, so a finding shows on every run.

Environment: ORRERY_TIDY_CACHE (default ~/.cache/orrery/tidy; empty: no cache; results unused for
30 days are dropped), ORRERY_TIDY_WINDOW (default 3), ORRERY_TIDY_SLICES (default 8)."""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time
import zlib
from pathlib import Path

SOURCES = ["src/*.cpp", "apps/*.cpp", "tests/*.cpp", "bench/*.cpp"]
# Folders an #include "..." is looked up in, besides the including file's own.
INCLUDE_ROOTS = ["src", "tests", "apps", "bench"]
CACHE_DAYS = 30
TIDY_ARGS = ["--quiet", "--warnings-as-errors=*", "--extra-arg=-Wno-unknown-warning-option"]


def git(*args, check=True):
    result = subprocess.run(["git", *args], capture_output=True, text=True)
    if check and result.returncode != 0:
        raise RuntimeError(f"git {' '.join(args)}: {result.stderr.strip()}")
    return result.stdout if result.returncode == 0 else None


def compile_commands(build_dir):
    """file (relative to the checkout) -> (directory, arguments)"""
    root = Path.cwd()
    commands = {}
    for entry in json.loads((build_dir / "compile_commands.json").read_text()):
        args = entry.get("arguments") or shlex.split(entry["command"])
        path = Path(entry["file"])
        if path.is_absolute():
            try:
                path = path.relative_to(root)
            except ValueError:
                continue
        commands[path.as_posix()] = (entry["directory"], args)
    return commands


def changed_files():
    """Files changed since the branch left main and in the last WINDOW first-parent commits."""
    window = int(os.environ.get("ORRERY_TIDY_WINDOW", "3"))
    bases = []
    for main in ("main", "origin/main"):
        base = git("merge-base", "HEAD", main, check=False)
        if base:
            bases.append(base.strip())
            break
    first_parents = git("rev-list", "--first-parent", f"--max-count={window + 1}", "HEAD").split()
    if first_parents:
        bases.append(first_parents[-1])
    changed = set()
    for base in bases:
        changed.update(git("diff", "--name-only", "--diff-filter=d", base).split())
    return changed


def includers(headers, candidates):
    """The candidates that include one of `headers` directly (or share its name, Foo.h and Foo.cpp)."""
    found = set()
    pattern = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    wanted = set(headers)
    stems = {h[: -len(".h")] for h in headers}
    for path in candidates:
        if path[: -len(".cpp")] in stems:
            found.add(path)
            continue
        try:
            text = Path(path).read_text(errors="replace")
        except OSError:
            continue
        here = Path(path).parent
        for name in pattern.findall(text):
            places = [(here / name).as_posix()] + [f"{r}/{name}" for r in INCLUDE_ROOTS]
            if any(os.path.normpath(p) in wanted for p in places):
                found.add(path)
                break
    return found


def in_slice(path, slice_index, slices):
    return zlib.crc32(path.encode()) % slices == slice_index


def cache_key(path, directory, args, root, version, config):
    """A hash of everything a clean result depends on, the checkout's location left out, or None."""
    pre, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        pre.append(a)
    result = subprocess.run(pre + ["-E"], cwd=directory, capture_output=True)
    if result.returncode != 0:
        return None
    h = hashlib.sha256()
    for part in (version, config, path.encode(), " ".join(pre).encode()):
        h.update(part.replace(root, b"@ROOT@") if isinstance(part, bytes) else part)
        h.update(b"\0")
    h.update(result.stdout.replace(root, b"@ROOT@"))
    return h.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir", type=Path)
    parser.add_argument("--all", action="store_true")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--list", action="store_true", help="print the files it would check, check none")
    options = parser.parse_args()

    commands = compile_commands(options.build_dir)
    # Only files the build compiles: the web app's sources are not in the test build and have no flags.
    every = sorted(f for f in git("ls-files", *SOURCES).split() if f in commands)

    if options.all:
        files, reason = every, "every file"
    else:
        slices = int(os.environ.get("ORRERY_TIDY_SLICES", "8"))
        count = int(git("rev-list", "--first-parent", "--count", "HEAD").strip() or 0)
        slice_index = count % slices
        changed = changed_files()
        direct = {f for f in changed if f in commands}
        headers = {f for f in changed if f.endswith(".h")}
        touched = direct | (includers(headers, every) if headers else set())
        sliced = {f for f in every if in_slice(f, slice_index, slices)}
        files = sorted(touched | sliced)
        reason = f"{len(touched)} changed or including a change, slice {slice_index} of {slices}"
    if options.list:
        print("\n".join(files))
        print(f"lint: {len(files)} files ({reason})", file=sys.stderr)
        return 0
    if not files:
        return 0

    cache_dir = os.environ.get("ORRERY_TIDY_CACHE", str(Path.home() / ".cache/orrery/tidy"))
    cache = Path(cache_dir) if cache_dir else None
    if cache:
        try:
            cache.mkdir(parents=True, exist_ok=True)
        except OSError:
            cache = None
    root = str(Path.cwd()).encode()
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout
    config = Path(".clang-tidy").read_bytes() + " ".join(TIDY_ARGS).encode()

    def check(path):
        key = cache_key(path, *commands[path], root, version, config) if cache else None
        if key and (cache / key).exists():
            (cache / key).touch()
            return path, True, 0, ""
        result = subprocess.run(["clang-tidy", "-p", str(options.build_dir), *TIDY_ARGS, path],
                                capture_output=True, text=True)
        if result.returncode == 0 and key:
            (cache / key).touch()
        return path, False, result.returncode, result.stdout

    start = time.monotonic()
    print(f"lint: clang-tidy over {len(files)} files ({reason})", file=sys.stderr, flush=True)
    failed, cached = [], 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        for path, hit, code, output in pool.map(check, files):
            cached += hit
            if code != 0:
                failed.append(path)
                sys.stdout.write(output or f"{path}: clang-tidy failed (exit status {code})\n")
    print(f"lint: {len(files) - len(failed)} clean, {len(failed)} with findings, {cached} from the cache, "
          f"{time.monotonic() - start:.0f} s", file=sys.stderr)
    if cache:
        stale = time.time() - CACHE_DAYS * 86400
        for entry in cache.iterdir():
            try:
                if entry.stat().st_mtime < stale:
                    entry.unlink()
            except OSError:
                pass
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
