"""What settingsgen.py and requestgen.py share: the builder generator's schema reading, the
interface request that queues a handler step, and writing or checking the committed files."""
import importlib.util
import pathlib
import re
import shutil
import subprocess

HERE = pathlib.Path(__file__).resolve().parent


def load_buildergen():
    module_spec = importlib.util.spec_from_file_location("buildergen", HERE.parent / "Builders" / "buildergen.py")
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    return module


def cap(name):
    return name[0].upper() + name[1:]


def queued_request(interface, name, params, step, arguments=""):
    """An interface request that queues a handler step: `step` is the step's member pointer,
    `arguments` what follows it in the queueCall, each argument after a comma."""
    return [f"void {interface}::{name}({params}) {{",
            f"    queueCall(*taskQueue_, handler_, {step}{arguments});",
            "}", ""]


def clang_format(path, text):
    exe = shutil.which("clang-format")
    if not exe:
        return text
    style = HERE.parents[3] / ".clang-format"
    result = subprocess.run([exe, f"--style=file:{style}", f"--assume-filename={path.stem}.cpp"], input=text,
                            capture_output=True, text=True, check=True)
    return result.stdout


def run(wanted, summary, argv):
    """The generators' command line. `wanted` maps each output path to its text. With --check in
    `argv`, prints the committed files that differ and returns 1 if any does; else writes the
    files that differ, formatted, prints `summary` and how many files it wrote, and returns 0."""
    if "--check" in argv:
        # Compared with blanks removed, as buildergen.py does: formatting is the formatter's.
        squash = lambda s: re.sub(r"\s+", "", s)
        differ = [p for p, text in wanted.items() if not p.exists() or squash(p.read_text()) != squash(text)]
        for p in differ:
            print(f"out of date: {p.name}")
        return 1 if differ else 0
    wanted = {p: clang_format(p, t) for p, t in wanted.items()}
    differ = [p for p, text in wanted.items() if not p.exists() or p.read_text() != text]
    for p in differ:
        p.write_text(wanted[p])
    print(f"{summary}; {len(differ)} files written")
    return 0
