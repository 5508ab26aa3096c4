#!/usr/bin/env python3
"""Packs the generated spaceman PNGs (ICON_DIR/hicolor/SIZE/apps/tumblewick.png) into one .ico file.

Every image is stored as PNG, which Windows reads in icons since Vista; the 16 and 32 px ones are
drawn at their own size for the title bar, the taskbar and small lists."""
import pathlib
import struct
import sys


def main(icon_dir, out):
    images = []
    for folder in sorted(pathlib.Path(icon_dir, "hicolor").glob("*x*"), key=lambda p: int(p.name.split("x")[0])):
        png = folder / "apps" / "tumblewick.png"
        side = int(folder.name.split("x")[0])
        if png.is_file() and side <= 256:
            images.append((side, png.read_bytes()))
    if not images:
        sys.exit(f"make-ico: no icons under {icon_dir}")
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for side, png in images:
        entries += struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    pathlib.Path(out).write_bytes(header + entries + data)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
