# Fails unless `binary` is stripped of its debug information, its symbol table and the
# compiler's mark in .comment, as Debian ships a program; `what` names it in the message.
function(expect_stripped readelf binary what)
    execute_process(COMMAND ${readelf} --section-headers ${binary} OUTPUT_VARIABLE sections
                    RESULT_VARIABLE read)
    if(NOT read EQUAL 0)
        message(FATAL_ERROR "readelf cannot read ${binary}")
    endif()
    foreach(section .debug_info .symtab .comment)
        string(FIND "${sections}" " ${section} " found)
        if(NOT found EQUAL -1)
            message(FATAL_ERROR "the ${what} binary keeps its ${section} section")
        endif()
    endforeach()
endfunction()
