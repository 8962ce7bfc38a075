# Installed like any Unix program: `cmake --install` puts the binary in bin/ and its
# manual page in share/man/man1/ under the prefix; `cpack` makes a Debian package of
# the same files, installed under /usr, with the changelog, the copyright file and the
# checker's notes that a Debian package carries.
include(GNUInstallDirs)

# The manual page names the version and the copyright holder of this build, and is
# installed compressed, as man reads it.
set(MANUAL_PAGE ${CMAKE_BINARY_DIR}/man/circuiti-magnetici.1)
configure_file(${PROJECT_SOURCE_DIR}/man/circuiti-magnetici.1.in ${MANUAL_PAGE} @ONLY)
# gzip -n keeps the file's name and time out, so that the same page gives the same bytes.
add_custom_command(OUTPUT ${MANUAL_PAGE}.gz
                   COMMAND gzip -9nkf ${MANUAL_PAGE}
                   DEPENDS ${MANUAL_PAGE}
                   COMMENT "Compressing the manual page")
set(DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG ${DEBIAN_CHANGELOG} COPYONLY)
add_custom_command(OUTPUT ${DEBIAN_CHANGELOG}.gz
                   COMMAND gzip -9nkf ${DEBIAN_CHANGELOG}
                   DEPENDS ${DEBIAN_CHANGELOG}
                   COMMENT "Compressing the changelog")
add_custom_target(installed_documents ALL DEPENDS ${MANUAL_PAGE}.gz ${DEBIAN_CHANGELOG}.gz)

set(CPACK_PACKAGE_CONTACT "Circuiti magnetici maintainers <maintainers@circuiti-magnetici.invalid>")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in
               ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)

install(TARGETS circuiti-magnetici RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The C runtime's objects bring the compiler's mark in a .comment section, which nothing
# reads: it goes, in the installed binary only.
install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/circuiti-magnetici\"
                  COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${MANUAL_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${DEBIAN_CHANGELOG}.gz ${CMAKE_BINARY_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/circuiti-magnetici)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME circuiti-magnetici)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME circuiti-magnetici)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "series magnetic circuit solver, an interactive console program in Italian")
# The extended description, in lines of under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "Finds by trial the flux of a series magnetic circuit of up to ten
columns, each of one of six iron and steel materials or air, and shows each
column's induction and field strength on an 80x25 colour text screen. It reads
its answers from the terminal or, one a line, from a pipe or a file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# Directories as Debian's own packages have them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The shared libraries the binary uses (the C and C++ runtimes), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# In packages/ under the folder cpack runs in (build/ for the README).
set(CPACK_OUTPUT_FILE_PREFIX packages)
include(CPack)

if(CIRCUITI_BUILD_TESTS)
    add_test(NAME Install.PutsTheProgramAndItsManualPageWhereAUserFindsThem
             COMMAND ${CMAKE_COMMAND} -D BUILD_DIR=${CMAKE_BINARY_DIR}
                     -D WORK_DIR=${CMAKE_BINARY_DIR}/install-check -D READELF=${CMAKE_READELF}
                     -P ${PROJECT_SOURCE_DIR}/cmake/check_install.cmake)
    add_test(NAME Package.HoldsTheProgramItsDocumentsAndTheirModes
             COMMAND ${CMAKE_COMMAND} -D BUILD_DIR=${CMAKE_BINARY_DIR}
                     -D WORK_DIR=${CMAKE_BINARY_DIR}/package-check -D VERSION=${PROJECT_VERSION}
                     -D READELF=${CMAKE_READELF}
                     -P ${PROJECT_SOURCE_DIR}/cmake/check_package.cmake)
endif()
