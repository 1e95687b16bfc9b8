#!/usr/bin/env python3
"""Draws the About window's picture and the two skins of the demo catalogue with ImageMagick.

share/pictures/about.png      568 x 340, the About background
share/demo/Skins/Аква/        a complete skin: all thirty pictures
share/demo/Skins/Осень/       a partial skin: a few backgrounds and picture buttons

Run from the source tree: tools/make-skins.py. Needs ImageMagick's convert and DejaVu fonts.
"""
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONTS = "/usr/share/fonts/truetype/dejavu"
SANS = os.path.join(FONTS, "DejaVuSans.ttf")
BOLD = os.path.join(FONTS, "DejaVuSans-Bold.ttf")

# file, width, height (the picture places the windows have)
BACKGROUNDS = [
    ("info.jpg", 225, 217), ("Main.jpg", 417, 225), ("Diskbox.jpg", 169, 209),
    ("add.jpg", 217, 153), ("give.jpg", 265, 169), ("history.jpg", 281, 225),
    ("Dolg.jpg", 369, 193), ("Other.jpg", 401, 169), ("addother.jpg", 201, 177),
    ("blend.jpg", 425, 185), ("find.jpg", 409, 169), ("findon.jpg", 105, 113),
    ("ext.jpg", 225, 185), ("skins.jpg", 249, 177),
]
# file, caption of the button it replaces
BUTTONS = [
    ("Add_ok.gif", "Добавить"), ("add_cancel.gif", "Отмена"), ("give_ok.gif", "Отдать"),
    ("give_cancel.gif", "Отмена"), ("history_close.gif", "Закрыть"), ("dolg_close.gif", "Закрыть"),
    ("other_close.gif", "Закрыть"), ("other_add.gif", "Добавить"), ("other_cancel.gif", "Отмена"),
    ("blend_ok.gif", "Принять"), ("find_find.gif", "Поиск"), ("find_close.gif", "Закрыть"),
    ("info_save.gif", "Сохранить"), ("info_cancel.gif", "Отмена"),
    ("skins_active.gif", "Активировать"), ("skins.deactive.gif", "Деактивировать"),
]

# The look of each skin: background gradient (top, bottom), decoration colour, button colours
# (top, bottom, border, text).
AQUA = dict(top="#e4f4fb", bottom="#ffffff", deco="#c4e5f3", button=("#6cc3e8", "#1f7fb6", "#145a82", "white"))
AUTUMN = dict(top="#fff1dc", bottom="#fde2c0", deco="#f4cfa4", button=("#f0a050", "#b55a1c", "#7a3a10", "white"))

PARTIAL_BACKGROUNDS = {"Main.jpg", "info.jpg", "give.jpg", "skins.jpg", "blend.jpg"}
PARTIAL_BUTTONS = {"give_ok.gif", "give_cancel.gif", "skins_active.gif", "blend_ok.gif"}


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def background(path, w, h, look, seed):
    """A soft vertical gradient with a few faint rings, light enough for black text."""
    draw = []
    for i in range(4):
        r = 30 + 22 * ((seed + i) % 4)
        cx = (seed * 53 + i * 97) % max(w, 1)
        cy = (seed * 31 + i * 61) % max(h, 1)
        draw += ["-draw", f"circle {cx},{cy} {cx + r},{cy}"]
    convert("-size", f"{w}x{h}", f"gradient:{look['top']}-{look['bottom']}",
            "-fill", "none", "-stroke", look["deco"], "-strokewidth", "1.5", *draw,
            "-stroke", "none", "-fill", look["deco"], "-draw", f"rectangle 0,{h - 3} {w},{h}",
            "-quality", "90", "-sampling-factor", "1x1", "-strip", path)


def caption_font(caption):
    """The largest size at which the caption fits the face with a few pixels to spare."""
    for font, size in ((BOLD, 11), (BOLD, 10), (SANS, 10), (SANS, 9), (SANS, 8)):
        out = subprocess.run(["convert", "-font", font, "-pointsize", str(size), f"label:{caption}",
                              "-format", "%w", "info:"], check=True, capture_output=True, text=True)
        if int(out.stdout) <= 66:
            return font, size
    return SANS, 8


def button(path, caption, look):
    """73 x 25: a rounded face on a transparent ground, the caption centred."""
    top, bottom, border, text = look["button"]
    font, size = caption_font(caption)
    face = path + ".face.png"
    convert("(", "-size", "73x25", f"gradient:{top}-{bottom}", ")",
            "(", "-size", "73x25", "xc:black", "-fill", "white",
            "-draw", "roundrectangle 0,0 72,24 10,10", ")",
            "-alpha", "off", "-compose", "copyopacity", "-composite",
            "-compose", "over", "-fill", "none", "-stroke", border, "-strokewidth", "1",
            "-draw", "roundrectangle 0,0 72,24 10,10",
            "-stroke", "none", "-fill", text, "-font", font, "-pointsize", str(size),
            "-gravity", "center", "-annotate", "+0+0", caption, face)
    # GIF keeps one transparent colour: every pixel is either the face or the ground.
    convert(face, "-channel", "A", "-threshold", "50%", "+channel", "+dither", "-colors", "128",
            "-strip", path)
    os.remove(face)


def skin(folder, look, backgrounds, buttons):
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    for seed, (name, w, h) in enumerate(BACKGROUNDS):
        if name in backgrounds:
            background(os.path.join(folder, name), w, h, look, seed + 1)
    for name, caption in BUTTONS:
        if name in buttons:
            button(os.path.join(folder, name), caption, look)


def about(path):
    """The About picture: a disc on the left, the title above the text area on the right."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    cx, cy, r = 130, 185, 112
    convert("-size", "568x340", "gradient:#ffffff-#dcecf8",
            # the disc: a sheen cut round, the rings, the hole
            "(", "-size", f"{2 * r + 1}x{2 * r + 1}", "radial-gradient:#f4f8ff-#9ab8d8",
            "(", "-size", f"{2 * r + 1}x{2 * r + 1}", "xc:black", "-fill", "white",
            "-draw", f"circle {r},{r} {2 * r},{r}", ")",
            "-alpha", "off", "-compose", "copyopacity", "-composite", ")",
            "-geometry", f"+{cx - r}+{cy - r}", "-compose", "over", "-composite",
            "-fill", "none", "-stroke", "#5f86ad", "-strokewidth", "2",
            "-draw", f"circle {cx},{cy} {cx + r},{cy}",
            "-stroke", "#c8d8ea", "-strokewidth", "10", "-draw", f"circle {cx},{cy} {cx + 70},{cy}",
            "-stroke", "#e8c6f0", "-strokewidth", "6", "-draw", f"circle {cx},{cy} {cx + 88},{cy}",
            "-stroke", "#c6f0d8", "-strokewidth", "4", "-draw", f"circle {cx},{cy} {cx + 100},{cy}",
            "-stroke", "#5f86ad", "-strokewidth", "2", "-fill", "#ffffff",
            "-draw", f"circle {cx},{cy} {cx + 30},{cy}",
            "-fill", "#dcecf8", "-draw", f"circle {cx},{cy} {cx + 12},{cy}",
            # the title and a rule under it
            "-stroke", "none", "-fill", "#1f4f7f", "-font", BOLD, "-pointsize", "40",
            "-annotate", "+265+48", "Kelvaro",
            "-fill", "#5f86ad", "-draw", "rectangle 265,56 560,57",
            "-font", SANS, "-pointsize", "11", "-fill", "#5f86ad",
            "-annotate", "+30+330", "домашний каталог дисков",
            "-strip", path)


def main():
    about(os.path.join(ROOT, "share", "pictures", "about.png"))
    skins = os.path.join(ROOT, "share", "demo", "Skins")
    skin(os.path.join(skins, "Аква"), AQUA, {b[0] for b in BACKGROUNDS}, {b[0] for b in BUTTONS})
    skin(os.path.join(skins, "Осень"), AUTUMN, PARTIAL_BACKGROUNDS, PARTIAL_BUTTONS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
