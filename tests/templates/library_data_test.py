#!/usr/bin/env python3
"""The template library's data file and its generator, run on copies of templates/:
adding a template writes its source and changes no other source and no other package; a
hand-edited source survives; the shipped data and sources agree.

    library_data_test.py <templates folder> <build_template_library program>
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TEMPLATES = None
LIBRARY_TOOL = None
NEW_LINE = '  { name = "Love Sunrise", family = "love", class = "Postcard" },\n'


def snapshot(folder):
    """{path relative to folder: sha256} of every file below it."""
    out = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as fh:
                out[os.path.relpath(path, folder)] = hashlib.sha256(fh.read()).hexdigest()
    return out


def changes(before, after):
    """Names of the files added, removed or changed between two snapshots."""
    return sorted(k for k in before.keys() | after.keys() if before.get(k) != after.get(k))


class Copy:
    """A copy of templates/ in a temporary folder, with the generator run in it."""

    def __init__(self, cleanup):
        tmp = tempfile.TemporaryDirectory()
        cleanup(tmp.cleanup)
        self.root = tmp.name
        self.folder = os.path.join(tmp.name, "templates")
        shutil.copytree(TEMPLATES, self.folder,
                        ignore=shutil.ignore_patterns("__pycache__", "CMakeLists.txt"))

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def add_lines(self, text, at_start=False):
        """Adds template lines at the end of the list, or before its first line."""
        with open(self.path("library.toml")) as fh:
            data = fh.read()
        if at_start:
            data = data.replace("templates = [\n", "templates = [\n" + text, 1)
        else:
            end = data.index("\n]\n", data.index("templates = [")) + 1
            data = data[:end] + text + data[end:]
        with open(self.path("library.toml"), "w") as fh:
            fh.write(data)

    def remove_line(self, name):
        with open(self.path("library.toml")) as fh:
            lines = [line for line in fh if 'name = "%s"' % name not in line]
        with open(self.path("library.toml"), "w") as fh:
            fh.writelines(lines)

    def generate(self, *args):
        return subprocess.run([sys.executable, self.path("generate_sources.py"), *args],
                              capture_output=True, text=True)

    def sources(self):
        return snapshot(self.path("sources"))

    def build(self):
        """The installed library built from this copy: {package path: sha256}."""
        out = os.path.join(self.root, "bin")
        run = subprocess.run([LIBRARY_TOOL, self.path("sources"), self.path("closing.json"), out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            raise AssertionError("build_template_library: " + run.stderr)
        return snapshot(os.path.join(out, "smxcwjj"))


class AddingATemplate(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # the packages the unchanged library builds into
        cls.shipped = Copy(cls.addClassCleanup).build()

    def test_regenerating_the_shipped_library_writes_nothing(self):
        copy = Copy(self.addCleanup)
        before = snapshot(copy.folder)
        run = copy.generate()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, "")
        self.assertEqual(changes(before, snapshot(copy.folder)), [])

    def test_adding_a_template_writes_its_source_and_changes_no_other(self):
        copy = Copy(self.addCleanup)
        before = snapshot(copy.folder)
        copy.add_lines(NEW_LINE)
        run = copy.generate()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("number = 85", run.stdout, "the generator says which number to record")
        self.assertEqual(changes(before, snapshot(copy.folder)),
                         ["library.toml", os.path.join("sources", "085_love_sunrise.json")])

        packages = copy.build()
        new = [os.path.join("wj_0_or_2", "wjj_01", "085.rar"),
               os.path.join("wj_0_or_2", "wjj_02", "085.rar")]
        self.assertEqual(changes(self.shipped, packages), new,
                         "every other parameter and movie package is byte for byte the same")

    def test_a_new_template_depends_only_on_its_own_line(self):
        # the same line, alone at the end of the list, or after another new template that
        # stands first in the list, makes the same movie
        alone, crowded = Copy(self.addCleanup), Copy(self.addCleanup)
        line = NEW_LINE.replace("{ name", "{ number = 90, name")
        alone.add_lines(line)
        crowded.add_lines('  { number = 85, name = "Travel Harbour", family = "travel", '
                          'class = "Pair" },\n', at_start=True)
        crowded.add_lines(line)
        for copy in (alone, crowded):
            run = copy.generate()
            self.assertEqual(run.returncode, 0, run.stderr)
        name = "090_love_sunrise.json"
        self.assertEqual(alone.sources()[name], crowded.sources()[name])

    def test_a_hand_edited_source_is_kept(self):
        copy = Copy(self.addCleanup)
        edited = copy.path("sources", "012_classic_collection.json")
        with open(edited) as fh:
            text = fh.read().replace('"#2c3e50"', '"#123456"')
        with open(edited, "w") as fh:
            fh.write(text)
        copy.add_lines(NEW_LINE)
        self.assertEqual(copy.generate().returncode, 0)
        with open(edited) as fh:
            self.assertEqual(fh.read(), text)

    def test_a_deleted_source_comes_back_under_its_own_number(self):
        copy = Copy(self.addCleanup)
        before = copy.sources()
        os.remove(copy.path("sources", "012_classic_collection.json"))
        run = copy.generate()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("012_classic_collection.json", run.stdout)
        self.assertEqual(sorted(copy.sources()), sorted(before))

    def test_removing_a_template_renumbers_no_other_package(self):
        copy = Copy(self.addCleanup)
        os.remove(copy.path("sources", "012_classic_collection.json"))
        copy.remove_line("Classic Collection")
        self.assertEqual(copy.generate("--check").returncode, 0)
        gone = [os.path.join("wj_0_or_2", "wjj_01", "012.rar"),
                os.path.join("wj_0_or_2", "wjj_02", "012.rar")]
        self.assertEqual(changes(self.shipped, copy.build()), gone)


class CheckingTheLibrary(unittest.TestCase):
    def test_the_shipped_data_and_sources_agree(self):
        copy = Copy(self.addCleanup)
        run = copy.generate("--check")
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_disagreements_are_named(self):
        def rename_source(copy):
            os.rename(copy.path("sources", "003_classic_keepsake.json"),
                      copy.path("sources", "003_old_keepsake.json"))

        def stray_source(copy):
            shutil.copy(copy.path("sources", "001_classic_full_frame.json"),
                        copy.path("sources", "200_stray.json"))

        def unnumbered_source(copy):
            shutil.copy(copy.path("sources", "001_classic_full_frame.json"),
                        copy.path("sources", "extra.json"))

        def other_family(copy):
            path = copy.path("sources", "005_classic_portrait.json")
            with open(path) as fh:
                text = fh.read().replace('"family": "classic"', '"family": "love"')
            with open(path, "w") as fh:
                fh.write(text)

        cases = [
            ("a line without its number", lambda c: (c.add_lines(NEW_LINE), c.generate()),
             '"Love Sunrise": the line has no number; record number = 85'),
            ("a line without its source", lambda c: c.add_lines(NEW_LINE.replace(
                "{ name", "{ number = 85, name")),
             "sources/085_love_sunrise.json is missing"),
            ("a renamed source", rename_source,
             "its source is sources/003_old_keepsake.json, not 003_classic_keepsake.json"),
            ("a source without a line", stray_source,
             "templates/sources/200_stray.json: no line of the data file has its number"),
            ("a source without a number", unnumbered_source,
             "templates/sources/extra.json: the file name does not start with its package number"),
            ("a source of another family", other_family, 'of family "love", the data says'),
        ]
        for what, spoil, message in cases:
            with self.subTest(what):
                copy = Copy(self.addCleanup)
                spoil(copy)
                run = copy.generate("--check")
                self.assertEqual(run.returncode, 1)
                self.assertIn(message, run.stderr)

    def test_faulty_data_is_refused_and_nothing_is_written(self):
        cases = [
            ("unknown family", '  { name = "X", family = "lvoe", class = "Pair" },\n',
             'template "X": unknown family "lvoe"'),
            ("unknown hand-over", '  { name = "X", family = "love", class = "Pair", '
             'handover = "wobble" },\n', 'unknown hand-over "wobble"'),
            ("placement out of range", '  { name = "X", family = "love", class = "Pair", '
             'placement = 3 },\n', 'class "Pair" has placements 0 to 0'),
            ("a name used twice", '  { name = "Love Pair", family = "love", class = "Pair" },\n',
             'templates "Love Pair" and "Love Pair" have the same name'),
            ("a number used twice", '  { number = 3, name = "X", family = "love", '
             'class = "Pair" },\n', 'have the same number'),
            ("a misspelt field", '  { name = "X", family = "love", class = "Pair", '
             'pallete = "rose" },\n', 'unknown field "pallete"'),
        ]
        for what, line, message in cases:
            with self.subTest(what):
                copy = Copy(self.addCleanup)
                copy.add_lines(line)
                before = copy.sources()
                run = copy.generate()
                self.assertEqual(run.returncode, 1)
                self.assertIn(message, run.stderr)
                self.assertEqual(changes(before, copy.sources()), [])

    def test_the_library_tool_refuses_a_source_without_its_number(self):
        copy = Copy(self.addCleanup)
        shutil.copy(copy.path("sources", "001_classic_full_frame.json"),
                    copy.path("sources", "extra.json"))
        with self.assertRaisesRegex(AssertionError, "must start with the package number"):
            copy.build()


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    TEMPLATES, LIBRARY_TOOL = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
