#!/usr/bin/env python3
"""Zips a site folder for a static file host: its files at the zip's top, sorted, each with one fixed
date, so the same site makes the same zip.

    zip_site.py SITE_DIR ZIP"""
import os
import sys
import zipfile


def main():
    if len(sys.argv) != 3:
        print("usage: zip_site.py SITE_DIR ZIP", file=sys.stderr)
        return 2
    site, out = sys.argv[1:]
    with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name in sorted(os.listdir(site)):
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.external_attr = 0o644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(site, name), "rb") as f:
                z.writestr(info, f.read())
    os.replace(out + ".part", out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
