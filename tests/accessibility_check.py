#!/usr/bin/python3
"""The window as a screen reader sees it, through AT-SPI (pyatspi): every field's name and role,
the picture's description and the caption's name after a drawing, and the notification that
tells of it. Run on a display and accessibility bus of its own:
  dbus-run-session -- tests/with_xvfb.sh WxH tests/with_atspi.sh accessibility_check.py GOLDSPIRAL"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

# The fields' names as a screen reader reads them, and the other controls.
FIELDS = ["position x", "position y", "radius", "color red", "color green", "color blue", "n=",
          "1回あたりの縮小率 x 0.00001", "番号のcolor red", "番号のcolor green", "番号のcolor blue",
          "背景color red", "背景color green", "背景color blue"]
CONTROLS = [("push button", "draw"), ("push button", "閉じる"), ("radio button", "番号付き"),
            ("radio button", "番号なし"), ("image", "図: 円の渦巻き")]
PHI = "phi = 1375078 deg*0.0001"

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def tree(node):
    yield node
    for child in node:
        if child is not None:
            yield from tree(child)


def pump(seconds, until=lambda: False):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end and not until():
        context.iteration(False)
        time.sleep(0.005)


def main():
    program = sys.argv[1]
    config = tempfile.mkdtemp(prefix="goldspiral-atspi-")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config)
    window = subprocess.Popen([program], env=env)
    try:
        run(window)
    finally:
        window.terminate()
        window.wait(10)
        shutil.rmtree(config, ignore_errors=True)
    if failures:
        print(f"{len(failures)} failed", file=sys.stderr)
        sys.exit(1)


def run(window):
    app = None
    for _ in range(200):
        app = next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.get_process_id() == window.pid), None)
        if app is not None and any(n.getRoleName() == "image" for n in tree(app)):
            break
        time.sleep(0.05)
    if app is None:
        check(False, "the window is on the accessibility bus")
        return
    nodes = list(tree(app))
    named = lambda role, name: [n for n in nodes if n.getRoleName() == role and n.name == name]

    for name in FIELDS:
        check(len(named("text", name)) == 1, f"one field with role text is named {name!r}")
    check(len([n for n in nodes if n.getRoleName() == "text"]) == len(FIELDS), "no field without its name")
    for role, name in CONTROLS:
        check(len(named(role, name)) == 1, f"a {role} named {name!r}")
    picture = named("image", "図: 円の渦巻き")[0]
    check(picture.description == "最初の描画までは空です", "before a drawing the picture says it is empty")

    notifications = []

    def heard(event):
        if event.source.getRoleName() == "notification" and event.detail1 == 1:
            notifications.append(event.source.name)

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing")
    pump(0.5)

    # "draw", pressed through its action as a screen reader's user presses it.
    named("push button", "draw")[0].queryAction().doAction(0)
    pump(5, lambda: notifications)
    description = picture.description
    print("  description:", description)
    check(description.startswith("円 200 個、番号付き、"), "the description counts the circles and says they are numbered")
    check(PHI in description, "the description gives the angle")
    check(any(n.getRoleName() == "label" and n.name == PHI for n in tree(app)), "the angle caption has a name of its own")
    check(len(notifications) == 1 and notifications[0] == "描画しました: " + description,
          f"one notification tells of the drawing: {notifications}")

    # A field typed and the numbers turned off (that draws at once): the description follows.
    count = named("text", "n=")[0]
    count.queryEditableText().setTextContents("12")
    named("radio button", "番号なし")[0].queryAction().doAction(0)
    pump(5, lambda: len(notifications) > 1)
    description = picture.description
    print("  description:", description)
    check(description.startswith("円 12 個、番号なし、") and PHI in description,
          "after the next drawing the description says what it shows now")
    check(len(notifications) == 2 and notifications[1] == "描画しました: " + description, "the next drawing is told of too")

    # Where the picture is on the screen, in the screen's pixels, against the X server's own
    # geometry of the window. Qt 6.4's AT-SPI bridge reports every object (its own buttons and
    # fields as well as our picture) in Qt's device-independent pixels, so at a scale factor
    # of 2 its extents are half of what the screen shows; nothing of the program's own comes
    # between. Checked at 1; at other scales what the bridge reports is printed.
    ratio = float(os.environ.get("QT_SCALE_FACTOR", "1"))
    extents = picture.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shown = (extents.width, extents.height)
    print(f"  picture's extents at scale {ratio}: {extents.x}, {extents.y}, {shown[0]} x {shown[1]}")
    if ratio == 1:
        check(shown == (800, 800), "the picture's extents are its 800 x 800 pixels")
        info = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
        frame = app[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        places = {tuple(map(int, m.groups())) for m in re.finditer(r"(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)", info)}
        check((frame.width, frame.height, frame.x, frame.y) in places,
              f"the window's extents {frame.width}x{frame.height}+{frame.x}+{frame.y} are where X shows it")
    else:
        print(f"  note: {800 * ratio:g} pixels on the screen; Qt 6.4's bridge reports {shown[0]} (device-independent)")

    check_style_window(app)


# The style window's controls, each with the name a screen reader reads.
STYLE_CONTROLS = ["縁: くっきり", "縁: なめらか", "グラデーションの終わりの色", "色のリスト (円に順に使う色)", "色を追加",
                  "選んだ色を変更", "選んだ色を削除", "腕の数 (0 はなし。5, 8, 13, 21, 34, 55, 89 で渦巻きの腕が見えます)",
                  "番号の色: 番号のcolor", "番号の色: コントラスト (円に合わせて白か黒)", "背景: 背景color", "背景: なし (透明)"]
# An English gloss beside a Japanese name, "(sharp edges)": two English words in parentheses. The
# field labels ("color red", "一色 (color)") and the angle's unit ("deg*0.0001") are none.
GLOSS = re.compile(r"\([^)]*[A-Za-z]{2,}[ ,:;'][^)]*[A-Za-z]{2,}[^)]*\)")
# The roles of the controls a user works.
WORKED = {"push button", "radio button", "combo box", "spin button", "list", "list box"}


def check_style_window(app):
    # Opened from the keyboard: F10, 表示 two menus on, its last item スタイル….
    subprocess.run(["xdotool", "key", "--delay", "100", "F10", "Right", "Right", "Up", "Return"], check=False)
    find = lambda: next((w for w in app if w is not None and w.name.startswith("スタイル")), None)
    pump(10, lambda: find() is not None)
    window = find()
    check(window is not None, "the style window is on the accessibility bus")
    if window is None:
        return
    nodes = list(tree(window))
    names = {n.name for n in nodes}
    for name in STYLE_CONTROLS:
        check(name in names, f"the style window has a control named {name!r}")
    glossed = sorted({n.name for n in nodes + list(tree(app)) if n.name and GLOSS.search(n.name)})
    check(not glossed, f"no name of the window or the style window carries an English gloss: {glossed}")
    # Qt on Linux names a combo box by its current item and reads it with the caption that labels
    # it, as screen readers expect.
    labels = {}
    for n in nodes:
        if n.getRoleName() == "combo box":
            for relation in n.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                    labels[relation.getTarget(0).name] = n.name
    print("  combo boxes by their captions:", labels)
    check(labels.get("配色") == "一色 (color)", "the scheme is read with its caption 配色 and its choice")
    check(labels.get("カラーマップ") == "viridis", "the colour map is read with its caption カラーマップ and its choice")
    # A combo box's closed list of items is no control of its own.
    unnamed = [n.getRoleName() for n in nodes if n.getRoleName() in WORKED and not n.name
               and not (n.parent is not None and n.parent.getRoleName() == "combo box")]
    check(not unnamed, f"no control of the style window without its name: {unnamed}")


if __name__ == "__main__":
    main()
