#!/usr/bin/env python3
"""Prints the Debian mirror this machine's apt uses, for debootstrap to build a bookworm root from.

Reads /etc/apt/sources.list and the *.list and *.sources files of /etc/apt/sources.list.d, in both the
one-line and the deb822 format, as apt does (other names there, such as *.disabled, are not read). A
`deb` entry of the main component wins when its suite is bookworm itself; otherwise one of another Debian
suite, since the same mirror serves bookworm too. Security and update suites are never taken: they hold
no base system. Exits 1 with the entries it looked at when none fits.
    debian_mirror.py [APT_DIR]      (default /etc/apt)
"""

import glob
import os
import re
import sys

DEBIAN_SUITES = {"bookworm", "trixie", "forky", "sid", "unstable", "testing", "stable", "oldstable",
                 "bullseye"}


def one_line_entries(text):
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        # deb [ option=value ... ] uri suite component...
        match = re.fullmatch(r"(\S+)\s+(?:\[[^\]]*\]\s+)?(\S+)\s+(\S+)((?:\s+\S+)*)", line)
        if match:
            kind, uri, suite, components = match.groups()
            yield {"types": [kind], "uris": [uri], "suites": [suite], "components": components.split()}


def deb822_entries(text):
    for stanza in re.split(r"\n\s*\n", text):
        fields = {}
        name = None
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0] in " \t" and name:
                fields[name] += " " + line.strip()
                continue
            if ":" in line:
                name, value = line.split(":", 1)
                name = name.strip().lower()
                fields[name] = value.strip()
        if not fields or fields.get("enabled", "yes").lower() == "no":
            continue
        yield {key: fields.get(key, "").split() for key in ("types", "uris", "suites", "components")}


def entries(apt_dir):
    files = [os.path.join(apt_dir, "sources.list")]
    files += sorted(glob.glob(os.path.join(apt_dir, "sources.list.d", "*.list")))
    files += sorted(glob.glob(os.path.join(apt_dir, "sources.list.d", "*.sources")))
    for path in files:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            continue
        parse = deb822_entries if path.endswith(".sources") else one_line_entries
        for entry in parse(text):
            yield path, entry


def mirror(apt_dir):
    """(uri or None, [descriptions of every entry looked at])."""
    seen, other_suite = [], None
    for path, entry in entries(apt_dir):
        for uri in entry["uris"]:
            for suite in entry["suites"]:
                seen.append(f"{path}: {' '.join(entry['types'])} {uri} {suite} {' '.join(entry['components'])}")
                usable = ("deb" in entry["types"] and "main" in entry["components"]
                          and re.match(r"(https?|file)://", uri))
                if not usable:
                    continue
                if suite == "bookworm":
                    return uri.rstrip("/"), seen
                if suite in DEBIAN_SUITES and other_suite is None:
                    other_suite = uri.rstrip("/")
    return other_suite, seen


def main():
    apt_dir = sys.argv[1] if len(sys.argv) > 1 else "/etc/apt"
    uri, seen = mirror(apt_dir)
    if uri is None:
        print(f"no Debian mirror with the main component in the apt sources under {apt_dir}; looked at:",
              file=sys.stderr)
        for line in seen or ["(no entries)"]:
            print("  " + line, file=sys.stderr)
        return 1
    print(uri)
    return 0


if __name__ == "__main__":
    sys.exit(main())
