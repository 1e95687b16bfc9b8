#!/usr/bin/env python3
"""Draws and encodes the program's own media: the intro video, its fallback picture and the
logo clip.

    tools/make-media.py [share-dir]

Frames are drawn with ImageMagick (`convert`) and encoded by GStreamer (`gst-launch-1.0`:
jpegenc and avimux, Motion JPEG in AVI, which the player decodes with the plugins of
gstreamer1.0-plugins-good). Writes into share/media/:

    Kelvaro3d.avi        intro, 256 x 198, 25 frames a second, 3.2 seconds
    splash-fallback.jpg  the splash's picture when the intro cannot play, 257 x 193
    cdico.avi            the main window's logo, 33 x 33, 24 frames

and a copy of the intro into share/demo/, the catalogue `make run` starts in.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def run(*args):
    subprocess.run(args, check=True)


def wedge(cx, cy, r, a0, a1):
    points = [f"{cx},{cy}"]
    steps = max(2, int(abs(a1 - a0) / 3))
    for k in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        points.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "polygon " + " ".join(points)


def draw_disc(work, size):
    """A silver disc with a hole and a rainbow sheen that the frames turn."""
    c = size / 2
    outer, hole = size / 2 - 2, size * 0.11
    disc = os.path.join(work, f"disc{size}.png")
    run("convert", "-size", f"{size}x{size}", "radial-gradient:#ffffff-#6f788c",
        "(", "-size", f"{size}x{size}", "xc:black", "-fill", "white",
        "-draw", f"circle {c},{c} {c},{c - outer}", "-fill", "black",
        "-draw", f"circle {c},{c} {c},{c - hole}", ")",
        "-alpha", "off", "-compose", "CopyOpacity", "-composite", disc)
    sheen = os.path.join(work, f"sheen{size}.png")
    colours = [("#ff3fa0a0", -30, 10), ("#3fc8ffa0", 10, 45), ("#ffe94fa0", 150, 185),
               ("#4fff90a0", 185, 220)]
    args = ["convert", "-size", f"{size}x{size}", "xc:none"]
    for colour, a0, a1 in colours:
        args += ["-fill", colour, "-draw", wedge(c, c, outer, a0, a1)]
    args += ["-blur", f"0x{max(1, size // 25)}", sheen]
    run(*args)
    return disc, sheen


def turned_disc(work, disc, sheen, angle, out, ring=True):
    args = ["convert", disc, "(", sheen, "-distort", "SRT", str(angle), ")",
            "-compose", "Atop", "-composite"]
    if ring:
        size = int(subprocess.run(["identify", "-format", "%w", disc], check=True,
                                  capture_output=True, text=True).stdout)
        c = size / 2
        args += ["-fill", "none", "-stroke", "#ffffff80", "-strokewidth", "1",
                 "-draw", f"circle {c},{c} {c},{c - size * 0.36}"]
    run(*args, out)


def ease(t):
    t = min(1.0, max(0.0, t))
    return 1 - (1 - t) ** 3


def intro_frame(work, disc, sheen, i, width, height, out):
    turned = os.path.join(work, "turned.png")
    turned_disc(work, disc, sheen, 9 * i, turned)
    scale = 0.3 + 0.7 * ease(i / 20)
    size = int(136 * scale)
    title = ease((i - 18) / 25)
    subtitle = ease((i - 38) / 20)
    x, y = (width - size) // 2, 6 + (136 - size) // 2
    run("convert", "-size", f"{width}x{height}", "gradient:#0b2150-#000000",
        "(", turned, "-resize", f"{size}x{size}", ")", "-geometry", f"+{x}+{y}",
        "-compose", "Over", "-composite",
        "-gravity", "north",
        "-font", FONT_BOLD, "-pointsize", "30",
        "-fill", f"rgba(232,240,255,{title:.3f})", "-annotate", f"+0+{146 + int(8 * (1 - title))}", "Kelvaro",
        "-font", FONT, "-pointsize", "11",
        "-fill", f"rgba(143,176,232,{subtitle:.3f})", "-annotate", "+0+178", "домашний каталог дисков",
        out)


def encode(pattern, fps, out):
    run("gst-launch-1.0", "-q", "multifilesrc", f"location={pattern}", "index=0",
        f"caps=image/png,framerate={fps}/1", "!", "pngdec", "!", "videoconvert", "!",
        "video/x-raw,format=I420", "!", "jpegenc", "quality=90", "!", "avimux", "!",
        "filesink", f"location={out}")


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    share = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "share")
    media = os.path.join(share, "media")
    os.makedirs(media, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        # The intro.
        disc, sheen = draw_disc(work, 136)
        for i in range(80):
            intro_frame(work, disc, sheen, i, 256, 198, os.path.join(work, f"intro{i:03d}.png"))
        encode(os.path.join(work, "intro%03d.png"), 25, os.path.join(media, "Kelvaro3d.avi"))

        # The fallback picture: the intro's last frame, drawn at the picture's size.
        last = os.path.join(work, "fallback.png")
        intro_frame(work, disc, sheen, 79, 257, 193, last)
        run("convert", last, "-quality", "90", os.path.join(media, "splash-fallback.jpg"))

        # The logo: a small disc turning on the window's colour.
        small, small_sheen = draw_disc(work, 31)
        for i in range(24):
            turned = os.path.join(work, "small.png")
            turned_disc(work, small, small_sheen, 15 * i, turned, ring=False)
            run("convert", "-size", "33x33", "xc:#efefef", turned, "-geometry", "+1+1",
                "-compose", "Over", "-composite", os.path.join(work, f"logo{i:03d}.png"))
        encode(os.path.join(work, "logo%03d.png"), 12, os.path.join(media, "cdico.avi"))

    shutil.copyfile(os.path.join(media, "Kelvaro3d.avi"), os.path.join(share, "demo", "Kelvaro3d.avi"))
    for name in ("Kelvaro3d.avi", "splash-fallback.jpg", "cdico.avi"):
        print(os.path.join(media, name), os.path.getsize(os.path.join(media, name)), "bytes")


if __name__ == "__main__":
    main()
