"""Device and pen pictures drawn from TabletLayout.dt: the outline at the
layout's size, the active area, express keys, dials and soft keys at their
layout rectangles, and each key's state picture (normal, hot and selected
stacked in three equal rows) sized so the page centres it on the key.

data.rs holds one set for both skins, so the pictures use a mid-grey body with
a light rim that stands out on the dark skin's cards and the light skin's.
Each kind looks like itself (TabletCfg.dt): a pen tablet shows its active area,
a pen display ("isMonitor") a lit screen, a keypad (no "penModel") only a block
of keys, and a wireless one ("bluetooth") carries the radio mark."""

import json

from svg import ACCENT_HOT, RADIUS, WHITE, circle, document, edge, fill, line, path, rect, stroke


class Palette:
    body = "#454a54"
    rim = "#b4bac4"
    area = "#2b2f36"
    key = "#5d636e"
    screen_top = "#2f86c0"
    screen_bottom = "#7cc4ea"
    accent = "#19c6da"


P = Palette()


def load_json(path):
    """JSON of a data file; a trailing NUL or other bytes after the value are ignored."""
    with open(path, "rb") as f:
        text = f.read().decode("utf-8-sig")
    value, _ = json.JSONDecoder().raw_decode(text)
    return value


def models(layout):
    """Model codes and pen layouts of TabletLayout.dt (every member but "EKeyView")."""
    return sorted(k for k, v in layout.items() if k != "EKeyView" and isinstance(v, dict) and "Size" in v)


def _keys(entry, kind):
    block = entry.get(kind)
    if not isinstance(block, dict):
        return []
    out = []
    n = 0
    while "key%d" % n in block:
        out.append(block["key%d" % n])
        n += 1
    return out


def _box(pos):
    return pos["left"], pos["top"], pos["right"], pos["bottom"]


def soft_key_count(cfg, model):
    entry = cfg.get(model) if isinstance(cfg, dict) else None
    n = entry.get("skeyNum", 1) if isinstance(entry, dict) else 1
    return max(1, n if isinstance(n, int) else 1)


def kind_of(cfg, model):
    """"pen", "keypad", "display" or "tablet", and whether it is wireless."""
    entry = cfg.get(model) if isinstance(cfg, dict) else None
    entry = entry if isinstance(entry, dict) else {}
    wireless = entry.get("bluetooth") is True
    if entry.get("isMonitor") is True:
        return "display", wireless
    if "penModel" in entry and not entry.get("penModel"):
        return "keypad", wireless
    return "tablet", wireless


def _controls_box(entry):
    boxes = [_box(k["Pos"]) for k in _keys(entry, "HKeys") + _keys(entry, "MKeys")]
    if isinstance(entry.get("SKeyArea"), dict):
        boxes.append(_box(entry["SKeyArea"]["Pos"]))
    if not boxes:
        return None
    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))


def _body(l, t, r, b, radius):
    return rect(l + 1.5, t + 1.5, r - l - 3, b - t - 3, fill(P.body) + " " + edge(P.rim, 3), radius)


def _screen(l, t, r, b):
    """A lit screen with a window and a task bar, so a pen display reads as a display."""
    w, h = r - l, b - t
    out = ('<defs><linearGradient id="lit" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
           '<stop offset="1" stop-color="%s"/></linearGradient></defs>' % (P.screen_top, P.screen_bottom))
    out += rect(l, t, w, h, 'fill="url(#lit)" ' + edge("#101114", 4), 2)
    wl, wt, ww, wh = l + w * 0.16, t + h * 0.14, w * 0.5, h * 0.52
    out += rect(wl, wt, ww, wh, fill("#eef2f6"), 6) + rect(wl, wt, ww, 26, fill("#d5dde6"), 6)
    for i in range(3):
        out += rect(wl + 20, wt + 50 + 34 * i, ww * (0.8 - 0.2 * i), 14, fill("#b9c4d0"), 7)
    out += rect(l + w * 0.72, t + h * 0.22, w * 0.2, h * 0.3, fill("#ffffff") + ' fill-opacity="0.55"', 6)
    out += rect(l, b - 30, w, 30, fill("#16222c") + ' fill-opacity="0.85"', 0)
    return out


def _wireless_mark(cx, cy):
    """The radio waves of a wireless device, with the emitting dot."""
    out = circle(cx, cy + 16, 6, fill(P.accent))
    for rr in (16, 30):
        out += path("M%g %g A%g %g 0 0 1 %g %g" % (cx - rr * 0.78, cy + 16 - rr * 0.62, rr, rr,
                                                 cx + rr * 0.78, cy + 16 - rr * 0.62), stroke(P.accent, 5))
    return out


def device_picture(skin, model, entry, skeys, kind="tablet", wireless=False):
    w, h = entry["Size"]["width"], entry["Size"]["height"]
    if "PenID" in entry:
        # The buttons are the pen page's own controls, one per button the pen has:
        # the picture is the bare pen, so no spot shows where nothing can be clicked.
        return document(w, h, _pen_body(skin, w, h))
    controls = _controls_box(entry)
    if kind == "keypad" and controls:
        l, t, r, b = controls
        body = _body(max(0, l - 20), max(0, t - 24), min(w, r + 20), min(h, b + (80 if wireless else 40)), 22)
        if wireless:
            body += _wireless_mark((l + r) / 2.0, min(h, b + 80) - 50)
    else:
        body = _body(0, 0, w, h, RADIUS * 6 if kind == "tablet" else RADIUS * 3)
        if "WorkArea" in entry:
            l, t, r, b = _box(entry["WorkArea"]["Pos"])
            if kind == "display":
                body += _screen(l, t, r, b)
            else:
                body += rect(l, t, r - l, b - t, fill(P.area), RADIUS * 2)
                body += _corner_marks(l, t, r, b, P.accent)
        if wireless:
            body += _wireless_mark(w - 130, 18)
            body += circle(w - 70, 30, 7, fill("#30b56a"))
    for key in _keys(entry, "HKeys"):
        l, t, r, b = _box(key["Pos"])
        body += rect(l + 0.75, t + 0.75, r - l - 1.5, b - t - 1.5, fill(P.key) + " " + edge(P.rim))
    for dial in _keys(entry, "MKeys"):
        body += _dial(skin, _box(dial["Pos"]))
    if isinstance(entry.get("SKeyArea"), dict):
        body += _soft_keys(skin, _box(entry["SKeyArea"]["Pos"]), skeys)
    return document(w, h, body)


def _corner_marks(l, t, r, b, color):
    n = 24
    return "".join(line(*seg, color, 4) for seg in (
        (l, t + n, l, t), (l, t, l + n, t), (r - n, t, r, t), (r, t, r, t + n),
        (r, b - n, r, b), (r, b, r - n, b), (l + n, b, l, b), (l, b, l, b - n)))


def _dial(skin, box):
    """A dial or touch ring: a capsule track with a round knob at its centre."""
    l, t, r, b = box
    hgt = b - t
    out = rect(l + 0.75, t + 0.75, r - l - 1.5, hgt - 1.5, fill(P.key) + " " + edge(P.rim), (hgt - 1.5) / 2.0)
    cx, cy = (l + r) / 2.0, (t + b) / 2.0
    out += circle(cx, cy, hgt / 2.0 - 8, fill(P.body) + " " + edge(P.rim))
    return out


def _soft_keys(skin, box, count):
    l, t, r, b = box
    out = rect(l + 0.75, t + 0.75, r - l - 1.5, b - t - 1.5, fill(P.key) + " " + edge(P.rim))
    horizontal = (r - l) >= (b - t)
    for i in range(1, count):
        if horizontal:
            x = l + (r - l) * i / float(count)
            out += line(x, t + 6, x, b - 6, P.rim)
        else:
            y = t + (b - t) * i / float(count)
            out += line(l + 6, y, r - 6, y, P.rim)
    return out


def _pen_body(skin, w, h):
    cx = w / 2.0
    half = 22
    return ('<path d="M%g %g L%g %g V%g A%g %g 0 0 0 %g %g V%g Z" %s/>'
            % (cx, 24, cx + half, 110, h - 30, half, half, cx - half, h - 30, 110,
               fill(P.body) + " " + edge(P.rim, 3))
            + circle(cx, 24, 4, fill(P.accent)))


def key_state_picture(skin, box, kind):
    """Normal, hot and selected looks of one key, each the key's own size."""
    l, t, r, b = box
    w, h = r - l, b - t
    looks = ((P.key, P.rim, P.body, 0), (skin.hot, skin.accent, P.key, 0),
             (skin.accent, ACCENT_HOT, WHITE, 1))
    body = ""
    for row, (back, border, knob, selected) in enumerate(looks):
        y = row * h
        radius = (h - 1.5) / 2.0 if kind == "dial" else RADIUS
        inset = 6 if kind == "pen" else 0
        body += rect(inset + 0.75, y + 0.75, w - 2 * inset - 1.5, h - 1.5, fill(back) + " " + edge(border), radius)
        if kind == "dial":
            body += circle(w / 2.0, y + h / 2.0, h / 2.0 - 8, fill(knob) + " " + edge(border))
        elif selected:
            body += line(w / 2.0 - 8, y + h / 2.0, w / 2.0 + 8, y + h / 2.0, WHITE)
    return document(w, 3 * h, body)


def all_device_pictures(skin, layout, cfg):
    """(data.rs entry, width, height, SVG) of every model and pen layout."""
    out = []
    for model in models(layout):
        entry = layout[model]
        w, h = entry["Size"]["width"], entry["Size"]["height"]
        kind, wireless = kind_of(cfg, model)
        picture = device_picture(skin, model, entry, soft_key_count(cfg, model), kind, wireless)
        out.append(("DevImg/%s/%s.png" % (model, model), w, h, picture))
        out.append(("DevImg/%s.png" % model, w, h, picture))
        pen = "PenID" in entry
        for kind, block in (("key", "HKeys"), ("dial", "MKeys")):
            for key in _keys(entry, block):
                name = key.get("StatuImg")
                if not isinstance(name, str) or not name:
                    continue
                l, t, r, b = _box(key["Pos"])
                out.append(("DevImg/%s/%s" % (model, name), r - l, 3 * (b - t),
                            key_state_picture(skin, (l, t, r, b), "pen" if pen else kind)))
        area = entry.get("SKeyArea")
        if isinstance(area, dict) and isinstance(area.get("StatuImg"), str) and area["StatuImg"]:
            l, t, r, b = _box(area["Pos"])
            n = soft_key_count(cfg, model)
            cw, ch = ((r - l) // n, b - t) if (r - l) >= (b - t) else (r - l, (b - t) // n)
            out.append(("DevImg/%s/%s" % (model, area["StatuImg"]), cw, 3 * ch,
                        key_state_picture(skin, (0, 0, cw, ch), "key")))
    return out
