// Found before the system's <google/protobuf/map_field.h> in ThreadSanitizer builds only (the
// top-level CMakeLists.txt puts this folder first on the include path when the flags hold
// -fsanitize=thread).
//
// Under ThreadSanitizer the protobuf header adds two counters to MapFieldBase (keyed on
// __SANITIZE_THREAD__). Debian's libprotobuf is built without them, so code compiled against
// the header with the sanitizer on sees a MapFieldBase eight bytes longer than the library's:
// every map field then reads and writes past the members the library placed, and crashes.
// Hiding the macro while the header is first read gives our code the library's layout. The
// counters are only a race-detection aid of protobuf's own; the sanitizer still sees every
// access to the map.
//
// The macro must stay visible to everything else: libstdc++ derives _GLIBCXX_TSAN from it
// (shared_ptr's release takes its race-detector-friendly path under it), so <cstddef> is
// included first to settle libstdc++'s configuration before the macro is hidden. Nothing else
// the protobuf headers include reads the macro.
#ifndef VARNOCK_TSAN_SHIM_PROTOBUF_MAP_FIELD_H
#define VARNOCK_TSAN_SHIM_PROTOBUF_MAP_FIELD_H

#include <cstddef>

#pragma push_macro("__SANITIZE_THREAD__")
#undef __SANITIZE_THREAD__
#include_next <google/protobuf/map_field.h>
#pragma pop_macro("__SANITIZE_THREAD__")

#endif
