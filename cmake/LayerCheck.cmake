# The layers of the code, checked from their #include lines:
#   engine  src/平台       includes only the engine;
#   game    the rest of src (背包脚本, 脚本, the files at the top) includes the engine and the game,
#           never the content, and never names the content's namespace;
#   content src/内容       includes the engine, the game and the content;
#   main    src/main.cpp   includes anything.
# Neither game nor content includes a backend's header (SDL, OpenGL/epoxy, Bullet, Recast/Detour,
# FreeType, fontconfig, stb), directly or through an engine header that does. The engine keeps the
# headers that bring in a backend in src/平台/internal: only the engine's sources include them, and
# no other engine header does. The engine's tests (tests/平台) and the test support (tests/support)
# include only the engine and the support; the game tests' own helpers (tests/support/游戏) are the
# game's, and no engine test includes them. The game's tests, the support's headers (which the game's
# tests include) and the fuzz targets keep off the backends as the game does; the engine's tests and
# the support's own sources link the backends and may include them.
#
#   cmake -DROOT=<project root> -P LayerCheck.cmake     checks the tree, fails listing every breach
#                                                       (the build runs this before the game builds)
#   cmake -DSELF_TEST=<scratch dir> -P LayerCheck.cmake checks that a tree with one breach of each
#                                                       kind reports exactly those, and that the
#                                                       build's check fails on one planted breach
cmake_minimum_required(VERSION 3.25)

set(BACKEND_HEADER "^(SDL|epoxy/|GL/|GLES[0-9]*/|EGL/|KHR/|bt[A-Z]|BulletCollision/|BulletDynamics/|LinearMath/|Bullet3|Recast|Detour|ft2build|freetype|fontconfig/|stb_|stb/)")

# The layer of a path relative to src/ (a source file, or a quoted include, which is relative to src/).
function(layer_of path out)
  if(path MATCHES "^平台/")
    set(${out} engine PARENT_SCOPE)
  elseif(path MATCHES "^内容/")
    set(${out} content PARENT_SCOPE)
  elseif(path STREQUAL "main.cpp")
    set(${out} main PARENT_SCOPE)
  else()
    set(${out} game PARENT_SCOPE)
  endif()
endfunction()

# The quoted and the angle-bracket includes of a file.
function(includes_of file quoted_out system_out)
  file(STRINGS "${file}" lines ENCODING UTF-8 REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(quoted "")
  set(system "")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      list(APPEND quoted "${CMAKE_MATCH_1}")
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      list(APPEND system "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${quoted_out} "${quoted}" PARENT_SCOPE)
  set(${system_out} "${system}" PARENT_SCOPE)
endfunction()

# A breach into list_var when a file outside the engine includes the engine header inc that is internal
# or brings in a backend. A macro, to see the engine headers' findings of layer_check.
macro(off_backends file inc list_var)
  string(MD5 _inc_key "${inc}")
  if("${inc}" MATCHES "^平台/internal/")
    list(APPEND ${list_var} "${file}：引擎以外的代码包含了引擎的内部头文件 \"${inc}\"")
  elseif(DEFINED backend_${_inc_key} AND NOT backend_${_inc_key} STREQUAL "")
    list(APPEND ${list_var} "${file}：\"${inc}\" 带入了后端头文件 ${backend_${_inc_key}}")
  endif()
endmacro()

# Every breach under root, one line each, into out.
function(layer_check root out)
  set(breaches "")
  file(GLOB_RECURSE sources RELATIVE "${root}/src" "${root}/src/*.h" "${root}/src/*.cpp")
  list(SORT sources)

  # Engine headers that bring in a backend, directly or through other engine headers.
  set(engine_headers "")
  foreach(rel IN LISTS sources)
    layer_of("${rel}" layer)
    if(layer STREQUAL "engine" AND rel MATCHES "\\.h$")
      list(APPEND engine_headers "${rel}")
      includes_of("${root}/src/${rel}" quoted system)
      string(MD5 key "${rel}")
      set(quoted_${key} "${quoted}")
      set(backend_${key} "")
      foreach(inc IN LISTS system)
        if(inc MATCHES "${BACKEND_HEADER}")
          set(backend_${key} "<${inc}>")
          break()
        endif()
      endforeach()
    endif()
  endforeach()
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    foreach(rel IN LISTS engine_headers)
      string(MD5 key "${rel}")
      if(NOT backend_${key} STREQUAL "")
        continue()
      endif()
      foreach(inc IN LISTS quoted_${key})
        string(MD5 inc_key "${inc}")
        if(DEFINED backend_${inc_key} AND NOT backend_${inc_key} STREQUAL "")
          set(backend_${key} "${backend_${inc_key}}（经由 ${inc}）")
          set(changed TRUE)
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()

  foreach(rel IN LISTS sources)
    layer_of("${rel}" layer)
    if(layer STREQUAL "main")
      continue()
    endif()
    includes_of("${root}/src/${rel}" quoted system)
    set(public_header FALSE)
    if(layer STREQUAL "engine" AND rel MATCHES "\\.h$" AND NOT rel MATCHES "^平台/internal/")
      set(public_header TRUE)
    endif()
    foreach(inc IN LISTS quoted)
      layer_of("${inc}" to)
      if(layer STREQUAL "engine" AND NOT to STREQUAL "engine")
        list(APPEND breaches "src/${rel}：引擎包含了游戏或内容的头文件 \"${inc}\"")
      elseif(public_header AND inc MATCHES "^平台/internal/")
        list(APPEND breaches "src/${rel}：引擎的公开头文件包含了内部头文件 \"${inc}\"")
      elseif(layer STREQUAL "game" AND to STREQUAL "content")
        list(APPEND breaches "src/${rel}：游戏代码包含了内容的头文件 \"${inc}\"")
      elseif(NOT layer STREQUAL "engine" AND to STREQUAL "engine")
        off_backends("src/${rel}" "${inc}" breaches)
      endif()
    endforeach()
    foreach(inc IN LISTS system)
      if(inc MATCHES "${BACKEND_HEADER}")
        if(NOT layer STREQUAL "engine")
          list(APPEND breaches "src/${rel}：游戏或内容代码包含了后端头文件 <${inc}>")
        elseif(public_header)
          list(APPEND breaches "src/${rel}：引擎的公开头文件包含了后端头文件 <${inc}>（应放进 平台/internal/）")
        endif()
      endif()
    endforeach()
    if(layer STREQUAL "game")
      file(STRINGS "${root}/src/${rel}" named ENCODING UTF-8 REGEX "内容::|namespace[ \t]+内容")
      if(named)
        list(APPEND breaches "src/${rel}：游戏代码用到了内容的命名空间")
      endif()
    endif()
  endforeach()

  file(GLOB_RECURSE engine_tests RELATIVE "${root}/tests" "${root}/tests/平台/*.h" "${root}/tests/平台/*.cpp"
       "${root}/tests/support/*.h" "${root}/tests/support/*.cpp")
  list(FILTER engine_tests EXCLUDE REGEX "^support/游戏/")
  list(SORT engine_tests)
  foreach(rel IN LISTS engine_tests)
    includes_of("${root}/tests/${rel}" quoted system)
    foreach(inc IN LISTS quoted)
      if(NOT inc MATCHES "^(平台|support)/" OR inc MATCHES "^support/游戏/")
        list(APPEND breaches "tests/${rel}：引擎测试包含了游戏或内容的头文件 \"${inc}\"")
      endif()
    endforeach()
  endforeach()

  # The code built into the game's test and fuzz executables, which do not link the backends.
  file(GLOB_RECURSE game_side RELATIVE "${root}" "${root}/tests/*.h" "${root}/tests/*.cpp" "${root}/fuzz/*.h"
       "${root}/fuzz/*.cpp")
  list(FILTER game_side EXCLUDE REGEX "^tests/平台/")
  list(FILTER game_side EXCLUDE REGEX "^tests/support/[^/]+\\.cpp$")
  list(SORT game_side)
  foreach(rel IN LISTS game_side)
    includes_of("${root}/${rel}" quoted system)
    foreach(inc IN LISTS quoted)
      off_backends("${rel}" "${inc}" breaches)
    endforeach()
    foreach(inc IN LISTS system)
      if(inc MATCHES "${BACKEND_HEADER}")
        list(APPEND breaches "${rel}：游戏的测试代码包含了后端头文件 <${inc}>")
      endif()
    endforeach()
  endforeach()

  set(${out} "${breaches}" PARENT_SCOPE)
endfunction()

function(write_fixture dir)
  file(REMOVE_RECURSE "${dir}")
  file(WRITE "${dir}/src/平台/Clean.h" "#pragma once\n#include <vector>\n#include <glm/glm.hpp>\n")
  file(WRITE "${dir}/src/平台/Window.h" "#pragma once\n#include <SDL.h>\n")
  file(WRITE "${dir}/src/平台/Renderer.h" "#pragma once\n#include \"平台/Clean.h\"\n#include \"平台/Window.h\"\n")
  file(WRITE "${dir}/src/平台/Window.cpp" "#include \"平台/Window.h\"\n#include <epoxy/gl.h>\n")
  file(WRITE "${dir}/src/平台/Back.cpp" "#include \"平台/Clean.h\"\n  #  include \"背包脚本/物品.h\"\n")
  file(WRITE "${dir}/src/背包脚本/物品.h" "#pragma once\n#include \"平台/Clean.h\"\n")
  file(WRITE "${dir}/src/背包脚本/物品.cpp"
       "#include \"背包脚本/物品.h\"\n#include \"内容/资源.h\"\n#include <btBulletCollisionCommon.h>\n")
  file(WRITE "${dir}/src/平台/internal/Device.h" "#pragma once\n#include <SDL.h>\n")
  file(WRITE "${dir}/src/平台/internal/Context.h" "#pragma once\n#include \"平台/internal/Device.h\"\n")
  file(WRITE "${dir}/src/平台/Device.cpp" "#include \"平台/internal/Context.h\"\n#include <SDL.h>\n")
  file(WRITE "${dir}/src/平台/Panel.h" "#pragma once\n#include \"平台/internal/Device.h\"\n")
  file(WRITE "${dir}/src/背包脚本/背包.cpp"
       "#include \"平台/Renderer.h\"\n#include \"平台/internal/Context.h\"\n// 内容 is named below\nint a = 内容::b;\n")
  file(WRITE "${dir}/src/顶层.cpp" "#include <string>\n#include \"背包脚本/物品.h\"\n")
  file(WRITE "${dir}/src/内容/资源.h" "#pragma once\n#include \"背包脚本/物品.h\"\n#include \"平台/Clean.h\"\n")
  file(WRITE "${dir}/src/内容/场景.cpp" "#include \"内容/资源.h\"\n#include <GL/gl.h>\n")
  file(WRITE "${dir}/src/main.cpp" "#include <SDL.h>\n#include \"内容/资源.h\"\n#include \"平台/Window.h\"\n")
  file(WRITE "${dir}/tests/平台/window_test.cpp"
       "#include <SDL.h>\n#include \"support/Harness.h\"\n#include \"平台/Window.h\"\n#include \"脚本/测试工具.h\"\n"
       "#include \"support/游戏/测试工具.h\"\n")
  file(WRITE "${dir}/tests/support/Harness.h" "#pragma once\n#include \"平台/Clean.h\"\n")
  file(WRITE "${dir}/tests/support/Screen.h" "#pragma once\n#include \"平台/internal/Device.h\"\n")
  file(WRITE "${dir}/tests/support/Screen.cpp" "#include \"平台/internal/Context.h\"\n#include <SDL.h>\n")
  file(WRITE "${dir}/fuzz/读档.cpp" "#include \"平台/Panel.h\"\n#include \"平台/Clean.h\"\n")
  file(WRITE "${dir}/tests/support/游戏/测试工具.h" "#pragma once\n#include \"内容/资源.h\"\n")
  file(WRITE "${dir}/tests/背包脚本/test_物品.cpp" "#include \"内容/资源.h\"\n#include <SDL.h>\n")
endfunction()

if(SELF_TEST)
  write_fixture("${SELF_TEST}")
  layer_check("${SELF_TEST}" found)
  set(expected
      "src/内容/场景.cpp：游戏或内容代码包含了后端头文件 <GL/gl.h>"
      "src/平台/Back.cpp：引擎包含了游戏或内容的头文件 \"背包脚本/物品.h\""
      "src/平台/Panel.h：引擎的公开头文件包含了内部头文件 \"平台/internal/Device.h\""
      "src/平台/Window.h：引擎的公开头文件包含了后端头文件 <SDL.h>（应放进 平台/internal/）"
      "src/背包脚本/物品.cpp：游戏代码包含了内容的头文件 \"内容/资源.h\""
      "src/背包脚本/物品.cpp：游戏或内容代码包含了后端头文件 <btBulletCollisionCommon.h>"
      "src/背包脚本/背包.cpp：\"平台/Renderer.h\" 带入了后端头文件 <SDL.h>（经由 平台/Window.h）"
      "src/背包脚本/背包.cpp：引擎以外的代码包含了引擎的内部头文件 \"平台/internal/Context.h\""
      "src/背包脚本/背包.cpp：游戏代码用到了内容的命名空间"
      "tests/平台/window_test.cpp：引擎测试包含了游戏或内容的头文件 \"脚本/测试工具.h\""
      "tests/平台/window_test.cpp：引擎测试包含了游戏或内容的头文件 \"support/游戏/测试工具.h\""
      "fuzz/读档.cpp：\"平台/Panel.h\" 带入了后端头文件 <SDL.h>（经由 平台/internal/Device.h）"
      "tests/support/Screen.h：引擎以外的代码包含了引擎的内部头文件 \"平台/internal/Device.h\""
      "tests/背包脚本/test_物品.cpp：游戏的测试代码包含了后端头文件 <SDL.h>")
  if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n  " found_text "${found}")
    string(REPLACE ";" "\n  " expected_text "${expected}")
    message(FATAL_ERROR "分层检查的自检不符。\n应报告：\n  ${expected_text}\n实际报告：\n  ${found_text}")
  endif()
  file(REMOVE_RECURSE "${SELF_TEST}")

  # The build's own check (the linye_layer_check target runs the ROOT mode): it passes a clean tree
  # and stops the build once a game file includes a backend header.
  set(tree "${SELF_TEST}_build")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/src/平台/internal/Device.h" "#pragma once\n#include <SDL.h>\n")
  file(WRITE "${tree}/src/平台/Device.cpp" "#include \"平台/internal/Device.h\"\n")
  file(WRITE "${tree}/src/背包脚本/物品.cpp" "#include <vector>\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${tree} -P "${CMAKE_CURRENT_LIST_FILE}"
                  RESULT_VARIABLE clean_result OUTPUT_QUIET ERROR_QUIET)
  file(APPEND "${tree}/src/背包脚本/物品.cpp" "#include <SDL.h>\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${tree} -P "${CMAKE_CURRENT_LIST_FILE}"
                  RESULT_VARIABLE breach_result OUTPUT_QUIET ERROR_VARIABLE breach_text)
  file(REMOVE_RECURSE "${tree}")
  if(NOT clean_result EQUAL 0)
    message(FATAL_ERROR "分层检查的自检不符：构建时的检查拦下了没有越界的目录")
  endif()
  if(breach_result EQUAL 0 OR NOT breach_text MATCHES "src/背包脚本/物品.cpp：游戏或内容代码包含了后端头文件 <SDL.h>")
    message(FATAL_ERROR "分层检查的自检不符：构建时的检查放过了包含 <SDL.h> 的游戏代码\n${breach_text}")
  endif()
  message(STATUS "分层检查的自检通过：${SELF_TEST} 里的每一处越界都报告了，别的没有报告；构建时的检查拦下了埋入的越界")
elseif(ROOT)
  layer_check("${ROOT}" found)
  if(found)
    list(LENGTH found count)
    string(REPLACE ";" "\n  " found_text "${found}")
    message(FATAL_ERROR "分层越界 ${count} 处：\n  ${found_text}")
  endif()
  message(STATUS "分层检查通过：引擎、游戏代码、内容之间没有越界的包含")
else()
  message(FATAL_ERROR "用法：cmake -DROOT=<项目目录> -P LayerCheck.cmake，或 -DSELF_TEST=<临时目录>")
endif()
