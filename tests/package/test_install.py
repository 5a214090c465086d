"""The install rules: the build installed into a fresh prefix holds the program, its files,
the voice packs and the desktop's files, each valid as the desktop's own tools read it, and
all of them name the same version, icon and launcher. Run by CTest:

    python3 test_install.py --build build --source .
"""

import argparse
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

BUILD = SOURCE = None
APP_ID = "org.example.tikko"
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def run(*args):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path + " is no PNG file"
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    entry = {}
    with open(path) as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    return entry


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="tikko-install-")
        cls.prefix = os.path.join(cls.root, "opt", "tikko")
        done = run("cmake", "--install", BUILD, "--prefix", cls.prefix)
        assert done.returncode == 0, done.stdout + done.stderr
        cls.share = os.path.join(cls.prefix, "share")
        cls.desktop = os.path.join(cls.share, "applications", APP_ID + ".desktop")
        cls.metainfo = os.path.join(cls.share, "metainfo", APP_ID + ".metainfo.xml")
        cls.manual = os.path.join(cls.share, "man", "man1", "tikko.1")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def version(self):
        done = run(os.path.join(self.prefix, "bin", "tikko"), "--version")
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.split()[-1]

    def test_the_program_and_its_files(self):
        self.assertTrue(os.access(os.path.join(self.prefix, "libexec", "tikko", "tikko"), os.X_OK))
        self.assertTrue(os.access(os.path.join(self.prefix, "bin", "tikko"), os.X_OK))
        assets = os.path.join(SOURCE, "assets")
        expected = sorted(os.path.basename(f) for f in glob.glob(os.path.join(assets, "*.*"))
                          if os.path.isfile(f) and not f.endswith("README.md"))
        data = os.path.join(self.share, "tikko")
        self.assertEqual(sorted(f for f in os.listdir(data) if f != "voices"), expected)
        packs = glob.glob(os.path.join(assets, "voices", "*", ""))
        for lang in sorted(os.path.basename(os.path.dirname(p)) for p in packs):
            with self.subTest(voice=lang):
                pack = sorted(f for f in os.listdir(os.path.join(assets, "voices", lang))
                              if f.lower().endswith(".wav"))
                self.assertEqual(sorted(os.listdir(os.path.join(data, "voices", lang))), pack)

    def test_the_icons_in_every_size(self):
        for size in ICON_SIZES:
            with self.subTest(size=size):
                icon = os.path.join(self.share, "icons", "hicolor", "%dx%d" % (size, size),
                                    "apps", "tikko.png")
                self.assertEqual(png_size(icon), (size, size))

    def test_the_desktop_entry(self):
        done = run("desktop-file-validate", self.desktop)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        problems = [l for l in done.stdout.splitlines() if "error:" in l or "warning:" in l]
        self.assertEqual(problems, [])
        entry = desktop_entry(self.desktop)
        self.assertEqual(entry["Categories"], "Education;KidsGame;")
        self.assertEqual(entry["Exec"], "tikko")
        self.assertTrue(os.path.exists(os.path.join(self.prefix, "bin", entry["Exec"])))
        self.assertTrue(glob.glob(os.path.join(self.share, "icons/hicolor/*/apps",
                                               entry["Icon"] + ".png")))
        for key in ("Comment", "Keywords"):
            self.assertTrue(entry.get(key), key)

    def test_the_software_centres_data(self):
        done = run("appstreamcli", "validate", "--no-net", "--explain", self.metainfo)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        root = ET.parse(self.metainfo).getroot()
        self.assertEqual(root.findtext("id"), APP_ID)
        self.assertEqual(root.findtext("launchable"), os.path.basename(self.desktop))
        self.assertEqual(root.find("content_rating").get("type"), "oars-1.1")
        self.assertEqual(root.find("releases/release").get("version"), self.version())
        # The screenshots are the README's.
        with open(os.path.join(SOURCE, "README.md")) as f:
            readme = set(re.findall(r"\]\((docs/screens/[^)]+\.png)\)", f.read()))
        shots = {re.sub(r"^https?://[^/]+/", "", i.text) for i in root.iter("image")}
        self.assertEqual(shots, readme)

    def test_the_manual(self):
        done = run("man", "--warnings", "-l", self.manual)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, "")
        self.assertIn("--voice", done.stdout)
        with open(self.manual) as f:
            self.assertIn('"Tikko %s"' % self.version(), f.readline())

    def test_the_debian_package_has_the_same_version(self):
        with open(os.path.join(SOURCE, "debian", "changelog")) as f:
            first = f.readline()
        self.assertEqual(re.match(r"tikko \(([^)-]+)", first).group(1), self.version())


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    args, rest = parser.parse_known_args()
    BUILD, SOURCE = os.path.abspath(args.build), os.path.abspath(args.source)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
