#!/usr/bin/env python3
"""The icon lookup of the install test on small made-up roots: it must find an icon where a desktop
would and refuse one where a desktop would show its generic icon.
    icon_lookup_test.py ICON_LOOKUP
"""

import os
import subprocess
import sys
import tempfile

PNG = b"\x89PNG\r\n\x1a\n" + b"\0" * 16
ENTRY = "/usr/share/applications/x.desktop"
THEME = "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n\n" \
        "[48x48/apps]\nSize=48\n\n[scalable/apps]\nSize=48\nType=Scalable\n"
APPS = "/usr/share/icons/hicolor/48x48/apps"

# (case, Icon key, files {path in root: bytes}, links {path in root: target}, found)
CASES = [
    ("a PNG in the theme", "x", {f"{APPS}/x.png": PNG}, {}, True),
    ("a relative link to another theme's PNG", "x", {"/usr/share/icons/Adwaita/48x48/legacy/g.png": PNG},
     {f"{APPS}/x.png": "../../../Adwaita/48x48/legacy/g.png"}, True),
    ("an absolute link, read inside the root", "x", {"/opt/icons/g.png": PNG},
     {f"{APPS}/x.png": "/opt/icons/g.png"}, True),
    ("a link that leads nowhere", "x", {}, {f"{APPS}/x.png": "../../../Adwaita/48x48/legacy/g.png"}, False),
    ("an absolute link to a file of this machine only", "x", {},
     {f"{APPS}/x.png": os.path.abspath(__file__)}, False),
    ("an icon in a folder the theme does not list", "x", {"/usr/share/icons/hicolor/48x48/legacy/x.png": PNG},
     {}, False),
    ("an icon in another theme only", "x", {"/usr/share/icons/Adwaita/48x48/apps/x.png": PNG}, {}, False),
    ("an icon in /usr/share/pixmaps", "x", {"/usr/share/pixmaps/x.png": PNG}, {}, True),
    ("an SVG in the scalable folder", "x", {"/usr/share/icons/hicolor/scalable/apps/x.svg": b"<svg/>"}, {},
     True),
    ("a file that is no image", "x", {f"{APPS}/x.png": b"not a picture"}, {}, False),
    ("an entry that names no icon", "", {f"{APPS}/x.png": PNG}, {}, False),
]


def make_root(folder, icon, files, links):
    def host(path):
        full = os.path.join(folder, path.lstrip("/"))
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    with open(host(ENTRY), "w", encoding="utf-8") as f:
        f.write("[Desktop Entry]\nType=Application\nName=X\nExec=x\n" + (f"Icon={icon}\n" if icon else ""))
    with open(host("/usr/share/icons/hicolor/index.theme"), "w", encoding="utf-8") as f:
        f.write(THEME)
    for path, content in files.items():
        with open(host(path), "wb") as f:
            f.write(content)
    for path, target in links.items():
        os.symlink(target, host(path))


def main():
    lookup = sys.argv[1]
    wrong = []
    for case, icon, files, links, found in CASES:
        with tempfile.TemporaryDirectory(prefix="ayatile-icon-") as root:
            make_root(root, icon, files, links)
            result = subprocess.run([sys.executable, lookup, root, ENTRY], capture_output=True, text=True)
        if result.returncode not in (0, 1) or (result.returncode == 0) != found:
            wrong.append(f"{case}: exit {result.returncode}, expected {'found' if found else 'not found'}; "
                         f"{(result.stdout + result.stderr).strip()}")
    if wrong:
        print("FAILED:\n  " + "\n  ".join(wrong), file=sys.stderr)
        return 1
    print(f"{len(CASES)} icon lookups as a desktop would make them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
