#!/usr/bin/env python3
"""Draws every picture of the suite as SVG, renders it with rsvg-convert and
lays the results out as the packs hold them:

  <out>/Res/skin/UI/..., <out>/Res/skin/UI_light/...   Penpanel's skins (Res.rs)
  <out>/Res/skin/gif_win/{cn,en}/*.gif, skin/Images1/UI/ad1.jpg
  <out>/data/DevImg/...                                 device pictures (data.rs)
  <out>/setup/, uninstall/, pencheck/, penfetch/        tool programs' skin archives
  <out>/qrc/Offline/resource/UI/Offline/*.png           compiled into Penpanel
  <out>/icons/app_icon.ico                              the tool programs' window icon
  <out>/hicolor/<n>x<n>/apps/penpanel.png, hicolor/scalable/apps/penpanel.svg
                                                        the menu entry's icon, for the icon theme
  <out>/svg/...                                         the drawn sources
  <out>/pictures.json                                   what was made, with sizes

and writes contact sheets of all pictures into <screens>.

Usage: make_pictures.py <resources folder> <out folder> <screens folder> [<stamp file>]
"""

import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import device_pictures
import imagecodec
import skin_pictures
import svg
import tool_pictures

ICON_SIZES = (16, 24, 32, 48)
THEME_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


class Job:
    def __init__(self, pack, entry, width, height, source, kind="png", group=""):
        self.pack = pack          # staging folder: Res, data, setup, uninstall, pencheck, penfetch, qrc
        self.entry = entry        # path inside the pack
        self.width = width
        self.height = height
        self.source = source      # SVG text
        self.kind = kind          # png, ico, jpg
        self.group = group        # contact-sheet section


def collect(res_dir, data_dir):
    skins = svg.load_skins(res_dir)
    layout = device_pictures.load_json(os.path.join(data_dir, "TabletLayout.dt"))
    cfg = device_pictures.load_json(os.path.join(data_dir, "TabletCfg.dt"))
    jobs = []
    for skin in skins:
        folder = "skin/%s/" % skin.folder
        for name, w, h, source in skin_pictures.all_pictures(skin):
            jobs.append(Job("Res", folder + name, w, h, source, group="Penpanel " + skin.folder))
        for name, kind in (("App.ico", "app"), ("Frame.ico", "app"), ("offline.ico", "offline"),
                           ("UnkownApp.ico", "unknown")):
            jobs.append(Job("Res", folder + name, 48, 48, tool_pictures.app_icon(skin, kind), "ico",
                            "Penpanel " + skin.folder))
        for pack, pictures in (("setup", tool_pictures.installer_pack(skin)),
                               ("uninstall", tool_pictures.uninstaller_pack(skin))):
            for name, w, h, source in pictures:
                jobs.append(Job(pack, "%s/%s" % (skin.folder, name), w, h, source, group=pack + " " + skin.folder))
    dark = skins[0]
    for name, w, h, source in tool_pictures.diagnosis_pack(dark):
        jobs.append(Job("pencheck", "Images/" + name, w, h, source, group="pencheck"))
    jobs.append(Job("icons", "app_icon.ico", 48, 48, tool_pictures.app_icon(dark, "app"), "ico", group="pencheck"))
    for name, w, h, source in tool_pictures.download_helper_pack():
        jobs.append(Job("penfetch", "Images1/" + name, w, h, source, group="penfetch"))
    for name, w, h, source in tool_pictures.offline_dialog_buttons():
        jobs.append(Job("qrc", "Offline/resource/UI/Offline/" + name, w, h, source, group="Penpanel compiled-in"))
    jobs.append(Job("Res", "skin/Images1/UI/ad1.jpg", 400, 200, tool_pictures.advertisement(), "jpg",
                    group="Penpanel compiled-in"))
    for name, w, h, source in device_pictures.all_device_pictures(dark, layout, cfg):
        jobs.append(Job("data", name, w, h, source, group="devices"))
    return jobs


def render(svg_path, png_path, zoom=None):
    cmd = ["rsvg-convert", "--format=png", "-o", png_path]
    if zoom:
        cmd += ["-z", "%g" % zoom]
    subprocess.run(cmd + [svg_path], check=True)


def write_source(job, out):
    svg_path = os.path.join(out, "svg", job.pack, job.entry + ".svg")
    os.makedirs(os.path.dirname(svg_path), exist_ok=True)
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(job.source)
    return svg_path


def target_of(job, out):
    target = os.path.join(out, job.pack, job.entry)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    return target


def _nested(source, x, y, w=None, h=None):
    """An SVG document placed inside another at (x, y), scaled to w x h when given."""
    attrs = ' x="%d" y="%d"' % (x, y)
    if w is not None:
        source = source.replace(' width="', ' data-w="', 1).replace(' height="', ' data-h="', 1)
        attrs += ' width="%g" height="%g"' % (w, h)
    return source.replace("<svg ", "<svg" + attrs + " ", 1)


def shelf_pack(sizes, width, gap=2):
    """Top-left corners for boxes of `sizes`, packed in rows of at most `width`."""
    order = sorted(range(len(sizes)), key=lambda i: -sizes[i][1])
    places = [None] * len(sizes)
    x = y = row_h = 0
    for i in order:
        w, h = sizes[i]
        if x and x + w > width:
            x, y, row_h = 0, y + row_h + gap, 0
        places[i] = (x, y)
        x += w + gap
        row_h = max(row_h, h)
    return places, y + row_h


def render_atlas(out, name, items, zoom=1.0, cell=None):
    """Renders many pictures in one rsvg-convert run and gives each one's RGBA
    rows back: items are (width, height, SVG); every picture lies at integer
    pixel offsets, so its pixels equal a render of its own."""
    if cell:
        per_row = 16
        places = [((i % per_row) * cell, (i // per_row) * cell) for i in range(len(items))]
        width, height = per_row * cell, ((len(items) + per_row - 1) // per_row) * cell
    else:
        places, height = shelf_pack([(w, h) for w, h, _ in items], 1024)
        width = 1024
    body = "\n".join(_nested(src, x, y) for (x, y), (_, _, src) in zip(places, items))
    atlas = os.path.join(out, "atlas", "%s.svg" % name)
    os.makedirs(os.path.dirname(atlas), exist_ok=True)
    with open(atlas, "w", encoding="utf-8") as f:
        f.write(svg.document(width, height, body))
    png = atlas + ".png"
    render(atlas, png, zoom)
    with open(png, "rb") as f:
        _, _, rows = imagecodec.read_png(f.read())
    crops = []
    for (x, y), (w, h, _) in zip(places, items):
        crops.append(imagecodec.crop(rows, int(round(x * zoom)), int(round(y * zoom)),
                                     int(round(w * zoom)), int(round(h * zoom))))
    return crops


LARGE = 200 * 120  # pictures at least this big are rendered on their own


def build_pictures(jobs, out):
    for job in jobs:
        write_source(job, out)
    small = [j for j in jobs if j.kind == "png" and j.width * j.height < LARGE]
    large = [j for j in jobs if j.kind == "png" and j.width * j.height >= LARGE]
    icons = [j for j in jobs if j.kind == "ico"]
    photos = [j for j in jobs if j.kind == "jpg"]
    for job, rows in zip(small, render_atlas(out, "small", [(j.width, j.height, j.source) for j in small])):
        with open(target_of(job, out), "wb") as f:
            f.write(imagecodec.write_png(job.width, job.height, rows))
    sized = {}
    for size in ICON_SIZES:
        sized[size] = render_atlas(out, "icons%d" % size, [(48, 48, j.source) for j in icons], size / 48.0, 48)
    for i, job in enumerate(icons):
        images = [(size, size, sized[size][i]) for size in ICON_SIZES]
        with open(target_of(job, out), "wb") as f:
            f.write(imagecodec.write_ico(images))
    done = {}
    for job in large:
        # The same drawing under two names (DevImg/M.png and DevImg/M/M.png) is rendered once.
        if job.source in done:
            shutil.copyfile(done[job.source], target_of(job, out))
            continue
        render(os.path.join(out, "svg", job.pack, job.entry + ".svg"), target_of(job, out))
        done[job.source] = target_of(job, out)
    for job in photos:
        png = os.path.join(out, "atlas", os.path.basename(job.entry) + ".png")
        render(os.path.join(out, "svg", job.pack, job.entry + ".svg"), png)
        with open(png, "rb") as f:
            w, h, rows = imagecodec.read_png(f.read())
        ppm = png + ".ppm"
        with open(ppm, "wb") as f:
            f.write(imagecodec.write_ppm(w, h, imagecodec.flatten(rows, (255, 255, 255))))
        with open(target_of(job, out), "wb") as f:
            subprocess.run(["cjpeg", "-quality", "90", "-optimize", ppm], check=True, stdout=f)


def build_theme_icon(out, source):
    """The application's mark in the icon theme's folders, under the name the
    menu entry gives (Icon=penpanel)."""
    scalable = os.path.join(out, "hicolor", "scalable", "apps", "penpanel.svg")
    os.makedirs(os.path.dirname(scalable), exist_ok=True)
    with open(scalable, "w", encoding="utf-8") as f:
        f.write(source)
    for size in THEME_ICON_SIZES:
        png = os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps", "penpanel.png")
        os.makedirs(os.path.dirname(png), exist_ok=True)
        subprocess.run(["rsvg-convert", "--format=png", "-w", str(size), "-h", str(size), "-o", png, scalable],
                       check=True)


def _label_lines(label, width=26):
    """The label in lines of at most `width` characters, broken after a '/'
    or '_' where one is near, so no part of it is cut away."""
    lines = []
    while len(label) > width:
        cut = max(label.rfind("/", 0, width), label.rfind("_", 0, width))
        cut = cut + 1 if cut >= width // 2 else width
        lines.append(label[:cut])
        label = label[cut:]
    return lines + [label]


def build_guides(out):
    """The five guide animations, the same in both language folders."""
    made = []
    w, h = tool_pictures.GUIDE_SIZE
    steps = tool_pictures.GUIDE_STEPS
    count = tool_pictures.GUIDE_FRAMES
    frames = render_atlas(out, "guides", [(w, h, tool_pictures.guide_frame(step, n))
                                          for step in steps for n in range(count)])
    for i, step in enumerate(steps):
        data = imagecodec.write_gif(w, h, frames[i * count:(i + 1) * count], 80)
        for lang in ("cn", "en"):
            entry = "skin/gif_win/%s/%s.gif" % (lang, step)
            with open(target_of(Job("Res", entry, w, h, ""), out), "wb") as f:
                f.write(data)
            made.append({"pack": "Res", "entry": entry, "width": w, "height": h, "kind": "gif"})
    return made


def write_qrc(out, jobs):
    lines = ['<!DOCTYPE RCC><RCC version="1.0">', '<qresource prefix="/">']
    for job in jobs:
        if job.pack == "qrc":
            lines.append('  <file>%s</file>' % job.entry)
    lines += ["</qresource>", "</RCC>", ""]
    with open(os.path.join(out, "qrc", "pictures.qrc"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def _escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def contact_sheet(out, screens, name, title, tiles, background, text_color, columns=8, cell=(150, 130)):
    """One sheet: every tile shows the picture at 1x and, when small, at 2x,
    on the skin's window colour, with its name and size below. Tiles are
    (label, width, height, SVG, with 2x)."""
    cw, ch = cell
    rows = (len(tiles) + columns - 1) // columns
    width = columns * cw + 20
    height = rows * ch + 60
    body = ['<rect width="%d" height="%d" fill="%s"/>' % (width, height, background),
            '<text x="10" y="30" font-family="sans-serif" font-size="18" fill="%s">%s</text>'
            % (text_color, _escape(title))]
    for i, (label, w, h, source, two) in enumerate(tiles):
        x = 10 + (i % columns) * cw
        y = 50 + (i // columns) * ch
        names = _label_lines(label, max(12, int((cw - 12) / 5.6)))
        text_h = 11 * (len(names) + 1) + 3
        body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="%s" stroke-opacity="0.15"/>'
                    % (x + 2, y + 2, cw - 4, ch - 4, text_color))
        # 2x beside 1x only where 2x fits whole; large pictures show once.
        two = two and 2 * w <= cw / 2.0 - 8 and 2 * h <= ch - 6 - text_h
        room_w = (cw / 2.0 - 8) if two else (cw - 12.0)
        scale = min(1.0, room_w / w, (ch - 6.0 - text_h) / h)
        if scale == 1.0:
            body.append(_nested(source, x + 6, y + 6))
        else:
            body.append(_nested(source, x + 6, y + 6, w * scale, h * scale))
        if two:
            body.append(_nested(source, x + cw // 2, y + 6, 2 * w, 2 * h))
        for k, part in enumerate(names):
            body.append('<text x="%d" y="%d" font-family="sans-serif" font-size="9" fill="%s">%s</text>'
                        % (x + 6, y + ch - 18 - 11 * (len(names) - 1 - k), text_color, _escape(part)))
        body.append('<text x="%d" y="%d" font-family="sans-serif" font-size="9" fill="%s" fill-opacity="0.6">'
                    '%d x %d</text>' % (x + 6, y + ch - 7, text_color, w, h))
    sheet_svg = os.path.join(out, "atlas", name + ".svg")
    with open(sheet_svg, "w", encoding="utf-8") as f:
        f.write(svg.document(width, height, "\n".join(body)))
    os.makedirs(screens, exist_ok=True)
    render(sheet_svg, os.path.join(screens, name + ".png"))


def write_contact_sheets(out, screens, jobs, skins):
    groups = {}
    for job in jobs:
        groups.setdefault(job.group, []).append(job)

    def tiles_of(group_jobs, two=True):
        return [(j.entry.split("/", 2)[-1] if j.pack == "Res" else j.entry, j.width, j.height, j.source,
                 two and max(j.width, j.height) <= 200) for j in group_jobs]

    for skin in skins:
        folder = skin.folder
        contact_sheet(out, screens, "skin_%s" % folder, "Penpanel skin %s (1x and 2x)" % folder,
                      tiles_of(groups.get("Penpanel " + folder, [])), skin.window, skin.text, cell=(190, 130))
        tools = groups.get("setup " + folder, []) + groups.get("uninstall " + folder, [])
        if folder == "UI":
            tools += groups.get("pencheck", []) + groups.get("penfetch", []) + groups.get("Penpanel compiled-in", [])
        contact_sheet(out, screens, "skin_tools_%s" % folder, "Tool programs and compiled-in pictures, %s" % folder,
                      tiles_of(tools), skin.window, skin.text, columns=5, cell=(260, 170))
    devices = [j for j in groups.get("devices", []) if j.entry.count("/") == 2
               and j.entry.split("/")[1] + ".png" == j.entry.split("/")[2]]
    guides = [("guide " + step, 480, 320, tool_pictures.guide_frame(step, 0), False)
              for step in tool_pictures.GUIDE_STEPS]
    dark = skins[0]
    contact_sheet(out, screens, "skin_devices", "Device and pen pictures (data.rs), guide animations (first frame)",
                  tiles_of(devices, False) + guides, dark.window, dark.text, columns=4, cell=(330, 250))
    keys = [j for j in groups.get("devices", []) if j.entry.split("/")[-1].startswith(("hkey_0.", "dial_0.", "pkey_0."))]
    contact_sheet(out, screens, "skin_key_states", "Key state pictures (normal, hot, selected)", tiles_of(keys),
                  dark.window, dark.text, columns=10, cell=(170, 220))


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    resources, out, screens = argv[1], argv[2], argv[3]
    stamp = argv[4] if len(argv) > 4 else None
    res_dir = os.path.join(resources, "Res")
    data_dir = os.path.join(resources, "data")
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    jobs = collect(res_dir, data_dir)
    seen = set()
    for job in jobs:
        key = (job.pack, job.entry)
        if key in seen:
            raise SystemExit("picture %s/%s drawn twice" % key)
        seen.add(key)
    build_pictures(jobs, out)
    made = [{"pack": j.pack, "entry": j.entry, "width": j.width, "height": j.height, "kind": j.kind} for j in jobs]
    made += build_guides(out)
    build_theme_icon(out, tool_pictures.app_icon(svg.load_skins(res_dir)[0], "app"))
    write_qrc(out, jobs)
    with open(os.path.join(out, "pictures.json"), "w", encoding="utf-8") as f:
        json.dump(made, f, indent=1, sort_keys=True)
    write_contact_sheets(out, screens, jobs, svg.load_skins(res_dir))
    if stamp:
        with open(stamp, "w", encoding="utf-8") as f:
            f.write("%d pictures\n" % len(made))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
