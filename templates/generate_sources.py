#!/usr/bin/env python3
"""Writes the source of every template of templates/library.toml that has none yet.

    python3 templates/generate_sources.py           create the missing sources
    python3 templates/generate_sources.py --check   check that data and sources agree

The sources (templates/sources/NNN_<name>.json, movies with a "template" block, see
docs/movie-format.md) are what the build packs, and they may be edited by hand: this script
never writes over or deletes one. To make a template anew from its data, delete its source
and run the script. docs/adding-a-template.md tells the whole story.
"""
import json
import os
import sys

import library_data
from library_data import DataError
from movie_recipes import closing_movie, template_movie

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "library.toml")
SOURCES = os.path.join(HERE, "sources")
CLOSING = os.path.join(HERE, "closing.json")


def movie_text(movie):
    return json.dumps(movie, indent=1) + "\n"


def create(path, text):
    """Writes a new file; an existing one is never touched."""
    with open(path, "x") as fh:
        fh.write(text)


def source_files():
    """{package number: file name} of the sources, and the names that carry no number."""
    numbered, unnumbered = {}, []
    for name in sorted(os.listdir(SOURCES)) if os.path.isdir(SOURCES) else []:
        if not name.endswith(".json"):
            continue
        number = library_data.number_of(name)
        if number is None:
            unnumbered.append(name)
        elif number in numbered:
            raise DataError("sources %s and %s have the same number" % (numbered[number], name))
        else:
            numbered[number] = name
    return numbered, unnumbered


def give_numbers(templates, numbered):
    """Numbers the templates whose line has none: the number of their source where one was
    made before, otherwise the next free one. Returns the templates numbered here."""
    by_file = {name.split("_", 1)[1]: number for number, name in numbered.items()}
    taken = set(numbered) | {t.number for t in templates if t.number is not None}
    given = []
    for t in templates:
        if t.number is None:
            t.number = by_file.get(library_data.slug(t.name) + ".json") or max(taken, default=0) + 1
            taken.add(t.number)
            given.append(t)
    return given


def generate(data, templates):
    numbered, _ = source_files()
    given = give_numbers(templates, numbered)
    os.makedirs(SOURCES, exist_ok=True)
    for t in templates:
        if t.number in numbered:
            continue
        name = library_data.file_name(t.number, t.name)
        create(os.path.join(SOURCES, name), movie_text(template_movie(t)))
        print("created templates/sources/%s" % name)
    for t in given:
        print("record its number in templates/library.toml: number = %d, name = \"%s\""
              % (t.number, t.name))
    if not os.path.exists(CLOSING):
        create(CLOSING, movie_text(closing_movie(data["palettes"]["gold"])))
        print("created templates/closing.json")


def problems(templates):
    """What keeps the data file and the sources from describing the same library."""
    numbered, unnumbered = source_files()
    out = ["sources/%s: the file name does not start with its package number" % name
           for name in unnumbered]
    out += ["\"%s\": the line has no number; record number = %d" % (t.name, t.number)
            for t in give_numbers(templates, numbered)]
    listed = set()
    for t in templates:
        listed.add(t.number)
        expected = library_data.file_name(t.number, t.name)
        found = numbered.get(t.number)
        if found is None:
            out.append("\"%s\": sources/%s is missing (run the generator)" % (t.name, expected))
            continue
        if found != expected:
            out.append("\"%s\": its source is sources/%s, not %s" % (t.name, found, expected))
        with open(os.path.join(SOURCES, found), encoding="utf-8") as fh:
            movie = json.load(fh)
        family = movie.get("template", {}).get("family")
        if movie.get("name") != t.name or family != t.family:
            out.append("sources/%s: named \"%s\" of family \"%s\", the data says \"%s\" of \"%s\""
                       % (found, movie.get("name"), family, t.name, t.family))
    out += ["sources/%s: no line of the data file has its number" % name
            for number, name in sorted(numbered.items()) if number not in listed]
    return out


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        data, templates = library_data.load(DATA)
        if not check:
            generate(data, templates)
            return 0
        found = problems(templates)
    except (DataError, OSError) as e:
        print("generate_sources: %s" % e, file=sys.stderr)
        return 1
    for p in found:
        print("templates/%s" % p if p.startswith("sources/") else p, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
