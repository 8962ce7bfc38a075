# Installs the build into a fresh prefix and checks what a user gets: the binary in
# bin/, which solves the manual page's example from a pipe, and the manual page in
# share/man/man1/, which formats without a warning.
# Run as: cmake -D BUILD_DIR=... -D WORK_DIR=... -P check_install.cmake
set(prefix ${WORK_DIR}/installed)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

set(program ${prefix}/bin/circuiti-magnetici)
set(page ${prefix}/share/man/man1/circuiti-magnetici.1)
foreach(file ${program} ${page})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

file(WRITE ${WORK_DIR}/answers "\n1\n1\n1\n1\n400\n1\n1.0\nW\n")
execute_process(COMMAND ${program} INPUT_FILE ${WORK_DIR}/answers
                OUTPUT_VARIABLE transcript RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed program ended with ${status}")
endif()
string(FIND "${transcript}" "FMMA =  400  (As) ;    FMMC = 0.400E+03 (As) ;    FLUSSO = 0.100E+01 (Weber)\n" found)
if(found EQUAL -1)
    message(FATAL_ERROR "no results in the transcript:\n${transcript}")
endif()

find_program(GROFF groff)
if(GROFF)
    execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${page} ERROR_VARIABLE warnings
                    RESULT_VARIABLE formatted)
    if(NOT formatted EQUAL 0 OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "the manual page does not format cleanly:\n${warnings}")
    endif()
endif()
