"""Writes 16-colour indexed PNG files without third-party modules."""

import struct
import zlib

# The sixteen colours of a VGA display, in the order the pictures index them.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(width, height, pixels, transparent=None):
    """pixels: rows of palette indices 0..15; transparent: an index shown as see-through."""
    header = struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0)
    palette = b"".join(bytes(colour) for colour in PALETTE)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        padded = list(row) + [0] * (width % 2)
        for x in range(0, len(padded), 2):
            raw.append((padded[x] << 4) | padded[x + 1])
    chunks = [_chunk(b"IHDR", header), _chunk(b"PLTE", palette)]
    if transparent is not None:
        alpha = bytes(0 if index == transparent else 255 for index in range(16))
        chunks.append(_chunk(b"tRNS", alpha))
    chunks.append(_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
    chunks.append(_chunk(b"IEND", b""))
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunks)
