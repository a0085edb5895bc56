#!/usr/bin/env python3
"""Writes the device protocol's .proto files from the schema tables beside this script.

Each table (*.schema) names its output folder and lists messages in an indented,
proto-like form; see README.md here. The generator adds the file boilerplate and the
imports, so every file follows the same conventions.

  protogen.py            write the .proto files
  protogen.py --check    exit 1 if any committed .proto file differs from the tables
  --allow-unknown        while a schema is half written: warn about (not stop at) field types
                         that no table defines yet
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
LIB = HERE.parent
SCALARS = {"double", "float", "int32", "int64", "uint32", "uint64", "sint32", "sint64",
           "fixed32", "fixed64", "sfixed32", "sfixed64", "bool", "string", "bytes"}


class Node:
    def __init__(self, kind, name, indent):
        self.kind, self.name, self.indent = kind, name, indent
        self.children = []   # nested Nodes (message, enum, oneof) and field tuples


def parse_table(path):
    folder = None
    tops = []
    stack = []
    for lineno, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        indent = len(line) - len(line.lstrip(" "))
        text = line.strip()
        where = f"{path.name}:{lineno}"
        if indent == 0 and text.startswith("folder "):
            folder = text.split()[1]
            continue
        while stack and stack[-1].indent >= indent:
            stack.pop()
        m = re.fullmatch(r"(message|enum|oneof) (\w+)", text)
        if m:
            node = Node(m.group(1), m.group(2), indent)
            if stack:
                stack[-1].children.append(node)
            elif m.group(1) == "message":
                if folder is None:
                    sys.exit(f"{where}: 'folder' must come before the first message")
                node.folder = folder
                tops.append(node)
            else:
                sys.exit(f"{where}: only messages stand at the top level")
            stack.append(node)
            continue
        if not stack:
            sys.exit(f"{where}: field outside a message: {text}")
        parent = stack[-1]
        m = re.fullmatch(r"imports (.+)", text)
        if m and parent.kind == "message" and len(stack) == 1:
            # The file's import order, where it is not the order of first use.
            names = m.group(1).split()
            before = getattr(parent, "import_order", None)
            if "sorted" in names and (names != ["sorted"] or before) or before == "sorted":
                sys.exit(f"{where}: 'imports sorted' stands alone")
            parent.import_order = "sorted" if names == ["sorted"] else (before or []) + names
            parent.import_where = where
            continue
        if parent.kind == "enum":
            m = re.fullmatch(r"(\w+) = (-?\d+)", text)
        else:
            m = re.fullmatch(r"((?:repeated )?[\w.]+|map<\w+, ?[\w.]+>) (\w+) = (\d+)", text)
        if not m:
            sys.exit(f"{where}: cannot read '{text}'")
        parent.children.append(m.groups())
    return tops


def field_types(node):
    for child in node.children:
        if isinstance(child, Node):
            yield from field_types(child)
        elif len(child) == 3:
            ftype = child[0].replace("repeated ", "")
            m = re.fullmatch(r"map<\w+, ?([\w.]+)>", ftype)
            yield m.group(1) if m else ftype


def local_names(node):
    names = set()
    for child in node.children:
        if isinstance(child, Node) and child.kind in ("message", "enum"):
            names.add(child.name)
            names |= local_names(child)
    return names


def render_body(node, depth):
    pad = "  " * depth
    out = []
    for child in node.children:
        if isinstance(child, Node):
            out.append(f"{pad}{child.kind} {child.name} {{")
            out.extend(render_body(child, depth + 1))
            out.append(f"{pad}}}")
        elif len(child) == 2:
            out.append(f"{pad}{child[0]} = {child[1]};")
        else:
            ftype = re.sub(r"map<(\w+), ?([\w.]+)>", r"map<\1, \2>", child[0])
            out.append(f"{pad}{ftype} {child[1]} = {child[2]};")
    return out


def render(top, all_tops, allow_unknown):
    local = local_names(top)
    imports = []
    for ftype in field_types(top):
        if ftype in SCALARS or ftype in local:
            continue
        head = ftype.split(".")[0]
        if head not in all_tops:
            if not allow_unknown:
                sys.exit(f"message {top.name}: unknown type {ftype}")
            print(f"warning: message {top.name}: unknown type {ftype}", file=sys.stderr)
            continue
        if head != top.name and head not in imports:
            imports.append(head)
    order = getattr(top, "import_order", None)
    if order == "sorted":
        imports.sort()
    elif order is not None:
        where = top.import_where
        if len(set(order)) != len(order):
            sys.exit(f"{where}: message {top.name}: an import is listed twice")
        if set(order) != set(imports):
            missing = sorted(set(imports) - set(order))
            extra = sorted(set(order) - set(imports))
            sys.exit(f"{where}: message {top.name}: the import list must name exactly the messages "
                     f"the file uses; missing {missing}, not used {extra}")
        imports = list(order)
    lines = ['syntax = "proto3";', ""]
    if imports:
        lines += [f'import "{name}.proto";' for name in imports] + [""]
    lines.append(f"message {top.name} {{")
    lines += render_body(top, 1)
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    allow_unknown = "--allow-unknown" in sys.argv[1:]
    tops = {}
    for table in sorted(HERE.glob("*.schema")):
        for top in parse_table(table):
            if top.name in tops:
                sys.exit(f"{table.name}: message {top.name} is defined twice")
            tops[top.name] = top
    wanted = {LIB / t.folder / f"{t.name}.proto": render(t, tops, allow_unknown) for t in tops.values()}
    stale = [p for p in (LIB / f for f in {t.folder for t in tops.values()})
             for p in sorted(p.glob("*.proto")) if p not in wanted] if tops else []
    differ = [p for p, text in wanted.items() if not p.exists() or p.read_text() != text]
    if check:
        for p in differ + stale:
            print(f"out of date: {p.relative_to(LIB)}")
        return 1 if differ or stale else 0
    for p in stale:
        p.unlink()
    for p in differ:
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(wanted[p])
    print(f"{len(wanted)} files, {len(differ)} written, {len(stale)} removed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
