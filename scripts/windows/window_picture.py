#!/usr/bin/env python3
"""Reads a window's picture as xwd writes it (32 bits a pixel, as the
virtual X server keeps it).

    window_picture.py png PICTURE.xwd OUT.png
        writes the picture as PNG
    window_picture.py selection PICTURE.xwd
        prints "X Y", the middle of the widest band of one saturated colour
        (a list's highlighted line), or nothing when there is none
    window_picture.py first-field PICTURE.xwd
        prints "X Y", the middle of the topmost white band across most of
        the window (its first text field), or nothing when there is none
"""
import struct
import sys
import zlib


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    colours = fields[19]
    if bits_per_pixel != 32:
        raise SystemExit(f"{path}: {bits_per_pixel} bits a pixel, not 32")
    start = header_size + 12 * colours
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line: start + y * bytes_per_line + 4 * width]
        row = []
        for x in range(width):
            a, b, c, d = line[4 * x: 4 * x + 4]
            # Least significant byte first: blue, green, red.
            row.append((c, b, a) if byte_order == 0 else (b, c, d))
        rows.append(row)
    return rows


def write_png(rows, path):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body)))

    raw = b"".join(b"\x00" + bytes(v for pixel in row for v in pixel) for row in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 6))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def selection(rows):
    best = None  # (run length, x, y)
    for y, row in enumerate(rows):
        x = 0
        while x < len(row):
            end = x
            while end < len(row) and row[end] == row[x]:
                end += 1
            colour = row[x]
            if max(colour) - min(colour) > 60 and (best is None or end - x > best[0]):
                best = (end - x, (x + end) // 2, y)
            x = end
    if best is None or best[0] < 100:
        return None
    length, middle, top = best
    # The band's height: the rows below holding the same colour there.
    bottom = top
    while bottom + 1 < len(rows) and rows[bottom + 1][middle] == rows[top][middle]:
        bottom += 1
    return middle, (top + bottom) // 2


def first_field(rows):
    width = len(rows[0])
    white = (255, 255, 255)
    # A field has a margin and a frame around it; the menu bar, white too,
    # runs to the window's edge.
    band = [y for y, row in enumerate(rows)
            if row[1] != white and sum(1 for pixel in row if pixel == white) > 0.6 * width]
    if not band:
        return None
    top = bottom = band[0]
    while bottom + 1 in band:
        bottom += 1
    return width // 2, (top + bottom) // 2


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "png":
        write_png(read_xwd(sys.argv[2]), sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "selection":
        found = selection(read_xwd(sys.argv[2]))
        if found:
            print(*found)
    elif len(sys.argv) == 3 and sys.argv[1] == "first-field":
        found = first_field(read_xwd(sys.argv[2]))
        if found:
            print(*found)
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
