# Installs the program's component into a scratch prefix and checks that every file is in place
# and that the desktop entry is valid. Run with cmake -P; see the Install test.
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${SCRATCH} --component varnock
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${output}")
endif()

set(expected
  ${PROGRAM_DIR}/Varnock
  ${PROGRAM_DIR}/qml
  ${BINDIR}/Varnock
  ${DATADIR}/applications/varnock.desktop
  lib/udev/rules.d/70-brevik.rules)
foreach(path ${expected})
  if(NOT EXISTS ${SCRATCH}/${path})
    message(FATAL_ERROR "not installed: ${path}\n${output}")
  endif()
endforeach()
if(NOT IS_DIRECTORY ${SCRATCH}/${PROGRAM_DIR}/qml)
  message(FATAL_ERROR "the screens' folder is not a folder")
endif()
# The command leads to the program, which finds its screens' folder beside its real path.
file(REAL_PATH ${SCRATCH}/${BINDIR}/Varnock command)
file(REAL_PATH ${SCRATCH}/${PROGRAM_DIR}/Varnock program)
if(NOT command STREQUAL program)
  message(FATAL_ERROR "${BINDIR}/Varnock leads to ${command}, not ${program}")
endif()

file(READ ${SCRATCH}/${DATADIR}/applications/varnock.desktop entry)
if(NOT entry MATCHES "\nMimeType=x-scheme-handler/brevik;\n" OR NOT entry MATCHES "\nExec=Varnock %u\n")
  message(FATAL_ERROR "the desktop entry does not hand brevik: URLs to the program:\n${entry}")
endif()
execute_process(COMMAND ${VALIDATE} ${SCRATCH}/${DATADIR}/applications/varnock.desktop
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${output}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
