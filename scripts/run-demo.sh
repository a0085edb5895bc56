#!/bin/sh
# Builds the program and starts it with the simulated device ("--demo"). Where the screen files
# are not beside the program, the fixture screens of the application's tests stand in for them;
# without a display the program runs on the offscreen platform. Extra arguments go to the program.
set -e
cd "$(dirname "$0")/.."
. scripts/build-jobs.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target Varnock varnock-fixture-screens
bin=build/default/app/cpp
if [ ! -e "$bin/qml/qml.rcc" ]; then
  cp -R build/default/app/cpp/tests/fixture-screens/. "$bin/"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
fi
exec "$bin/Varnock" --demo "$@"
