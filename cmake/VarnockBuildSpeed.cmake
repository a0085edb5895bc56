# Compile-time measures that change no output: unity builds of the model units, and precompiled
# headers for the two test executables and the two generated message libraries whose units spend
# most of their time in the same third-party headers. Included once from the top CMakeLists.txt, after every library has been
# added. VARNOCK_UNITY_BUILD=OFF compiles every unit on its own again and
# VARNOCK_PRECOMPILE_HEADERS=OFF drops the precompiled headers (each a check that every unit still
# includes what it uses, and the way to measure what the two measures save).

option(VARNOCK_UNITY_BUILD "Compile the model units and their twins in batches (unity build)" ON)
option(VARNOCK_PRECOMPILE_HEADERS "Precompile the common headers of the two largest test executables" ON)

# The model units (dsp4-acd, one generated source per model family, each over the same unit
# and registry headers) and their recording twins: compiled in batches of eight, a family costs
# its own code instead of those headers again, and the batches still keep every job of a
# sanitizer build's memory pool busy. The generator writes file-local names only where they are
# unique to the family (its shared helpers live in ModelDefinition.h), so a family added to the
# catalogue joins a batch without a change here. A hand-written source of dsp4-acd whose
# file-local names (anonymous namespace, `static`) clash with another source's breaks its batch
# with "redefinition of '{anonymous}::...'" in a Unity/unity_N_cxx.cxx: rename the name, or keep
# the file out with
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The algorithm libraries stay unit by unit: over half their sources share file-local names
# (kPi, kTag, kSource, ...), which batches would turn into clashes.
if(VARNOCK_UNITY_BUILD)
  foreach(target dsp4-acd dsp4-acd-twins)
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
  endforeach()
endif()

# The application's tests (Qt, its test library and GoogleTest in nearly every unit) and the
# SDK's (the protocol's whole generated envelope, Boost.Signals2 and GoogleTest in every unit).
# Only headers that every unit of the target may see are precompiled: the standard library's,
# third-party ones and the generated envelope, none of our own headers with macros or state.
if(VARNOCK_PRECOMPILE_HEADERS AND TARGET varnock-app-tests)
  target_precompile_headers(varnock-app-tests PRIVATE
    <functional> <map> <memory> <string> <vector>
    <gtest/gtest.h>
    <QAbstractItemModelTester> <QCoreApplication> <QObject> <QSignalSpy> <QString> <QVariant>)
endif()
if(VARNOCK_PRECOMPILE_HEADERS AND TARGET bv-stomp-sdk-tests)
  target_precompile_headers(bv-stomp-sdk-tests PRIVATE
    <functional> <map> <memory> <string> <vector>
    <gtest/gtest.h>
    <boost/signals2/connection.hpp> <boost/signals2/signal.hpp>
    [["VelmarMessageBVS.pb.h"]])
endif()

# The protocol's generated messages (about 400 sources of a few hundred lines each): the protobuf
# headers every one of them includes, parsed once (about 1.1 s a source without, 0.3 s with).
if(VARNOCK_PRECOMPILE_HEADERS)
  foreach(target bvs_front_panel_messages bvs_main_messages)
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE
        <google/protobuf/io/coded_stream.h> <google/protobuf/extension_set.h>
        <google/protobuf/wire_format_lite.h> <google/protobuf/descriptor.h>
        <google/protobuf/generated_message_reflection.h> <google/protobuf/reflection_ops.h>
        <google/protobuf/wire_format.h> <google/protobuf/generated_message_util.h>
        <google/protobuf/message.h> <google/protobuf/repeated_field.h> <google/protobuf/arena.h>)
    endif()
  endforeach()
endif()

# ccache caches a unit compiled against a precompiled header only when told that the header's
# macros and time stamps may be trusted (the header is rebuilt whenever what it includes changes).
if(VARNOCK_PRECOMPILE_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  foreach(target varnock-app-tests bv-stomp-sdk-tests bvs_front_panel_messages bvs_main_messages)
    if(TARGET ${target})
      set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_CXX_COMPILER_LAUNCHER})
    endif()
  endforeach()
endif()
