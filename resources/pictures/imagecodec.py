"""Small image codecs from the standard library: reading the PNGs the SVG
renderer writes, and writing ICO (BMP entries), GIF (LZW) and PPM files."""

import collections
import struct
import zlib


def read_png(data):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA or RGB PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos = 8
    idat = b""
    width = height = color_type = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color_type not in (2, 6) or interlace:
                raise ValueError("unsupported PNG layout")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    bpp = 4 if color_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows = []
    prev = bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        _unfilter(f, line, prev, bpp)
        rows.append(line)
        prev = line
    if bpp == 3:
        rows = [bytearray(b for i in range(0, len(r), 3) for b in (r[i], r[i + 1], r[i + 2], 255)) for r in rows]
    return width, height, rows


def _unfilter(f, line, prev, bpp):
    n = len(line)
    if f == 0:
        return
    if f == 1:
        for i in range(bpp, n):
            line[i] = (line[i] + line[i - bpp]) & 0xFF
    elif f == 2:
        # Bytewise sum without carries between bytes, on whole rows at once.
        low7 = _mask(n, 0x7F)
        high = _mask(n, 0x80)
        a = int.from_bytes(line, "little")
        b = int.from_bytes(prev, "little")
        line[:] = ((((a & low7) + (b & low7)) ^ ((a ^ b) & high))).to_bytes(n, "little")
    elif f == 3:
        for i in range(n):
            left = line[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
    elif f == 4:
        for i in range(n):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            line[i] = (line[i] + pred) & 0xFF
    else:
        raise ValueError("bad PNG filter %d" % f)


_masks = {}


def _mask(n, byte):
    key = (n, byte)
    if key not in _masks:
        _masks[key] = int.from_bytes(bytes([byte]) * n, "little")
    return _masks[key]


def write_ico(images):
    """An ICO file of BMP entries; `images` are (width, height, RGBA rows)."""
    header = struct.pack("<HHH", 0, 1, len(images))
    entries = b""
    blobs = b""
    offset = 6 + 16 * len(images)
    for w, h, rows in images:
        mask_stride = ((w + 31) // 32) * 4
        bmp = bytearray(struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, w * h * 4 + mask_stride * h, 0, 0, 0, 0))
        for row in reversed(rows):
            bgra = bytearray(row)
            bgra[0::4], bgra[2::4] = row[2::4], row[0::4]
            bmp += bgra
        bmp += b"\0" * (mask_stride * h)
        entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(bmp), offset)
        blobs += bytes(bmp)
        offset += len(bmp)
    return header + entries + blobs


def flatten(rows, background):
    """RGB rows of RGBA rows laid over an opaque background colour (r, g, b)."""
    out = []
    br, bg, bb = background
    for row in rows:
        line = bytearray()
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            line += bytes(((r * a + br * (255 - a)) // 255, (g * a + bg * (255 - a)) // 255,
                           (b * a + bb * (255 - a)) // 255))
        out.append(line)
    return out


def write_ppm(width, height, rgb_rows):
    return b"P6\n%d %d\n255\n" % (width, height) + b"".join(bytes(r) for r in rgb_rows)


def write_gif(width, height, frames, delay_cs):
    """An endlessly looping GIF89a of opaque RGBA frames (same size), with one
    shared palette of the frames' most frequent colours; other colours go to
    the nearest palette entry."""
    words = [[p & 0xFFFFFF for p in memoryview(b"".join(bytes(r) for r in rows)).cast("I")] for rows in frames]
    counts = collections.Counter()
    for frame in words:
        counts.update(frame)
    palette = [c for c, _ in counts.most_common(256)]
    palette += [0] * (256 - len(palette))
    index = {c: i for i, c in enumerate(palette)}

    def nearest(c):
        r, g, b = c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF
        return min(range(256), key=lambda i: ((palette[i] & 0xFF) - r) ** 2 + (((palette[i] >> 8) & 0xFF) - g) ** 2
                   + (((palette[i] >> 16) & 0xFF) - b) ** 2)

    for c in counts:
        if c not in index:
            index[c] = nearest(c)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0xF7, 0, 0)
    out += b"".join(bytes((c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)) for c in palette)
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in words:
        pixels = bytes(index[p] for p in frame)
        out += b"\x21\xf9\x04\x00" + struct.pack("<H", delay_cs) + b"\x00\x00"
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        out += b"\x08" + _sub_blocks(_lzw(pixels, 8)) + b"\x00"
    out += b"\x3b"
    return bytes(out)


def _lzw(pixels, min_size):
    clear = 1 << min_size
    end = clear + 1
    table = {}
    next_code = end + 1
    size = min_size + 1
    bits = 0
    nbits = 0
    out = bytearray()
    emitted = []

    def flush():
        nonlocal bits, nbits
        for code, width in emitted:
            bits |= code << nbits
            nbits += width
            while nbits >= 8:
                out.append(bits & 0xFF)
                bits >>= 8
                nbits -= 8
        emitted.clear()

    emitted.append((clear, size))
    w = -1
    for p in pixels:
        if w < 0:
            w = p
            continue
        key = (w << 8) | p
        code = table.get(key)
        if code is not None:
            w = code
            continue
        emitted.append((w, size))
        if next_code < 4096:
            table[key] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emitted.append((clear, size))
            table = {}
            next_code = end + 1
            size = min_size + 1
        w = p
        if len(emitted) > 4096:
            flush()
    if w >= 0:
        emitted.append((w, size))
    emitted.append((end, size))
    flush()
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def _sub_blocks(data):
    return b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))


def write_png(width, height, rows):
    """An 8-bit RGBA PNG of RGBA rows."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def crop(rows, x, y, w, h):
    return [bytearray(rows[y + j][4 * x:4 * (x + w)]) for j in range(h)]
