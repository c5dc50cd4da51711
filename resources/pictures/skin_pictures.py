"""The pictures of Penpanel's skin folders ("skin/UI/", "skin/UI_light/" in
Res.rs). Each entry is (name, width, height, SVG); sizes follow the controls
that show them (a 40 x 28 title button, a 24 x 24 radio image, ...)."""

import glyphs as g
from svg import (ACCENT_HOT, GREEN, RED, STROKE, WHITE, circle, document, edge, fill, glyph, gstroke, line,
                 path, rect, stroke)


def _icon(w, h, body, size=None):
    return document(w, h, glyph(w, h, body, size))


def _hot_box(w, h, skin):
    return rect(0.5, 0.5, w - 1, h - 1, fill(skin.hot))


def title_buttons(skin):
    """Window buttons: 40 x 28 minimise and close, and the smaller closes."""
    out = []
    for name, w, h, size in (("close", 40, 28, 20), ("close2", 28, 28, 20), ("close3", 20, 20, 16),
                             ("close_V", 23, 23, 18)):
        normal = _icon(w, h, g.cross(skin.tip), size)
        hot = document(w, h, _hot_box(w, h, skin) + glyph(w, h, g.cross(skin.text), size))
        red = document(w, h, rect(0, 0, w, h, fill(RED), 0 if w == 40 else 4) + glyph(w, h, g.cross(WHITE), size))
        if name == "close":
            out += [("close_normal.png", w, h, normal), ("close_hot.png", w, h, hot), ("close_hotR.png", w, h, red)]
        elif name == "close_V":
            out += [("close_normalV.png", w, h, normal), ("close_hotRV.png", w, h, red)]
        else:
            out += [(name + "_normal.png", w, h, normal), (name + "_hot.png", w, h, hot)]
    out += [("min_normal.png", 40, 28, _icon(40, 28, g.minus(skin.tip), 20)),
            ("min_hot.png", 40, 28, document(40, 28, _hot_box(40, 28, skin) + glyph(40, 28, g.minus(skin.text), 20)))]
    for pinned, prefix in ((True, "ding"), (False, "notding")):
        out += [(prefix + "_normal.png", 23, 23, _icon(23, 23, g.pin(skin.tip, pinned), 18)),
                (prefix + "_hot.png", 23, 23, document(23, 23, _hot_box(23, 23, skin)
                                                        + glyph(23, 23, g.pin(skin.accent, pinned), 18)))]
    out += [("fixed.png", 16, 16, _icon(16, 16, g.pin(skin.accent, True))),
            ("fixed_not.png", 16, 16, _icon(16, 16, g.pin(skin.tip, False)))]
    return out


def switches(skin):
    """The 36 x 20 switch used as a check box, in its four looks."""
    def switch(on, hot):
        track = skin.accent if on else skin.track
        if on and hot:
            track = ACCENT_HOT
        body = rect(0.5, 1.5, 35, 17, fill(track), 8.5)
        if hot and not on:
            body += rect(0.75, 1.75, 34.5, 16.5, stroke(skin.accent), 8.25)
        knob_edge = ACCENT_HOT if on else skin.btn_border
        body += circle(27 if on else 9, 10, 6, fill(skin.knob) + " " + edge(knob_edge))
        return document(36, 20, body)
    return [("check_normal.png", 36, 20, switch(False, False)), ("check_hot.png", 36, 20, switch(False, True)),
            ("check_selected.png", 36, 20, switch(True, False)), ("check_selectedhot.png", 36, 20, switch(True, True))]


def boxes_and_radios(skin):
    """24 x 24 check boxes and radio buttons (a 16 px mark centred)."""
    def box(border, inside, mark):
        body = rect(4.75, 4.75, 14.5, 14.5, fill(inside) + " " + edge(border))
        if mark:
            body += glyph(24, 24, g.check_mark(mark))
        return document(24, 24, body)

    def radio(border, dot, inside="none"):
        body = circle(12, 12, 7.25, (fill(inside) if inside != "none" else 'fill="none"') + " " + edge(border))
        if dot:
            body += circle(12, 12, 3.5, fill(dot))
        return document(24, 24, body)
    return [("check2_normal.png", 24, 24, box(skin.btn_border, skin.paragraph, None)),
            ("check2_normalhot.png", 24, 24, box(skin.accent, skin.paragraph, None)),
            ("check2_selected.png", 24, 24, box(skin.accent, skin.accent, WHITE)),
            ("check2_disable.png", 24, 24, box(skin.disabled, skin.disabled, skin.paragraph)),
            ("radio_normal.png", 24, 24, radio(skin.btn_border, None)),
            ("radio_normalhot.png", 24, 24, radio(skin.accent, None)),
            ("radio_selected.png", 24, 24, radio(skin.accent, skin.accent)),
            ("rotate_disable.png", 24, 24, radio(skin.disabled, None, skin.disabled))]


def slider_and_combo(skin):
    dot = document(12, 12, circle(6, 6, 5.25, fill(skin.knob) + " " + edge(skin.accent)))
    dot_hot = document(12, 12, circle(6, 6, 5.25, fill(skin.accent) + " " + edge(ACCENT_HOT))
                       + circle(6, 6, 2, fill(WHITE)))
    out = [("dot_normal.png", 12, 12, dot), ("dot_hot.png", 12, 12, dot_hot)]
    for way in ("down", "up"):
        out += [("comb_%s.png" % way, 24, 24, _icon(24, 24, g.chevron(skin.tip, way), 20)),
                ("combhot_%s.png" % way, 24, 24, _icon(24, 24, g.chevron(skin.accent, way), 20))]
    out += [("down1.png", 16, 16, _icon(16, 16, g.chevron(skin.tip, "down"))),
            ("down1_hot.png", 16, 16, _icon(16, 16, g.chevron(skin.accent, "down"))),
            ("down.png", 27, 27, _icon(27, 27, g.chevron(WHITE, "down"), 20))]
    return out


def clear_buttons(skin):
    def disc(size, back, mark):
        return document(size, size, circle(size / 2.0, size / 2.0, size / 2.0 - 0.5, fill(back))
                        + glyph(size, size, g.cross(mark, 4.5), size * 0.9))
    return [("dele_normal.png", 19, 19, disc(19, skin.track, skin.text)),
            ("dele_hot.png", 19, 19, disc(19, skin.accent, WHITE)),
            ("dele2_normal.png", 12, 12, disc(12, skin.disabled, WHITE)),
            ("dele2_hot.png", 12, 12, disc(12, RED, WHITE))]


def dial_groups(skin):
    """Function-group marks of a dial: a ring with one to four dots."""
    out = []
    for n in range(1, 5):
        for state, color in (("normal", skin.tip), ("hot", skin.accent)):
            dots = ""
            for i in range(n):
                x = 12 + (i - (n - 1) / 2.0) * 4.0
                dots += '<circle cx="%g" cy="12" r="1.4" fill="%s"/>' % (x, color)
            body = '<circle cx="12" cy="12" r="10" %s/>' % gstroke(color) + dots
            out.append(("dial%d_%s.png" % (n, state), 16, 16, _icon(16, 16, body)))
    return out


def top_bar_buttons(skin):
    """Buttons of the page top bars and their hot backgrounds."""
    out = [("Rect2.png", 32, 32, document(32, 32, rect(0, 0, 32, 32, fill(skin.hot)))),
           ("appBtn_hotbk.png", 16, 16, document(16, 16, '<rect width="16" height="16" %s/>' % fill(skin.hot))),
           ("toFirstPage.png", 16, 24, _icon(16, 24, g.back_arrow(skin.text), 20)),
           ("toleft.png", 16, 24, _icon(16, 24, g.chevron(skin.text, "left"), 20)),
           ("toright.png", 16, 24, _icon(16, 24, g.chevron(skin.text, "right"), 20)),
           ("add.png", 23, 23, _icon(23, 23, g.plus(skin.text), 20)),
           ("devsetting.png", 23, 23, _icon(23, 23, g.sliders(skin.text), 20)),
           ("setting.png", 24, 24, _icon(24, 24, g.gear(skin.text), 22)),
           ("guide0.png", 24, 24, _icon(24, 24, g.bulb(skin.text), 22)),
           ("guide.png", 24, 24, _icon(24, 24, g.question(skin.tip), 22)),
           ("allApp_selected.png", 23, 23, _icon(23, 23, g.apps(skin.accent), 20)),
           ("slectedLine.png", 24, 2, document(24, 2, '<rect width="24" height="2" %s/>' % fill(skin.accent))),
           ("rcOptS.png", 2, 11, document(2, 11, '<rect width="2" height="11" %s/>' % fill(skin.accent))),
           ("dot_green.png", 20, 20, document(20, 20, circle(10, 10, 5, fill(GREEN)))),
           ("redDot.png", 8, 8, document(8, 8, circle(4, 4, 4, fill(RED)))),
           # The guide card's corner piece above its close button: nothing of its own to show.
           ("round1.png", 16, 16, document(16, 16, ""))]
    return out


def left_column(skin):
    """The device page's left column: page options and their backgrounds."""
    out = []
    for name, draw in (("tablet", g.tablet), ("area", g.area), ("vkeyboard", g.keyboard), ("pen", g.pen)):
        out += [(name + "_normal.png", 24, 24, _icon(24, 24, draw(skin.tip))),
                (name + "_selected.png", 24, 24, _icon(24, 24, draw(skin.accent)))]
    w, h, r = 54, 64, 4
    top = "M0.5 %g A%g %g 0 0 1 %g 0.5 H%g A%g %g 0 0 1 %g %g V%g H0.5Z" % (r + 0.5, r, r, r + 0.5, w - r - 0.5, r, r,
                                                                         w - 0.5, r + 0.5, h)
    bottom = "M0.5 0 H%g V%g A%g %g 0 0 1 %g %g H%g A%g %g 0 0 1 0.5 %g Z" % (w - 0.5, h - r - 0.5, r, r,
                                                                             w - r - 0.5, h - 0.5, r + 0.5, r, r,
                                                                             h - r - 0.5)
    out += [("bk_top.png", w, h, document(w, h, path(top, fill(skin.paragraph)))),
            ("bk_top_hot.png", w, h, document(w, h, path(top, fill(skin.hot)))),
            ("bk_bottom.png", w, h, document(w, h, path(bottom, fill(skin.paragraph)))),
            ("bk_bottom_hot.png", w, h, document(w, h, path(bottom, fill(skin.hot))))]
    for side in ("top", "bottom", "left", "right"):
        out.append(("area_%s.png" % side, 24, 24, _icon(24, 24, g.edge(skin.tip, skin.accent, side))))
    return out


def device_panel(skin):
    """Battery levels (0 to 100 in tens) and the Bluetooth mark."""
    out = []
    for level in range(0, 101, 10):
        color = RED if level <= 20 else (skin.accent if level < 100 else GREEN)
        width = 13.0 * level / 100.0
        body = rect(3.75, 7.75, 15.5, 8.5, stroke(skin.text), 2) + rect(20, 10.5, 1.5, 3, fill(skin.text), 0.75)
        if level:
            body += rect(5.5, 9.5, width, 5, fill(color), 1)
        else:
            body += line(8, 12, 15, 12, RED)
        out.append(("battery_%d.png" % level, 24, 24, document(24, 24, body)))
    out.append(("Bluetooth.png", 24, 24, _icon(24, 24, g.bluetooth(skin.accent))))
    out.append(("EKeyV.png", 40, 28, key_tip()))
    return out


def key_tip():
    """The key function tip: a dark bubble pointing left (nine-patch corners 20, 5, 5, 5)."""
    body = path("M0.5 14 L8 8.5 V4.5 A4 4 0 0 1 12 0.5 H35.5 A4 4 0 0 1 39.5 4.5 V23.5 A4 4 0 0 1 35.5 27.5 H12"
                " A4 4 0 0 1 8 23.5 V19.5 Z", 'fill="#202126" fill-opacity="0.92" ' + edge("#4a4c55"))
    return document(40, 28, body)


def list_pages(skin):
    """Device list, disconnected page and guide card."""
    out = [("logo.png", 28, 28, logo(28)),
           ("dev_group0.png", 80, 16, pager(skin, 0)), ("dev_group1.png", 80, 16, pager(skin, 1)),
           ("unconnected.png", 200, 150, unconnected(skin)),
           ("giud_bk.png", 762, 500, document(762, 500, rect(0.5, 0.5, 761, 499, fill(skin.page) + " "
                                                                + edge(skin.line))))]
    return out


def logo(size):
    s = size / 28.0
    body = ('<g transform="scale(%g)">' % s + rect(0, 0, 28, 28, fill("#0bbcd0"), 6)
            + '<path d="M8 20L9 16L17.5 7.5A2 2 0 0 1 20.5 10.5L12 19Z" fill="none" stroke="#ffffff"'
            ' stroke-width="%g" stroke-linejoin="round"/>' % STROKE
            + '<path d="M7 22.5H21" stroke="#ffffff" stroke-width="%g" stroke-linecap="round"/></g>' % STROKE)
    return document(size, size, body)


def pager(skin, page):
    body = ""
    for i in range(2):
        color = skin.accent if i == page else skin.track
        body += rect(26 + i * 16, 6, 12, 4, fill(color), 2)
    return document(80, 16, body)


def unconnected(skin):
    """A tablet whose cable's plug stands apart from its socket."""
    c = skin.tip
    body = (rect(14.75, 35.75, 120, 80, stroke(c)) + rect(32.75, 49.75, 84, 52, stroke(skin.line))
            + line(68, 69, 80, 81, skin.disabled) + line(80, 69, 68, 81, skin.disabled)
            + path("M135 75.5H148", stroke(c)) + rect(148.75, 67.75, 10, 16, stroke(c), 2)
            + path("M159 71.5H166M159 79.5H166", stroke(c))
            + rect(175.75, 63.75, 12, 24, stroke(skin.disabled), 2) + path("M181.5 70V81", stroke(skin.disabled)))
    return document(200, 150, body)


def key_editor(skin):
    """Virtual keyboard layout icons, the pen pressure page and the keyboard manager."""
    out = [("ring.png", 40, 40, _icon(40, 40, g.layout_ring(skin.text), 32)),
           ("rect.png", 40, 40, _icon(40, 40, g.layout_rect(skin.text), 32)),
           ("list_v.png", 40, 40, _icon(40, 40, g.layout_list(skin.text, True), 32)),
           ("list_h.png", 40, 40, _icon(40, 40, g.layout_list(skin.text, False), 32)),
           ("nodev.png", 100, 100, document(100, 100, circle(50, 50, 46, fill(skin.paragraph))
                                            + glyph(100, 100, g.keyboard(skin.disabled), 64))),
           ("add_vk.png", 24, 24, _icon(24, 24, g.plus(skin.tip))),
           ("addvk_hot.png", 24, 24, _icon(24, 24, g.plus(skin.accent))),
           ("delete_vk.png", 24, 24, _icon(24, 24, g.trash(skin.tip))),
           ("deletevk_hot.png", 24, 24, _icon(24, 24, g.trash(skin.accent))),
           ("reset_normal.png", 40, 20, _icon(40, 20, g.reset(skin.tip), 18)),
           ("reset_hot.png", 40, 20, _icon(40, 20, g.reset(skin.accent), 18)),
           ("clean_normal.png", 40, 20, _icon(40, 20, g.eraser(skin.tip), 18)),
           ("clean_hot.png", 40, 20, _icon(40, 20, g.eraser(skin.accent), 18))]
    for n in range(1, 6):
        bend = (n - 3) / 2.0
        out += [("pres%d_normal.png" % n, 21, 20, _icon(21, 20, g.curve(skin.tip, bend), 18)),
                ("pres%d_hot.png" % n, 21, 20, _icon(21, 20, g.curve(skin.accent, bend), 18))]
    return out


def settings_page(skin):
    out = [("bilibili_normal.png", 40, 40, _icon(40, 40, g.play_screen(skin.tip), 28)),
           ("bilibili_hot.png", 40, 40, _icon(40, 40, g.play_screen(skin.accent), 28)),
           ("weibo_noraml.png", 40, 40, _icon(40, 40, g.bubble(skin.tip), 28)),
           ("weibo_hot.png", 40, 40, _icon(40, 40, g.bubble(skin.accent), 28)),
           ("norviMail_normal.png", 40, 40, _icon(40, 40, g.envelope(skin.tip), 28)),
           ("norviMail_hot.png.png", 40, 40, _icon(40, 40, g.envelope(skin.accent), 28)),
           ("skin_light.png", 164, 92, skin_preview(False)),
           ("skin_dark.png", 164, 92, skin_preview(True))]
    return out


def skin_preview(dark):
    """A small window in the light or the dark skin (the same in both skins)."""
    back, bar, card, text, accent = (("#1e1f24", "#26282e", "#2d2f36", "#9a9ca3", "#0bbcd0") if dark else
                                     ("#f4f5f7", "#ffffff", "#eceef1", "#8a8f99", "#0bbcd0"))
    body = (rect(0.75, 0.75, 162.5, 90.5, fill(back) + " " + edge("#8a8f99"))
            + rect(0.5, 0.5, 163, 16, fill(bar)) + '<rect x="0.5" y="12" width="163" height="5" %s/>' % fill(bar)
            + rect(10, 26, 40, 56, fill(card)) + rect(58, 26, 96, 24, fill(card)) + rect(58, 58, 96, 24, fill(card))
            + line(66, 38, 110, 38, text) + line(66, 70, 98, 70, text)
            + rect(126, 33, 20, 10, fill(accent), 5) + circle(141, 38, 3.5, fill("#ffffff")))
    return document(164, 92, body)


def plugin_page(skin):
    # The page's tab texts are a fixed dark grey on a light list in both skins:
    # its top bar stays light in the dark skin too, so they can be read.
    return [("bk_topbar2.png", 100, 52, document(100, 52, '<rect width="100" height="52" %s/>' % fill(WHITE)
                                                  + line(0, 51.25, 100, 51.25, "#d9d9d9"))),
            ("bk_btn.png", 60, 38, document(60, 38, rect(0.75, 0.75, 58.5, 36.5, fill(skin.btn) + " "
                                                         + edge(skin.btn_border)))),
            ("bk_btn_hot.png", 60, 38, document(60, 38, rect(0.75, 0.75, 58.5, 36.5, fill(skin.btn_hot) + " "
                                                             + edge(skin.accent)))),
            ("DefImg.png", 128, 128, default_image(skin))]


def default_image(skin):
    body = (rect(0.5, 0.5, 127, 127, fill(skin.paragraph)) +
            path("M24 96 L52 62 L72 84 L86 70 L104 96 Z", fill(skin.disabled)) + circle(88, 40, 9, fill(skin.disabled)))
    return document(128, 128, body)


def all_pictures(skin):
    groups = (title_buttons, switches, boxes_and_radios, slider_and_combo, clear_buttons, dial_groups,
              top_bar_buttons, left_column, device_panel, list_pages, key_editor, settings_page, plugin_page)
    out = []
    for group in groups:
        out += group(skin)
    return out
