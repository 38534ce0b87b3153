#!/usr/bin/env python3
"""Writes a 16-colour Windows .ico (4 bits per pixel, 1-bit mask) from a text pixel description."""
import struct
import sys

# The standard 16-colour palette, in its usual index order, as (red, green, blue).
PALETTE = [
    ("k", (0x00, 0x00, 0x00)), ("r", (0x80, 0x00, 0x00)), ("g", (0x00, 0x80, 0x00)),
    ("y", (0x80, 0x80, 0x00)), ("b", (0x00, 0x00, 0x80)), ("m", (0x80, 0x00, 0x80)),
    ("c", (0x00, 0x80, 0x80)), ("s", (0xC0, 0xC0, 0xC0)), ("d", (0x80, 0x80, 0x80)),
    ("R", (0xFF, 0x00, 0x00)), ("G", (0x00, 0xFF, 0x00)), ("Y", (0xFF, 0xFF, 0x00)),
    ("B", (0x00, 0x00, 0xFF)), ("M", (0xFF, 0x00, 0xFF)), ("C", (0x00, 0xFF, 0xFF)),
    ("w", (0xFF, 0xFF, 0xFF)),
]
INDEX = {letter: i for i, (letter, _) in enumerate(PALETTE)}
TRANSPARENT = "."


def read_images(path):
    images = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("image "):
                width, height = (int(v) for v in line.split()[1].split("x"))
                images.append((width, height, []))
                continue
            if not images:
                sys.exit(f"{path}:{number}: pixel row before any image line")
            width, _, rows = images[-1]
            if len(line) != width or any(ch != TRANSPARENT and ch not in INDEX for ch in line):
                sys.exit(f"{path}:{number}: expected {width} palette letters or '.'")
            rows.append(line)
    for width, height, rows in images:
        if len(rows) != height:
            sys.exit(f"{path}: image {width}x{height} has {len(rows)} rows")
    return images


def padded(row_bytes):
    # Bitmap rows are padded to whole 32-bit units.
    return row_bytes + b"\0" * (-len(row_bytes) % 4)


def image_data(width, height, rows):
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(bytes((bl, gr, rd, 0)) for _, (rd, gr, bl) in PALETTE)
    colour, mask = b"", b""
    for row in reversed(rows):  # bottom-up, as device-independent bitmaps are stored
        indices = [0 if ch == TRANSPARENT else INDEX[ch] for ch in row]
        colour += padded(bytes((indices[x] << 4) | indices[x + 1] for x in range(0, width, 2)))
        bits = [1 if ch == TRANSPARENT else 0 for ch in row]
        mask += padded(bytes(sum(bits[x + i] << (7 - i) for i in range(8) if x + i < width)
                             for x in range(0, width, 8)))
    return header + palette + colour + mask


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-icon.py DESCRIPTION.txt OUTPUT.ico")
    images = read_images(sys.argv[1])
    blobs = [image_data(*image) for image in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (width, height, _), blob in zip(images, blobs):
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(blob), offset)
        offset += len(blob)
    with open(sys.argv[2], "wb") as f:
        f.write(out + b"".join(blobs))


if __name__ == "__main__":
    main()
