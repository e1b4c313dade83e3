#!/usr/bin/env python3
"""Regenerates the program's pictures as PNG files: N.png by picture number (N@2x.png its drawing
with twice the pixels, where there is one), NAME.png by icon name.

Usage: tools/pictures/make_pictures.py [output directory [installer output directory]]
(default: resources/vorlex20/pictures and resources/install/pictures beside this tool's repository root)
"""

import os
import sys

import faces
import installer_icons
import png_writer
import runner
import symbols


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "vorlex20", "pictures")
    installer_target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "resources", "install", "pictures")
    named = {}
    for table in (runner.pictures(), symbols.pictures(), faces.pictures()):
        named.update({str(number): (canvas, None) for number, canvas in table.items()})
    named.update({name: (canvas, None) for name, canvas in symbols.dense_pictures().items()})
    named.update({name: (canvas, symbols.CLEAR) for name, canvas in symbols.icons().items()})
    write(named, target)
    write({name: (canvas, symbols.CLEAR) for name, canvas in installer_icons.icons().items()}, installer_target)


def write(named, target):
    os.makedirs(target, exist_ok=True)
    for name, (canvas, transparent) in sorted(named.items()):
        data = png_writer.encode(canvas.width, canvas.height, canvas.pixels, transparent)
        with open(os.path.join(target, name + ".png"), "wb") as file:
            file.write(data)
    print(f"{len(named)} pictures written to {target}")


if __name__ == "__main__":
    main()
