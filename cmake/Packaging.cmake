# What the Debian package installs, and CPack's settings for it (scripts/package).
# Linux only: the Windows builds are packed as zips by scripts/package.
include(GNUInstallDirs)

install(TARGETS tarvel-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET Tarvel495D)
  install(TARGETS Tarvel495D Tarvel483D RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/linux/tarvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/linux/tarvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
# The demo, with its simulated reader library in the demo folder only: an installed
# program's first start copies its settings file and layouts into the user's folder.
install(DIRECTORY examples/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvel/demo
  PATTERN .gitattributes EXCLUDE)
install(TARGETS OMRAPI LIBRARY DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvel/demo)
install(FILES sim/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvel/demo RENAME README.simulators.md)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvel)
set(CPACK_PACKAGE_VENDOR Tarvel)
set(CPACK_PACKAGE_CONTACT "Tarvel maintainers <tarvel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reads answer sheets, forms and ballots on Sekonic optical mark readers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
