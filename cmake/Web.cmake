# The browser build (emcmake cmake, from scripts/build-web.sh): the same three libraries and the game,
# linked against SDL2, Bullet, Recast/Detour and FreeType compiled with emscripten into
# LINYE_WEB_DEPS, with GLES 3 through WebGL 2 in place of epoxy and no fontconfig. Only the game is
# built: the tests and benchmarks run natively, the page is tested in a browser.
set(LINYE_WEB_DEPS "" CACHE PATH "Prefix of the libraries compiled with emscripten")
if(NOT LINYE_WEB_DEPS)
  message(FATAL_ERROR "LINYE_WEB_DEPS: set it to the prefix scripts/build-web.sh installs into")
endif()
set(LINYE_WEB_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH "The CJK font packed into the page")
set(LINYE_WEB_FONT_LICENCE /usr/share/doc/fonts-wqy-microhei/copyright CACHE FILEPATH "Its licence")

# nlohmann-json, GLM and stb: Debian's headers, linked into the prefix by scripts/build-web.sh.
set(WEB_INC ${LINYE_WEB_DEPS}/include)
set(WEB_LIB ${LINYE_WEB_DEPS}/lib)

# exceptions: the loaders catch nlohmann-json's parse errors.
set(WEB_FLAGS -fexceptions)
add_compile_options(${WEB_FLAGS})
# Its C++ library has coroutines under std::experimental only (src/平台/Routine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_compile_definitions(LINYE_WEB=1)

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/平台/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/sanitize/")
add_library(linye_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(linye_platform PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(linye_platform SYSTEM PUBLIC ${WEB_INC} ${WEB_INC}/recastnavigation ${WEB_INC}/stb
  ${WEB_INC}/SDL2 ${WEB_INC}/bullet ${WEB_INC}/freetype2)
target_link_libraries(linye_platform PUBLIC
  ${WEB_LIB}/libSDL2.a ${WEB_LIB}/libBulletDynamics.a ${WEB_LIB}/libBulletCollision.a ${WEB_LIB}/libLinearMath.a
  ${WEB_LIB}/libfreetype.a ${WEB_LIB}/libDetourCrowd.a ${WEB_LIB}/libDetour.a ${WEB_LIB}/libRecast.a)
target_compile_definitions(linye_platform PUBLIC GLM_FORCE_SILENT_WARNINGS)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX "/src/(平台|内容)/")
list(FILTER GAME_SOURCES EXCLUDE REGEX "/src/main\\.cpp$")
add_library(linye_game STATIC ${GAME_SOURCES})
target_link_libraries(linye_game PUBLIC linye_platform)

file(GLOB_RECURSE CONTENT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/内容/*.cpp)
add_library(linye_content STATIC ${CONTENT_SOURCES})
target_link_libraries(linye_content PUBLIC linye_game)

add_executable(linye src/main.cpp)
target_link_libraries(linye PRIVATE linye_content)
target_compile_definitions(linye PRIVATE LINYE_VERSION="${PROJECT_VERSION}")
set_target_properties(linye PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX .html)
# The data file holds the assets and the font with its licence, at the paths the game looks in.
target_link_options(linye PRIVATE ${WEB_FLAGS}
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/linye.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${LINYE_WEB_FONT}@/fonts/wqy-microhei.ttc"
  "SHELL:--preload-file ${LINYE_WEB_FONT_LICENCE}@/fonts/wqy-microhei-copyright.txt")
set_property(TARGET linye APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/linye.html)
