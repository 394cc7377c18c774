#!/usr/bin/env python3
"""Finds the icon of an installed desktop entry in a Debian root the way a desktop with no icon theme of
its own finds it (the freedesktop icon theme lookup): the entry's Icon name in the hicolor theme, in
every folder its index.theme lists, then in /usr/share/pixmaps. Prints the file it resolves to and exits
0 when that is a PNG, SVG or XPM image; exits 1 naming where it looked otherwise.
    icon_lookup.py ROOT ENTRY          (for instance /tmp/root /usr/share/applications/x.desktop)
Links are followed inside ROOT, so an absolute link names a file of the root, not of this machine.
"""

import configparser
import os
import sys

EXTENSIONS = (".png", ".svg", ".xpm")
MAGIC = {".png": (b"\x89PNG\r\n\x1a\n",), ".svg": (b"<?xml", b"<svg"), ".xpm": (b"/* XPM */",)}


def inside(root, path, depth=0):
    """PATH (absolute within ROOT) as a path on this machine, with every link resolved within ROOT; None
    where a link leads nowhere."""
    parts = [p for p in path.split("/") if p]
    resolved = "/"
    for index, part in enumerate(parts):
        candidate = os.path.join(resolved, part)
        host = os.path.join(root, candidate.lstrip("/"))
        if os.path.islink(host):
            if depth > 40:
                return None
            target = os.readlink(host)
            target = target if target.startswith("/") else os.path.join(resolved, target)
            rest = "/".join(parts[index + 1:])
            return inside(root, os.path.normpath(os.path.join(target, rest)), depth + 1)
        resolved = candidate
    host = os.path.join(root, resolved.lstrip("/"))
    return host if os.path.exists(host) else None


def icon_name(root, entry):
    parser = configparser.RawConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    path = inside(root, entry)
    if path is None:
        raise LookupError(f"no desktop entry {entry} in {root}")
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    name = parser.get("Desktop Entry", "Icon", fallback="")
    if not name:
        raise LookupError(f"{entry} names no Icon")
    return name


def theme_folders(root, theme="hicolor"):
    index = inside(root, f"/usr/share/icons/{theme}/index.theme")
    if index is None:
        return []
    parser = configparser.RawConfigParser(interpolation=None, strict=False)
    with open(index, encoding="utf-8") as f:
        parser.read_file(f)
    folders = parser.get("Icon Theme", "Directories", fallback="").split(",")
    folders += parser.get("Icon Theme", "ScaledDirectories", fallback="").split(",")
    return [f"/usr/share/icons/{theme}/{folder.strip()}" for folder in folders if folder.strip()]


def lookup(root, name):
    looked = []
    if name.startswith("/"):
        candidates = [name]
    else:
        candidates = [f"{folder}/{name}{ext}" for folder in theme_folders(root) for ext in EXTENSIONS]
        candidates += [f"/usr/share/pixmaps/{name}{ext}" for ext in EXTENSIONS]
    for candidate in candidates:
        looked.append(candidate)
        host = inside(root, candidate)
        if host is not None and os.path.isfile(host):
            with open(host, "rb") as f:
                head = f.read(64)
            ext = os.path.splitext(candidate)[1]
            if any(head.lstrip().startswith(magic) for magic in MAGIC.get(ext, ())):
                return candidate, host, looked
            looked[-1] += " (not an image)"
    return None, None, looked


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    root, entry = sys.argv[1], sys.argv[2]
    try:
        name = icon_name(root, entry)
    except (LookupError, OSError, configparser.Error) as error:
        print(f"FAILED: {error}", file=sys.stderr)
        return 1
    found, host, looked = lookup(root, name)
    if found is None:
        print(f"FAILED: the icon {name} resolves to no image in {root}; a desktop shows its generic icon. "
              f"Looked in {len(looked)} places, among them:", file=sys.stderr)
        for place in [p for p in looked if ("/apps/" in p or "/pixmaps/" in p) and ".png" in p][:12]:
            print("  " + place, file=sys.stderr)
        return 1
    print(f"icon {name}: {found} -> {os.path.relpath(host, root)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
