# Desktop integration of the desktop program, installed beside it: the menu entry, the icon in the
# hicolor theme (the SVG drawn for the program, and PNGs rendered from it here), the AppStream
# metainfo and the manual pages of the three programs. Included from CMakeLists.txt when the GUI
# is built.

set(KELMORA_APP_ID org.kelmora.Kelmora_4r32)
# The date of the release that PROJECT_VERSION names, for the metainfo's release list.
set(KELMORA_RELEASE_DATE 2026-12-13)
set(KELMORA_SCREENSHOT_BASE_URL "https://kelmora.example/screenshots" CACHE STRING
    "Where the screenshots of docs/screenshots are published, for the AppStream metainfo")

set(desktop_src ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
set(desktop_out ${CMAKE_CURRENT_BINARY_DIR}/desktop)
configure_file(${desktop_src}/${KELMORA_APP_ID}.metainfo.xml.in ${desktop_out}/${KELMORA_APP_ID}.metainfo.xml @ONLY)

find_program(KELMORA_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(KELMORA_GZIP gzip REQUIRED)
set(KELMORA_ICON_SIZES 16 22 24 32 48 64 128 256)
set(desktop_outputs)
foreach(size IN LISTS KELMORA_ICON_SIZES)
  set(png ${desktop_out}/icons/${size}x${size}/${KELMORA_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons/${size}x${size}
    COMMAND ${KELMORA_RSVG_CONVERT} -w ${size} -h ${size} ${desktop_src}/${KELMORA_APP_ID}.svg -o ${png}
    DEPENDS ${desktop_src}/${KELMORA_APP_ID}.svg
    VERBATIM)
  list(APPEND desktop_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Manual pages are installed compressed, as Debian's policy asks (-n: no name or time inside).
foreach(page IN ITEMS kelmora Kelmora_4r32 kelmora-catalog)
  set(gz ${desktop_out}/man/${page}.1.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/man
    COMMAND ${KELMORA_GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/docs/man/${page}.1 > ${gz}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/man/${page}.1)
  list(APPEND desktop_outputs ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(kelmora_desktop_files ALL DEPENDS ${desktop_outputs})

install(FILES ${desktop_src}/${KELMORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop_src}/${KELMORA_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${desktop_out}/${KELMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

if(KELMORA_BUILD_TESTS)
  find_program(KELMORA_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  find_program(KELMORA_APPSTREAMCLI appstreamcli REQUIRED)
  add_test(NAME desktop.DesktopFileIsValid
           COMMAND ${KELMORA_DESKTOP_FILE_VALIDATE} ${desktop_src}/${KELMORA_APP_ID}.desktop)
  # --no-net: the test checks the file, not the reachability of its addresses.
  add_test(NAME desktop.MetainfoIsValid
           COMMAND ${KELMORA_APPSTREAMCLI} validate --no-net ${desktop_out}/${KELMORA_APP_ID}.metainfo.xml)
  # desktop-file-validate passes a file with no error but only prints hints: none is wanted.
  set_tests_properties(desktop.DesktopFileIsValid PROPERTIES FAIL_REGULAR_EXPRESSION "error|warning|hint")
  set_tests_properties(desktop.MetainfoIsValid PROPERTIES FAIL_REGULAR_EXPRESSION "^[EW]:")
endif()
