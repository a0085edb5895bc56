#!/usr/bin/env python3
"""Cases for cmgen.py on a small area of its own: what a row expands to, the refusals of rows that
are not regular, and the check of committed output."""

import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cmgen  # noqa: E402

INTERFACES = """
class IThingsManager {
public:
    virtual ~IThingsManager() = default;
    virtual void renameThing(unsigned int slot, const QString& name) = 0;
    virtual void setLevel(float level) = 0;
    virtual void setLevel(int level) = 0;
    virtual bool isBusy() const = 0;
    virtual QMetaObject::Connection subscribeThingRenamed(
        QObject* receiver, std::function<void(unsigned int, QString)> callback) = 0;
};

class Combined : public IThingsManager {};

class IKnobs {
public:
    virtual QMetaObject::Connection subscribeKnobTurned(QObject* receiver,
                                                        std::function<void(int)> callback) = 0;
};
"""

MANAGER_HEADER = """
class ConnectionManager {
public:
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerThings.table.
    // End of the lines cmgen.py writes from ConnectionManagerThings.table.

Q_SIGNALS:
    void thingRenamed(uint slot, QString name);
    void knobTurned(int angle);

private:
    // cmgen.py writes the lines from here to the end mark from the tables' relays.
    // End of the lines cmgen.py writes from the tables' relays.
};
"""

AREA_HEADER = """
class ConnectionManagerThings {
public:
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerThings.table.
    stale line
    // End of the lines cmgen.py writes from ConnectionManagerThings.table.
};
"""

TABLE = """
implementer ConnectionManagerThings
interface IThingsManager
renameThing            things.renameThing
subscribeThingRenamed  things.thingRenamed  thingRenamed
implementer ConnectionManager
interface IKnobs
subscribeKnobTurned    frontPanel.knobTurned  knobTurned
"""


class Area:
    """A folder with the interface header, the manager's header, one area header and its table."""

    def __init__(self, table):
        self.folder = tempfile.TemporaryDirectory()
        here = pathlib.Path(self.folder.name)
        (here / "ManagerInterfaces.h").write_text(INTERFACES)
        (here / "ConnectionManager.h").write_text(MANAGER_HEADER)
        (here / "ConnectionManagerThings.h").write_text(AREA_HEADER)
        (here / "ConnectionManagerThings.table").write_text(table)
        self.saved = (cmgen.HERE, cmgen.INTERFACES, cmgen.MANAGER_HEADER)
        cmgen.HERE, cmgen.INTERFACES = here, here / "ManagerInterfaces.h"
        cmgen.MANAGER_HEADER = here / "ConnectionManager.h"
        self.here = here

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        cmgen.HERE, cmgen.INTERFACES, cmgen.MANAGER_HEADER = self.saved
        self.folder.cleanup()

    def outputs(self):
        return {path.name: text for path, text in cmgen.outputs().items()}


def refusal(table):
    with Area(table) as area, unittest.TestCase().assertRaises(SystemExit) as raised:
        area.outputs()
    return str(raised.exception.code)


class Expansion(unittest.TestCase):
    def test_rows_expand_to_definitions_overrides_and_relays(self):
        with Area(TABLE) as area:
            files = area.outputs()
        source = files["ConnectionManagerThingsTable.inc"]
        self.assertIn(
            "void ConnectionManagerThings::renameThing(unsigned int slot, const QString& name) {\n"
            "    manager().request(&vlx::BrevikStomp::thingsInterface, &vlx::ThingsInterface::renameThing, slot,"
            " name.toStdString());\n}", source)
        self.assertIn("    return subscribe(&ConnectionManager::knobTurned, receiver, std::move(callback));", source)
        self.assertIn("void ConnectionManager::relayThingsNotifications(std::uint64_t generation) {\n"
                      "    relay(generation, stomp_->thingsInterface.thingRenamed, &ConnectionManager::thingRenamed);\n}",
                      source)
        self.assertIn("    relay(generation, frontPanel_->knobTurned, &ConnectionManager::knobTurned);", source)
        header = files["ConnectionManagerThings.h"]
        self.assertNotIn("stale line", header)
        self.assertIn("    // IThingsManager\n    void renameThing(unsigned int slot, const QString& name) override;\n",
                      header)
        self.assertNotIn("subscribeKnobTurned", header)
        self.assertIn("    QMetaObject::Connection subscribeKnobTurned(QObject* receiver, std::function<void(int)> callback)"
                      " override;", files["ConnectionManager.h"])
        self.assertIn("relayTabledPanelNotifications(std::uint64_t generation) { relayThingsPanelNotifications(generation); }",
                      files["ConnectionManager.h"])

    def test_check_mode_reports_a_stale_output(self):
        with Area(TABLE) as area:
            for path, text in cmgen.outputs().items():
                path.write_text(text)
            sys.argv = ["cmgen.py", "--check"]
            cmgen.main()
            (area.here / "ConnectionManagerThingsTable.inc").write_text("edited by hand\n")
            with self.assertRaises(SystemExit) as raised:
                cmgen.main()
            self.assertIn("ConnectionManagerThingsTable.inc", str(raised.exception.code))


class Refusals(unittest.TestCase):
    HEAD = "implementer ConnectionManagerThings\ninterface IThingsManager\n"
    CASES = [
        ("an overloaded method", "setLevel things.setLevel", "overloaded"),
        ("a method the interface lacks", "dropThing things.dropThing", "declares no dropThing"),
        ("a query as a request", "isBusy things.isBusy", "returns void and is not const"),
        ("a request without a step", "renameThing things", "is no <area>.<step>"),
        ("a request to the front panel", "renameThing frontPanel.rename", "names an SDK area and step"),
        ("a request given a signal", "renameThing things.renameThing thingRenamed",
         "returns QMetaObject::Connection"),
        ("a signal the manager lacks", "subscribeThingRenamed things.thingRenamed thingMoved",
         "declares no signal thingMoved"),
        ("a signal of other arguments", "subscribeThingRenamed things.thingRenamed knobTurned",
         "takes other arguments"),
        ("another object's signal relayed", "subscribeThingRenamed things.x Adapter::thingRenamed",
         "relayed by no row"),
        ("a relay without a notification", "- - thingRenamed", "a relay row is"),
        ("a row of four words", "renameThing things.renameThing a b", "a row is"),
    ]

    def test_rows_that_are_not_regular_are_refused_by_name(self):
        for name, row, message in self.CASES:
            with self.subTest(name):
                self.assertIn(message, refusal(self.HEAD + row + "\n"))

    def test_sections_name_what_exists(self):
        self.assertIn("names a class", refusal("implementer Missing\n"))
        self.assertIn("names an interface", refusal("implementer ConnectionManagerThings\ninterface IMissing\n"))
        self.assertIn("follows 'implementer' and 'interface'", refusal("renameThing things.renameThing\n"))


class SignalRuns(unittest.TestCase):
    """The manager's own signals declared from the rows, in the marked runs of its header."""

    TABLE = """
implementer ConnectionManagerThings
interface IThingsManager
subscribeThingRenamed  things.thingRenamed    thingRenamed(slot, QString name)
implementer ConnectionManager
interface IKnobs
subscribeKnobTurned    frontPanel.knobTurned  knobTurned(angle)
"""
    BEGIN = ("    // cmgen.py writes the lines from here to the end mark from ConnectionManagerThings.table's"
             " signals from {}.\n")
    END = "    // End of the lines cmgen.py writes from ConnectionManagerThings.table's signals from {}.\n"

    def header(self, signals):
        top, _, rest = MANAGER_HEADER.partition("Q_SIGNALS:\n")
        return top + "Q_SIGNALS:\n" + signals + rest[rest.index("\nprivate:"):]

    def runs(self, *firsts, between="    void handWritten();\n"):
        return between.join(self.BEGIN.format(first) + "    stale line\n" + self.END.format(first) for first in firsts)

    def outputs(self, signals, table=TABLE):
        with Area(table) as area:
            (area.here / "ConnectionManager.h").write_text(self.header(signals))
            return area.outputs()

    def refusal(self, signals, table=TABLE):
        with self.assertRaises(SystemExit) as raised:
            self.outputs(signals, table)
        return str(raised.exception.code)

    def test_each_run_holds_its_signals_in_table_order_with_the_rows_names(self):
        header = self.outputs(self.runs("thingRenamed", "knobTurned"))["ConnectionManager.h"]
        self.assertNotIn("stale line", header)
        self.assertIn(self.BEGIN.format("thingRenamed") + "    void thingRenamed(uint slot, QString name);\n"
                      + self.END.format("thingRenamed") + "    void handWritten();\n"
                      + self.BEGIN.format("knobTurned") + "    void knobTurned(int angle);\n"
                      + self.END.format("knobTurned"), header)
        # One run takes the table's signals up to its end; a row without names leaves them out.
        table = self.TABLE.replace("knobTurned(angle)", "knobTurned")
        header = self.outputs(self.runs("thingRenamed"), table)["ConnectionManager.h"]
        self.assertIn("    void thingRenamed(uint slot, QString name);\n    void knobTurned(int);\n"
                      + self.END.format("thingRenamed"), header)

    def test_check_mode_reports_a_signal_line_edited_by_hand(self):
        with Area(self.TABLE) as area:
            (area.here / "ConnectionManager.h").write_text(self.header(self.runs("thingRenamed", "knobTurned")))
            for path, text in cmgen.outputs().items():
                path.write_text(text)
            sys.argv = ["cmgen.py", "--check"]
            cmgen.main()
            header = area.here / "ConnectionManager.h"
            header.write_text(header.read_text().replace("knobTurned(int angle)", "knobTurned(int degrees)"))
            with self.assertRaises(SystemExit) as raised:
                cmgen.main()
            self.assertIn("ConnectionManager.h", str(raised.exception.code))

    def test_runs_and_rows_that_do_not_agree_are_refused_by_name(self):
        cases = [
            ("a run that skips the table's first signal", self.runs("knobTurned"), self.TABLE,
             "follow its rows, the first from thingRenamed"),
            ("runs out of the table's order", self.runs("knobTurned", "thingRenamed"), self.TABLE, "follow its rows"),
            ("a run from a signal no row subscribes", self.runs("thingRenamed", "knobPressed"), self.TABLE,
             "starts with knobPressed, which no row of it subscribes"),
            ("a run of no table", self.runs("thingRenamed").replace("Things.table", "Gone.table"), self.TABLE,
             "ConnectionManagerGone.table, which is no table"),
            ("a signal in its run and by hand", self.runs("thingRenamed", between="") + "    void knobTurned(int);\n",
             self.TABLE.replace("knobTurned(angle)", "knobTurned"), "declares knobTurned more than once"),
            ("names other than the callback's arguments", self.runs("thingRenamed"),
             self.TABLE.replace("knobTurned(angle)", "knobTurned(angle, speed)"), "takes other arguments"),
            ("a relay naming arguments", self.runs("thingRenamed"),
             self.TABLE + "- things.thingMoved thingRenamed(slot, name)\n", "a relay row is"),
            ("another object's signal naming arguments", self.runs("thingRenamed"),
             self.TABLE + "subscribeKnobTurned - Adapter::knobTurned(angle)\n", "declared with that object"),
        ]
        for name, signals, table, message in cases:
            with self.subTest(name):
                self.assertIn(message, self.refusal(signals, table))


if __name__ == "__main__":
    unittest.main()
