# Installs the build into a fresh prefix as the README does, stripped, and checks what a
# user gets: the binary in bin/, without its debug information and the compiler's mark,
# which solves the manual page's example from a pipe, and the compressed manual page in
# share/man/man1/, which formats without a warning.
# Run as: cmake -D BUILD_DIR=... -D WORK_DIR=... -D READELF=... -P check_install.cmake
set(prefix ${WORK_DIR}/installed)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --strip
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

set(program ${prefix}/bin/circuiti-magnetici)
set(page ${prefix}/share/man/man1/circuiti-magnetici.1.gz)
foreach(file ${program} ${page})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/expect_stripped.cmake)
expect_stripped(${READELF} ${program} installed)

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

find_program(GROFF groff REQUIRED)
execute_process(COMMAND gzip -dc ${page} OUTPUT_FILE ${WORK_DIR}/page.1 RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
    message(FATAL_ERROR "the manual page is not gzip: ${unpacked}")
endif()
execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${WORK_DIR}/page.1 ERROR_VARIABLE warnings
                RESULT_VARIABLE formatted)
if(NOT formatted EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "the manual page does not format cleanly:\n${warnings}")
endif()
