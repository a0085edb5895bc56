#!/usr/bin/env python3
"""Writes the connection manager's regular operations from its tables, ConnectionManager*.table
beside this script, and the interface lines of ManagerInterfaces.h.

A table holds one area's operations. Its lines ('#' starts a comment):

  implementer <Class>     the class that implements the rows that follow (ConnectionManager or
                          one of its area bases, declared in <Class>.h)
  interface <IName>       the interface of ManagerInterfaces.h that declares the methods that follow
  <method> <area>.<step>  a request: <method> queues <step> of the SDK area <area>
                          (stomp_-><area>Interface, class vlx::<Area>Interface) with the method's
                          arguments, a const QString& as UTF-8; nothing while no device is connected
  <method> <source> <signal>[(<arguments>)]
                          a subscription: <method> connects its callback, queued, to <signal>.
                          A plain <signal> is the manager's own, declared from the row (below),
                          and <source> (<area>.<notification>, or - when the signal is raised by
                          hand) is the SDK notification relayed to it. <Class>::<signal>
                          is a signal of that member object, with - for <source>.
                          <arguments>, one per argument of the callback, name the signal's
                          arguments; one that the signal spells otherwise than the callback
                          (its type by another name) is written whole, type and name, or its
                          type alone. Without them the signal's arguments go unnamed.
  - <area>.<notification> <signal>
                          a relay alone: to a signal subscribed by hand, or a second notification
                          relayed to a row's signal

<area> frontPanel is the front panel (frontPanel_), relayed when it connects. An operation that
converts its arguments otherwise, calls an overloaded step or keeps state is written by hand
beside its table and is not a row.

Outputs (committed; a CTest fails when they differ from what this script writes):
  ConnectionManager<Area>Table.inc   the rows' definitions and the area's relays, included at the
                                     end of ConnectionManager<Area>.cpp (one unit per area)
  the lines between the marks in the implementers' headers (the overrides) and in
  ConnectionManager.h (the relay steps and the runs of signals)

The manager's signals stand in ConnectionManager.h, where moc reads them, in the order the class's
surface text lists them. A subscription row declares its own signal there: the callback's argument
types (an unsigned int spelled uint, as moc lists it) with the row's names. Those declarations are
written in marked runs, each of one table's signals in its rows' order: a run's begin mark names
its first signal ("... from ConnectionManager<Area>.table's signals from <signal>.") and it goes
on up to the one that begins the table's next run; the table's first run begins with its first
signal. A new row's signal therefore joins the run its row falls in; a
signal placed elsewhere takes a run of its own (its marks, by hand). A signal of a relay alone is
written by hand, as are the signals of a table with no runs; the script checks that each is
declared, once, with as many arguments as its row's callback.

  cmgen.py            write the files
  cmgen.py --check    exit 1 if a committed file differs
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
INTERFACES = HERE / "ManagerInterfaces.h"
MANAGER = "ConnectionManager"
MANAGER_HEADER = HERE / "ConnectionManager.h"
PANEL = "frontPanel"


def fail(text):
    sys.exit(f"cmgen: {text}")


def split_top_level(text, separator=","):
    parts, depth, current = [], 0, ""
    for char in text:
        if char in "<([":
            depth += 1
        elif char in ">)]":
            depth -= 1
        if char == separator and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += char
    if current.strip():
        parts.append(current.strip())
    return parts


class Method:
    def __init__(self, interface, returns, name, params, const):
        self.interface, self.returns, self.name, self.const = interface, returns, name, const
        self.params = []
        for param in split_top_level(params):
            match = re.fullmatch(r"(.*?[\s&*])(\w+)", param)
            if not match:
                fail(f"{interface}::{name}: cannot read the parameter '{param}'")
            self.params.append((match.group(1).strip(), match.group(2)))

    def signature(self, qualifier=""):
        params = ", ".join(f"{kind} {name}" for kind, name in self.params)
        const = " const" if self.const else ""
        return f"{self.returns} {qualifier}{self.name}({params}){const}"

    def callback_arguments(self):
        """The argument types of a subscription's callback."""
        if (len(self.params) != 2 or self.params[0] != ("QObject*", "receiver") or self.params[1][1] != "callback"):
            fail(f"{self.interface}::{self.name}: a subscription takes (QObject* receiver, ... callback)")
        match = re.fullmatch(r"std::function<void\((.*)\)>", self.params[1][0])
        if not match:
            fail(f"{self.interface}::{self.name}: the callback is no std::function<void(...)>")
        return split_top_level(match.group(1))


def read_interfaces():
    text = re.sub(r"//[^\n]*", "", INTERFACES.read_text())
    interfaces = {}
    # A body ends at the first "};" line before the next class (an empty "{};" body has none).
    for match in re.finditer(r"\bclass\s+(\w+)[^{;]*\{((?:(?!\nclass\b).)*?)\n\};", text, re.S):
        name, body = match.group(1), match.group(2)
        methods = {}
        for declaration in body.split(";"):
            declaration = " ".join(declaration.split())
            found = re.fullmatch(r"(?:public:\s*)?virtual\s+(.+?)\s*\b(\w+)\s*\((.*)\)\s*(const)?\s*=\s*0", declaration)
            if not found:
                continue
            method = Method(name, found.group(1), found.group(2), found.group(3), bool(found.group(4)))
            methods.setdefault(method.name, []).append(method)
        interfaces[name] = methods
    return interfaces


# <method> <source> [<signal>[(<arguments>)]], the arguments up to the line's last parenthesis.
ROW = re.compile(r"(\S+) (\S+)(?: ([\w:]+)(?:\((.*)\))?)?")


class Row:
    def __init__(self, table, lineno, implementer, method, source, signal, arguments=None):
        self.table, self.lineno, self.implementer = table, lineno, implementer
        self.method, self.source, self.signal = method, source, signal
        self.arguments = arguments

    def where(self):
        return f"{self.table.path.name}:{self.lineno}"

    def sdk(self):
        """(area, step) of the row's SDK column, or None for '-'."""
        if self.source == "-":
            return None
        area, dot, step = self.source.partition(".")
        if not dot or not area or not step:
            fail(f"{self.where()}: '{self.source}' is no <area>.<step>")
        return area, step

    def owner(self):
        """The class whose signal the row names, or None for the manager's own."""
        owner, sep, _ = self.signal.rpartition("::")
        return owner if sep else None

    def signal_name(self):
        return self.signal.rpartition("::")[2]

    def declares_signal(self):
        """Whether the row's signal is the manager's own and its subscription gives the types."""
        return self.method is not None and self.signal is not None and not self.owner()

    def signal_declaration(self):
        """The row's signal as ConnectionManager.h declares it: the callback's argument types, each
        with the row's name for it; an argument the row writes as more than a name stands as written."""
        kinds = self.method.callback_arguments()
        if self.arguments is None:
            params = kinds
        elif len(self.arguments) != len(kinds):
            fail(f"{self.where()}: {self.signal} takes other arguments than {self.method.name}'s callback")
        else:
            params = [f"{kind} {given}" if re.fullmatch(r"\w+", given) else given
                      for kind, given in zip(kinds, self.arguments)]
        # moc lists an unsigned int as uint; the declaration spells it so too.
        return re.sub(r"\bunsigned int\b", "uint", f"void {self.signal}({', '.join(params)});")


class Table:
    def __init__(self, path, interfaces):
        self.path = path
        self.area = path.stem[len(MANAGER):]
        self.rows = []
        implementer = interface = None
        for lineno, raw in enumerate(path.read_text().splitlines(), 1):
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            where = f"{path.name}:{lineno}"
            if words[0] == "implementer":
                if len(words) != 2 or not (HERE / f"{words[1]}.h").exists():
                    fail(f"{where}: 'implementer <Class>' names a class with its header beside the table")
                implementer = words[1]
                continue
            if words[0] == "interface":
                if len(words) != 2 or words[1] not in interfaces:
                    fail(f"{where}: 'interface <IName>' names an interface of {INTERFACES.name}")
                interface = words[1]
                continue
            row_text = " ".join(raw.split("#", 1)[0].split())
            found = ROW.fullmatch(row_text)
            if not found:
                fail(f"{where}: a row is '<method> <area>.<step>' or '<method> <source> <signal>[(<arguments>)]'")
            words = [found.group(1), found.group(2)] + ([found.group(3)] if found.group(3) else [])
            arguments = None if found.group(4) is None else split_top_level(found.group(4))
            method = None
            if words[0] != "-":
                if implementer is None or interface is None:
                    fail(f"{where}: a method row follows 'implementer' and 'interface'")
                overloads = interfaces[interface].get(words[0])
                if not overloads:
                    fail(f"{where}: {interface} declares no {words[0]}")
                if len(overloads) > 1:
                    fail(f"{where}: {interface}::{words[0]} is overloaded: write it by hand")
                method = overloads[0]
            row = Row(self, lineno, implementer, method, words[1], words[2] if len(words) == 3 else None, arguments)
            self.check(row)
            self.rows.append(row)

    def check(self, row):
        where = row.where()
        if row.method is None:
            if row.signal is None or row.sdk() is None or row.owner() or row.arguments is not None:
                fail(f"{where}: a relay row is '- <area>.<notification> <signal>'")
        elif row.signal is None:
            if row.method.returns != "void" or row.method.const:
                fail(f"{where}: a request returns void and is not const")
            if row.sdk() is None or row.sdk()[0] == PANEL:
                fail(f"{where}: a request names an SDK area and step")
        else:
            if row.method.returns != "QMetaObject::Connection":
                fail(f"{where}: a subscription returns QMetaObject::Connection")
            row.method.callback_arguments()
            if row.owner() and row.sdk() is not None:
                fail(f"{where}: another object's signal is relayed by no row")
            if row.owner() and row.arguments is not None:
                fail(f"{where}: another object's signal is declared with that object")
            if row.declares_signal():
                row.signal_declaration()

    def requests(self):
        return [row for row in self.rows if row.method and row.signal is None]

    def relays(self, panel):
        return [row for row in self.rows if row.sdk() and row.signal and (row.sdk()[0] == PANEL) == panel]

    def relay_step(self, panel):
        return f"relay{self.area}{'Panel' if panel else ''}Notifications"


def cap(name):
    return name[0].upper() + name[1:]


def definition(row):
    method = row.method
    via = "" if row.implementer == MANAGER else "manager()."
    lines = [f"{method.signature(row.implementer + '::')} {{"]
    if row.signal is None:
        area, step = row.sdk()
        args = [f"&vlx::BrevikStomp::{area}Interface", f"&vlx::{cap(area)}Interface::{step}"]
        args += [f"{name}.toStdString()" if kind == "const QString&" else name for kind, name in method.params]
        lines.append(f"    {via}request({', '.join(args)});")
    else:
        owner = row.owner() or MANAGER
        lines.append(f"    return {via}subscribe(&{owner}::{row.signal_name()}, receiver, std::move(callback));")
    lines.append("}")
    return lines


def table_source(table):
    out = [f"// Generated by cmgen.py from {table.path.name} and ManagerInterfaces.h; do not edit.",
           "// clang-format off",
           "//",
           f"// Included at the end of ConnectionManager{table.area}.cpp, after ConnectionManagerPrivate.h and",
           "// <utility>. The requests follow the common contract of ManagerInterfaces.h; the relays are",
           "// bridge rows (see ConnectionManager::relay), subscribed when a device or its front panel",
           "// connects.",
           ""]
    for row in table.rows:
        if row.method:
            out += definition(row) + [""]
    for panel in (False, True):
        relays = table.relays(panel)
        if not relays:
            continue
        holder = "frontPanel_->" if panel else "stomp_->"
        out.append(f"void ConnectionManager::{table.relay_step(panel)}(std::uint64_t generation) {{")
        for row in relays:
            area, notification = row.sdk()
            member = "" if panel else f"{area}Interface."
            out.append(f"    relay(generation, {holder}{member}{notification}, &ConnectionManager::{row.signal});")
        out += ["}", ""]
    return "\n".join(out).rstrip("\n") + "\n"


def marks(key):
    return (f"// cmgen.py writes the lines from here to the end mark from {key}.",
            f"// End of the lines cmgen.py writes from {key}.")


def overrides(table, implementer):
    lines, interface = [], None
    for row in table.rows:
        if row.method is None or row.implementer != implementer:
            continue
        if row.method.interface != interface:
            interface = row.method.interface
            lines.append(f"// {interface}")
        lines.append(f"{row.method.signature()} override;")
    return lines


def signals_key(table_name, first):
    return f"{table_name}'s signals from {first}"


def run_begin_mark():
    """A begin mark of a run of signals: (table file name, the run's first signal)."""
    return re.compile(re.escape(marks(signals_key("@table", "@first"))[0])
                      .replace("@table", r"(\S+\.table)").replace("@first", r"(\w+)"))


def signal_runs(tables, text):
    """The lines of each marked run of the tables' signals in ConnectionManager.h: key -> lines.

    A run's begin mark names the signal it starts with; it holds the table's signals, in table
    order, up to the one that starts the table's next run. A table's first run starts with its
    first signal. A table without runs leaves its signals to be written by hand."""
    starts = {}
    for match in run_begin_mark().finditer(text):
        starts.setdefault(match.group(1), []).append(match.group(2))
    runs = {}
    for table in tables:
        declared = {}
        for row in table.rows:
            if row.declares_signal():
                line = row.signal_declaration()
                if declared.setdefault(row.signal, line) != line:
                    fail(f"{row.where()}: {row.signal} is declared otherwise by an earlier row")
        names = list(declared)
        firsts = starts.pop(table.path.name, [])
        for first in firsts:
            if first not in declared:
                fail(f"{MANAGER_HEADER.name}: a run of {table.path.name}'s signals starts with {first}, "
                     f"which no row of it subscribes")
        at = [names.index(first) for first in firsts]
        if at and (at[0] != 0 or at != sorted(set(at))):
            fail(f"{MANAGER_HEADER.name}: the runs of {table.path.name}'s signals follow its rows, "
                 f"the first from {names[0]}")
        for begin, end, first in zip(at, at[1:] + [len(names)], firsts):
            runs[signals_key(table.path.name, first)] = [declared[name] for name in names[begin:end]]
    for name in starts:
        fail(f"{MANAGER_HEADER.name}: signals marked from {name}, which is no table")
    return runs


def declared_signals(text):
    """The manager's signals as written in ConnectionManager.h: name -> argument counts, one per
    declaration."""
    section = re.search(r"\nQ_SIGNALS:\n(.*?)\n(?:public|protected|private)\b", text, re.S)
    if not section:
        fail(f"{MANAGER_HEADER.name} has no Q_SIGNALS section")
    found = {}
    for match in re.finditer(r"\bvoid\s+(\w+)\((.*?)\);", section.group(1), re.S):
        found.setdefault(match.group(1), []).append(len(split_top_level(match.group(2))))
    return found


def check_signals(tables, text, written):
    """Every row's own signal is declared once in ConnectionManager.h, where moc sees it and the
    class's surface text lists it in its place: in a run of its table (`written`), or by hand with
    as many arguments as the callback (a relay's signal, a table without runs)."""
    found = declared_signals(text)
    for table in tables:
        for row in table.rows:
            if row.signal is None or row.owner():
                continue
            if row.signal not in found:
                fail(f"{row.where()}: ConnectionManager.h declares no signal {row.signal}")
            if len(found[row.signal]) > 1:
                fail(f"{row.where()}: ConnectionManager.h declares {row.signal} more than once")
            if row.signal in written:
                continue
            if row.method and len(row.method.callback_arguments()) not in found[row.signal]:
                fail(f"{row.where()}: {row.signal} takes other arguments than {row.method.name}'s callback")


def relay_steps(tables):
    steps = [table.relay_step(panel) for panel in (False, True) for table in tables if table.relays(panel)]
    lines = [f"void {step}(std::uint64_t generation);" for step in steps]
    for panel, name in ((False, "relayTabledNotifications"), (True, "relayTabledPanelNotifications")):
        calls = " ".join(f"{table.relay_step(panel)}(generation);" for table in tables if table.relays(panel))
        lines.append(f"void {name}(std::uint64_t generation) {{ {calls} }}" if calls
                     else f"void {name}(std::uint64_t /*generation*/) {{}}")
    return lines


def fill(text, key, lines, path):
    begin, end = marks(key)
    pattern = re.compile(rf"^([ \t]*){re.escape(begin)}\n(.*?)^[ \t]*{re.escape(end)}$", re.S | re.M)
    match = pattern.search(text)
    if not match:
        fail(f"{path.name} has no marks for {key}")
    indent = match.group(1)
    body = "".join(f"{indent}{line}\n" for line in lines)
    return text[:match.start(2)] + body + text[match.end(2):]


def outputs():
    interfaces = read_interfaces()
    tables = [Table(path, interfaces) for path in sorted(HERE.glob(f"{MANAGER}*.table"))]
    files = {}
    for table in tables:
        files[HERE / f"{MANAGER}{table.area}Table.inc"] = table_source(table)
    headers = {}
    for table in tables:
        for implementer in sorted({row.implementer for row in table.rows if row.method}):
            headers.setdefault(implementer, []).append(table)

    def edit(path, key, lines):
        text = files.get(path, path.read_text())
        files[path] = fill(text, key, lines, path)

    for implementer, owned in headers.items():
        for table in owned:
            edit(HERE / f"{implementer}.h", table.path.name, overrides(table, implementer))
    written = set()
    for key, lines in signal_runs(tables, files.get(MANAGER_HEADER, MANAGER_HEADER.read_text())).items():
        edit(MANAGER_HEADER, key, lines)
        written.update(re.match(r"void (\w+)", line).group(1) for line in lines)
    edit(MANAGER_HEADER, "the tables' relays", relay_steps(tables))
    check_signals(tables, files[MANAGER_HEADER], written)
    return files


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        fail("usage: cmgen.py [--check]")
    files = outputs()
    stale = [path.name for path in HERE.glob(f"{MANAGER}*Table.inc") if path not in files]
    for path, text in files.items():
        if path.exists() and path.read_text() == text:
            continue
        if check:
            stale.append(path.name)
        else:
            path.write_text(text)
            print(f"wrote {path.relative_to(HERE)}")
    if stale:
        fail(f"differs from the tables (run cmgen.py): {', '.join(stale)}")


if __name__ == "__main__":
    main()
