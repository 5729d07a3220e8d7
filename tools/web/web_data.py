#!/usr/bin/env python3
"""Stages the web build's data: the assets folder as the browser gets it, packed into orrery.data.

    web_data.py ASSETS OUT [--default-font Fonts/DejaVuSans.ttf]

- Fonts are cut down to the characters the game's texts use, after checking that each of them has a
  glyph: every language's column of the tables in Localization/ (with the font that language is drawn
  with, from LocalizationSync's dicLangFont), every "text" of the scene, level and template files, and
  what the code writes (numbers, the overlay, stars, the ellipsis of a shortened line). A character
  without a glyph stops the build, naming the text it is in.
- JSON files are written without indentation (the loader names places by JSON pointer, which stays).
- 16-bit PCM sounds become G.711 mu-law (half the bytes, a quarter of the compressed size; the engine's
  WAV reader turns them back into 16-bit samples).
- Level solutions are kept, minified like every JSON file: the game's "Show me" hint plays them.
Everything else is copied as it is. OUT is replaced. Needs fontTools (Debian: python3-fonttools)."""
import argparse
import io
import json
import logging
import os
import shutil
import struct
import sys
import unicodedata

try:
    from fontTools import subset
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("web data: fontTools is missing (Debian's python3-fonttools; tools/web/setup.sh installs it)")

# What the code puts into texts beyond the tables and the content: printable ASCII (numbers, times,
# the F3 overlay), the stars of a result (MonoWinResult) and the ellipsis of a line cut to fit
# (BestFitText).
CODE_CHARACTERS = "".join(chr(c) for c in range(0x20, 0x7F)) + "\u2605\u2606\u2026"
# Line breaks are layout, not glyphs.
NOT_DRAWN = "\n\r\t"


# fontTools reports the tables it drops (FontForge's timestamp) on stderr; they are not the game's.
logging.getLogger("fontTools").setLevel(logging.ERROR)


class DataError(Exception):
    pass


def read_json(path, name):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (ValueError, UnicodeDecodeError) as e:
        raise DataError(f"{name}: not JSON: {e}")


def table_cells(text):
    """The rows of a localization table as the game reads them (LocalizationTable::Merge): [Newline]
    markers, quoted spans keeping their commas and line breaks, cells split at commas and trimmed."""
    text = text.replace("[Newline]", "\n")
    out, at = [], 0
    while True:
        start = text.find('"', at)
        end = text.find('"', start + 2) if start >= 0 else -1
        if start < 0 or end < 0:
            out.append(text[at:])
            break
        out.append(text[at:start])
        out.append(text[start + 1:end].replace(",", "\0comma").replace("\n", "\0newline"))
        at = end + 1
    text = "".join(out)
    rows = []
    for number, line in enumerate(text.split("\n"), 1):
        line = line.rstrip("\r")
        if line:
            rows.append((number, [c.strip().replace("\0comma", ",").replace("\0newline", "\n")
                                  for c in line.split(",")]))
    return rows


def walk_texts(value, pointer, found):
    if isinstance(value, dict):
        for key, item in value.items():
            at = f"{pointer}/{key}"
            if key == "text" and isinstance(item, str):
                found.append((at, item))
            else:
                walk_texts(item, at, found)
    elif isinstance(value, list):
        for i, item in enumerate(value):
            walk_texts(item, f"{pointer}/{i}", found)


def language_fonts(assets, json_files):
    """Language → font file (relative to the assets), from every LocalizationSync in the content; the key
    None holds the font of every language dicLangFont does not name (its defaultFont)."""
    fonts = {}

    def font_file(asset):
        font = read_json(os.path.join(assets, "Fonts", asset), "Fonts/" + asset)
        if not isinstance(font, dict) or not isinstance(font.get("file"), str):
            raise DataError(f"Fonts/{asset}: no \"file\" names the font's TrueType file")
        return font["file"]

    def visit(value, name):
        if isinstance(value, dict):
            if value.get("type") == "LocalizationSync":
                named = value.get("dicLangFont") if isinstance(value.get("dicLangFont"), dict) else {}
                for language, asset in named.items():
                    fonts[language] = (font_file(asset), name)
                if isinstance(value.get("defaultFont"), str) and value["defaultFont"]:
                    fonts[None] = (font_file(value["defaultFont"]), name)
            for item in value.values():
                visit(item, name)
        elif isinstance(value, list):
            for item in value:
                visit(item, name)

    for name, data in json_files.items():
        visit(data, name)
    return fonts


def needed_characters(assets, json_files, default_font):
    """Font file → {character: where it is first used}."""
    needs = {}

    def need(font, text, where):
        chars = needs.setdefault(font, {})
        for c in text:
            if c not in NOT_DRAWN:
                chars.setdefault(c, where)

    need(default_font, CODE_CHARACTERS, "the texts the code writes")
    for name, data in sorted(json_files.items()):
        found = []
        walk_texts(data, "", found)
        for pointer, text in found:
            need(default_font, text, f"{name}: {pointer}: \"{text}\"")

    fonts = language_fonts(assets, json_files)
    folder = os.path.join(assets, "Localization")
    for table in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not table.endswith(".csv"):
            continue
        name = "Localization/" + table
        with open(os.path.join(folder, table), encoding="utf-8-sig") as f:
            rows = table_cells(f.read())
        if not rows:
            continue
        header = rows[0][1]
        for column, language in enumerate(header[1:], 1):
            if fonts and language not in fonts and None not in fonts:
                raise DataError(f"{name}: the language \"{language}\" has no font in LocalizationSync's "
                                f"dicLangFont and no defaultFont "
                                f"({', '.join(sorted(set(n for _, n in fonts.values())))})")
            font = fonts.get(language, fonts.get(None, (default_font,)))[0] if fonts else default_font
            for number, cells in rows[1:]:
                if column < len(cells):
                    need(font, cells[column], f"{name}: row {number} ({cells[0]}), {language}: \"{cells[column]}\"")
    return needs


def check_and_subset(source, target, chars, font_name):
    font = TTFont(source)
    cmap = font.getBestCmap() or {}
    missing = [(c, where) for c, where in chars.items() if ord(c) not in cmap]
    if missing:
        lines = [f"  U+{ord(c):04X} {unicodedata.name(c, '?')} ('{c}') in {where}" for c, where in missing]
        raise DataError(f"{font_name} has no glyph for " + ("these characters" if len(missing) > 1 else "this character") +
                        ":\n" + "\n".join(lines))
    options = subset.Options()
    # Hinting, kerning and every layout feature stay, so text draws as it does on the desktop.
    options.hinting = True
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    buffer = io.BytesIO()
    font.save(buffer)
    kept = TTFont(io.BytesIO(buffer.getvalue())).getBestCmap() or {}
    lost = [c for c in chars if ord(c) not in kept]
    if lost:
        raise DataError(f"{font_name}: the cut-down font lost " + ", ".join(f"U+{ord(c):04X}" for c in lost))
    with open(target, "wb") as f:
        f.write(buffer.getvalue())


def mu_law(sample):
    """The G.711 mu-law byte of a 16-bit sample."""
    sign = 0x80 if sample < 0 else 0
    magnitude = min(-sample if sample < 0 else sample, 32635) + 0x84
    exponent = max(magnitude.bit_length() - 8, 0)
    return ~(sign | (exponent << 4) | ((magnitude >> (exponent + 3)) & 0x0F)) & 0xFF


def wav_chunks(data, name):
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise DataError(f"{name}: not a WAV file")
    chunks, at = {}, 12
    while at + 8 <= len(data):
        size = struct.unpack_from("<I", data, at + 4)[0]
        chunks.setdefault(data[at:at + 4], data[at + 8:at + 8 + size])
        at += 8 + size + (size & 1)
    return chunks


def squeeze_sound(data, name):
    """A 16-bit PCM WAV as a mu-law one; other WAVs as they are."""
    chunks = wav_chunks(data, name)
    fmt, samples = chunks.get(b"fmt "), chunks.get(b"data")
    if fmt is None or samples is None or len(fmt) < 16:
        raise DataError(f"{name}: no fmt or data chunk")
    tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", fmt)
    if tag != 1 or bits != 16:
        return data
    codes = bytes(mu_law(s) for (s,) in struct.iter_unpack("<h", samples[:len(samples) & ~1]))
    body = (b"WAVE" + b"fmt " + struct.pack("<IHHIIHH", 16, 7, channels, rate, rate * channels, channels, 8) +
            b"fact" + struct.pack("<II", 4, len(codes) // channels) +
            b"data" + struct.pack("<I", len(codes)) + codes + (b"\0" if len(codes) & 1 else b""))
    return b"RIFF" + struct.pack("<I", len(body)) + body


def stage(assets, out, default_font):
    json_files = {}
    for folder, _, files in os.walk(assets):
        for file in files:
            if file.endswith(".json"):
                path = os.path.join(folder, file)
                name = os.path.relpath(path, assets).replace(os.sep, "/")
                json_files[name] = read_json(path, name)
    needs = needed_characters(assets, json_files, default_font)

    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    for folder, _, files in os.walk(assets):
        relative = os.path.relpath(folder, assets)
        os.makedirs(os.path.join(out, relative), exist_ok=True)
        for file in sorted(files):
            name = os.path.normpath(os.path.join(relative, file)).replace(os.sep, "/")
            source, target = os.path.join(folder, file), os.path.join(out, relative, file)
            if name in json_files:
                with open(target, "w", encoding="utf-8") as f:
                    json.dump(json_files[name], f, ensure_ascii=False, separators=(",", ":"))
            elif name in needs:
                check_and_subset(source, target, needs[name], name)
            elif file.endswith(".wav"):
                with open(source, "rb") as f:
                    sound = squeeze_sound(f.read(), name)
                with open(target, "wb") as f:
                    f.write(sound)
            else:
                shutil.copyfile(source, target)
    unused = [font for font in needs if not os.path.isfile(os.path.join(assets, font))]
    if unused:
        raise DataError(f"{unused[0]}: the font is named but not in {assets}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("assets")
    parser.add_argument("out")
    parser.add_argument("--default-font", default="Fonts/DejaVuSans.ttf")
    args = parser.parse_args()
    try:
        stage(args.assets, args.out, args.default_font)
    except DataError as e:
        print(f"web data: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
