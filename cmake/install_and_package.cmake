# Installed like any Unix program: `cmake --install` puts the binary in bin/ and its
# manual page in share/man/man1/ under the prefix; `cpack` makes a Debian package of
# the same files, installed under /usr.
include(GNUInstallDirs)

install(TARGETS circuiti-magnetici RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/circuiti-magnetici.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME circuiti-magnetici)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "series magnetic circuit solver, an interactive console program in Italian")
set(CPACK_PACKAGE_DESCRIPTION "Finds by trial the flux of a series magnetic circuit of up \
to ten columns of six ferromagnetic materials or air, and shows each column's induction \
and field strength on an 80x25 colour text screen. Reads its answers from the terminal \
or, one a line, from a pipe.")
set(CPACK_PACKAGE_CONTACT "Circuiti magnetici maintainers <maintainers@circuiti-magnetici.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The shared libraries the binary uses (the C and C++ runtimes), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)

if(CIRCUITI_BUILD_TESTS)
    add_test(NAME Install.PutsTheProgramAndItsManualPageWhereAUserFindsThem
             COMMAND ${CMAKE_COMMAND} -D BUILD_DIR=${CMAKE_BINARY_DIR}
                     -D WORK_DIR=${CMAKE_BINARY_DIR}/install-check
                     -P ${PROJECT_SOURCE_DIR}/cmake/check_install.cmake)
endif()
