#!/usr/bin/env python3
"""Draws the pictures of the demo skin into demo/skin/config/.

The rectangles come from config/cg.txt ([linkN], [gamePicN], the title-bar buttons and the
edge pieces), so every picture has the size and the place that the configuration gives it.
Standard library only; the same configuration always gives the same files.

Pictures are 8-bit RGBA PNGs with straight alpha. Only the launcher background uses
translucency; the faces and sprite cells are opaque, painted over what lies behind them,
so that they look the same whether a backend blends their alpha or copies their pixels.
"""

import configparser
import math
import pathlib
import struct
import sys
import zlib

CONFIG_DIR = pathlib.Path(__file__).resolve().parent / "skin" / "config"

BACKGROUND_SIZE = (720, 460)
PANEL = (12, 10, 708, 446)  # the rounded panel of the launcher; the rest is its shadow
PANEL_RADIUS = 16
HEADER_LINE_Y = 66
FOOTER_LINE_Y = 423
LOGO_SIZE = 20

NORMAL, PRESSED, HOVER = range(3)  # frame k of a button cell, in the client's order

# Palette: the dark red and gold of the game window's own painting (title box, GM chat).
OUTLINE = (58, 44, 20)
GOLD = (176, 140, 70)
GOLD_DARK = (139, 111, 47)
GOLD_LIGHT = (236, 204, 132)
GLYPH = (222, 190, 120)
GLYPH_LIT = (255, 240, 205)
BODY = (82, 7, 11)  # the client fills the title text box with this colour
BODY_DARK = (62, 5, 9)
SEPARATOR = (24, 3, 5)
HIGHLIGHT = (112, 24, 26)
DANGER = (186, 38, 32)
WELL = (20, 4, 6)

# ------------------------------------------------------------------------------------------
# Shapes: signed distance (negative inside) with a bounding box, in pixel coordinates.


class Shape:
    def __init__(self, distance, box):
        self.distance = distance
        self.box = box  # (x0, y0, x1, y1), may reach outside a canvas

    def grown(self, amount):
        x0, y0, x1, y1 = self.box
        return (x0 - amount, y0 - amount, x1 + amount, y1 + amount)


def union(*shapes):
    boxes = [s.box for s in shapes]
    box = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
           max(b[3] for b in boxes))
    return Shape(lambda x, y: min(s.distance(x, y) for s in shapes), box)


def subtract(shape, cut):
    return Shape(lambda x, y: max(shape.distance(x, y), -cut.distance(x, y)), shape.box)


def intersect(a, b):
    box = (max(a.box[0], b.box[0]), max(a.box[1], b.box[1]), min(a.box[2], b.box[2]),
           min(a.box[3], b.box[3]))
    return Shape(lambda x, y: max(a.distance(x, y), b.distance(x, y)), box)


def stroke(shape, width):
    """A line of the given width along the inside of the shape's edge."""
    half = width / 2
    return Shape(lambda x, y: abs(shape.distance(x, y) + half) - half, shape.grown(1))


def rounded_rect(x0, y0, x1, y1, radius=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def distance(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return Shape(distance, (x0, y0, x1, y1))


def circle(cx, cy, radius):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - radius,
                 (cx - radius, cy - radius, cx + radius, cy + radius))


def segment(ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    half = width / 2

    def distance(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - half

    return Shape(distance, (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half,
                            max(ay, by) + half))


def polygon(points):
    """A convex polygon."""
    area = sum(points[i - 1][0] * p[1] - p[0] * points[i - 1][1] for i, p in enumerate(points))
    turn = 1.0 if area > 0 else -1.0
    edges = []
    for i, (bx, by) in enumerate(points):
        ax, ay = points[i - 1]
        length = math.hypot(bx - ax, by - ay)
        # outward normal of the edge a -> b
        edges.append((ax, ay, turn * (by - ay) / length, -turn * (bx - ax) / length))

    def distance(x, y):
        return max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(distance, (min(xs), min(ys), max(xs), max(ys)))


def lattice(box, period, width):
    """Diagonal lines crossing each other every period pixels."""
    half = width / 2

    def distance(x, y):
        u, v = (x + y) % period, (x - y) % period
        return min(min(u, period - u), min(v, period - v)) / math.sqrt(2) - half

    return Shape(distance, box)


def diamond(cx, cy, half):
    return polygon([(cx, cy - half), (cx + half, cy), (cx, cy + half), (cx - half, cy)])


def arc(cx, cy, radius, start_degrees, end_degrees, width):
    """Counter-clockwise on screen from start to end, 0 degrees pointing right."""
    start, end = math.radians(start_degrees), math.radians(end_degrees)
    span = end - start
    ends = [(cx + radius * math.cos(a), cy - radius * math.sin(a)) for a in (start, end)]
    half = width / 2

    def distance(x, y):
        angle = (math.atan2(cy - y, x - cx) - start) % (2 * math.pi)
        if angle <= span:
            return abs(math.hypot(x - cx, y - cy) - radius) - half
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half

    return Shape(distance, (cx - radius - half, cy - radius - half, cx + radius + half,
                            cy + radius + half))


# ------------------------------------------------------------------------------------------
# Paints: (x, y) -> (r, g, b, opacity).


def solid(color, opacity=1.0):
    return lambda x, y: (*color, opacity)


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def vertical(y0, top, y1, bottom, opacity=1.0):
    def paint(x, y):
        t = min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        return (*mix(top, bottom, t), opacity)

    return paint


def edge_coverage(distance):
    return min(1.0, max(0.0, 0.5 - distance))


class Canvas:
    def __init__(self, width, height, color=(0, 0, 0), alpha=0.0):
        self.width, self.height = width, height
        self.pixels = [[*color, alpha] for _ in range(width * height)]

    def blend(self, x, y, color, alpha):
        pixel = self.pixels[y * self.width + x]
        below = pixel[3] * (1.0 - alpha)
        total = alpha + below
        if total <= 0.0:
            return
        for c in range(3):
            pixel[c] = (color[c] * alpha + pixel[c] * below) / total
        pixel[3] = total

    def draw(self, shape, paint, coverage=edge_coverage):
        bx0, by0, bx1, by1 = shape.box
        x0, y0 = max(0, math.floor(bx0) - 1), max(0, math.floor(by0) - 1)
        x1, y1 = min(self.width, math.ceil(bx1) + 1), min(self.height, math.ceil(by1) + 1)
        for y in range(y0, y1):
            for x in range(x0, x1):
                amount = coverage(shape.distance(x + 0.5, y + 0.5))
                if amount > 0.0:
                    r, g, b, opacity = paint(x + 0.5, y + 0.5)
                    self.blend(x, y, (r, g, b), amount * opacity)

    def set(self, x, y, color):
        self.pixels[y * self.width + x] = [*color, 1.0]

    def crop(self, x, y, width, height):
        part = Canvas(width, height)
        for row in range(height):
            start = (y + row) * self.width + x
            part.pixels[row * width:(row + 1) * width] = [
                list(p) for p in self.pixels[start:start + width]
            ]
        return part

    def composite(self, part, x, y, opacity):
        for row in range(part.height):
            for column in range(part.width):
                r, g, b, a = part.pixels[row * part.width + column]
                if a > 0.0:
                    self.blend(x + column, y + row, (r, g, b), a * opacity)

    def paste(self, part, x, y):
        for row in range(part.height):
            start = (y + row) * self.width + x
            self.pixels[start:start + part.width] = [
                list(p) for p in part.pixels[row * part.width:(row + 1) * part.width]
            ]

    def png_bytes(self):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)  # filter: none
            for r, g, b, a in self.pixels[y * self.width:(y + 1) * self.width]:
                alpha = round(min(1.0, max(0.0, a)) * 255)
                if alpha == 0:
                    raw += b"\0\0\0\0"
                else:
                    raw += bytes(round(min(255.0, max(0.0, c))) for c in (r, g, b))
                    raw.append(alpha)

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))

    def save(self, name):
        (CONFIG_DIR / name).write_bytes(self.png_bytes())


# ------------------------------------------------------------------------------------------
# Glyphs, drawn around (cx, cy) at about 12 x 12 pixels times scale.


def glyph_close(cx, cy, s=1.0):
    d, w = 4.5 * s, 1.7 * s
    return union(segment(cx - d, cy - d, cx + d, cy + d, w),
                 segment(cx - d, cy + d, cx + d, cy - d, w))


def window_outline(x0, y0, x1, y1, s):
    """A window: a thin outline with a thick top bar."""
    return union(stroke(rounded_rect(x0, y0, x1, y1), 1.2 * s),
                 rounded_rect(x0, y0, x1, y0 + 2.2 * s))


def glyph_maximize(cx, cy, s=1.0):
    return window_outline(cx - 5.5 * s, cy - 4.5 * s, cx + 5.5 * s, cy + 5.5 * s, s)


def glyph_minimize(cx, cy, s=1.0):
    return rounded_rect(cx - 5.5 * s, cy + 3 * s, cx + 5.5 * s, cy + 5 * s)


def glyph_restore(cx, cy, s=1.0):
    front = (cx - 5.5 * s, cy - 2 * s, cx + 2.5 * s, cy + 5.5 * s)
    back = window_outline(cx - 2.5 * s, cy - 5.5 * s, cx + 5.5 * s, cy + 2 * s, s)
    gap = rounded_rect(front[0] - 1.2 * s, front[1] - 1.2 * s, front[2] + 1.2 * s,
                       front[3] + 1.2 * s)
    return union(subtract(back, gap), window_outline(*front, s))


def glyph_full_screen(cx, cy, s=1.0):
    half, arm, w = 5.5 * s, 3.5 * s, 1.6 * s
    corners = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            x, y = cx + sx * half, cy + sy * half
            corners.append(segment(x, y, x - sx * arm, y, w))
            corners.append(segment(x, y, x, y - sy * arm, w))
    return union(*corners)


def glyph_boss_key(cx, cy, s=1.0):
    """An arrow into a tray: the window hides there."""
    left, right, top, bottom = cx - 5.5 * s, cx + 5.5 * s, cy + 1 * s, cy + 5.5 * s
    w = 1.4 * s
    return union(
        segment(left, top, left, bottom, w),
        segment(left, bottom, right, bottom, w),
        segment(right, bottom, right, top, w),
        segment(cx, cy - 6.5 * s, cx, cy - 1 * s, 2 * s),
        polygon([(cx - 3.5 * s, cy - 1.5 * s), (cx + 3.5 * s, cy - 1.5 * s),
                 (cx, cy + 2.5 * s)]),
    )


def glyph_reload(cx, cy, s=1.0):
    radius, head_angle = 5.0 * s, math.radians(25)
    tip_x, tip_y = cx + radius * math.cos(head_angle), cy - radius * math.sin(head_angle)
    tangent = (-math.sin(head_angle), -math.cos(head_angle))  # on-screen direction of travel
    normal = (math.cos(head_angle), -math.sin(head_angle))
    head = polygon([
        (tip_x + tangent[0] * 3.2 * s, tip_y + tangent[1] * 3.2 * s),
        (tip_x + normal[0] * 3.0 * s, tip_y + normal[1] * 3.0 * s),
        (tip_x - normal[0] * 3.0 * s, tip_y - normal[1] * 3.0 * s),
    ])
    return union(arc(cx, cy + 0.5 * s, radius, 95, 385, 1.6 * s), head)


def glyph_clear_cache(cx, cy, s=1.0):
    """A waste bin."""
    body = polygon([(cx - 4.5 * s, cy - 2 * s), (cx + 4.5 * s, cy - 2 * s),
                    (cx + 3.5 * s, cy + 6 * s), (cx - 3.5 * s, cy + 6 * s)])
    return union(
        rounded_rect(cx - 6 * s, cy - 4.5 * s, cx + 6 * s, cy - 3 * s),
        stroke(rounded_rect(cx - 2 * s, cy - 6.5 * s, cx + 2 * s, cy - 4 * s), 1.1 * s),
        stroke(body, 1.2 * s),
        segment(cx - 1.5 * s, cy, cx - 1.5 * s, cy + 4 * s, 1.0 * s),
        segment(cx + 1.5 * s, cy, cx + 1.5 * s, cy + 4 * s, 1.0 * s),
    )


def glyph_home(cx, cy, s=1.0):
    return union(
        segment(cx - 6.5 * s, cy - 0.5 * s, cx, cy - 6.5 * s, 1.6 * s),
        segment(cx, cy - 6.5 * s, cx + 6.5 * s, cy - 0.5 * s, 1.6 * s),
        stroke(rounded_rect(cx - 4.5 * s, cy - 2 * s, cx + 4.5 * s, cy + 6 * s), 1.4 * s),
        rounded_rect(cx - 1.5 * s, cy + 2 * s, cx + 1.5 * s, cy + 6 * s),
    )


# Game-button types that carry an icon; every other cell is a plain face with a caption.
ICON_GLYPHS = {
    5: glyph_close,
    6: glyph_maximize,
    7: glyph_minimize,
    8: glyph_boss_key,
    10: glyph_restore,
    11: glyph_full_screen,
    15: glyph_reload,
    16: glyph_clear_cache,
}
CLOSE_TYPE = 5
SERVER_LIST_PANEL_CELL = 18  # the server list panel cuts its change button from this cell

# ------------------------------------------------------------------------------------------
# Buttons.


def paint_icon_button(canvas, glyph, state, danger=False):
    """Over what the canvas holds: a plate when hovered or pressed, then the glyph."""
    w, h = canvas.width, canvas.height
    plate = rounded_rect(2, 3, w - 2, h - 2, 3)
    if state == HOVER:
        fill = (DANGER, mix(DANGER, (0, 0, 0), 0.35)) if danger else (HIGHLIGHT, BODY_DARK)
        canvas.draw(plate, vertical(3, fill[0], h - 2, fill[1]))
        canvas.draw(stroke(plate, 1.0), solid(GOLD_LIGHT, 0.55))
    elif state == PRESSED:
        canvas.draw(plate, vertical(3, (30, 2, 4), h - 2, (52, 4, 8)))
        canvas.draw(stroke(plate, 1.0), solid(GOLD_DARK, 0.8))
    color = {NORMAL: GLYPH, PRESSED: mix(GLYPH, BODY, 0.25), HOVER: GLYPH_LIT}[state]
    shift = 1 if state == PRESSED else 0
    canvas.draw(glyph(w / 2 + shift, h / 2 + shift), solid(color))


def paint_title_bar_icon(canvas, state, glyph, band_top, danger):
    """An icon button standing in the title band from row band_top down."""
    for y in range(canvas.height):
        for x in range(canvas.width):
            canvas.set(x, y, band_color(band_top + y))
    paint_icon_button(canvas, glyph, state, danger)


def paint_caption_button(canvas, state):
    """A plain face; the client draws the caption over it."""
    w, h = canvas.width, canvas.height
    top, bottom, border = {
        NORMAL: ((118, 22, 26), (66, 8, 12), (150, 118, 56)),
        PRESSED: ((40, 3, 6), (64, 8, 12), (120, 94, 44)),
        HOVER: ((158, 38, 40), (94, 14, 18), GOLD_LIGHT),
    }[state]
    canvas.draw(rounded_rect(0, 0, w, h), solid(SEPARATOR))
    canvas.draw(rounded_rect(1, 1, w - 1, h - 1), solid(border))
    canvas.draw(rounded_rect(2, 2, w - 2, h - 2), vertical(2, top, h - 2, bottom))
    if state != PRESSED:
        canvas.draw(rounded_rect(2, 2, w - 2, 3), solid((255, 220, 170), 0.18))


def paint_round_button(canvas, glyph, state):
    """A round button with a gold rim, for the launcher's page links."""
    w, h = canvas.width, canvas.height
    cx, cy, radius = w / 2, h / 2, min(w, h) / 2 - 1
    disc = circle(cx, cy, radius)
    top, bottom, rim = {
        NORMAL: ((124, 26, 28), (58, 6, 10), GOLD),
        PRESSED: ((36, 3, 6), (70, 8, 12), GOLD_DARK),
        HOVER: ((166, 42, 40), (92, 14, 18), GOLD_LIGHT),
    }[state]
    canvas.draw(disc, vertical(cy - radius, top, cy + radius, bottom))
    canvas.draw(stroke(disc, 1.6), solid(rim))
    color = GLYPH_LIT if state == HOVER else GLYPH
    shift = 1 if state == PRESSED else 0
    canvas.draw(glyph(cx + shift, cy + shift, radius / 10), solid(color))


# ------------------------------------------------------------------------------------------
# The game window's frame: a dark outline, a gold line, then the piece's own inside.


def band_color(row):
    """Row of the title band, top to bottom; the title text box sits on BODY."""
    rows = {0: OUTLINE, 1: GOLD, 2: HIGHLIGHT, 24: BODY_DARK, 25: GOLD_DARK, 26: SEPARATOR}
    return rows.get(row, BODY)


def bottom_color(row):
    return (SEPARATOR, BODY, BODY_DARK)[min(row, 2)]


# edgeImage1..8: outer edges each piece lies on, and its inside colour by row.
FRAME_PIECES = [
    ("left", "top"),
    ("top",),
    ("right", "top"),
    ("left",),
    ("right",),
    ("left", "bottom"),
    ("bottom",),
    ("right", "bottom"),
]


def paint_frame_piece(canvas, edges):
    w, h = canvas.width, canvas.height
    for y in range(h):
        for x in range(w):
            distances = {"left": x, "right": w - 1 - x, "top": y, "bottom": h - 1 - y}
            outer = min(distances[e] for e in edges)
            if outer == 0:
                color = OUTLINE
            elif outer == 1:
                color = GOLD
            elif "top" in edges:
                color = band_color(y)
            elif "bottom" in edges:
                color = bottom_color(y)
            else:
                color = SEPARATOR
            canvas.set(x, y, color)


# ------------------------------------------------------------------------------------------
# The emblem: the logo of the title bar, and the crest of the launcher.


def draw_emblem(canvas, cx, cy, half):
    outer = diamond(cx, cy, half)
    canvas.draw(outer, vertical(cy - half, GOLD_LIGHT, cy + half, GOLD_DARK))
    canvas.draw(stroke(outer, max(1.0, half / 10)), solid(OUTLINE, 0.8))
    inner = diamond(cx, cy, half * 0.62)
    canvas.draw(inner, vertical(cy - half, (170, 30, 32), cy + half, (96, 10, 14)))
    canvas.draw(diamond(cx, cy, half * 0.26), solid(GLYPH_LIT))


def draw_ornament_line(canvas, x0, x1, y):
    """A gold hair line fading out to both ends, with diamonds in the middle."""
    middle, reach = (x0 + x1) / 2, (x1 - x0) / 2

    def paint(x, _y):
        return (*GOLD, 0.85 * max(0.0, 1.0 - abs(x - middle) / reach)**0.6)

    canvas.draw(rounded_rect(x0, y, x1, y + 1), paint)
    for offset, half in ((-16, 2.5), (0, 4.5), (16, 2.5)):
        canvas.draw(diamond(middle + offset, y + 0.5, half), solid(GOLD_LIGHT))


# ------------------------------------------------------------------------------------------
# Configuration.


class Config:
    def __init__(self, path):
        parser = configparser.ConfigParser(comment_prefixes=(";", "#"),
                                           inline_comment_prefixes=None, strict=False,
                                           interpolation=None)
        parser.read_string(path.read_text(encoding="utf-8"))
        self.sections = {name.lower(): parser[name] for name in parser.sections()}

    def get(self, section, key, default=""):
        return self.sections.get(section.lower(), {}).get(key.lower(), default)

    def number(self, section, key, default=0):
        return int(self.get(section, key, str(default)) or 0)

    def numbered(self, prefix, count_key):
        return [f"{prefix}{n}" for n in range(1, self.number("global", count_key) + 1)]

    def rect(self, section, keys=("x", "y", "width", "height")):
        return tuple(self.number(section, key) for key in keys)


# ------------------------------------------------------------------------------------------
# The pictures.


def draw_background(links):
    width, height = BACKGROUND_SIZE
    canvas = Canvas(width, height)
    panel = rounded_rect(*PANEL, PANEL_RADIUS)
    shadow = rounded_rect(PANEL[0], PANEL[1] + 3, PANEL[2], PANEL[3] + 3, PANEL_RADIUS)
    canvas.draw(Shape(shadow.distance, (0, 0, width, height)), solid((0, 0, 0)),
                coverage=lambda d: 0.55 * max(0.0, 1.0 - max(d, 0.0) / 13.0)**2)

    glow_x, glow_y, glow_reach = (PANEL[0] + PANEL[2]) / 2, PANEL[1], 420.0

    def panel_paint(x, y):
        base = mix((100, 15, 19), (40, 3, 7), (y - PANEL[1]) / (PANEL[3] - PANEL[1]))
        glow = max(0.0, 1.0 - math.hypot(x - glow_x, y - glow_y) / glow_reach)**2
        return (*mix(base, (150, 40, 32), 0.45 * glow), 1.0)

    canvas.draw(panel, panel_paint)
    canvas.draw(intersect(panel, lattice(PANEL, 18, 0.8)), solid(GOLD_LIGHT, 0.05))
    canvas.draw(stroke(panel, 1.3), solid(GOLD, 0.9))
    inset = rounded_rect(PANEL[0] + 3, PANEL[1] + 3, PANEL[2] - 3, PANEL[3] - 3,
                         PANEL_RADIUS - 3)
    canvas.draw(stroke(inset, 0.8), solid(GOLD_DARK, 0.45))

    draw_emblem(canvas, PANEL[0] + 34, (PANEL[1] + HEADER_LINE_Y) / 2, 17)
    draw_ornament_line(canvas, PANEL[0] + 16, PANEL[2] - 16, HEADER_LINE_Y)
    for x, y, w, h, link_type in links:
        if link_type == 4:
            draw_html_well(canvas, x, y, w, h)
    middle = (PANEL[0] + PANEL[2]) // 2
    draw_ornament_line(canvas, middle - 120, middle + 120, FOOTER_LINE_Y)
    return canvas


def draw_html_well(canvas, x, y, w, h):
    """The sunken place of the login page, seen until the page has loaded."""
    canvas.draw(stroke(rounded_rect(x - 3, y - 3, x + w + 3, y + h + 3, 3), 1.0),
                solid(GOLD_DARK))
    canvas.draw(rounded_rect(x - 2, y - 2, x + w + 2, y + h + 2, 2), solid(SEPARATOR))
    canvas.draw(rounded_rect(x, y, x + w, y + h), vertical(y, (12, 2, 4), y + h, WELL))
    canvas.draw(rounded_rect(x, y, x + w, y + 10), vertical(y, (0, 0, 0), y + 10, WELL, 0.5))
    half = 40
    crest = Canvas(2 * half, 2 * half)
    draw_emblem(crest, half, half, half)
    canvas.composite(crest, x + w // 2 - half, y + h // 2 - half, 0.12)


LINK_BUTTONS = {
    1: lambda face, state: paint_round_button(face, glyph_home, state),
    2: lambda face, state: paint_icon_button(face, glyph_minimize, state),
    3: lambda face, state: paint_icon_button(face, glyph_close, state, danger=True),
}
FACE_SUFFIXES = {NORMAL: "n", PRESSED: "d", HOVER: "o"}


def draw_link_faces(background, links):
    for number, (x, y, w, h, link_type) in enumerate(links, start=1):
        if link_type in LINK_BUTTONS:
            for state, suffix in FACE_SUFFIXES.items():
                face = background.crop(x, y, w, h)
                LINK_BUTTONS[link_type](face, state)
                face.save(f"{number}_{suffix}.png")


def cell_painters(config):
    """Cell number -> painter of one frame, from the edge pieces and the buttons using it."""
    painters = {}

    def assign(cell, kind, painter):
        previous = painters.setdefault(cell, (kind, painter))
        if previous[0] != kind:
            sys.exit(f"make_skin: gamePic{cell} is used as {previous[0]} and as {kind}")

    for index, edges in enumerate(FRAME_PIECES, start=1):
        cell = config.number("global", f"edgeImage{index}", 9)
        assign(cell, f"frame piece {index}", lambda canvas, state, e=edges:
               paint_frame_piece(canvas, e))
    for section in config.numbered("gamebutton", "gameButtonCount"):
        button_type, band_top = config.number(section, "type"), config.number(section, "y")
        cell, glyph = config.number(section, "image"), ICON_GLYPHS.get(button_type)
        if glyph is None:
            assign(cell, "caption", paint_caption_button)
        else:
            danger = button_type == CLOSE_TYPE
            assign(cell, f"icon of type {button_type}", lambda canvas, state, g=glyph,
                   top=band_top, d=danger: paint_title_bar_icon(canvas, state, g, top, d))
    assign(SERVER_LIST_PANEL_CELL, "caption", paint_caption_button)
    return {cell: painter for cell, (kind, painter) in painters.items()}


def draw_style_sheet(config):
    painters = cell_painters(config)
    frame_cells = {config.number("global", f"edgeImage{i}", 9) for i in range(1, 9)}
    layout = {}
    for cell in painters:
        x, y, w, h, interval = config.rect(f"gamePic{cell}",
                                           ("x", "y", "width", "height", "interval"))
        if cell > config.number("global", "picCount") or w <= 0 or h <= 0:
            sys.exit(f"make_skin: gamePic{cell} is missing or empty")
        frames = 1 if cell in frame_cells else 3
        layout[cell] = [(x, y + k * (h + interval), w, h) for k in range(frames)]
    width = max(x + w for frames in layout.values() for x, y, w, h in frames)
    height = max(y + h for frames in layout.values() for x, y, w, h in frames)
    sheet = Canvas(width, height)
    for cell, frames in sorted(layout.items()):
        for state, (x, y, w, h) in enumerate(frames):
            face = Canvas(w, h)
            painters[cell](face, state)
            sheet.paste(face, x, y)
    return sheet


def draw_logo():
    logo = Canvas(LOGO_SIZE, LOGO_SIZE, BODY, 1.0)
    draw_emblem(logo, LOGO_SIZE / 2, LOGO_SIZE / 2, LOGO_SIZE / 2 - 0.5)
    return logo


def main():
    config = Config(CONFIG_DIR / "cg.txt")
    links = [config.rect(s, ("x", "y", "width", "height", "type"))
             for s in config.numbered("link", "linkCount")]
    background = draw_background(links)
    background.save("main1.png")
    draw_link_faces(background, links)
    draw_style_sheet(config).save("style.png")
    draw_logo().save("logo.png")


if __name__ == "__main__":
    main()
