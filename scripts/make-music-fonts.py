#!/usr/bin/python3
"""Builds the two symbol fonts the score drawing uses, "ZTW Symbols" and "ZTW Guitar Tabs".

Usage: make-music-fonts.py GLYPH_TABLE OUTPUT_DIR

Inputs are Debian's font packages: Emmentaler (lilypond-fonts), DejaVu Sans Mono
(fonts-dejavu-core) and Liberation Serif (fonts-liberation2). Needs python3-fontforge, which
only the system's /usr/bin/python3 has.

Every glyph gets two code points, U+F000 + code and the Latin-1 code point, so that a symbol
font's bytes draw the same glyph whichever way they are mapped; unused codes 0x20-0xFF get empty
glyphs so that no fallback font ever shows. The table never uses 0xAD, and U+00AD is left out of the
character map: it does not draw from a font.
"""

import glob
import math
import os
import shlex
import sys

import fontforge
import psMat

S = 400.0                 # font units per stave spacing
MUSIC_EM = 2116           # 5.29 stave spacings
EMMENTALER_SCALE = 1.6    # Emmentaler-20 has 250 units per stave spacing
MUSIC_ASCENT = 1693       # vertical metrics do not affect drawing; keep the three sets equal
MUSIC_DESCENT = MUSIC_EM - MUSIC_ASCENT

NOTICE = ("Derived from Emmentaler (LilyPond), DejaVu Sans Mono and Liberation Serif; "
          "see the licence file that ships with this font.")


def find_one(pattern):
    found = sorted(glob.glob(pattern))
    if not found:
        sys.exit("make-music-fonts: no file matches " + pattern)
    return found[-1]


def open_font(path):
    font = fontforge.open(path)
    return font


def layer_of(font, name):
    if name not in font:
        sys.exit("make-music-fonts: glyph %s is missing from %s" % (name, font.fontname))
    layer = font[name].foreground.dup()
    if layer.is_quadratic:
        layer.is_quadratic = False
    return layer


_scratch = None


def bbox(layer):
    """The ink's exact box (a layer's own box also counts the curves' control points)."""
    global _scratch
    if _scratch is None:
        _scratch = fontforge.font()
        _scratch.is_quadratic = False
    glyph = _scratch.createChar(0xE000, "scratch")
    glyph.clear()
    glyph.foreground = layer
    box = glyph.boundingBox()
    if box == (0, 0, 0, 0):
        return None
    return box


def shift(layer, dx, dy):
    layer.transform(psMat.translate(dx, dy))


def set_metrics(font, ascent, descent):
    font.hhea_ascent = ascent
    font.hhea_ascent_add = False
    font.hhea_descent = -descent
    font.hhea_descent_add = False
    font.hhea_linegap = 0
    font.os2_typoascent = ascent
    font.os2_typoascent_add = False
    font.os2_typodescent = -descent
    font.os2_typodescent_add = False
    font.os2_typolinegap = 0
    font.os2_winascent = ascent
    font.os2_winascent_add = False
    font.os2_windescent = descent
    font.os2_windescent_add = False
    font.os2_use_typo_metrics = True


def new_font(family, postscript, em, ascent, descent, copyright_text, licence_text):
    font = fontforge.font()
    font.encoding = "UnicodeFull"
    font.em = em
    font.ascent = ascent
    font.descent = descent
    font.is_quadratic = False
    font.familyname = family
    font.fontname = postscript
    font.fullname = family
    font.weight = "Regular"
    font.os2_weight = 400
    font.copyright = copyright_text
    font.version = "1.0"
    font.appendSFNTName("English (US)", "Family", family)
    font.appendSFNTName("English (US)", "SubFamily", "Regular")
    font.appendSFNTName("English (US)", "Fullname", family)
    font.appendSFNTName("English (US)", "UniqueID", family + " 1.0")  # no build date: reproducible
    font.appendSFNTName("English (US)", "Descriptor", NOTICE)
    font.appendSFNTName("English (US)", "License", licence_text)
    set_metrics(font, ascent, descent)
    # An empty missing-glyph, so that a code outside 0x20-0xFF draws nothing rather than a box.
    notdef = font.createChar(-1, ".notdef")
    notdef.width = 0
    return font


def put_glyph(font, code, layer, advance):
    """Places a glyph at U+F000 + code and at the Latin-1 code point (never at U+00AD)."""
    glyph = font.createChar(0xF000 + code, "zt%03d" % code)
    glyph.clear()
    if layer is not None:
        glyph.foreground = layer
    glyph.width = int(round(max(advance, 0)))
    if code != 0xAD:
        glyph.altuni = ((code, -1, 0),)
    return glyph


def fill_empty(font, used, advance):
    """Empty glyphs for every unused code 0x20-0xFF, so that nothing falls back to another font."""
    for code in range(0x20, 0x100):
        if code not in used:
            put_glyph(font, code, None, advance)


# ---------------------------------------------------------------- drawn shapes (font units)

def rect(x0, y0, x1, y1):
    c = fontforge.contour()
    c.moveTo(x0, y0)
    c.lineTo(x0, y1)
    c.lineTo(x1, y1)
    c.lineTo(x1, y0)
    c.closed = True
    return c


def polygon(points):
    c = fontforge.contour()
    c.moveTo(*points[0])
    for p in points[1:]:
        c.lineTo(*p)
    c.closed = True
    return c


def circle(cx, cy, r):
    # Four cubic arcs; 0.5523 places the control points of a quarter circle.
    k = 0.5523 * r
    c = fontforge.contour()
    c.moveTo(cx + r, cy)
    c.cubicTo((cx + r, cy + k), (cx + k, cy + r), (cx, cy + r))
    c.cubicTo((cx - k, cy + r), (cx - r, cy + k), (cx - r, cy))
    c.cubicTo((cx - r, cy - k), (cx - k, cy - r), (cx, cy - r))
    c.cubicTo((cx + k, cy - r), (cx + r, cy - k), (cx + r, cy))
    c.closed = True
    return c


def union(layer):
    """Merges overlapping contours into one outline. removeOverlap keeps the winding of each
    contour, so a contour running the other way would cut a hole where it overlaps: turn every
    contour the same way first."""
    for i in range(len(layer)):
        if not layer[i].isClockwise():
            contour = layer[i]
            contour.reverseDirection()
            layer[i] = contour
    layer.removeOverlap()
    return layer


def finish(layer):
    union(layer)
    layer.correctDirection()
    return layer


def drawn_marker(filled, right):
    """Play and record range marks: a pole at 1 s, 3 s tall, with a 1 s flag at the top."""
    layer = fontforge.layer()
    layer.is_quadratic = False
    t = 0.12 * S
    layer += rect(1 * S - t / 2, 0, 1 * S + t / 2, 3 * S)
    tip = 2 * S if right else 0
    layer += polygon([(1 * S, 3 * S), (tip, 2.5 * S), (1 * S, 2 * S)])
    layer = finish(layer)
    if not filled:
        # An outlined flag: a nested contour, which correctDirection turns into a hole.
        side = 1 if right else -1
        root = 1 * S + side * (t / 2 + 0.08 * S)
        layer += polygon([(root, 2.85 * S), (tip - side * 0.3 * S, 2.5 * S), (root, 2.15 * S)])
        layer.correctDirection()
    return layer


def drawn_shape(name):
    layer = fontforge.layer()
    layer.is_quadratic = False
    t = 0.12 * S
    if name in ("play-from", "play-to", "record-from", "record-to"):
        return drawn_marker(name.startswith("play"), name.endswith("from"))
    if name == "pad-body":
        layer += rect(0, 0.9 * S, 2 * S, 1.1 * S)
        layer += rect(0, 0.5 * S, t, 1.5 * S)
        layer += rect(2 * S - t, 0.5 * S, 2 * S, 1.5 * S)
    elif name == "pad-handle":
        layer += rect(0.5 * S, 0.5 * S, 1.5 * S, 1.5 * S)
    elif name == "custom-space":
        layer += rect(0.4 * S, 1 * S - t / 2, 2.6 * S, 1 * S + t / 2)
        layer += polygon([(0, 1 * S), (0.6 * S, 1.5 * S), (0.6 * S, 0.5 * S)])
        layer += polygon([(3 * S, 1 * S), (2.4 * S, 0.5 * S), (2.4 * S, 1.5 * S)])
    elif name.startswith("midi-"):
        # About 0.3 em tall, centred on x = 0.
        h = 0.3 * MUSIC_EM
        w = h * 0.8
        if name == "midi-controller":
            layer += circle(0, h / 2, h / 2)
        elif name == "midi-pitch-wheel":
            layer += polygon([(-w / 2, 0), (w / 2, 0), (0, h)])
        elif name == "midi-channel-pressure":
            layer += rect(-w / 2, 0, w / 2, h)
        else:
            layer += polygon([(0, 0), (w / 2, h / 2), (0, h), (-w / 2, h / 2)])
    elif name == "tempo":
        # A crotchet with its stem, inside -1..3 s.
        layer += circle(0.6 * S, 0.5 * S, 0.5 * S)
        layer += rect(1.1 * S - t, 0.5 * S, 1.1 * S, 3 * S)
    elif name == "tall-bracket":
        layer += rect(0, 0, t * 1.5, 4 * S)
        layer += rect(0, 0, 0.8 * S, t * 1.5)
        layer += rect(0, 4 * S - t * 1.5, 0.8 * S, 4 * S)
    else:
        sys.exit("make-music-fonts: unknown drawn shape " + name)
    return finish(layer)


# ---------------------------------------------------------------- the music font

def parse_options(words):
    options = {}
    for word in words:
        if "=" in word:
            key, value = word.split("=", 1)
            options[key] = value
        else:
            options[word] = True
    return options


def read_table(path):
    rows, kerning = [], {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            words = shlex.split(line)
            if words[0] == "kern":
                kerning[(words[1], words[2])] = float(words[3])
                continue
            if len(words) < 3:
                sys.exit("%s:%d: a glyph line needs a code, a kind and a source" % (path, number))
            code = int(words[0])
            if not 0x20 <= code <= 0xFF or code == 0xAD:
                sys.exit("%s:%d: code %d cannot be used" % (path, number, code))
            rows.append((code, words[1], words[2], parse_options(words[3:])))
    return rows, kerning


class Sources:
    def __init__(self):
        self.music = open_font(find_one("/usr/share/lilypond/*/fonts/otf/emmentaler-20.otf"))
        self.brace = open_font(find_one("/usr/share/lilypond/*/fonts/otf/emmentaler-brace.otf"))
        self.serif = open_font(find_one("/usr/share/fonts/truetype/liberation*/LiberationSerif-BoldItalic.ttf"))

    def emmentaler(self, name):
        layer = layer_of(self.music, name)
        layer.transform(psMat.scale(EMMENTALER_SCALE))
        return layer, self.music[name].width * EMMENTALER_SCALE


def transform_layer(layer, options):
    """Extra scale, rotation and mirroring, about the origin."""
    sx = float(options.get("sx", 1)) * float(options.get("scale", 1))
    sy = float(options.get("sy", 1)) * float(options.get("scale", 1))
    if sx != 1 or sy != 1:
        layer.transform(psMat.scale(sx, sy))
    if "rot" in options:
        layer.transform(psMat.rotate(math.radians(float(options["rot"]))))
    if "flipx" in options:
        layer.transform(psMat.scale(-1, 1))
    return sx


def place_layer(layer, options):
    """The shifts of the table, in the order the table's header gives."""
    box = bbox(layer)
    if box is not None:
        if "ink0" in options:
            shift(layer, -box[0], 0)
        elif "right" in options:
            shift(layer, float(options["right"]) * S - box[2], 0)
        elif "cx" in options:
            shift(layer, float(options["cx"]) * S - (box[0] + box[2]) / 2, 0)
        box = bbox(layer)
        if "base" in options:
            shift(layer, 0, -box[1])
        elif "bottom" in options:
            shift(layer, 0, float(options["bottom"]) * S - box[1])
        elif "cy" in options:
            shift(layer, 0, float(options["cy"]) * S - (box[1] + box[3]) / 2)
    shift(layer, float(options.get("dx", 0)) * S, float(options.get("dy", 0)) * S)


def advance_of(layer, options):
    if "adv" in options:
        return float(options["adv"]) * S
    box = bbox(layer)
    return max(box[2], 0) if box else 0


def build_row(sources, names, kerning):
    layer = fontforge.layer()
    layer.is_quadratic = False
    x = 0.0
    previous = None
    for name in names:
        if previous is not None:
            x += kerning.get((previous, name), 0.0) * S
        part, width = sources.emmentaler(name)
        shift(part, x, 0)
        layer += part
        x += width
        previous = name
    return layer


def build_text(sources, text, options):
    layer = fontforge.layer()
    layer.is_quadratic = False
    x = 0.0
    for ch in text:
        name = fontforge.nameFromUnicode(ord(ch))
        glyph = sources.serif[name]
        if ch != " ":
            part = layer_of(sources.serif, name)
            shift(part, x, 0)
            layer += part
        x += glyph.width
    digit = bbox(layer_of(sources.serif, "eight"))
    scale = float(options["h"]) * S / (digit[3] - digit[1])
    box = bbox(layer)
    if "maxw" in options:
        scale = min(scale, float(options["maxw"]) * S / (box[2] - box[0]))
    layer.transform(psMat.scale(scale))
    box = bbox(layer)
    shift(layer, -box[0], 0)
    return layer


def build_entry(sources, kind, source, options, kerning):
    if kind == "glyph":
        layer, _ = sources.emmentaler(source)
    elif kind == "row":
        layer = build_row(sources, source.split(","), kerning)
    elif kind == "repeat":
        layer = fontforge.layer()
        layer.is_quadratic = False
        vertical = options.get("axis") == "y"
        for i in range(int(options["n"])):
            part, _ = sources.emmentaler(source)
            transform_layer(part, options)
            step = i * float(options["pitch"]) * S
            shift(part, 0 if vertical else step, step if vertical else 0)
            layer += part
        # One outline, so that the copies' overlaps draw no seams.
        union(layer)
        place_layer(layer, options)
        return layer
    elif kind == "trill":
        head, element = source.split(",")
        layer, _ = sources.emmentaler(head)
        x = bbox(layer)[2]
        for _ in range(int(options["n"])):
            part, _ = sources.emmentaler(element)
            shift(part, x - bbox(part)[0], 0)
            layer += part
            x += float(options["pitch"]) * S
    elif kind == "dotted":
        layer, _ = sources.emmentaler(source)
        transform_layer(layer, options)
        place_layer(layer, options)
        dot, _ = sources.emmentaler("dots.dot")
        box, dot_box = bbox(layer), bbox(dot)
        shift(dot, box[2] + float(options["gap"]) * S - dot_box[0],
              float(options["doty"]) * S - (dot_box[1] + dot_box[3]) / 2)
        layer += dot
        return layer
    elif kind == "brace":
        layer = layer_of(sources.brace, source)
        box = bbox(layer)
        layer.transform(psMat.scale(float(options["height"]) * S / (box[3] - box[1])))
    elif kind == "text":
        layer = build_text(sources, source, options)
    elif kind == "drawn":
        return drawn_shape(source)
    else:
        sys.exit("make-music-fonts: unknown kind " + kind)
    transform_layer(layer, options)
    place_layer(layer, options)
    return layer


def build_music_font(table_path, out_dir):
    rows, kerning = read_table(table_path)
    sources = Sources()
    # The sources' own notices, kept as the fonts' licences ask.
    font = new_font("ZTW Symbols", "ZTWSymbols-Regular", MUSIC_EM, MUSIC_ASCENT, MUSIC_DESCENT,
                    "Music symbols: Copyright (c) 1996-2017 The LilyPond authors (lilypond.org), "
                    "SIL Open Font License 1.1, Reserved Font Names \"Emmentaler\" and \"Feta\". "
                    "Source notice: " + sources.music.copyright.strip() + "\n"
                    "Octave texts: " + sources.serif.copyright.strip(),
                    "Licensed under the SIL Open Font License, Version 1.1 (https://openfontlicense.org); "
                    "see ZTW-fonts-LICENCE.txt.")
    seen = set()
    for code, kind, source, options in rows:
        if code in seen:
            sys.exit("make-music-fonts: code %d appears twice" % code)
        seen.add(code)
        layer = build_entry(sources, kind, source, options, kerning)
        put_glyph(font, code, layer, advance_of(layer, options))
    fill_empty(font, seen, 0.5 * S)
    font.generate(os.path.join(out_dir, "ZTWSymbols.otf"))


# ---------------------------------------------------------------- the guitar-tab font

# Box-drawing pieces at their code page 437 codes: (up, down, left, right) arms, "d" = double.
BOX = {
    0xB3: ("s", "s", "", ""), 0xB4: ("s", "s", "s", ""), 0xB5: ("s", "s", "d", ""),
    0xB8: ("", "s", "d", ""), 0xBF: ("", "s", "s", ""), 0xC0: ("s", "", "", "s"),
    0xC1: ("s", "", "s", "s"), 0xC2: ("", "s", "s", "s"), 0xC3: ("s", "s", "", "s"),
    0xC4: ("", "", "s", "s"), 0xC5: ("s", "s", "s", "s"), 0xC6: ("s", "s", "", "d"),
    0xCD: ("", "", "d", "d"), 0xD1: ("", "s", "d", "d"), 0xD5: ("", "s", "", "d"),
    0xD8: ("s", "s", "d", "d"), 0xD9: ("s", "", "s", ""), 0xDA: ("", "s", "", "s"),
}


def build_tab_font(out_dir):
    mono = open_font(find_one("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"))
    em = mono.em
    ascent, descent = mono.hhea_ascent, -mono.hhea_descent
    licence = [name[2] for name in mono.sfnt_names if name[1] == "License"]
    font = new_font("ZTW Guitar Tabs", "ZTWGuitarTabs-Regular", em, mono.ascent, mono.descent,
                    mono.copyright.strip(), licence[0] if licence else "See ZTW-fonts-LICENCE.txt.")
    set_metrics(font, ascent, descent)
    advance = mono["x"].width
    used = set(range(0x20, 0x7F)) | set(BOX) | {0xFE}
    for code in range(0x21, 0x7F):
        name = fontforge.nameFromUnicode(code)
        put_glyph(font, code, layer_of(mono, name), mono[name].width)
    put_glyph(font, 0x20, None, advance)

    axis = 0.301 * em           # the centre of DejaVu's x and o
    stroke = 0.078 * em         # DejaVu's light stroke
    mid = 0.30 * em             # the horizontal line's height
    top, bottom = 0.94 * em, -0.25 * em
    arm = 0.70 * em
    gap = 0.10 * em             # half the distance of a double line
    for code, (up, down, left, right) in BOX.items():
        layer = fontforge.layer()
        layer.is_quadratic = False
        # A string that ends at a double line reaches its far line.
        reach = gap + stroke / 2 if "d" in (left, right) else stroke / 2
        lo = bottom if down else mid - reach
        hi = top if up else mid + reach
        if up or down:
            layer += rect(axis - stroke / 2, lo, axis + stroke / 2, hi)
        for arm_kind, x0, x1 in ((left, axis - arm, axis), (right, axis, axis + arm)):
            if arm_kind == "s":
                layer += rect(x0, mid - stroke / 2, x1, mid + stroke / 2)
            elif arm_kind == "d":
                layer += rect(x0, mid + gap - stroke / 2, x1, mid + gap + stroke / 2)
                layer += rect(x0, mid - gap - stroke / 2, x1, mid - gap + stroke / 2)
        put_glyph(font, code, finish(layer), advance)

    # A finger dot on the string, so that the string runs through it.
    layer = fontforge.layer()
    layer.is_quadratic = False
    layer += rect(axis - stroke / 2, bottom, axis + stroke / 2, top)
    layer += circle(axis, mid, 0.28 * em)
    put_glyph(font, 0xFE, finish(layer), advance)

    fill_empty(font, used, advance)
    font.generate(os.path.join(out_dir, "ZTWGuitarTabs.otf"))


def write_licence(out_dir):
    parts = []
    for path in ("/usr/share/doc/lilypond-fonts/copyright", "/usr/share/doc/fonts-liberation2/copyright",
                 "/usr/share/doc/fonts-dejavu-core/copyright"):
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                parts.append("==== " + path + "\n\n" + f.read())
    with open(os.path.join(out_dir, "ZTW-fonts-LICENCE.txt"), "w", encoding="utf-8") as out:
        out.write("The fonts \"ZTW Symbols\" and \"ZTW Guitar Tabs\" are derived from the fonts below "
                  "and are distributed under their terms.\n\n")
        out.write("\n\n".join(parts))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    table_path, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    build_music_font(table_path, out_dir)
    build_tab_font(out_dir)
    write_licence(out_dir)


if __name__ == "__main__":
    main()
