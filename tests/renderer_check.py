"""What the checks of the renderer's files share: the command line they are run with
(PATH/TO/goldspiral-render WORKDIR [--sanitized]), the failures they gather, and running the
renderer and the readers beside it."""
import os, subprocess, sys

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
