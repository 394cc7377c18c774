#!/usr/bin/env python3
"""Shows that check_data.py fails on each fault it is there to catch, and passes on the tree as it is.

    self_test.py CHECK_DATA SOURCE_ROOT VERSION DISPLAY_NAME APP_ID SEASON_FACTS

Each case copies the files the checks read into a scratch tree, breaks one thing and expects the check
to fail with a message that names it.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

FILES = ("data/ayatile.6", "debian/changelog", "debian/control", "debian/copyright", "LICENSE")


def replace(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if old not in text:
        raise SystemExit(f"self-test is stale: {old!r} is no longer in {path}")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


def season_cases(check, source, metainfo, season_facts):
    """Faults in the texts that name the seasons, made from the game's own seasons, so that the cases hold
    however many seasons there are."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(check)))
    import check_data  # pylint: disable=import-outside-toplevel

    seasons = check_data.game_seasons(season_facts)
    keys = [season["key"] for season in seasons]
    listed = check_data.english_list(keys)
    count = check_data.NUMBER_WORDS[len(keys)]
    with open(os.path.join(source, "data", "ayatile.6"), encoding="utf-8") as f:
        page = f.read().splitlines()
    glosses = [next(line for line in page if line.startswith(f".JA {season['name']} ")) for season in seasons]
    first, second = glosses[0], glosses[1] if len(glosses) > 1 else glosses[0]
    reading = seasons[0]["reading"]
    cases = [
        ("a season the description leaves out", "debian/control", listed,
         check_data.english_list(keys[1:] or ["none"]), "seasons", "debian/control"),
        ("another season list in the metainfo", metainfo, listed, check_data.english_list(keys[::-1] + ["rain"]),
         "seasons", "metainfo's description"),
        ("another number of palettes in the summary", metainfo, f"{count} seasonal palettes",
         f"{check_data.NUMBER_WORDS[len(keys) + 1]} seasonal palettes", "seasons", "summary"),
        ("a season's reading the page gets wrong", "data/ayatile.6", first,
         first.replace(f" {reading} ", f" {reading}x ", 1), "seasons", "manual page"),
    ]
    if len(glosses) > 1:
        cases.append(("a season glossed out of the game's order", "data/ayatile.6", f"{first}\n{second}",
                      f"{second}\n{first}", "seasons", "manual page"))
    return cases


def main():
    check, source, version, name, app_id, season_facts = sys.argv[1:7]
    metainfo = f"data/{app_id}.metainfo.xml"
    entry = f"data/{app_id}.desktop"
    # (what is broken, file, text, replacement, check, words the failure must name)
    cases = [
        ("a release the build does not know", metainfo, f'release version="{version}"',
         'release version="0.99"', "facts", "newest release"),
        ("a Debian revision on the native version", "debian/changelog", f"({version})", f"({version}-1)",
         "facts", "debian/changelog"),
        ("an old version in the manual page", "data/ayatile.6", f'"ayatile {version}"', '"ayatile 0.99"',
         "facts", ".TH"),
        ("another name in the desktop entry", entry, f"Name={name}", "Name=Ayatile", "facts", "Name"),
        ("an icon name that is not the id", entry, f"Icon={app_id}", "Icon=applications-games", "facts",
         "Icon"),
        ("a licence text LICENSE leaves out", "LICENSE", "All rights reserved", "Some rights reserved",
         "facts", "LICENSE"),
        ("Japanese outside the glossing macro", "data/ayatile.6", "Ten misses end the game",
         "お手つき: ten misses end the game", "manual", "C: warnings"),
        ("a Japanese word without its meaning", "data/ayatile.6", ".JA 春 haru spring ,", ".JA 春 haru",
         "manual", "no word, reading and meaning"),
        ("a gloss the page no longer shows", "data/ayatile.6", ".el \\\\$2 (\\(lq\\\\$3\\(rq)\\\\$4",
         ".el \\\\$2\\\\$4", "manual", "does not show"),
    ]
    cases += season_cases(check, source, metainfo, season_facts)
    failures = []
    with tempfile.TemporaryDirectory(prefix="ayatile-data-self-test-") as scratch:
        def fresh():
            tree = os.path.join(scratch, "tree")
            shutil.rmtree(tree, ignore_errors=True)
            for rel in FILES + (metainfo, entry):
                os.makedirs(os.path.dirname(os.path.join(tree, rel)), exist_ok=True)
                shutil.copy(os.path.join(source, rel), os.path.join(tree, rel))
            return tree

        def run(tree, kind, seasons=season_facts):
            args = {"facts": ["facts", tree, version, name, app_id],
                    "seasons": ["seasons", tree, seasons, app_id],
                    "manual": ["manual", os.path.join(tree, "data", "ayatile.6")]}[kind]
            return subprocess.run([sys.executable, check] + args, capture_output=True, text=True)

        for kind in ("facts", "seasons", "manual"):
            result = run(fresh(), kind)
            if result.returncode == 77:
                print(result.stderr.strip(), file=sys.stderr)
                return 77
            if result.returncode != 0:
                failures.append(f"the unbroken tree fails the {kind} check: {result.stderr.strip()}")
        for what, rel, old, new, kind, named in cases:
            tree = fresh()
            replace(os.path.join(tree, rel), old, new)
            result = run(tree, kind)
            if result.returncode != 1 or named not in result.stderr:
                failures.append(f"{what}: the {kind} check ended with {result.returncode} and said "
                                f"{result.stderr.strip() or result.stdout.strip()!r}")
            else:
                print(f"caught {what}")
        # A season added to the game that the texts do not name yet.
        listed = json.loads(subprocess.run([season_facts], check=True, capture_output=True, text=True).stdout)
        fifth = os.path.join(scratch, "seasons.json")
        with open(fifth, "w", encoding="utf-8") as f:
            json.dump(listed + [{"key": "rainy season", "name": "梅雨", "reading": "tsuyu"}], f)
        result = run(fresh(), "seasons", fifth)
        named = [part for part in ("summary", "metainfo's description", "debian/control", "manual page")
                 if part not in result.stderr]
        if result.returncode != 1 or named:
            failures.append(f"a season the texts do not name: the check ended with {result.returncode} and "
                            f"did not name {named}: {result.stderr.strip()!r}")
        else:
            print("caught a season the texts do not name")
    if failures:
        print("FAILED:\n  " + "\n  ".join(failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
