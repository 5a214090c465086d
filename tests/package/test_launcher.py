"""The launcher (packaging/tikko.in) as installed, on a made-up installation: a program that
only reports where and how it was started, a program directory's worth of small files, and
two voice packs. Run by CTest:

    python3 test_launcher.py --template packaging/tikko.in
"""

import argparse
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

TEMPLATE = None

# The made-up installation's files: the top-level ones are the English voice.
PROGRAM_FILES = ["a.WAV", "b.WAV", "c0.WAV", "voice.wav", "music1.mid", "TEDDY.ICO", "inst.hin"]
PACKS = {"de": ["a.WAV", "b.WAV", "voice.wav"], "fr": ["a.WAV", "b.WAV", "voice.wav"]}

# Writes where it was started into the home it was made for (HOME itself may be unset).
FAKE_PROGRAM = """#!/bin/sh
{ pwd; echo "$#"; } > '%s/started'
"""


def content(name, lang="en"):
    return ("%s of %s\n" % (name, lang)).encode()


class Installation:
    """A prefix laid out as the install rules lay it out, with its own empty home."""

    def __init__(self, root):
        self.root = root
        self.data = os.path.join(root, "usr/share/tikko")
        self.home = os.path.join(root, "home")
        for d in ("usr/bin", "usr/libexec/tikko", "usr/share/tikko/src", "home"):
            os.makedirs(os.path.join(root, d))
        for name in PROGRAM_FILES:
            self.write(os.path.join(self.data, name), content(name))
        self.write(os.path.join(self.data, "README.md"), b"notes of the source tree\n")
        for lang, names in PACKS.items():
            os.makedirs(os.path.join(self.data, "voices", lang))
            for name in names:
                self.write(os.path.join(self.data, "voices", lang, name), content(name, lang))
        program = os.path.join(root, "usr/libexec/tikko/tikko")
        self.write(program, (FAKE_PROGRAM % self.home).encode())
        os.chmod(program, 0o755)
        with open(TEMPLATE) as f:
            launcher = (f.read().replace("@TIKKO_VERSION@", "9.8")
                        .replace("@LAUNCH_PROGRAM@", '"$here/../libexec/tikko/tikko"')
                        .replace("@LAUNCH_DATA@", '"$here/../share/tikko"'))
        self.launcher = os.path.join(root, "usr/bin/tikko")
        self.write(self.launcher, launcher.encode())
        os.chmod(self.launcher, 0o755)
        self.progdir = os.path.join(self.home, ".local/share/tikko")

    @staticmethod
    def write(path, data):
        with open(path, "wb") as f:
            f.write(data)

    def environment(self, display=True, **env):
        """The launcher's environment; a variable given as None is unset."""
        environ = {"PATH": "/usr/bin:/bin", "HOME": self.home}
        if display:
            environ["DISPLAY"] = ":4242"
        environ.update(env)
        return {k: v for k, v in environ.items() if v is not None}

    def run(self, *args, display=True, cwd="/", **env):
        started = os.path.join(self.home, "started")
        if os.path.exists(started):
            os.remove(started)
        proc = subprocess.run([self.launcher] + list(args), env=self.environment(display, **env), cwd=cwd,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        return proc.returncode, proc.stdout.decode(), proc.stderr.decode()

    def started(self):
        """Where the program was started and with how many arguments, or None."""
        try:
            with open(os.path.join(self.home, "started")) as f:
                cwd, argc = f.read().split("\n")[:2]
            return cwd, int(argc)
        except FileNotFoundError:
            return None

    def file(self, name):
        with open(os.path.join(self.progdir, name), "rb") as f:
            return f.read()

    def speaks(self, name):
        """Which language the program directory's file is, 'own' when none."""
        data = self.file(name)
        for lang in ["en"] + sorted(PACKS):
            if data == content(name, lang):
                return lang
        return "own"


class LauncherTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="tikko-launcher-")
        self.inst = Installation(self.root)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def start(self, *args, **env):
        code, out, err = self.inst.run(*args, **env)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.inst.started(), (os.path.realpath(self.inst.progdir), 0))
        return err

    def test_first_start_seeds_the_program_directory_and_starts_there(self):
        err = self.start()
        self.assertEqual(err, "")
        self.assertEqual(sorted(os.listdir(self.inst.progdir)), sorted(PROGRAM_FILES + [".seeding.lock"]))
        for name in PROGRAM_FILES:
            self.assertEqual(self.inst.file(name), content(name), name)

    def test_started_through_a_link_from_elsewhere(self):
        link = os.path.join(self.root, "games", "tikko")
        os.makedirs(os.path.dirname(link))
        os.symlink(self.inst.launcher, link)
        self.inst.launcher = link
        self.start()
        self.assertEqual(self.inst.file("a.WAV"), content("a.WAV"))

    def test_a_parents_files_stay_and_missing_ones_come_back(self):
        self.start()
        own = b"RIFF a parent's own recording"
        cases = [("a replaced sound", "a.WAV", own, own),
                 ("the child's recording", "voice.wav", own, own),
                 ("a deleted sound", "b.WAV", None, content("b.WAV")),
                 ("a deleted tune", "music1.mid", None, content("music1.mid"))]
        for _, name, change, _ in cases:
            path = os.path.join(self.inst.progdir, name)
            if change is None:
                os.remove(path)
            else:
                Installation.write(path, change)
        self.start()
        for what, name, _, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.inst.file(name), expected)
        with self.subTest("a deleted recording"):
            os.remove(os.path.join(self.inst.progdir, "voice.wav"))
            self.start()
            self.assertEqual(self.inst.file("voice.wav"), content("voice.wav"))

    def test_the_first_start_takes_the_voice_of_the_users_language(self):
        cases = [("LANG", {"LANG": "de_DE.UTF-8"}, "de"),
                 ("language alone, with a modifier", {"LANG": "fr@euro"}, "fr"),
                 ("LC_ALL before LANG", {"LC_ALL": "fr_FR.UTF-8", "LANG": "de_DE.UTF-8"}, "fr"),
                 ("LC_MESSAGES before LANG", {"LC_MESSAGES": "de_CH", "LANG": "fr_FR"}, "de"),
                 ("empty LC_ALL", {"LC_ALL": "", "LANG": "de_DE.UTF-8"}, "de"),
                 ("the C locale", {"LANG": "C.UTF-8"}, "en"),
                 ("no pack for the language", {"LANG": "it_IT.UTF-8"}, "en"),
                 ("no locale", {}, "en")]
        for what, env, lang in cases:
            with self.subTest(what):
                shutil.rmtree(self.inst.home)
                os.makedirs(self.inst.home)
                self.start(**env)
                self.assertEqual(self.inst.speaks("a.WAV"), lang)
                self.assertEqual(self.inst.speaks("voice.wav"), lang)
                self.assertEqual(self.inst.speaks("c0.WAV"), "en")  # not in any pack

    def test_the_language_counts_only_at_the_first_start(self):
        self.start(LANG="de_DE.UTF-8")
        os.remove(os.path.join(self.inst.progdir, "b.WAV"))
        self.start(LANG="fr_FR.UTF-8")
        self.assertEqual(self.inst.speaks("a.WAV"), "de")
        self.assertEqual(self.inst.speaks("b.WAV"), "de")

    def test_a_chosen_voice_replaces_only_speech_nobody_changed_and_is_remembered(self):
        self.start()
        Installation.write(os.path.join(self.inst.progdir, "a.WAV"), b"RIFF own")
        Installation.write(os.path.join(self.inst.progdir, "c0.WAV"), content("b.WAV", "de"))
        self.start("--voice=de")
        self.assertEqual(self.inst.file("a.WAV"), b"RIFF own")
        self.assertEqual(self.inst.speaks("b.WAV"), "de")
        self.assertEqual(self.inst.speaks("voice.wav"), "de")
        # Only the same name counts: another pack's file under another name is the parent's.
        self.assertEqual(self.inst.file("c0.WAV"), content("b.WAV", "de"))
        self.assertEqual(self.inst.file("music1.mid"), content("music1.mid"))

        # From one pack to another, and the choice holds for a file put back later.
        self.start("--voice", "fr")
        self.assertEqual(self.inst.speaks("b.WAV"), "fr")
        os.remove(os.path.join(self.inst.progdir, "b.WAV"))
        self.start(LANG="de_DE.UTF-8")
        self.assertEqual(self.inst.speaks("b.WAV"), "fr")
        self.start("--voice=en")
        self.assertEqual(self.inst.speaks("b.WAV"), "en")
        self.assertEqual(self.inst.file("a.WAV"), b"RIFF own")

    def test_the_user_dirs_of_the_environment(self):
        data = os.path.join(self.root, "data")
        config = os.path.join(self.root, "config")
        code, _, err = self.inst.run("--voice=fr", XDG_DATA_HOME=data, XDG_CONFIG_HOME=config)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.inst.started()[0], os.path.join(data, "tikko"))
        with open(os.path.join(config, "tikko", "voice")) as f:
            self.assertEqual(f.read(), "fr\n")
        self.assertFalse(os.path.exists(self.inst.progdir))

    def test_relative_user_dirs_do_not_count(self):
        work = os.path.join(self.root, "work")
        os.makedirs(work)
        code, _, err = self.inst.run("--voice=fr", cwd=work, XDG_DATA_HOME="data", XDG_CONFIG_HOME="config")
        self.assertEqual(code, 0, err)
        self.assertEqual(self.inst.started()[0], self.inst.progdir)
        with open(os.path.join(self.inst.home, ".config", "tikko", "voice")) as f:
            self.assertEqual(f.read(), "fr\n")
        self.assertEqual(os.listdir(work), [])

    def test_without_home(self):
        data = os.path.join(self.root, "data")
        config = os.path.join(self.root, "config")
        cases = [("help", ["--help"], {}, 0, "Usage: tikko"),
                 ("version", ["--version"], {}, 0, "tikko 9.8"),
                 ("a start", [], {}, 1, "HOME is not set"),
                 ("a relative HOME", [], {"HOME": "home"}, 1, "HOME is not set"),
                 ("a start with only the data dir given", [], {"XDG_DATA_HOME": data}, 1, "HOME is not set"),
                 ("a start with both user dirs given", [], {"XDG_DATA_HOME": data, "XDG_CONFIG_HOME": config}, 0, "")]
        for what, args, env, status, says in cases:
            with self.subTest(what):
                code, out, err = self.inst.run(*args, **dict({"HOME": None}, **env))
                self.assertEqual(code, status, err)
                self.assertIn(says, out + err)
                self.assertNotIn("parameter not set", err)
                self.assertEqual(self.inst.started() is not None, status == 0 and not args)
        self.assertEqual(sorted(os.listdir(self.root)), ["config", "data", "home", "usr"])

    def test_a_remembered_voice_counts_only_when_it_names_an_installed_pack(self):
        # What a path in the file would lead to, from the voices' folder.
        os.makedirs(os.path.join(self.root, "etc"))
        Installation.write(os.path.join(self.root, "etc", "a.WAV"), b"not a voice pack")
        choice = os.path.join(self.inst.home, ".config", "tikko", "voice")
        cases = [("a path", b"../../../../etc\n", "fr"),
                 ("an empty line", b"\n", "fr"),
                 ("an empty file", b"", "fr"),
                 ("garbage", b"\xff\x00*?\n", "fr"),
                 ("a pack that is not installed", b"xx\n", "fr"),
                 ("an installed pack", b"de\n", "de"),
                 ("an installed pack without its line break", b"de", "de")]
        for what, remembered, lang in cases:
            with self.subTest(what):
                shutil.rmtree(self.inst.home)
                os.makedirs(os.path.dirname(choice))
                Installation.write(choice, remembered)
                err = self.start(LANG="fr_FR.UTF-8")
                self.assertEqual(self.inst.speaks("a.WAV"), lang)
                self.assertEqual(self.inst.speaks("voice.wav"), lang)
                with open(choice, "rb") as f:
                    self.assertEqual(f.read(), remembered if lang == "de" else b"fr\n")
                self.assertEqual("chosen afresh" in err, lang != "de", err)

    def test_leftovers_of_a_killed_launcher_are_removed(self):
        self.start()
        progdir = self.inst.progdir
        stale = [".a.WAV.4242", ".voice.wav.1", ".TEDDY.ICO.99999999"]
        # A parent's hidden files, and names of other shapes.
        kept = [".notes", ".a.WAV.old", ".a.WAV.12.3", ".a.WAV.", "a.WAV.4242", ".unknown.WAV.4242"]
        for name in stale + kept:
            Installation.write(os.path.join(progdir, name), b"half a copy")
        os.symlink(os.path.join(self.inst.data, "a.WAV"), os.path.join(progdir, ".b.WAV.17"))
        stale.append(".b.WAV.17")

        # While another launcher seeds (it holds the lock), nothing is removed and this one waits.
        os.remove(os.path.join(self.inst.home, "started"))
        with open(os.path.join(progdir, ".seeding.lock"), "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            waiting = subprocess.Popen([self.inst.launcher], env=self.inst.environment(), cwd="/",
                                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            time.sleep(0.5)
            self.assertIsNone(waiting.poll())
            self.assertIsNone(self.inst.started())
            self.assertTrue(all(os.path.lexists(os.path.join(progdir, n)) for n in stale))
        _, err = waiting.communicate(timeout=30)
        self.assertEqual(waiting.returncode, 0, err)
        self.assertEqual(self.inst.started(), (os.path.realpath(progdir), 0))
        for name in stale:
            self.assertFalse(os.path.lexists(os.path.join(progdir, name)), name)
        for name in kept:
            self.assertTrue(os.path.exists(os.path.join(progdir, name)), name)
        self.assertTrue(os.path.exists(os.path.join(self.inst.data, "a.WAV")))

    def test_answers_and_refusals_start_nothing(self):
        cases = [("help", ["--help"], False, 0, "Usage: tikko"),
                 ("version", ["--version"], False, 0, "tikko 9.8"),
                 ("no display", [], False, 1, "no display"),
                 ("a voice not installed", ["--voice=xx"], True, 2, "installed: en de fr"),
                 ("a path for a voice", ["--voice=../voices"], True, 2, "not a language"),
                 ("an empty voice", ["--voice="], True, 2, "needs a language"),
                 ("an unknown argument", ["-platform", "offscreen"], True, 2, "unknown argument")]
        for what, args, display, status, says in cases:
            with self.subTest(what):
                code, out, err = self.inst.run(*args, display=display)
                self.assertEqual(code, status)
                self.assertIn(says, out + err)
                if status:
                    self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIsNone(self.inst.started())
                self.assertEqual(os.listdir(self.inst.home), [])

    def test_a_wayland_display_or_a_chosen_platform_is_a_display(self):
        for env in ({"WAYLAND_DISPLAY": "wayland-0"}, {"QT_QPA_PLATFORM": "offscreen"}):
            with self.subTest(str(env)):
                code, _, err = self.inst.run(display=False, **env)
                self.assertEqual(code, 0, err)
                self.assertIsNotNone(self.inst.started())

    def test_a_program_directory_that_cannot_be_made(self):
        Installation.write(os.path.join(self.inst.home, ".local"), b"a file in the way")
        code, _, err = self.inst.run()
        self.assertEqual(code, 1)
        self.assertIn("cannot make the program directory", err)
        self.assertIsNone(self.inst.started())


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    args, rest = parser.parse_known_args()
    TEMPLATE = os.path.abspath(args.template)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
