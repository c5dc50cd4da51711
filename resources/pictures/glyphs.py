"""Glyphs on the 24-unit grid (see svg.glyph): each takes the stroke or fill
attributes and returns SVG drawn inside a 24 x 24 box."""

from svg import gstroke


def cross(c, r=5.0):
    a, b = 12 - r, 12 + r
    return '<path d="M%g %gL%g %gM%g %gL%g %g" %s/>' % (a, a, b, b, b, a, a, b, gstroke(c))


def minus(c):
    return '<path d="M7 12H17" %s/>' % gstroke(c)


def plus(c):
    return '<path d="M12 6V18M6 12H18" %s/>' % gstroke(c)


def chevron(c, direction):
    d = {"down": "M7 10L12 15L17 10", "up": "M7 14L12 9L17 14",
         "left": "M14 6L8 12L14 18", "right": "M10 6L16 12L10 18"}[direction]
    return '<path d="%s" %s/>' % (d, gstroke(c))


def check_mark(c):
    return '<path d="M7.5 12.5L10.5 15.5L16.5 9" %s/>' % gstroke(c)


def back_arrow(c):
    return '<path d="M15 5L8 12L15 19" %s/>' % gstroke(c)


def gear(c):
    # Eight teeth around a ring: the settings sign.
    return ('<path d="M12 3.5V6M12 18V20.5M3.5 12H6M18 12H20.5M6 6L7.8 7.8M16.2 16.2L18 18M6 18L7.8 16.2'
            'M16.2 7.8L18 6" %s/><circle cx="12" cy="12" r="5.5" %s/><circle cx="12" cy="12" r="2" %s/>'
            % (gstroke(c), gstroke(c), gstroke(c)))


def sliders(c):
    return ('<path d="M5 8H19M5 16H19" %s/><circle cx="9" cy="8" r="2.2" %s/><circle cx="15" cy="16" r="2.2" %s/>'
            % (gstroke(c), gstroke(c), gstroke(c)))


def bulb(c):
    return ('<path d="M9 17H15M10 20H14M12 3.5A5.5 5.5 0 0 0 8.5 13.3C9.3 14 9.5 14.8 9.5 15.5V17H14.5V15.5'
            'C14.5 14.8 14.7 14 15.5 13.3A5.5 5.5 0 0 0 12 3.5Z" %s/>' % gstroke(c))


def question(c):
    return ('<circle cx="12" cy="12" r="8.5" %s/><path d="M9.6 9.6A2.5 2.5 0 1 1 12 12.5V14" %s/>'
            '<path d="M12 17V17.01" %s/>' % (gstroke(c), gstroke(c), gstroke(c)))


def tablet(c):
    return ('<rect x="3.5" y="6" width="17" height="12" rx="2" %s/><rect x="7.5" y="9" width="10" height="6" rx="1" %s/>'
            '<path d="M5.5 9V11" %s/>' % (gstroke(c), gstroke(c), gstroke(c)))


def area(c):
    return ('<path d="M4 8V5H7M17 5H20V8M20 16V19H17M7 19H4V16" %s/><rect x="8" y="9" width="8" height="6" rx="1" %s/>'
            % (gstroke(c), gstroke(c)))


def keyboard(c):
    return ('<rect x="3.5" y="7" width="17" height="10" rx="2" %s/><path d="M7 10.5H7.01M10 10.5H10.01M13 10.5H13.01'
            'M16 10.5H16.01M8 14H16" %s/>' % (gstroke(c), gstroke(c)))


def pen(c):
    return ('<path d="M5 19L6 14.5L15.5 5A2.1 2.1 0 0 1 18.5 8L9 17.5Z" %s/><path d="M13.5 7L16.5 10" %s/>'
            % (gstroke(c), gstroke(c)))


def edge(c, hi, side):
    """A box with one highlighted side: the work-area edge fields."""
    sides = {"top": "M5 6H19", "bottom": "M5 18H19", "left": "M5 6V18", "right": "M19 6V18"}
    return ('<rect x="5" y="6" width="14" height="12" rx="2" %s/><path d="%s" %s/>'
            % (gstroke(c), sides[side], gstroke(hi)))


def bluetooth(c):
    return '<path d="M7.5 8L16 15.5L12 19V5L16 8.5L7.5 16" %s/>' % gstroke(c)


def pin(c, pinned):
    if pinned:
        return ('<path d="M9 4H15M10 4V10L7 14H17L14 10V4M12 14V20" %s/>' % gstroke(c))
    return ('<g transform="rotate(45 12 12)"><path d="M9 4H15M10 4V10L7 14H17L14 10V4M12 14V20" %s/></g>'
            % gstroke(c))


def trash(c):
    return ('<path d="M5 7H19M10 7V5H14V7M7 7L8 19H16L17 7M10.5 10.5V15.5M13.5 10.5V15.5" %s/>' % gstroke(c))


def eraser(c):
    return ('<path d="M9 19H19M5.5 14.5L13.5 6.5A1.5 1.5 0 0 1 15.6 6.5L18.5 9.4A1.5 1.5 0 0 1 18.5 11.5'
            'L11 19H8.5L5.5 16A1 1 0 0 1 5.5 14.5ZM9 11L14 16" %s/>' % gstroke(c))


def reset(c):
    return ('<path d="M6 12A6 6 0 1 0 8 7.5M6 4.5V8.5H10" %s/>' % gstroke(c))


def curve(c, bend):
    """A pressure curve from soft (bend -1) to firm (bend 1) in a frame."""
    k = 12 - 7 * bend
    return ('<path d="M5 19V5M5 19H19" %s/><path d="M5 19Q%g %g 19 5" %s/>'
            % (gstroke(c), k, k, gstroke(c)))


def apps(c):
    return ('<rect x="4.5" y="4.5" width="6" height="6" rx="1.5" %s/><rect x="13.5" y="4.5" width="6" height="6" rx="1.5" %s/>'
            '<rect x="4.5" y="13.5" width="6" height="6" rx="1.5" %s/><rect x="13.5" y="13.5" width="6" height="6" rx="1.5" %s/>'
            % ((gstroke(c),) * 4))


def window_app(c):
    return ('<rect x="3.5" y="5" width="17" height="14" rx="2" %s/><path d="M3.5 9H20.5M6.5 7H6.51M9 7H9.01" %s/>'
            % (gstroke(c), gstroke(c)))


def layout_ring(c):
    return ('<circle cx="12" cy="12" r="8" %s/><circle cx="12" cy="12" r="3" %s/>'
            '<path d="M12 4V9M12 15V20M4 12H9M15 12H20" %s/>' % (gstroke(c), gstroke(c), gstroke(c)))


def layout_rect(c):
    return ('<rect x="4" y="6" width="16" height="12" rx="2" %s/><path d="M4 12H20M9.3 6V18M14.7 6V18" %s/>'
            % (gstroke(c), gstroke(c)))


def layout_list(c, vertical):
    if vertical:
        return ('<rect x="8" y="3.5" width="8" height="17" rx="2" %s/><path d="M8 9.2H16M8 14.8H16" %s/>'
                % (gstroke(c), gstroke(c)))
    return ('<rect x="3.5" y="8" width="17" height="8" rx="2" %s/><path d="M9.2 8V16M14.8 8V16" %s/>'
            % (gstroke(c), gstroke(c)))


def screen(c):
    return ('<rect x="3.5" y="5" width="17" height="11" rx="2" %s/><path d="M9 19H15M12 16V19" %s/>'
            % (gstroke(c), gstroke(c)))


def envelope(c):
    return ('<rect x="3.5" y="6" width="17" height="12" rx="2" %s/><path d="M4 7L12 13L20 7" %s/>'
            % (gstroke(c), gstroke(c)))


def bubble(c):
    return ('<path d="M5 6.5A2 2 0 0 1 7 4.5H17A2 2 0 0 1 19 6.5V14A2 2 0 0 1 17 16H11L7 19.5V16A2 2 0 0 1 5 14Z" %s/>'
            '<path d="M9 10.3H9.01M12 10.3H12.01M15 10.3H15.01" %s/>' % (gstroke(c), gstroke(c)))


def play_screen(c):
    return ('<rect x="3.5" y="6" width="17" height="12" rx="2" %s/><path d="M10.5 9.5V14.5L14.5 12Z" %s/>'
            '<path d="M8 3.5L10 6M16 3.5L14 6" %s/>' % (gstroke(c), gstroke(c), gstroke(c)))
