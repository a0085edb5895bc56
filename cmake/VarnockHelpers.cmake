# Shared build conventions: warnings, floating-point rules and one test executable per library.

# Our own code builds clean under -Wall -Wextra, and a warning fails the build in every configuration
# (the clang one included). Generated code does not link this.
add_library(varnock_warnings INTERFACE)
target_compile_options(varnock_warnings INTERFACE -Wall -Wextra -Werror)

# DSP results must be the ones the formulas give: no contraction into fused multiply-adds,
# and never -ffast-math.
add_library(varnock_strict_fp INTERFACE)
target_compile_options(varnock_strict_fp INTERFACE -ffp-contract=off -fno-fast-math)

# The DSP libraries' code runs per sample at audio rate: their optimised builds go to -O3 (more
# inlining, unrolling and loop vectorisation). It changes no result: the rules above still hold,
# so nothing is reassociated or contracted. Linked privately: their tests and callers keep the
# configuration's own level.
add_library(varnock_dsp_speed INTERFACE)
target_compile_options(varnock_dsp_speed INTERFACE $<$<CONFIG:Release,RelWithDebInfo>:-O3>)

macro(varnock_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# Helpers shared by the tests of every library (a private temporary directory, ...).
add_library(varnock_test_support INTERFACE)
target_include_directories(varnock_test_support INTERFACE ${CMAKE_SOURCE_DIR}/testing)

# The test executables of the libraries that run threads (marked THREADED below): the
# ThreadSanitizer preset builds this target alone and runs the tests labelled "threaded". The
# other libraries run no threads of their own, and GCC's ThreadSanitizer cannot run dsp4-math's
# tests at all: it instruments the resolvers of its multi-versioned functions, which the loader
# calls before the sanitizer is set up.
if(VARNOCK_BUILD_TESTS)
  add_custom_target(threaded-tests)
endif()

# varnock_add_tests(<library> SOURCES <files...> [LIBS <extra libs...>] [THREADED]
#                   [DISCOVER_FILTER <GoogleTest filter>])
# Builds one test executable "<library>-tests" from the sources, linked to the library
# (never recompiling its sources), and registers every GoogleTest case with CTest (or those
# DISCOVER_FILTER selects: the caller registers the rest itself). THREADED marks a library whose
# code runs more than one thread: its tests join the ThreadSanitizer run.
function(varnock_add_tests library)
  if(NOT VARNOCK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "THREADED" "DISCOVER_FILTER" "SOURCES;LIBS" ${ARGN})
  set(exe ${library}-tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${library} ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main
                                       varnock_test_support varnock_warnings)
  set(properties ENVIRONMENT "VARNOCK_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}/tmp")
  if(ARG_THREADED)
    list(APPEND properties LABELS threaded)
    add_dependencies(threaded-tests ${exe})
  endif()
  set(filter)
  if(ARG_DISCOVER_FILTER)
    set(filter TEST_FILTER ${ARG_DISCOVER_FILTER})
  endif()
  gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST ${filter} PROPERTIES ${properties})
endfunction()

# varnock_add_benchmark(<name> SOURCES <files...> LIBS <libs...>)
function(varnock_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main varnock_warnings)
endfunction()

# varnock_generate_early(<name> <files...>)
# Under Ninja a command whose outputs a target lists as sources waits for everything that
# target links to be built first: CMake gives the command the dependencies the targets using it
# have in common. A target <name> that only drives the command, depending on nothing, leaves it
# none, so the command runs as soon as its own inputs exist and the target's compiles start as
# soon as the headers of what it links are written, beside the compiles of those libraries.
# Call it in the folder that declares the command, for commands that read only source files.
function(varnock_generate_early name)
  add_custom_target(${name} DEPENDS ${ARGN})
endfunction()

# varnock_protobuf_library(<target> IMPORT_DIRS <dirs...> [LINK <proto libraries...>])
# Compiles every .proto file of the current source folder into a static library. The
# generated code lives in the build tree only. IMPORT_DIRS are further folders on the
# import path (schema folders this one imports from); LINK names their libraries.
function(varnock_protobuf_library target)
  cmake_parse_arguments(ARG "" "" "IMPORT_DIRS;LINK" ${ARGN})
  find_package(Protobuf REQUIRED)
  file(GLOB protos CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.proto)
  if(NOT protos)
    message(STATUS "${target}: no schema files yet")
    return()
  endif()
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/cpp)
  file(MAKE_DIRECTORY ${out_dir})
  set(import_args -I ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(dir IN LISTS ARG_IMPORT_DIRS)
    list(APPEND import_args -I ${dir})
  endforeach()
  set(sources)
  set(headers)
  foreach(proto IN LISTS protos)
    get_filename_component(stem ${proto} NAME_WE)
    list(APPEND sources ${out_dir}/${stem}.pb.cc)
    list(APPEND headers ${out_dir}/${stem}.pb.h)
  endforeach()
  # One compiler run for the whole folder: hundreds of small files compile far faster this way.
  add_custom_command(
    OUTPUT ${sources} ${headers}
    COMMAND protobuf::protoc ${import_args} --cpp_out=${out_dir} ${protos}
    DEPENDS ${protos} protobuf::protoc
    COMMENT "Generating C++ for ${target} (${CMAKE_CURRENT_SOURCE_DIR})"
    VERBATIM)
  varnock_generate_early(${target}-generated ${sources} ${headers})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${out_dir})
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf ${ARG_LINK})
  set_target_properties(${target} PROPERTIES PROTO_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# varnock_modelgen(<what> OUT <dir> OUTPUTS <var> COMMENT <text> [EXTRA_DEPENDS <files...>])
# The model catalogue's generator, `modelgen.py <what>` (units, facades or twins): lists the files
# it writes into <dir> at configure time (a catalogue that does not load stops the configuration;
# a changed family file or generator configures again, since the files are named by the catalogue)
# and declares the command that writes them. <var> receives their paths.
function(varnock_modelgen what)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUT;OUTPUTS;COMMENT" "EXTRA_DEPENDS")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(catalogue ${PROJECT_SOURCE_DIR}/app/bv-stomp-sdk/lib/dsp4-acd/Catalogue)
  file(GLOB families CONFIGURE_DEPENDS ${catalogue}/*/*.json)
  # modelgen.py and the modules it reads (algorithmrecords, layouts, facades, unitsources, twins, catalogue).
  file(GLOB generator CONFIGURE_DEPENDS ${catalogue}/*.py)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${families} ${generator})
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${catalogue}/modelgen.py ${what} --out ${arg_OUT} --list
    OUTPUT_VARIABLE files
    RESULT_VARIABLE listed
    ERROR_VARIABLE error)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "The model catalogue does not load:\n${error}")
  endif()
  string(REPLACE "\n" ";" files "${files}")
  list(FILTER files EXCLUDE REGEX "^$")
  add_custom_command(
    OUTPUT ${files}
    COMMAND ${Python3_EXECUTABLE} ${catalogue}/modelgen.py ${what} --out ${arg_OUT}
    DEPENDS ${families} ${generator} ${arg_EXTRA_DEPENDS}
    COMMENT "${arg_COMMENT}"
    VERBATIM)
  set(${arg_OUTPUTS} ${files} PARENT_SCOPE)
endfunction()

# varnock_add_generator_check(<test name> <script> [args...])
# The tools that derive committed sources by symbolic circuit analysis need sympy, which Debian's
# own interpreter has (python3-sympy, installed by scripts/bootstrap.sh), whichever python3 comes
# first on PATH. Registers `<script> --check [args...]` under that interpreter as a CTest, which
# fails when the committed output drifts from what the tool derives. Besides "tool", the checks
# are labelled "derivation": they read only source files, so scripts/test.sh runs them beside the
# default build (minutes of sympy) instead of after it.
function(varnock_add_generator_check name script)
  if(NOT VARNOCK_BUILD_TESTS)
    return()
  endif()
  if(NOT VARNOCK_SYMPY_PYTHON)
    find_program(VARNOCK_SYMPY_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
    execute_process(COMMAND ${VARNOCK_SYMPY_PYTHON} -c "import sympy"
                    RESULT_VARIABLE sympy_missing OUTPUT_QUIET ERROR_QUIET)
    if(sympy_missing)
      message(FATAL_ERROR "${VARNOCK_SYMPY_PYTHON} cannot import sympy: run scripts/bootstrap.sh")
    endif()
  endif()
  add_test(NAME ${name} COMMAND ${VARNOCK_SYMPY_PYTHON} ${script} --check ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS "tool;derivation")
endfunction()

# varnock_add_tool_test(<test name> COMMAND <command...> [other add_test arguments])
# A check of a tool or of the sources a tool writes (a script, no code of ours compiled): what it
# checks is the same in every configuration, so only the default configuration runs it (label
# "tool", which the sanitizer test presets leave out).
function(varnock_add_tool_test name)
  add_test(NAME ${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS tool)
endfunction()
