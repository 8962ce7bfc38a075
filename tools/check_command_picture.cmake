# Draws a picture with a command of the program, PROGRAM ARGUMENTS --plot DRAWN, run in
# the top folder of the sources, and fails unless it is byte for byte the committed
# PICTURE and README shows both the picture and the command that draws it there.
# cmake -DPROGRAM=… -DARGUMENTS="sweep|examples/…" -DPICTURE=… -DREADME=… -DDRAWN=… \
#       -DSOURCES=… -P check_command_picture.cmake
# (the arguments apart by |, which a test's command line keeps as it is)
include(${CMAKE_CURRENT_LIST_DIR}/readme_shows_picture.cmake)
string(REPLACE "|" ";" ARGUMENTS "${ARGUMENTS}")
execute_process(COMMAND ${PROGRAM} ${ARGUMENTS} --plot ${DRAWN}
    WORKING_DIRECTORY ${SOURCES} OUTPUT_QUIET RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${ARGUMENTS} ended with ${status}: ${error}")
endif()

file(RELATIVE_PATH picture ${SOURCES} ${PICTURE})
string(REPLACE ";" " " command "circuiti-magnetici ${ARGUMENTS} --plot ${picture}")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DRAWN} ${PICTURE}
    RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${PICTURE} differs from what the program draws now (${DRAWN}). "
        "If the change is meant, draw it again, in ${SOURCES}, with:\n"
        "    ./build/bin/${command}")
endif()

file(READ ${README} readme)
string(FIND "${readme}" "${command}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "${README} does not show the command of the picture: ${command}")
endif()
expect_readme_links_picture("${readme}" ${README} ${PICTURE})
