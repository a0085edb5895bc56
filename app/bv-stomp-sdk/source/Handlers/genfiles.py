"""What settingsgen.py and requestgen.py share: the builder generator's schema reading, and
writing or checking the committed files they generate."""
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


def clang_format(path, text):
    exe = shutil.which("clang-format")
    if not exe:
        return text
    style = HERE.parents[3] / ".clang-format"
    result = subprocess.run([exe, f"--style=file:{style}", f"--assume-filename={path.stem}.cpp"], input=text,
                            capture_output=True, text=True, check=True)
    return result.stdout


def write_or_check(wanted, check):
    """`wanted` maps each output path to its text. With `check`, prints the committed files that
    differ and returns 1 if any does; else writes the files that differ, formatted, and returns
    how many it wrote."""
    if check:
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
    return len(differ)
