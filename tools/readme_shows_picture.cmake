# Fails unless the README's text `readme` links the picture PICTURE from the README's
# folder: included by the picture checks.
function(expect_readme_links_picture readme README PICTURE)
    get_filename_component(readmeFolder ${README} DIRECTORY)
    file(RELATIVE_PATH link ${readmeFolder} ${PICTURE})
    string(FIND "${readme}" "](${link})" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${README} does not show the picture ${link}")
    endif()
endfunction()
