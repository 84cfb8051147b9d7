# The Debian package (cpack -G DEB, or scripts/package): the three programs, the help pages, the
# desktop files and the manual pages under /usr, with the runtime dependencies computed from the
# binaries by dpkg-shlibdeps. Included from CMakeLists.txt after every install rule.

set(KELMORA_DEB_DOC ${CMAKE_INSTALL_DATADIR}/doc/kelmora-4r32)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/copyright DESTINATION ${KELMORA_DEB_DOC})
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/desktop/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/desktop
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/desktop/changelog > ${changelog}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/desktop/changelog)
add_custom_target(kelmora_package_docs ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${KELMORA_DEB_DOC})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelmora-4r32)
set(CPACK_PACKAGE_VENDOR "Kelmora 4r32 developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kelmora 4r32 developers <kelmora@kelmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analysis of the draws of the card lottery 4 of 32")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelmora 4r32 keeps the archive of the draws of the card lottery 4 of 32,\n"
    "computes statistics over a window of recent draws, filters the 4096\n"
    "combinations by what the statistics show, checks stakes against later\n"
    "draws and tests scripts of filters over past draws.\n"
    "\n"
    "The package holds the desktop program (Qt 6), the command-line\n"
    "program kelmora over the same data folder, and the catalogue server\n"
    "kelmora-catalog.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

option(KELMORA_TEST_PACKAGE "Build, unpack and check the Debian package in the tests (about a minute or two)" ON)
if(KELMORA_BUILD_TESTS AND KELMORA_BUILD_GUI AND KELMORA_TEST_PACKAGE AND NOT KELMORA_SANITIZE AND NOT KELMORA_TSAN)
  add_test(NAME package.DebianPackage
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/package_test.sh ${CMAKE_CURRENT_BINARY_DIR}
                   ${PROJECT_VERSION} ${CMAKE_CURRENT_SOURCE_DIR}/data/sample)
  set_tests_properties(package.DebianPackage PROPERTIES TIMEOUT 900)
endif()
