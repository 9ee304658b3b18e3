# Reads the releases from CHANGELOG.md (newest first: "## VERSION (YYYY-MM-DD)" and "- " lines below it)
# and makes what the package and the metadata need from them:
#   LINYE_RELEASE_DATE         the date of the newest release, which must be PROJECT_VERSION
#   LINYE_METAINFO_RELEASES    the <release> elements of the AppStream file
#   ${LINYE_PACKAGING_DIR}/changelog.gz   the Debian changelog of the package
# A version in project() without its entry here stops the configure, so the two never drift apart.
set(_changelog ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog})
file(STRINGS ${_changelog} _lines ENCODING UTF-8)

set(_versions "")
set(_current "")
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
    set(_current ${CMAKE_MATCH_1})
    list(APPEND _versions ${_current})
    set(_date_${_current} ${CMAKE_MATCH_2})
    set(_notes_${_current} "")
  elseif(_current AND _line MATCHES "^- (.+)$")
    list(APPEND _notes_${_current} "${CMAKE_MATCH_1}")
  elseif(_current AND _line MATCHES "^## ")
    message(FATAL_ERROR "CHANGELOG.md: a release heading is \"## VERSION (YYYY-MM-DD)\", not: ${_line}")
  endif()
endforeach()

list(LENGTH _versions _count)
if(_count EQUAL 0)
  message(FATAL_ERROR "CHANGELOG.md has no release entry")
endif()
list(GET _versions 0 _newest)
if(NOT _newest STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest entry is ${_newest}, project() says ${PROJECT_VERSION}: "
                      "add the entry for ${PROJECT_VERSION} at the top")
endif()
set(LINYE_RELEASE_DATE ${_date_${_newest}})

set(LINYE_METAINFO_RELEASES "")
set(_debian "")
foreach(_version IN LISTS _versions)
  set(_items "")
  set(_bullets "")
  foreach(_note IN LISTS _notes_${_version})
    set(_xml "${_note}")
    string(REPLACE "&" "&amp;" _xml "${_xml}")
    string(REPLACE "<" "&lt;" _xml "${_xml}")
    string(REPLACE ">" "&gt;" _xml "${_xml}")
    string(APPEND _items "          <li>${_xml}</li>\n")
    string(APPEND _bullets "  * ${_note}\n")
  endforeach()
  string(APPEND LINYE_METAINFO_RELEASES
         "    <release version=\"${_version}\" date=\"${_date_${_version}}\">\n"
         "      <description>\n        <ul>\n${_items}        </ul>\n      </description>\n    </release>\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C TZ=UTC date -R -d "${_date_${_version}}"
                  OUTPUT_VARIABLE _rfc2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND _debian "linye (${_version}) unstable; urgency=medium\n\n${_bullets}\n"
         " -- ${LINYE_MAINTAINER}  ${_rfc2822}\n\n")
endforeach()
string(STRIP "${_debian}" _debian)
file(WRITE ${LINYE_PACKAGING_DIR}/changelog "${_debian}\n")
# -n leaves the name and time out of the gzip header, so the same changelog gives the same bytes.
execute_process(COMMAND gzip -9 -n -c ${LINYE_PACKAGING_DIR}/changelog
                OUTPUT_FILE ${LINYE_PACKAGING_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
