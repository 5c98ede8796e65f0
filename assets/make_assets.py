#!/usr/bin/env python3
"""Makes the program's icon and its alarm sound at build time.

    make_assets.py OUTPUT_DIR

writes OUTPUT_DIR/quorvex.ico (16, 32 and 48 pixels: a magnifying glass over a
red bug) and OUTPUT_DIR/alert.wave (a short two-tone alarm, 8-bit mono PCM).
"""
import math
import os
import struct
import sys


def icon_pixels(size):
    """RGBA rows, top row first: a lens with a red bug in it and a handle."""
    pixels = []
    cx = cy = size * 0.40
    radius = size * 0.33
    ring = max(1.0, size / 14)
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            d = math.hypot(px - cx, py - cy)
            colour = None
            # handle: a thick line from the lens to the lower right corner
            t = ((px - cx) + (py - cy)) / 2
            off = abs((px - cx) - (py - cy)) / math.sqrt(2)
            if t > radius * 0.75 and t < size * 0.62 and off < max(1.2, size / 10):
                colour = (90, 60, 30, 255)
            if d <= radius + ring / 2:
                if d >= radius - ring / 2:
                    colour = (20, 30, 110, 255)
                else:
                    colour = (215, 235, 255, 255)
                    # the bug: body and head
                    bx, by = (px - cx) / radius, (py - cy) / radius
                    if (bx / 0.38) ** 2 + ((by - 0.1) / 0.5) ** 2 <= 1:
                        colour = (200, 20, 20, 255)
                    elif bx ** 2 + (by + 0.5) ** 2 <= 0.05:
                        colour = (60, 0, 0, 255)
            row.append(colour or (0, 0, 0, 0))
        pixels.append(row)
    return pixels


def icon_image(size):
    """One icon image as a 32-bit DIB with its AND mask."""
    pixels = icon_pixels(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(pixels):
        data = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                data[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(data)
    return header + xor + mask


def write_icon(path):
    sizes = (16, 32, 48)
    images = [icon_image(s) for s in sizes]
    offset = 6 + 16 * len(sizes)
    out = struct.pack("<HHH", 0, 1, len(sizes))
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def write_alarm(path):
    rate = 11025
    samples = bytearray()
    for beep in range(3):
        for tone in (880.0, 660.0):
            for i in range(int(rate * 0.12)):
                envelope = min(1.0, i / 200, (rate * 0.12 - i) / 200)
                value = math.sin(2 * math.pi * tone * i / rate) * envelope
                samples.append(int(128 + 90 * value))
        samples.extend(b"\x80" * int(rate * 0.05))
    data = bytes(samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    riff = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack(
        "<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(riff)) + riff)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_icon(os.path.join(out, "quorvex.ico"))
    write_alarm(os.path.join(out, "alert.wave"))


if __name__ == "__main__":
    main()
