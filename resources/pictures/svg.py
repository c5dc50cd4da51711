"""The skin's drawing vocabulary: one palette per skin, one stroke width, one
corner radius, and small SVG shape helpers that every picture is made of."""

import json
import os

STROKE = 1.5        # every outline and glyph line, in pixels at 1x
RADIUS = 4          # every rounded box
ICON_GRID = 24.0    # glyphs are drawn on a 24 x 24 grid and scaled to size

RED = "#e5484d"
GREEN = "#30b56a"
WHITE = "#ffffff"
ACCENT_HOT = "#007684"


class Skin:
    """A skin folder ("UI" dark, "UI_light") and its colours from Color.json."""

    def __init__(self, folder, color_json):
        self.folder = folder
        self.dark = folder == "UI"
        with open(color_json, encoding="utf-8") as f:
            table = json.load(f)
        self.colors = {k: _argb(v) for k, v in table.items()}
        c = self.colors
        self.accent = c["Color_Norvi"]
        self.text = c["Text"]
        self.tip = c["TipText"]
        self.window = c["MainWindow_BkColor"]
        self.page = c["SettingPageBK"]
        self.paragraph = c["ParagraphBK"]
        self.line = c["HLine"]
        self.switch = c["SwitchOptBK"]
        self.hot = c["SwitchOptHotBK"]
        self.edit_border = c["Edit_BD"]
        self.track = c["SliderBK"]
        self.btn_border = c["Btn_BD"]
        self.btn = c["Btn_BK"]
        self.btn_hot = c["Btn_HotBK"]
        self.disabled = c["Zplateshortcutpage_PadB_rotate_disable"]
        self.knob = WHITE
        self.device_body = "#2a2c33" if self.dark else "#e6e8ec"
        self.device_edge = "#3c3f48" if self.dark else "#c4c8cf"
        self.device_area = "#1b1c21" if self.dark else "#d3d7de"
        self.device_key = "#3a3d46" if self.dark else "#f7f8fa"


def load_skins(res_dir):
    return [Skin(name, os.path.join(res_dir, "skin", name, "Color.json")) for name in ("UI", "UI_light")]


def _argb(text):
    v = int(text, 16)
    a = (v >> 24) & 0xFF
    rgb = "#%06x" % (v & 0xFFFFFF)
    return rgb if a == 0xFF else (rgb, a / 255.0)


def paint(color):
    """Fill or stroke attributes for a colour that may carry its own alpha."""
    if isinstance(color, tuple):
        return color[0], ' %%s-opacity="%.3f"' % color[1]
    return color, ""


def fill(color):
    c, op = paint(color)
    return 'fill="%s"%s' % (c, op % "fill" if op else "")


def edge(color, width=STROKE):
    """Stroke attributes alone, to follow a fill."""
    c, op = paint(color)
    return ('stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"%s'
            % (c, width, op % "stroke" if op else ""))


def stroke(color, width=STROKE):
    return 'fill="none" ' + edge(color, width)


def document(w, h, body, view=None):
    vb = view or (0, 0, w, h)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%g %g %g %g">\n%s\n</svg>\n'
            % (w, h, vb[0], vb[1], vb[2], vb[3], body))


def rect(x, y, w, h, paint_attrs, r=RADIUS):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>' % (x, y, w, h, r, paint_attrs)


def circle(cx, cy, r, paint_attrs):
    return '<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, r, paint_attrs)


def path(d, paint_attrs):
    return '<path d="%s" %s/>' % (d, paint_attrs)


def line(x1, y1, x2, y2, color, width=STROKE):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" %s/>' % (x1, y1, x2, y2, stroke(color, width))


def glyph(w, h, body, size=None, dx=0.0, dy=0.0):
    """Places a glyph drawn on the 24-unit grid centred in a w x h picture,
    scaled to `size` pixels (the smaller side when not given). Strokes inside
    use `gstroke`, which keeps the skin's stroke width at any scale."""
    size = size or min(w, h)
    s = size / ICON_GRID
    x = (w - size) / 2.0 + dx
    y = (h - size) / 2.0 + dy
    return '<g transform="translate(%g %g) scale(%g)">%s</g>' % (x, y, s, body.replace("@SW", "%g" % (STROKE / s)))


def gstroke(color):
    """Stroke attributes inside `glyph` (the width is filled in for the scale)."""
    c, op = paint(color)
    return ('fill="none" stroke="%s" stroke-width="@SW" stroke-linecap="round" stroke-linejoin="round"%s'
            % (c, op % "stroke" if op else ""))
