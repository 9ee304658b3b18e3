# `cmake --install` puts the game where it runs from anywhere: the executable in bin/, the data files
# in share/linye/assets (found relative to the executable), plus a desktop entry and its icon.
include(GNUInstallDirs)
install(TARGETS linye RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/linye/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linye.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linye.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# `cpack -G DEB` in the build directory makes a Debian package. The shared libraries it links are found
# by dpkg-shlibdeps; the ones loaded at run time (the GL driver through epoxy) and the font are named here.
set(CPACK_PACKAGE_NAME linye)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "林野求生")
set(CPACK_PACKAGE_CONTACT "linye maintainers <linye@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "林野求生 — a third-person survival and crafting game")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1 | libgles2, libegl1, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)

add_test(NAME install_runs_from_anywhere COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-install.sh ${CMAKE_BINARY_DIR})
