# Draws the results screen of the answers in ANSWERS with TOOL into DRAWN, and fails
# unless it is byte for byte the committed PICTURE and README shows it and the session's
# command.
# cmake -DTOOL=… -DANSWERS=… -DPICTURE=… -DREADME=… -DDRAWN=… -P check_picture.cmake
include(${CMAKE_CURRENT_LIST_DIR}/readme_shows_picture.cmake)
execute_process(COMMAND ${TOOL} INPUT_FILE ${ANSWERS} OUTPUT_FILE ${DRAWN}
    RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} < ${ANSWERS} ended with ${status}: ${error}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DRAWN} ${PICTURE}
    RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${PICTURE} differs from what the program draws now (${DRAWN}). "
        "If the change is meant, regenerate it with:\n"
        "    ${TOOL} < ${ANSWERS} > ${PICTURE}")
endif()

# The README's command for the session is the answers, one line each, in printf's form.
file(READ ${ANSWERS} answers)
string(REPLACE "\n" "\\n" command "printf '${answers}'")
file(READ ${README} readme)
string(FIND "${readme}" "${command}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "${README} does not show the session of the picture: ${command}")
endif()
expect_readme_links_picture("${readme}" ${README} ${PICTURE})
