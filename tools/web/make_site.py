#!/usr/bin/env python3
"""Makes the folder to publish from a web build: exactly the files a browser loads, each beside its
precompressed .br and .gz (where compressing shrinks it), for any static file host.

    make_site.py BUILD_DIR PAGE_DIR SITE_DIR [--budget GZIP,BROTLI]

BUILD_DIR holds the link's orrery.js, orrery.wasm, orrery.data and the icons; PAGE_DIR the page,
manifest and service worker. SITE_DIR is replaced. The page learns each file's size (its loading bar
counts the bytes as they arrive); the service worker's list of files is checked against the site.
Prints the sizes (raw, gzip, brotli) on its last line; with --budget, a site whose files add up to
more bytes than that (each in its smallest form) fails. Needs Debian's python3-brotli and zopfli (the
.gz files are zopfli's: a twentieth smaller than gzip -9's, and as fast to unpack)."""
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys

try:
    import brotli
except ImportError:
    sys.exit("web site: the brotli module is missing (Debian's python3-brotli; tools/web/setup.sh installs it)")

BUILT = ["orrery.js", "orrery.wasm", "orrery.data", "icon-192.png", "icon-512.png"]
PAGE = ["index.html", "manifest.webmanifest", "sw.js"]
# Fetched by the page itself, so that the loading bar counts them.
LOADED = ["orrery.js", "orrery.wasm", "orrery.data"]
FILES_ELEMENT = re.compile(r'(<script type="application/json" id="files">)(.*?)(</script>)', re.S)


def fail(message):
    print(f"web site: {message}", file=sys.stderr)
    sys.exit(1)


def zopfli(path):
    """The gzip form of a file (zopfli writes no name and no date: the same build, the same bytes)."""
    try:
        # Five iterations: within a thousandth of the default fifteen's size in half the time.
        return subprocess.run(["zopfli", "--i5", "-c", path], check=True, capture_output=True).stdout
    except FileNotFoundError:
        fail("zopfli is missing (Debian's zopfli; tools/web/setup.sh installs it)")
    except subprocess.CalledProcessError as e:
        fail(f"zopfli {path}: {e.stderr.decode(errors='replace').strip()}")


def pack(path, encoding):
    if encoding == "gzip":
        return zopfli(path)
    with open(path, "rb") as f:
        return brotli.compress(f.read(), quality=11)


def main():
    args = sys.argv[1:]
    budget = None
    if len(args) == 5 and args[3] == "--budget":
        try:
            budget = dict(zip(("gzip", "brotli"), (int(n) for n in args[4].split(","))))
        except ValueError:
            fail(f"--budget wants GZIP,BROTLI in bytes, not {args[4]}")
        args = args[:3]
    if len(args) != 3 or (budget is not None and len(budget) != 2):
        fail("usage: make_site.py BUILD_DIR PAGE_DIR SITE_DIR [--budget GZIP,BROTLI]")
    build, page, site = args
    for name in BUILT:
        if not os.path.isfile(os.path.join(build, name)):
            fail(f"{os.path.join(build, name)} is missing (build the orrery-web target first)")

    staging = site + ".part"
    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(staging)
    for name in BUILT:
        shutil.copyfile(os.path.join(build, name), os.path.join(staging, name))
    for name in PAGE:
        shutil.copyfile(os.path.join(page, name), os.path.join(staging, name))

    with open(os.path.join(staging, "index.html"), encoding="utf-8") as f:
        html = f.read()
    sizes = {name: os.path.getsize(os.path.join(staging, name)) for name in LOADED}
    html, found = FILES_ELEMENT.subn(lambda m: m.group(1) + json.dumps(sizes) + m.group(3), html)
    if found != 1:
        fail(f"{os.path.join(page, 'index.html')}: no <script type=\"application/json\" id=\"files\"> for the file sizes")
    with open(os.path.join(staging, "index.html"), "w", encoding="utf-8") as f:
        f.write(html)

    with open(os.path.join(staging, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    listed = re.search(r"FILES\s*=\s*\[(.*?)\]", worker, re.S)
    if not listed:
        fail(f"{os.path.join(page, 'sw.js')}: no FILES list")
    for name in re.findall(r'"([^"]*)"', listed.group(1)):
        if name not in ("./", "") and not os.path.isfile(os.path.join(staging, name)):
            fail(f"sw.js caches \"{name}\", which the site does not have")

    # Every file in both encodings at once (zopfli runs as a process of its own, brotli lets go of
    # Python's lock): the slowest file's time rather than the sum of all.
    names = sorted(os.listdir(staging))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        packing = {(name, encoding): pool.submit(pack, os.path.join(staging, name), encoding)
                   for name in names for encoding in ("gzip", "brotli")}
        totals = {"raw": 0, "gzip": 0, "brotli": 0}
        for name in names:
            path = os.path.join(staging, name)
            size = os.path.getsize(path)
            totals["raw"] += size
            for encoding in ("gzip", "brotli"):
                packed = packing[(name, encoding)].result()
                # Compressed files (the PNG icons) are served as they are.
                if len(packed) < size * 0.95:
                    with open(path + (".gz" if encoding == "gzip" else ".br"), "wb") as f:
                        f.write(packed)
                    totals[encoding] += len(packed)
                else:
                    totals[encoding] += size

    mb = lambda n: f"{n / 1e6:.3f} MB"
    sizes = f"{mb(totals['raw'])}; {mb(totals['gzip'])} gzip, {mb(totals['brotli'])} brotli"
    if budget:
        over = [f"{mb(totals[k])} {k}, over its {mb(v)}" for k, v in budget.items() if totals[k] > v]
        if over:
            shutil.rmtree(staging, ignore_errors=True)
            fail(f"the download is {', '.join(over)} ({sizes})")
    shutil.rmtree(site, ignore_errors=True)
    os.rename(staging, site)
    print(f"web site: {site}: {len(PAGE) + len(BUILT)} files, {sizes}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
