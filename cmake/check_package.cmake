# Makes the Debian package in a folder of its own and checks what it holds: each file
# with its owner and mode, the version, and a binary stripped of its debug information
# and of the compiler's mark.
# Run as: cmake -D BUILD_DIR=... -D WORK_DIR=... -D VERSION=... -D READELF=...
#               -P check_package.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
                WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE made OUTPUT_VARIABLE said ERROR_VARIABLE said)
set(package ${WORK_DIR}/packages/circuiti-magnetici_${VERSION}_amd64.deb)
if(NOT made EQUAL 0 OR NOT EXISTS ${package})
    message(FATAL_ERROR "cpack made no ${package}:\n${said}")
endif()

execute_process(COMMAND dpkg-deb --contents ${package} OUTPUT_VARIABLE listing
                RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot list ${package}")
endif()
# "mode owner size date time path" becomes "mode owner path".
string(REGEX REPLACE "([^ \n]+) ([^ \n]+) +[0-9]+ [0-9-]+ [0-9:]+ ([^\n]+)" "\\1 \\2 \\3"
       files "${listing}")
set(expected "drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/circuiti-magnetici
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/circuiti-magnetici/
-rw-r--r-- root/root ./usr/share/doc/circuiti-magnetici/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/circuiti-magnetici/copyright
drwxr-xr-x root/root ./usr/share/lintian/
drwxr-xr-x root/root ./usr/share/lintian/overrides/
-rw-r--r-- root/root ./usr/share/lintian/overrides/circuiti-magnetici
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/circuiti-magnetici.1.gz
")
if(NOT files STREQUAL expected)
    message(FATAL_ERROR "the package holds:\n${files}\nrather than:\n${expected}")
endif()

execute_process(COMMAND dpkg-deb --field ${package} Version OUTPUT_VARIABLE packaged
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT packaged STREQUAL VERSION)
    message(FATAL_ERROR "the package's version is ${packaged}, not ${VERSION}")
endif()

execute_process(COMMAND dpkg-deb --extract ${package} ${WORK_DIR}/unpacked)
include(${CMAKE_CURRENT_LIST_DIR}/expect_stripped.cmake)
expect_stripped(${READELF} ${WORK_DIR}/unpacked/usr/bin/circuiti-magnetici packaged)
file(READ ${WORK_DIR}/unpacked/usr/share/doc/circuiti-magnetici/copyright copyright)
string(FIND "${copyright}" "No licence is granted yet" found)
if(found EQUAL -1)
    message(FATAL_ERROR "the copyright file does not say that no licence is granted:\n${copyright}")
endif()
