#!/usr/bin/python3
"""End-to-end test of the program: starts zephyrant on an X server of its own (Xvfb, no window
manager), waits for the first ride, checks the landscape, the track and the moving carts on two screenshots,
opens the ride charts with Ctrl+G during the ride and checks on a screenshot that their plots have drawn,
closes them again, resets and restarts the ride with Ctrl+R and F5, opens the charts over the finished
ride, resizes them and checks on screenshots that the lines, the grid and the G-force band follow the new
size and that the readout leaves the size alone, ticks the "Design Mode" box with the
mouse and checks that the markers show at once and the carts go, unticks it, shrinks the window, and
enlarges it for New track and shrinks it back, checking each time that the run buttons stay in sight
between the track view and the status bar, then closes the window, answers No if it asks to save, and
requires a clean exit.

usage: e2e.py ZEPHYRANT SHOTS_DIR    (the screenshots are left in SHOTS_DIR for a look after a failure)
The program's settings go to a temporary folder of the test's own.
"""
import array
import os
import select
import signal
import subprocess
import sys
import tempfile
import time
import zlib
import struct

from Xlib import X, XK, display, error, protocol
from Xlib.ext import xtest

SKY = 0x6080FF
GROUND = 0x008000
TRACK = 0x000000
CART = 0xFF0000
MARKER = 0xFF0000
START_TEXT = 0x00FF00  # the Start button's lime caption
PAGE_TICK = 0xFFFFFF  # the inside of an unticked check box
VELOCITY_LINE = 0x0000FF  # the charts' velocity and kinetic energy lines
NORMAL_LINE = 0xFF00FF  # the charts' normal acceleration line
PLOT_BACKGROUND = 0xFFFFFF
CHARTS_SIZES = [(1240, 900), (860, 520)]  # wider and taller than they open, then near their smallest

STARTUP_TIMEOUT = 30  # seconds until the first ride shows moving carts
SHOT_GAP = 0.7  # seconds between the two screenshots: the chain lift moves the train a few pixels
DIALOG_TIMEOUT = 10  # seconds for the window to close or to ask
CHARTS_TIMEOUT = 10  # seconds for the charts window to open, draw and close
RIDE_TIMEOUT = 60  # seconds for a ride to come to its end
EXIT_TIMEOUT = 5  # seconds for the program to end once it may


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what)


def terminate(signum, frame):
    raise SystemExit(128 + signum)


def start_xvfb(log):
    """Xvfb on the first free display, which it writes to the pipe once it accepts clients."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(read_end, 16) if ready else b""
        if not chunk:
            os.close(read_end)
            raise Failure("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def windows_of(dpy, pid):
    """The viewable top-level windows of the process, by the _NET_WM_PID that Qt sets."""
    pid_atom = dpy.intern_atom("_NET_WM_PID")
    found = []
    for window in dpy.screen().root.query_tree().children:
        try:
            if window.get_attributes().map_state != X.IsViewable:
                continue
            prop = window.get_full_property(pid_atom, X.AnyPropertyType)
        except error.XError:
            continue  # gone meanwhile
        if prop is not None and prop.value[0] == pid:
            found.append(window)
    return found


class Shot:
    """A screenshot of a window as 0xRRGGBB values, row by row."""

    def __init__(self, window):
        geometry = window.get_geometry()
        self.width, self.height = geometry.width, geometry.height
        image = window.get_image(0, 0, self.width, self.height, X.ZPixmap, 0xFFFFFFFF)
        pixels = array.array("I")
        pixels.frombytes(image.data)
        self.pixels = [p & 0xFFFFFF for p in pixels]

    def where(self, colour, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        return [(x, y) for y in range(y0, y1) for x in range(x0, x1)
                if self.pixels[y * self.width + x] == colour]

    def save_png(self, path):
        rows = b"".join(
            b"\0" + b"".join(p.to_bytes(3, "big") for p in self.pixels[y * self.width:(y + 1) * self.width])
            for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(rows, 6)))
            f.write(chunk(b"IEND", b""))


def bounding_box(points):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def centroid(points):
    return sum(x for x, _ in points) / len(points), sum(y for _, y in points) / len(points)


def wait_for_ride(dpy, program):
    """The main window, once two screenshots a moment apart show red carts in different places."""
    deadline = time.monotonic() + STARTUP_TIMEOUT
    previous = None
    while time.monotonic() < deadline:
        time.sleep(0.2)
        if program.poll() is not None:
            raise Failure("the program ended during start-up with status %d" % program.returncode)
        windows = windows_of(dpy, program.pid)
        try:
            main = max(windows, key=lambda w: w.get_geometry().width * w.get_geometry().height)
            carts = Shot(main).where(CART)
        except (ValueError, error.XError):
            continue  # not shown yet
        if carts and previous and carts != previous:
            return main
        previous = carts
    raise Failure("no moving carts within %d s" % STARTUP_TIMEOUT)


def check_view(shot, name):
    """The track view is where sky and ground are; the track and the carts lie in it."""
    sky, ground = shot.where(SKY), shot.where(GROUND)
    check(len(sky) > 0, "%s: the sky colour #6080FF is shown" % name)
    check(len(ground) > 0, "%s: the ground colour #008000 is shown" % name)
    view = bounding_box(sky + ground)
    area = (view[2] - view[0]) * (view[3] - view[1])
    print("   track view at", view, "in a window of", (shot.width, shot.height))
    check(len(sky) > area // 5, "%s: sky covers more than a fifth of the track view" % name)
    check(len(ground) > area // 10, "%s: the ground band covers more than a tenth of it" % name)
    check(centroid(ground)[1] > centroid(sky)[1], "%s: the ground lies below the sky" % name)
    check(len(shot.where(TRACK, view)) > 100, "%s: the black track is drawn in the view" % name)
    carts = shot.where(CART, view)
    check(len(carts) >= 8, "%s: red carts are drawn in the view" % name)
    return carts


def components(points):
    """The groups of 8-connected points, each as a list of points."""
    left = set(points)
    groups = []
    while left:
        stack = [left.pop()]
        group = []
        while stack:
            x, y = stack.pop()
            group.append((x, y))
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if (x + dx, y + dy) in left:
                        left.remove((x + dx, y + dy))
                        stack.append((x + dx, y + dy))
        groups.append(group)
    return groups


def view_box(shot):
    return bounding_box(shot.where(SKY) + shot.where(GROUND))


def red_spots(shot):
    return components(shot.where(MARKER, view_box(shot)))


def click(dpy, window, x, y):
    """A left click at window pixel (x, y) through XTEST."""
    origin = window.translate_coords(dpy.screen().root, 0, 0)
    xtest.fake_input(dpy, X.MotionNotify, x=x - origin.x, y=y - origin.y)
    xtest.fake_input(dpy, X.ButtonPress, 1)
    xtest.fake_input(dpy, X.ButtonRelease, 1)
    dpy.sync()
    time.sleep(0.5)


def start_button(shot):
    """The box of the Start button's caption."""
    text = shot.where(START_TEXT)
    check(len(text) > 10, "the Start button's lime caption is shown")
    return bounding_box(text)


def design_box(shot, tabs_y):
    """The centre of the first unticked check box on the page below the tabs: the "Design Mode" box,
    the only one in the left column of the "Track properties" page."""
    page = (0, tabs_y, shot.width // 2, shot.height)
    def box_sized(group):
        x0, y0, x1, y1 = bounding_box(group)
        return 6 <= x1 - x0 <= 16 and 6 <= y1 - y0 <= 16

    boxes = [g for g in components(shot.where(PAGE_TICK, page)) if box_sized(g)]
    check(len(boxes) >= 1, "an unticked check box shows on the Track properties page")
    x0, y0, x1, y1 = bounding_box(min(boxes, key=lambda g: bounding_box(g)[0]))
    return (x0 + x1) // 2, (y0 + y1) // 2


def check_design_box(dpy, main, shots):
    """Ticking the box shows the markers at once and no carts; unticking it brings the carts back."""
    shot = Shot(main)
    start = start_button(shot)
    tabs_y = (start[1] + start[3]) // 2
    click(dpy, main, 40, tabs_y)  # the first tab, "Track properties", level with the run buttons
    box = design_box(Shot(main), tabs_y + 15)
    click(dpy, main, *box)
    ticked = Shot(main)
    ticked.save_png(os.path.join(shots, "design.png"))
    spots = red_spots(ticked)
    check(len(spots) >= 12, "design mode: %d red markers show at once (16 control points)" % len(spots))
    check(all(len(s) <= 60 for s in spots), "design mode: every red spot is a small marker, no cart")
    click(dpy, main, *box)
    unticked = Shot(main)
    unticked.save_png(os.path.join(shots, "unticked.png"))
    spots = red_spots(unticked)
    check(1 <= len(spots) <= 4,
          "design mode off: the markers are gone and the carts show (%d red spots)" % len(spots))


def resize(dpy, main, width, height):
    main.configure(x=0, y=0, width=width, height=height)  # whole on the screen, for the screenshots
    dpy.sync()
    time.sleep(1.0)
    shot = Shot(main)
    check((shot.width, shot.height) == (width, height), "the window was resized to %d x %d" % (width, height))
    return shot


def check_buttons_in_sight(shot, name):
    start = start_button(shot)
    view = view_box(shot)
    check(view[3] <= start[1], "%s: the track view ends above the run buttons (view %s, Start %s)"
          % (name, view, start))
    check(start[3] < shot.height - 15, "%s: the run buttons lie above the status bar" % name)


def other_windows(dpy, program, main):
    """The program's viewable windows besides the main one: its dialogs and the ride charts."""
    return [w for w in windows_of(dpy, program.pid) if w.id != main.id]


def answer_no(dpy, program, main, asking):
    """Types N into the program's dialog if one is up; whether one was."""
    dialogs = other_windows(dpy, program, main)
    if dialogs:
        print("ok: %s; answering No" % asking)
        press_key(dpy, dialogs[0], XK.XK_n)
    return bool(dialogs)


def answer_no_if_asked(dpy, program, main):
    """Answers No when the program asks to save the track (the start-up placement marks it changed)."""
    time.sleep(0.5)
    if answer_no(dpy, program, main, "the program asks to save first"):
        time.sleep(0.5)
        main.set_input_focus(X.RevertToParent, X.CurrentTime)


def check_shrunk(dpy, program, main, shots):
    """A window shorter than the view keeps the run buttons in sight below the track area; so does a
    window shrunk back after New track built a larger view."""
    shot = resize(dpy, main, 808, 520)
    shot.save_png(os.path.join(shots, "shrunk.png"))
    check_buttons_in_sight(shot, "shrunk")

    large = resize(dpy, main, 1200, 900)
    box = design_box(large, start_button(large)[3] + 15)
    # "New track" heads the column of buttons above the "Design Mode" box, three rows up.
    click(dpy, main, box[0] + 44, box[1] - 77)
    answer_no_if_asked(dpy, program, main)
    large = view_box(Shot(main))
    check(large[2] - large[0] >= 1100, "New track built the view at the larger size (%s)" % (large,))
    shot = resize(dpy, main, 808, 608)
    shot.save_png(os.path.join(shots, "restored.png"))
    check_buttons_in_sight(shot, "restored after New track")


def send_delete(dpy, window):
    protocols = dpy.intern_atom("WM_PROTOCOLS")
    delete = dpy.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    dpy.flush()


def press_key(dpy, window, keysym, *modifiers):
    """Focuses the window (there is no window manager to do it) and types the key through XTEST, with the
    modifier keys held if any are given."""
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    dpy.sync()
    time.sleep(0.3)
    keycodes = [dpy.keysym_to_keycode(k) for k in list(modifiers) + [keysym]]
    for keycode in keycodes:
        xtest.fake_input(dpy, X.KeyPress, keycode)
    for keycode in reversed(keycodes):
        xtest.fake_input(dpy, X.KeyRelease, keycode)
    dpy.sync()


def check_ride_shortcuts(dpy, main):
    """Ctrl+R stops the ride at the start of the track; F5 sets it going again."""
    press_key(dpy, main, XK.XK_r, XK.XK_Control_L)
    time.sleep(1.0)
    before = Shot(main)
    time.sleep(SHOT_GAP)
    after = Shot(main)
    check(before.where(CART) and before.where(CART) == after.where(CART), "Ctrl+R reset the ride: the carts stand")
    press_key(dpy, main, XK.XK_F5)
    time.sleep(1.0)
    check(Shot(main).where(CART) != after.where(CART), "F5 started the ride again: the carts moved")


def check_charts(dpy, program, main, shots):
    """Ctrl+G opens the ride charts beside the riding window: their plots show the ride's lines on white.
    Ctrl+G in them closes them again."""
    charts, shot, deadline = open_charts(dpy, program, main)
    print("ok: Ctrl+G opens the ride charts window")
    shot.save_png(os.path.join(shots, "charts.png"))
    white = len(shot.where(PLOT_BACKGROUND))
    check(white > shot.width * shot.height // 4, "the charts' plots are drawn on white")
    check(len(shot.where(VELOCITY_LINE)) > 50, "the charts draw the velocity line")
    check(len(shot.where(NORMAL_LINE)) > 50, "the charts draw the normal acceleration line")
    close_charts(dpy, program, main, charts, deadline)


def open_charts(dpy, program, main):
    """Ctrl+G in the main window; the charts window once it shows the ride's lines, and the time to wait."""
    press_key(dpy, main, XK.XK_g, XK.XK_Control_L)
    deadline = time.monotonic() + CHARTS_TIMEOUT
    while time.monotonic() < deadline:
        time.sleep(0.5)
        others = other_windows(dpy, program, main)
        if not others:
            continue
        try:
            shot = Shot(others[0])
        except error.XError:
            continue
        if len(shot.where(VELOCITY_LINE)) > 50 and len(shot.where(NORMAL_LINE)) > 50:
            return others[0], shot, deadline
    raise Failure("Ctrl+G opens the ride charts window")


def close_charts(dpy, program, main, charts, deadline):
    """Ctrl+G in the charts window, the active one, closes them."""
    press_key(dpy, charts, XK.XK_g, XK.XK_Control_L)
    while time.monotonic() < deadline and other_windows(dpy, program, main):
        time.sleep(0.1)
    check(not other_windows(dpy, program, main), "Ctrl+G closes the ride charts")
    # Without a window manager the charts lay over the main window, which paints the uncovered part anew.
    while time.monotonic() < deadline and not Shot(main).where(START_TEXT):
        time.sleep(0.1)


def wait_for_ride_end(dpy, main):
    """Until two screenshots a moment apart show the carts standing."""
    deadline = time.monotonic() + RIDE_TIMEOUT
    previous = None
    while time.monotonic() < deadline:
        time.sleep(SHOT_GAP)
        carts = Shot(main).where(CART)
        if carts and carts == previous:
            return
        previous = carts
    raise Failure("the ride did not end within %d s" % RIDE_TIMEOUT)


def is_band(colour):
    """The G-force warning band: translucent yellow over white."""
    r, g, b = colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF
    return r > 235 and g > 235 and 110 <= b <= 180


def is_grey(colour):
    r, g, b = colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF
    return r == g == b and 150 <= r <= 245


def check_charts_follow_size(shot, name):
    """The band spans the G-force plot's area: the velocity line lies within its columns and reaches
    near its end (the ride ends close to the last round time), and a grid line stands in its last
    quarter. Lines stretched past a grid and band left behind at an earlier size fail."""
    band = [i % shot.width for i, p in enumerate(shot.pixels) if is_band(p)]
    check(len(band) > 100, "%s: the G-force band is drawn" % name)
    left, right = min(band), max(band)
    check(right >= shot.width // 2, "%s: the plots widened with the window (band to x=%d of %d)"
          % (name, right, shot.width))
    velocity = [x for x, _ in shot.where(VELOCITY_LINE)]
    check(velocity and left - 1 <= min(velocity) and max(velocity) <= right + 1,
          "%s: the velocity line stays within the plot area (x %d..%d, area %d..%d)"
          % (name, min(velocity), max(velocity), left, right))
    check(max(velocity) >= left + 0.75 * (right - left),
          "%s: the velocity line runs across the plot (to x=%d)" % (name, max(velocity)))
    counts = [0] * shot.width
    for i, p in enumerate(shot.pixels):
        if is_grey(p):
            counts[i % shot.width] += 1
    grid = [x for x in range(left, right + 2) if counts[x] >= shot.height // 4]
    check(any(x >= left + 0.75 * (right - left) for x in grid),
          "%s: a grid line stands in the last quarter of the time axis (grid at %s)" % (name, grid))


def check_charts_resized(dpy, program, main, shots):
    """Over the finished ride, the charts resized to other sizes draw their lines, grid and band to
    the new size, and moving the mouse over a plot shows the readout without changing the size."""
    wait_for_ride_end(dpy, main)
    print("ok: the ride came to its end")
    charts, _, deadline = open_charts(dpy, program, main)
    for width, height in CHARTS_SIZES:
        name = "charts at %d x %d" % (width, height)
        # The pointer off the charts, so that no readout covers the plots.
        xtest.fake_input(dpy, X.MotionNotify, x=dpy.screen().width_in_pixels - 1,
                         y=dpy.screen().height_in_pixels - 1)
        charts.configure(x=0, y=0, width=width, height=height)
        dpy.sync()
        time.sleep(1.0)
        shot = Shot(charts)
        shot.save_png(os.path.join(shots, "charts-%dx%d.png" % (width, height)))
        check((shot.width, shot.height) == (width, height), "the charts were resized to %d x %d" % (width, height))
        check_charts_follow_size(shot, name)
        origin = charts.translate_coords(dpy.screen().root, 0, 0)
        xtest.fake_input(dpy, X.MotionNotify, x=width // 3 - origin.x, y=height // 5 - origin.y)
        dpy.sync()
        time.sleep(0.5)
        hovered = Shot(charts)
        hovered.save_png(os.path.join(shots, "charts-%dx%d-readout.png" % (width, height)))
        check((hovered.width, hovered.height) == (width, height),
              "%s: the readout leaves the window's size alone (%d x %d)" % (name, hovered.width, hovered.height))
    close_charts(dpy, program, main, charts, time.monotonic() + CHARTS_TIMEOUT)


def close_and_answer_no(dpy, program, main):
    send_delete(dpy, main)
    print("ok: asked the window to close")
    deadline = time.monotonic() + DIALOG_TIMEOUT
    while program.poll() is None and time.monotonic() < deadline:
        if answer_no(dpy, program, main, "the program asks before closing"):
            break
        time.sleep(0.1)
    try:
        status = program.wait(timeout=EXIT_TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end within %d s of closing" % EXIT_TIMEOUT)
    check(status == 0, "the program ended with status 0 (it was %d)" % status)


def stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def main():
    binary, shots = os.path.abspath(sys.argv[1]), sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, terminate)
    xvfb = program = dpy = None
    log = open(os.path.join(shots, "e2e.log"), "w")
    runtime = tempfile.TemporaryDirectory()
    config = tempfile.TemporaryDirectory()
    try:
        xvfb, name = start_xvfb(log)
        print("ok: Xvfb on display", name)
        env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8", LANG="C.UTF-8",
                   XDG_RUNTIME_DIR=runtime.name, XDG_CONFIG_HOME=config.name)
        program = subprocess.Popen([binary], cwd=runtime.name, env=env, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=log)
        dpy = display.Display(name)
        check(dpy.has_extension("XTEST"), "the X server has XTEST")
        main_window = wait_for_ride(dpy, program)
        print("ok: the first ride is running")
        first = Shot(main_window)
        time.sleep(SHOT_GAP)
        second = Shot(main_window)
        first.save_png(os.path.join(shots, "first.png"))
        second.save_png(os.path.join(shots, "second.png"))
        carts_before = check_view(first, "first shot")
        carts_after = check_view(second, "second shot")
        (x0, y0), (x1, y1) = centroid(carts_before), centroid(carts_after)
        moved = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
        check(moved >= 1, "the carts moved %.1f pixels between the shots" % moved)
        check_charts(dpy, program, main_window, shots)
        check_ride_shortcuts(dpy, main_window)
        check_charts_resized(dpy, program, main_window, shots)
        check_design_box(dpy, main_window, shots)
        check_shrunk(dpy, program, main_window, shots)
        close_and_answer_no(dpy, program, main_window)
        print("e2e: 1 passed, 0 failed")
        return 0
    except Failure as failure:
        print("FAILED:", failure, "(screenshots and the program's output in %s)" % shots)
        print("e2e: 0 passed, 1 failed")
        return 1
    finally:
        if dpy is not None:
            try:
                dpy.close()
            except Exception:
                pass  # the server may be gone already
        stop(program)
        stop(xvfb)
        log.close()
        runtime.cleanup()
        config.cleanup()


if __name__ == "__main__":
    sys.exit(main())
