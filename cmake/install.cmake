# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` and the Debian package put where. An installed editor
# keeps its app folder per user and fills it from share/halvoret-xml.
include(GNUInstallDirs)
set(HX_SHARE "${CMAKE_INSTALL_DATADIR}/halvoret-xml")
set(HX_DOC "${CMAKE_INSTALL_DATADIR}/doc/halvoret-xml")

install(TARGETS halvoret-xml RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
foreach(tool IN ITEMS halvoret-simstub halvoret-xml-cli)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  endif()
endforeach()

# The seed of a user's app folder: the templates stay templates, the editor
# fills in the user's own paths on the first start.
install(FILES demo/generic.xml DESTINATION "${HX_SHARE}")
install(FILES demo/config.xml.in DESTINATION "${HX_SHARE}")
install(DIRECTORY demo/pics/ DESTINATION "${HX_SHARE}/pics")
install(FILES demo/demo-scenery.xml.in DESTINATION "${HX_SHARE}/demo")
install(DIRECTORY "${CMAKE_BINARY_DIR}/app/demo/" DESTINATION "${HX_SHARE}/demo"
  PATTERN "demo-scenery.xml" EXCLUDE PATTERN ".map-generated" EXCLUDE)
install(DIRECTORY "${CMAKE_BINARY_DIR}/demo-sim/" DESTINATION "${HX_SHARE}/demo-sim"
  PATTERN ".generated" EXCLUDE)

# Desktop integration.
set(HX_APP_ID nl.halvoret.HalvoretXML)
install(FILES packaging/${HX_APP_ID}.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
configure_file(packaging/${HX_APP_ID}.metainfo.xml "${CMAKE_BINARY_DIR}/packaging/${HX_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/${HX_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES packaging/icons/halvoret-xml.svg DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(DIRECTORY "${CMAKE_BINARY_DIR}/icons/hicolor/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor"
  PATTERN ".generated" EXCLUDE)

# Manual pages and the Debian documentation, compressed reproducibly (no name, no time stamp).
find_program(HX_GZIP gzip REQUIRED)
set(hx_compressed)
function(hx_compressed_file source output)
  configure_file("${source}" "${output}.src" @ONLY)
  add_custom_command(OUTPUT "${output}.gz"
    COMMAND "${HX_GZIP}" -9n -c "${output}.src" > "${output}.gz"
    DEPENDS "${output}.src" "${source}" VERBATIM)
  set(hx_compressed ${hx_compressed} "${output}.gz" PARENT_SCOPE)
endfunction()
file(GLOB hx_man_pages CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/packaging/man/*.1")
foreach(page IN LISTS hx_man_pages)
  get_filename_component(name "${page}" NAME)
  hx_compressed_file("${page}" "${CMAKE_BINARY_DIR}/man/${name}")
  install(FILES "${CMAKE_BINARY_DIR}/man/${name}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()
hx_compressed_file(packaging/changelog "${CMAKE_BINARY_DIR}/packaging/changelog")
add_custom_target(packaging_files ALL DEPENDS ${hx_compressed})
install(FILES "${CMAKE_BINARY_DIR}/packaging/changelog.gz" packaging/copyright DESTINATION "${HX_DOC}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halvoret-xml)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Halvoret XML maintainers <maintainers@halvoret.nl>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for flight-simulator scenery placement files")
set(CPACK_PACKAGE_DESCRIPTION "Halvoret XML edits the XML placement files that the flight-simulator SDK's
scenery compiler turns into BGL scenery. Scenery designers place library
objects, effects, generic buildings and fuel triggers from a catalogue, edit
them in a property grid with the position of the aircraft in the running
simulator, preview generic buildings lit and textured, and compile the file
to BGL. Every change can be undone, and points are exchanged with a GIS
through point shapefiles and Dutch RD coordinates.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plug-ins are loaded, not linked, so the library scan cannot see them: the X11
# platform and the SVG icon engine.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
# Qt's own buttons and dialogs in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
