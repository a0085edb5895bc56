#pragma once

// The QML registrations of the front panel and the parameter panel. Called once at start-up on
// the GUI thread, before the QML engine exists; a second call does nothing.
void registerFrontPanelQmlTypes();
void registerParameterQmlTypes();
