"""What the checks of the renderer's files share: the command line they are run with
(PATH/TO/goldspiral-render WORKDIR [--sanitized]), the failures they gather, and running the
renderer and the readers beside it."""
import os, shutil, subprocess, sys, tempfile

render, work = sys.argv[1], sys.argv[2]
sanitized = "--sanitized" in sys.argv[3:]
os.makedirs(work, exist_ok=True)
fails = []


def check(ok, what):
    if not ok: fails.append(what)


def path(name): return os.path.join(work, name)


def run(*args, **kw):
    """The renderer with these arguments, its output and messages as text."""
    return subprocess.run([render, *args], capture_output=True, text=True, **kw)


def tool(*args, text=False):
    """Another program, a reader of what the renderer wrote."""
    return subprocess.run(list(args), capture_output=True, text=text)


def chromium_screenshot(chromium, page, shot, size=800):
    """Headless Chromium's picture of the file page, size x size CSS pixels at one device pixel
    each, written to shot; a profile of its own, thrown away after."""
    profile = tempfile.mkdtemp()
    try:
        subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                        "--disable-background-networking", "--disable-component-update", "--disable-sync",
                        f"--user-data-dir={profile}", "--hide-scrollbars", "--force-device-scale-factor=1",
                        f"--window-size={size},{size}", f"--screenshot={shot}", "file://" + os.path.abspath(page)],
                       capture_output=True, timeout=120)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
