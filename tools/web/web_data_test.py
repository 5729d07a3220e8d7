#!/usr/bin/python3
"""The web data's staging (web_data.py) on a copy of the game's assets: what it writes keeps every
character, value and sound of the source, and a text whose glyph the font lacks, wherever it is,
stops it with the place named.

    web_data_test.py [ASSETS_DIR]      (Debian's Python: it has fontTools)"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "assets")
sys.path.insert(0, HERE)
import web_data  # noqa: E402


def stage(assets, out):
    return subprocess.run([sys.executable, os.path.join(HERE, "web_data.py"), assets, out],
                          capture_output=True, text=True)


class WebDataTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="orrery-web-data-")
        self.assets = os.path.join(self.dir, "assets")
        shutil.copytree(ASSETS, self.assets)
        self.out = os.path.join(self.dir, "out")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def edit(self, name, change):
        path = os.path.join(self.assets, name)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(change(text))

    def test_the_staged_data_keeps_every_character_value_and_sound(self):
        result = stage(self.assets, self.out)
        self.assertEqual(result.returncode, 0, result.stderr)
        font = TTFont(os.path.join(self.out, "Fonts", "DejaVuSans.ttf")).getBestCmap()
        with open(os.path.join(self.assets, "Localization", "ui.csv"), encoding="utf-8") as f:
            for number, cells in web_data.table_cells(f.read())[1:]:
                for cell in cells[1:]:
                    missing = [c for c in cell if c not in "\n" and ord(c) not in font]
                    self.assertEqual(missing, [], f"row {number}: {cell}")
        for folder, _, files in os.walk(self.assets):
            for file in files:
                source = os.path.join(folder, file)
                staged = os.path.join(self.out, os.path.relpath(source, self.assets))
                if file.endswith(".json"):
                    with open(source, encoding="utf-8") as a, open(staged, encoding="utf-8") as b:
                        self.assertEqual(json.load(a), json.load(b), file)
                elif file.endswith(".wav"):
                    self.assert_same_sound(source, staged)

    def assert_same_sound(self, source, staged):
        with open(source, "rb") as a, open(staged, "rb") as b:
            pcm, law = web_data.wav_chunks(a.read(), source), web_data.wav_chunks(b.read(), staged)
        tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", law[b"fmt "])
        self.assertEqual((tag, bits), (7, 8), f"{staged}: not mu-law")
        self.assertEqual(struct.unpack_from("<HI", pcm[b"fmt "], 2), (channels, rate))
        samples = [s for (s,) in struct.iter_unpack("<h", pcm[b"data"])]
        self.assertEqual(len(law[b"data"]), len(samples))
        # A G.711 code stands for a step of at most a sixteenth of the magnitude (plus its bias of 132).
        for s, code in zip(samples, law[b"data"]):
            u = ~code & 0xFF
            magnitude = ((((u & 0x0F) << 3) + 0x84) << ((u >> 4) & 7)) - 0x84
            decoded = -magnitude if u & 0x80 else magnitude
            self.assertLessEqual(abs(decoded - s), (abs(s) + 132) // 16 + 1, f"{staged}: {s} came back {decoded}")

    def test_a_text_without_a_glyph_stops_the_staging_naming_its_place(self):
        cases = [
            ("a table's cell", "Localization/ui.csv",
             lambda t: t.replace("play, Play, Играть", "play, Play \u6f22, Играть"),
             ["U+6F22", "Localization/ui.csv: row 6 (play), English"]),
            ("a scene's label", "scenes/game.json",
             lambda t: t.replace('"text": "Orrery"', '"text": "Orrery \u4e2d"', 1),
             ["U+4E2D", "scenes/game.json: /"]),
            ("a new language without a font", "scenes/game.json",
             lambda t: t.replace('{"type": "LocalizationSync", "defaultFont": "DejaVuSans.json"}',
                                 '{"type": "LocalizationSync", "dicLangFont": {"English": "DejaVuSans.json"}}', 1),
             ['the language "Russian" has no font in LocalizationSync\'s dicLangFont and no defaultFont']),
        ]
        for what, file, change, expected in cases:
            with self.subTest(what):
                shutil.rmtree(self.assets)
                shutil.copytree(ASSETS, self.assets)
                self.edit(file, change)
                result = stage(self.assets, self.out)
                self.assertEqual(result.returncode, 1, result.stderr)
                for part in expected:
                    self.assertIn(part, result.stderr)


if __name__ == "__main__":
    unittest.main()
