#!/usr/bin/env python3
"""Checks the files that describe the game to the desktop and to its players.

    check_data.py facts SOURCE_ROOT VERSION DISPLAY_NAME APP_ID
        the release in the metainfo, in the manual page and in debian/changelog, the name in the desktop
        entry and in the metainfo, and the metainfo's id are the ones the build gives the code
    check_data.py seasons SOURCE_ROOT SEASONS APP_ID
        the seasons the metainfo, the manual page and debian/control name are the game's, in its order:
        SEASONS is the season_facts tool built with the tests (or a JSON file of what it prints)
    check_data.py validate TOOL ARGUMENT...
        runs a validator (desktop-file-validate, appstreamcli) and passes on its verdict
    check_data.py manual PAGE
        `man -l PAGE` renders without a single warning in the C, the C.UTF-8 and the ja_JP.UTF-8 locale,
        and every Japanese word of the page shows its ASCII reading and meaning in all three, and the
        word itself where the terminal can draw it

Exits 1 naming every disagreement; 77 when a tool or the Japanese locale is missing on a developer's
machine, and 1 for that too under CI.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

LOCALES = ("C", "C.UTF-8", "ja_JP.UTF-8")


class Failure(Exception):
    pass


def missing(what):
    print(f"cannot check: {what}", file=sys.stderr)
    sys.exit(1 if os.environ.get("CI") else 77)


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as error:
        raise Failure(f"cannot read {path}: {error.strerror}") from error


def desktop_entry(text):
    keys, group = {}, None
    for line in text.splitlines():
        if line.startswith("["):
            group = line.strip()
        elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
            key, value = line.split("=", 1)
            keys[key.strip()] = value.strip()
    return keys


def changelog_version(root):
    """The version of debian/changelog's newest entry, as dpkg reads it where dpkg is installed."""
    path = os.path.join(root, "debian", "changelog")
    if shutil.which("dpkg-parsechangelog"):
        result = subprocess.run(["dpkg-parsechangelog", "-l", path, "-S", "Version"], capture_output=True,
                                text=True)
        if result.returncode != 0:
            raise Failure(f"dpkg-parsechangelog cannot read {path}: {result.stderr.strip()}")
        return result.stdout.strip()
    match = re.match(r"\S+ \(([^)]+)\)", read(path))
    if not match:
        raise Failure(f"{path} does not start with an entry 'ayatile (VERSION) ...'")
    return match.group(1)


def copyright_licences(text):
    """The stand-alone License paragraphs of a machine-readable debian/copyright: {name: the text's
    first paragraph}."""
    licences = {}
    for paragraph in re.split(r"\n\s*\n", text):
        lines = paragraph.splitlines()
        if len(lines) > 1 and lines[0].startswith("License:") and not any(
                line.startswith("Files:") for line in lines):
            body = []
            for line in lines[1:]:
                if line.strip() == ".":
                    break
                body.append(line.strip())
            licences[lines[0].split(":", 1)[1].strip()] = " ".join(body)
    return licences


def check_facts(root, version, display_name, app_id):
    problems = []

    def agree(what, found, expected):
        if found != expected:
            problems.append(f"{what} is {found!r}, the build says {expected!r}")

    metainfo_path = os.path.join(root, "data", f"{app_id}.metainfo.xml")
    try:
        metainfo = ElementTree.fromstring(read(metainfo_path).encode("utf-8"))
    except ElementTree.ParseError as error:
        raise Failure(f"{metainfo_path} is not XML: {error}") from error
    releases = [r.get("version") for r in metainfo.iter("release")]
    # AppStream lists the newest release first.
    agree("the metainfo's newest release", releases[0] if releases else None, version)
    agree("the metainfo's id", metainfo.findtext("id"), app_id)
    agree("the metainfo's name", metainfo.findtext("name"), display_name)

    entry = desktop_entry(read(os.path.join(root, "data", f"{app_id}.desktop")))
    agree("the desktop entry's Name", entry.get("Name"), display_name)
    agree("the desktop entry's Icon", entry.get("Icon"), app_id)

    page = read(os.path.join(root, "data", "ayatile.6"))
    header = re.search(r'^\.TH\s+\S+\s+\S+\s+"[^"]*"\s+"ayatile ([^"]*)"', page, re.MULTILINE)
    agree("the manual page's version (.TH)", header.group(1) if header else None, version)

    # A native package: the changelog's version is the release itself, with no Debian revision.
    agree("debian/changelog's version", changelog_version(root), version)

    # LICENSE tells in prose what debian/copyright tells the packaging tools: each licence's text.
    licence = " ".join(read(os.path.join(root, "LICENSE")).split())
    for name, text in copyright_licences(read(os.path.join(root, "debian", "copyright"))).items():
        if " ".join(text.split()) not in licence:
            problems.append(f"LICENSE does not say what debian/copyright says of {name}: {text}")

    if problems:
        raise Failure("; ".join(problems))
    print(f"version {version}, name {display_name}, id {app_id}: the metainfo, the desktop entry, the manual "
          "page and debian/changelog agree")


NUMBER_WORDS = ("no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
                "twelve")


def game_seasons(source):
    """The game's seasons, [{"key", "name", "reading"}], from the season_facts tool or a file it wrote."""
    try:
        if os.access(source, os.X_OK) and not source.endswith(".json"):
            text = subprocess.run([source], check=True, capture_output=True, text=True, timeout=60).stdout
        else:
            text = read(source)
        seasons = json.loads(text)
    except (OSError, subprocess.SubprocessError, ValueError) as error:
        raise Failure(f"{source} gave no season table: {error}") from error
    if not seasons or not all({"key", "name", "reading"} <= set(s) for s in seasons):
        raise Failure(f"{source} lists no seasons with a key, a name and a reading")
    return seasons


def english_list(words):
    """"spring, summer, autumn and winter", as the texts list the seasons."""
    return words[0] if len(words) == 1 else ", ".join(words[:-1]) + " and " + words[-1]


def check_seasons(root, source, app_id):
    seasons = game_seasons(source)
    keys = [season["key"] for season in seasons]
    listed = english_list(keys)
    count = NUMBER_WORDS[len(seasons)] if len(seasons) < len(NUMBER_WORDS) else str(len(seasons))
    problems = []

    metainfo_path = os.path.join(root, "data", f"{app_id}.metainfo.xml")
    try:
        metainfo = ElementTree.fromstring(read(metainfo_path).encode("utf-8"))
    except ElementTree.ParseError as error:
        raise Failure(f"{metainfo_path} is not XML: {error}") from error
    summary = " ".join((metainfo.findtext("summary") or "").split())
    if f" {count} seasonal palettes" not in summary:
        problems.append(f"the metainfo's summary {summary!r} does not speak of {count} seasonal palettes")
    description = " ".join(" ".join("".join(p.itertext()).split()) for p in metainfo.iter("p") if not p.attrib)
    if listed not in description:
        problems.append(f"the metainfo's description does not list the seasons as {listed!r}")

    control = read(os.path.join(root, "debian", "control"))
    described = " ".join(line.strip() for line in control.split("\nDescription:", 1)[-1].splitlines())
    if listed not in described:
        problems.append(f"debian/control's description does not list the seasons as {listed!r}")

    # The page glosses each season's name where it says how to choose one: the seasons' .JA lines, in the
    # game's order, each with the season's reading and its key as the meaning.
    names = {season["name"] for season in seasons}
    glossed = [(word, reading, meaning) for word, reading, meaning in
               glossed_words(read(os.path.join(root, "data", "ayatile.6")))
               if meaning in keys or word in names]
    wanted = [(season["name"], season["reading"], season["key"]) for season in seasons]
    if glossed != wanted:
        problems.append(f"the manual page glosses the seasons as {glossed}, the game has {wanted}")

    if problems:
        raise Failure("; ".join(problems))
    print(f"{listed}: the metainfo, debian/control and the manual page name the game's {count} seasons")


# One .JA line of the page: the word, its reading and its meaning, each a word or a quoted phrase.
JA_LINE = re.compile(r'^\.JA\s+("[^"]*"|\S+)\s+("[^"]*"|\S+)\s+("[^"]*"|\S+)')


def glossed_words(page):
    words = []
    for number, line in enumerate(page.splitlines(), 1):
        if not line.startswith(".JA"):
            continue
        match = JA_LINE.match(line)
        if not match:
            raise Failure(f"line {number} of the page gives .JA no word, reading and meaning: {line}")
        word, reading, meaning = (part.strip('"') for part in match.groups())
        word = word.replace(r"\(lq", '"').replace(r"\(rq", '"')
        words.append((word, reading, meaning))
    return words


def flatten(text):
    """The rendered page as one line: words broken at a line end joined again, every run of blanks one
    blank, and typographic quotes plain."""
    text = re.sub(r"[-\u2010]\n\s*", "", text)
    text = text.replace("\u201c", '"').replace("\u201d", '"')
    return re.sub(r"\s+", " ", text)


def installed_locales():
    result = subprocess.run(["locale", "-a"], capture_output=True, text=True)
    return {name.lower().replace("-", "") for name in result.stdout.split()}


def check_manual(page_path):
    for tool in ("man", "groff", "locale"):
        if shutil.which(tool) is None:
            missing(f"{tool} is not installed (apt-get install man-db groff-base locales)")
    if "ja_jp.utf8" not in installed_locales():
        missing("the locale ja_JP.UTF-8 is not installed (localedef -i ja_JP -f UTF-8 ja_JP.UTF-8)")
    page_path = os.path.abspath(page_path)
    words = glossed_words(read(page_path))
    if not words:
        raise Failure(f"{page_path} has no .JA line: the check would prove nothing")
    problems = []
    for locale in LOCALES:
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": locale, "LC_ALL": locale,
               "MANWIDTH": "80", "MAN_DISABLE_SECCOMP": "1"}
        result = subprocess.run(["man", "--warnings", "-l", page_path], capture_output=True, env=env)
        out = result.stdout.decode("utf-8", errors="replace")
        err = result.stderr.decode("utf-8", errors="replace").strip()
        if result.returncode != 0 or not out.strip():
            problems.append(f"{locale}: man -l ended with status {result.returncode} and printed "
                            f"{len(out)} characters: {err}")
            continue
        if err:
            problems.append(f"{locale}: warnings: {err}")
        text = flatten(out)
        japanese = locale != "C"
        for word, reading, meaning in words:
            gloss = f'{word} ({reading}, "{meaning}")' if japanese else f'{reading} ("{meaning}")'
            if gloss not in text:
                problems.append(f"{locale}: the page does not show {gloss}")
        if not japanese and re.search(r"[^\x00-\x7f]", out):
            problems.append(f"{locale}: the ASCII page holds characters beyond ASCII")
        if "SOUND" not in text or "libcanberra-pulse" not in text:
            problems.append(f"{locale}: the page does not say what a miss sounds like without "
                            "libcanberra-pulse")
    if problems:
        raise Failure("\n".join(problems))
    print(f"{os.path.basename(page_path)}: no warning in {', '.join(LOCALES)}; {len(words)} Japanese words "
          "glossed in each")


def main(argv):
    if len(argv) == 6 and argv[1] == "facts":
        check_facts(*argv[2:])
    elif len(argv) == 5 and argv[1] == "seasons":
        check_seasons(*argv[2:])
    elif len(argv) >= 4 and argv[1] == "validate":
        if shutil.which(argv[2]) is None:
            missing(f"{argv[2]} is not installed (apt-get install desktop-file-utils appstream)")
        result = subprocess.run(argv[2:])
        if result.returncode != 0:
            raise Failure(f"{' '.join(argv[2:])} ended with status {result.returncode}")
    elif len(argv) == 3 and argv[1] == "manual":
        check_manual(argv[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
