"""Pictures of the tool programs' skin archives (installer, uninstaller,
diagnosis, download helper), of Penpanel's icons, the offline dialog's
compiled-in buttons, the guide animations and the advertisement stand-in."""

import glyphs as g
import skin_pictures as sp
from svg import GREEN, RED, WHITE, circle, document, edge, fill, glyph, line, path, rect, stroke


def installer_pack(skin):
    """Installer skin ("UI/", "UI_light/"): 24 x 24 check boxes, 40 x 28 close
    buttons, the 100 x 32 push-button background and the 200 x 120 page pictures."""
    boxes = dict((n, s) for n, _, _, s in sp.boxes_and_radios(skin))
    closes = dict((n, s) for n, _, _, s in sp.title_buttons(skin))
    return [("bk.png", 100, 32, push_button(skin)),
            ("check_normal.png", 24, 24, boxes["check2_normal.png"]),
            ("check_selected.png", 24, 24, boxes["check2_selected.png"]),
            ("close_normal.png", 40, 28, closes["close_normal.png"]),
            ("close_hot.png", 40, 28, closes["close_hotR.png"]),
            ("install.png", 200, 120, page_picture(skin, "install")),
            ("finish.png", 200, 120, page_picture(skin, "finish")),
            ("fail.png", 200, 120, page_picture(skin, "fail"))]


def uninstaller_pack(skin):
    closes = dict((n, s) for n, _, _, s in sp.title_buttons(skin))
    return [("bk.png", 100, 32, push_button(skin)),
            ("close_normal.png", 40, 28, closes["close_normal.png"]),
            ("close_hot.png", 40, 28, closes["close_hotR.png"]),
            ("uninstall.png", 200, 120, page_picture(skin, "uninstall")),
            ("finish.png", 200, 120, page_picture(skin, "finish")),
            ("shadow_bk.png", 64, 64, shadow())]


def push_button(skin):
    """The push buttons' background image. The buttons carry their own colours
    (grey cancel, accent confirm), so the picture only adds a light rim over
    them (nine-patch corners 30, 13, 30, 13 keep the ends whole)."""
    return document(100, 32, rect(0.75, 0.75, 98.5, 30.5, 'fill="none" ' + edge(("#ffffff", 0.3))))


def shadow():
    """A soft shadow 27 px deep around a window (nine-patch source)."""
    body = ('<defs><filter id="s" x="-1" y="-1" width="3" height="3"><feGaussianBlur stdDeviation="6"/></filter></defs>'
            '<rect x="27" y="27" width="10" height="10" rx="4" fill="#000000" fill-opacity="0.45" filter="url(#s)"/>')
    return document(64, 64, body)


def page_picture(skin, kind):
    """A 200 x 120 page picture: the tablet with a mark of the page's step."""
    c = skin.tip
    body = (rect(36.75, 12.75, 118.5, 82.5, fill(skin.paragraph) + " " + edge(c))
            + rect(64.75, 24.75, 80, 58.5, stroke(skin.line)) + line(46, 30, 46, 40, c) + line(46, 48, 46, 58, c))
    mark = {"install": (skin.accent, "M150 85V103M143 96L150 103L157 96"),
            "finish": (GREEN, "M142 94L148 100L159 88"),
            "fail": (RED, "M143 87L157 101M157 87L143 101"),
            "uninstall": (skin.accent, "M142 94H158")}[kind]
    body += circle(150, 94, 16, fill(skin.page) + " " + edge(mark[0]))
    body += path(mark[1], stroke(mark[0]))
    return document(200, 120, body)


def diagnosis_pack(skin):
    """Diagnosis tool archive (images below "Images/")."""
    closes = dict((n, s) for n, _, _, s in sp.title_buttons(skin))
    switch = dict((n, s) for n, _, _, s in sp.switches(skin))
    small = [("Login/btn_min.png", 30, 28, document(30, 28, glyph(30, 28, g.minus(skin.tip), 20))),
             ("Login/btn_min_hot.png", 30, 28, document(30, 28, rect(0.5, 0.5, 29, 27, fill(skin.hot))
                                                         + glyph(30, 28, g.minus(skin.text), 20))),
             ("Login/btn_close.png", 30, 28, document(30, 28, glyph(30, 28, g.cross(skin.tip), 20))),
             ("Login/btn_close_hot.png", 30, 28, document(30, 28, rect(0, 0, 30, 28, fill(RED), 0)
                                                           + glyph(30, 28, g.cross(WHITE), 20)))]
    return [("UI/check_normal.png", 36, 20, switch["check_normal.png"]),
            ("UI/check_selected.png", 36, 20, switch["check_selected.png"]),
            ("UI/min_normal.png", 40, 28, closes["min_normal.png"]),
            ("UI/min_hot.png", 40, 28, closes["min_hot.png"]),
            ("UI/close_normal.png", 40, 28, closes["close_normal.png"]),
            ("UI/close_hot.png", 40, 28, closes["close_hotR.png"]),
            ("App/ScrollBar/scrollnor.png", 15, 138, scroll_thumb(skin)),
            ("App/ScrollBar/scroll_bk.png", 15, 20, scroll_track(skin))] + small


def scroll_thumb(skin):
    """Three 15 x 46 thumbs stacked: normal, hot, pushed (corners 5, 10, 5, 10)."""
    body = ""
    for i, color in enumerate((skin.disabled, skin.tip, skin.accent)):
        body += rect(4, 46 * i + 3, 7, 40, fill(color), 3.5)
    return document(15, 138, body)


def scroll_track(skin):
    return document(15, 20, rect(5, 1, 5, 8, fill(skin.line), 2.5) + rect(5, 11, 5, 8, fill(skin.hot), 2.5))


def download_helper_pack():
    """Download helper archive (below "Images1/"): the close button, 28 x 28
    normal over 28 x 28 hot. It sits on an advertisement, so it keeps its own disc."""
    body = (circle(14, 14, 10, 'fill="#000000" fill-opacity="0.45"') + glyph(28, 28, g.cross(WHITE, 4.5), 24)
            + '<g transform="translate(0 28)">' + circle(14, 14, 10, fill(RED)) + glyph(28, 28, g.cross(WHITE, 4.5), 24)
            + "</g>")
    return [("TitleBar/close.png", 28, 56, document(28, 56, body))]


def app_icon(skin, kind):
    """Penpanel's icons (16, 24, 32, 48 px in one ICO): the suite's mark, its
    offline look, and the sign for an unrecognised program."""
    if kind == "unknown":
        return document(48, 48, rect(2, 2, 44, 44, fill(skin.paragraph), 8)
                        + glyph(48, 48, g.window_app(skin.tip), 40))
    mark = sp.logo(48)
    if kind == "offline":
        mark = mark.replace("#0bbcd0", "#8a8f99")
        mark = mark.replace("</svg>", circle(38, 38, 8, fill(RED) + ' stroke="#ffffff" stroke-width="2"')
                            + line(34.5, 38, 41.5, 38, WHITE, 2) + "</svg>")
    return mark


def offline_dialog_buttons():
    """The offline dialog's 28 x 28 close button (white on its dark title bar)."""
    return [("close_dsk1.png", 28, 28, document(28, 28, glyph(28, 28, g.cross("#e6e6e6"), 20))),
            ("close_dsk2.png", 28, 28, document(28, 28, rect(0, 0, 28, 28, fill(RED), 4)
                                                + glyph(28, 28, g.cross(WHITE), 20)))]


def advertisement():
    """The stand-in advertisement picture (400 x 200)."""
    body = ('<rect width="400" height="200" fill="#1e1f24"/>'
            + rect(40, 40, 150, 120, fill("#2d2f36")) + rect(60, 58, 110, 74, 'fill="#0bbcd0" fill-opacity="0.25"')
            + path("M150 150L156 126L200 82A6 6 0 0 1 209 91L165 135Z", 'fill="#0bbcd0"')
            + rect(230, 70, 130, 12, fill("#e6e6e6"), 6) + rect(230, 96, 100, 10, fill("#9a9ca3"), 5)
            + rect(230, 120, 60, 24, fill("#0bbcd0"), 4))
    return document(400, 200, body)


GUIDE_STEPS = ("vkboard", "shortkeysetting", "backup", "appsetting", "devsetting")
GUIDE_SIZE = (480, 320)
GUIDE_FRAMES = 3


def guide_frame(step, frame):
    """One frame of a guide animation: a window sketch whose highlight moves
    over the control the step is about. The same in both languages."""
    w, h = GUIDE_SIZE
    accent = "#0bbcd0"
    body = ('<rect width="%d" height="%d" fill="#1e1f24"/>' % (w, h)
            + rect(40, 30, 400, 260, fill("#26282e")) + '<rect x="40" y="30" width="400" height="28" fill="#2d2f36"/>'
            + rect(56, 74, 100, 200, fill("#2d2f36")))
    # The sketch's title bar: the mark, a title and the window buttons, so it reads as a window.
    body += (circle(58, 44, 6, fill(accent)) + rect(72, 40, 90, 8, fill("#8a8f99"), 4)
             + line(394, 44, 404, 44, "#c8ccd4", 1.5) + line(418, 39, 428, 49, "#c8ccd4", 1.5)
             + line(418, 49, 428, 39, "#c8ccd4", 1.5))
    for i in range(5):
        body += rect(66, 86 + i * 36, 80, 24, fill("#33353c"))
    index = GUIDE_STEPS.index(step)
    body += rect(66, 86 + index * 36, 80, 24, 'fill="%s" fill-opacity="0.35"' % accent)
    x = 176 + (frame % GUIDE_FRAMES) * 56
    for row in range(3):
        body += rect(176, 80 + row * 64, 240, 48, fill("#2d2f36"))
    highlight_row = frame % 3
    body += rect(176, 80 + highlight_row * 64, 240, 48, 'fill="none" stroke="%s" stroke-width="1.5"' % accent)
    body += path("M%d %dL%d %dL%d %dL%d %dZ" % (x + 40, 140, x + 40, 164, x + 47, 158, x + 55, 157),
                 'fill="#ffffff" stroke="#1e1f24" stroke-width="1.5" stroke-linejoin="round"')
    return document(w, h, body)
