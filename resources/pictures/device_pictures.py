"""Device and pen pictures drawn from TabletLayout.dt: the outline at the
layout's size, the active area, express keys, dials and soft keys at their
layout rectangles, and each key's state picture (normal, hot and selected
stacked in three equal rows) sized so the page centres it on the key."""

import json

from svg import ACCENT_HOT, RADIUS, WHITE, circle, document, edge, fill, line, rect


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


def device_picture(skin, model, entry, skeys):
    w, h = entry["Size"]["width"], entry["Size"]["height"]
    if "PenID" in entry:
        return document(w, h, _pen_body(skin, w, h) + "".join(
            _pen_button(skin, _box(k["Pos"])) for k in _keys(entry, "HKeys")))
    body = rect(0.75, 0.75, w - 1.5, h - 1.5, fill(skin.device_body) + " " + edge(skin.device_edge), RADIUS * 3)
    if "WorkArea" in entry:
        l, t, r, b = _box(entry["WorkArea"]["Pos"])
        body += rect(l, t, r - l, b - t, fill(skin.device_area), RADIUS)
        body += _corner_marks(l, t, r, b, skin.accent)
    for key in _keys(entry, "HKeys"):
        l, t, r, b = _box(key["Pos"])
        body += rect(l + 0.75, t + 0.75, r - l - 1.5, b - t - 1.5, fill(skin.device_key) + " " + edge(skin.device_edge))
    for dial in _keys(entry, "MKeys"):
        body += _dial(skin, _box(dial["Pos"]))
    if isinstance(entry.get("SKeyArea"), dict):
        body += _soft_keys(skin, _box(entry["SKeyArea"]["Pos"]), skeys)
    return document(w, h, body)


def _corner_marks(l, t, r, b, color):
    n = 18
    return "".join(line(*seg, color) for seg in (
        (l, t + n, l, t), (l, t, l + n, t), (r - n, t, r, t), (r, t, r, t + n),
        (r, b - n, r, b), (r, b, r - n, b), (l + n, b, l, b), (l, b, l, b - n)))


def _dial(skin, box):
    """A dial or touch ring: a capsule track with a round knob at its centre."""
    l, t, r, b = box
    hgt = b - t
    out = rect(l + 0.75, t + 0.75, r - l - 1.5, hgt - 1.5, fill(skin.device_key) + " " + edge(skin.device_edge),
               (hgt - 1.5) / 2.0)
    cx, cy = (l + r) / 2.0, (t + b) / 2.0
    out += circle(cx, cy, hgt / 2.0 - 8, fill(skin.device_body) + " " + edge(skin.device_edge))
    return out


def _soft_keys(skin, box, count):
    l, t, r, b = box
    out = rect(l + 0.75, t + 0.75, r - l - 1.5, b - t - 1.5, fill(skin.device_key) + " " + edge(skin.device_edge))
    horizontal = (r - l) >= (b - t)
    for i in range(1, count):
        if horizontal:
            x = l + (r - l) * i / float(count)
            out += line(x, t + 6, x, b - 6, skin.device_edge)
        else:
            y = t + (b - t) * i / float(count)
            out += line(l + 6, y, r - 6, y, skin.device_edge)
    return out


def _pen_body(skin, w, h):
    cx = w / 2.0
    half = 22
    return ('<path d="M%g %g L%g %g V%g A%g %g 0 0 0 %g %g V%g Z" %s/>'
            % (cx, 24, cx + half, 110, h - 30, half, half, cx - half, h - 30, 110,
               fill(skin.device_body) + " " + edge(skin.device_edge))
            + circle(cx, 24, 3, fill(skin.accent)))


def _pen_button(skin, box):
    l, t, r, b = box
    return rect(l + 6.75, t + 0.75, r - l - 13.5, b - t - 1.5, fill(skin.device_key) + " " + edge(skin.device_edge))


def key_state_picture(skin, box, kind):
    """Normal, hot and selected looks of one key, each the key's own size."""
    l, t, r, b = box
    w, h = r - l, b - t
    looks = ((skin.device_key, skin.device_edge, skin.device_body, 0), (skin.hot, skin.accent, skin.device_key, 0),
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
        picture = device_picture(skin, model, entry, soft_key_count(cfg, model))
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
