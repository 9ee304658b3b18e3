# Run by CPack after it has installed into its staging tree and before it packs (CPACK_PRE_BUILD_SCRIPTS).
# Debian puts a game's executable in /usr/games (policy 11.11); the game finds its data from there just
# as from /usr/bin, since both sit beside /usr/share.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
file(GLOB_RECURSE _bins LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/linye")
foreach(_bin IN LISTS _bins)
  get_filename_component(_usr ${_bin} DIRECTORY)
  get_filename_component(_usr ${_usr} DIRECTORY)
  file(MAKE_DIRECTORY ${_usr}/games)
  file(RENAME ${_bin} ${_usr}/games/linye)
  file(GLOB _left "${_usr}/bin/*")
  if(NOT _left)
    file(REMOVE_RECURSE ${_usr}/bin)
  endif()
endforeach()
