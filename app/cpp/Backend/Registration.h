#pragma once

class QStringList;

// The start-up registrations that make the application's value types and classes known to Qt
// and the QML engine. Both run once, on the GUI thread, before any root object and before the
// QML engine exist; a second call changes nothing.

// Every value type that crosses a queued connection or reaches QML, under the names the signal
// signatures spell.
void registerMetaTypes();

// The QML modules ("Velmar.<name>", version 1.0) and their types. The touch layouts' input panel
// stand-in is registered by the program entry itself (registerInputPanelMock).
void registerQmlTypes();

// "InputPanelMock" in "Velmar.InputPanel": only with the touch-input set-up.
void registerInputPanelMock();

// Every QML registration made so far in this process, in the order it was made, one line each:
// "<module> <kind> <type name>" (the kinds are listed in Core/QmlRegistrar.h). It exists for a
// start-up check and for the tests, which compare the sequence with the one the screens were
// written against. With the touch-input set-up the input panel's line comes first. GUI thread only.
const QStringList& qmlRegistrations();
