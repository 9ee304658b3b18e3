# `cmake --install` puts the game where it runs from anywhere: the executable in bin/, the data files
# in share/linye/assets (found relative to the executable), the desktop entry, its icons and AppStream
# file under one application id, the manual page, the licence and the changelog.
include(GNUInstallDirs)
set(LINYE_APP_ID io.github.linye.Linye)
set(LINYE_MAINTAINER "林野求生 开发组 <linye@users.noreply.github.io>")
set(LINYE_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${LINYE_PACKAGING_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/Release.cmake)

configure_file(${CMAKE_SOURCE_DIR}/packaging/${LINYE_APP_ID}.metainfo.xml.in
               ${LINYE_PACKAGING_DIR}/${LINYE_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/linye.6.in ${LINYE_PACKAGING_DIR}/linye.6 @ONLY)
execute_process(COMMAND gzip -9 -n -c ${LINYE_PACKAGING_DIR}/linye.6
                OUTPUT_FILE ${LINYE_PACKAGING_DIR}/linye.6.gz COMMAND_ERROR_IS_FATAL ANY)

# The PNG icons are drawn from the one SVG at build time. rsvg-convert (librsvg2-bin) is librsvg, the
# renderer the desktops themselves show SVG icons with, as a small command that writes an exact size.
find_program(LINYE_RSVG_CONVERT rsvg-convert REQUIRED)
set(LINYE_ICON_SVG ${CMAKE_SOURCE_DIR}/packaging/${LINYE_APP_ID}.svg)
set(LINYE_ICON_PNGS "")
foreach(size 48 64 128 256)
  set(png ${LINYE_PACKAGING_DIR}/icons/${size}x${size}/apps/${LINYE_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${LINYE_PACKAGING_DIR}/icons/${size}x${size}/apps
                     COMMAND ${LINYE_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${LINYE_ICON_SVG}
                     DEPENDS ${LINYE_ICON_SVG} VERBATIM)
  list(APPEND LINYE_ICON_PNGS ${png})
endforeach()
add_custom_target(linye_icons ALL DEPENDS ${LINYE_ICON_PNGS})
# ./run.sh builds the linye target alone; the icons come along so an install after it is whole.
add_dependencies(linye linye_icons)

install(TARGETS linye RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/linye/assets)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${LINYE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LINYE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${LINYE_PACKAGING_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        FILES_MATCHING PATTERN "*.png")
install(FILES ${LINYE_PACKAGING_DIR}/${LINYE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LINYE_PACKAGING_DIR}/linye.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The Debian layout of the documents: the licence inside copyright, the changelog compressed.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${LINYE_PACKAGING_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cpack -G DEB` in the build directory makes a Debian package. The shared libraries it links are found
# by dpkg-shlibdeps; the ones loaded at run time (the GL driver through epoxy) and the font are named here.
set(CPACK_PACKAGE_NAME linye)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "林野求生 开发组")
set(CPACK_PACKAGE_CONTACT "${LINYE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LINYE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "third-person survival and crafting game in a forest")
# The long description below the summary line; CPack indents it for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "You wake in a forest with nothing. Fell trees and break stones, pick up what
drops, fill a backpack of twenty stacks, craft tools and armour from a fixed
recipe book, build walls, chests, campfires and defence towers on a grid,
plant and harvest corn, roast food and buy in the shop. Survive hunger,
nights full of creatures and finally a boss, through days and seasons.
The world is saved as you play. The game is in Chinese; it plays with
keyboard and mouse, touch or a game controller.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1 | libgles2, libegl1, libgl1-mesa-dri")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
# Debian keeps games in /usr/games; an install by hand keeps bin/, which is on everyone's PATH.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianLayout.cmake)
include(CPack)
