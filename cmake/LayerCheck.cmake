# The layers of the code, checked from their #include lines:
#   engine  src/平台       includes only the engine;
#   game    the rest of src (背包脚本, 脚本, the files at the top) includes the engine and the game,
#           never the content, and never names the content's namespace;
#   content src/内容       includes the engine, the game and the content;
#   main    src/main.cpp   includes anything.
# Neither game nor content includes a backend's header (SDL, OpenGL/epoxy, Bullet, Recast/Detour,
# FreeType, fontconfig, stb), directly or through an engine header that does. The engine's tests
# (tests/平台) and the test support (tests/support) include only the engine and the support; the
# game tests' own helpers (tests/support/游戏) are the game's, and no engine test includes them.
#
#   cmake -DROOT=<project root> -P LayerCheck.cmake     checks the tree, fails listing every breach
#   cmake -DSELF_TEST=<scratch dir> -P LayerCheck.cmake checks that a tree with one breach of each
#                                                       kind reports exactly those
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
    foreach(inc IN LISTS quoted)
      layer_of("${inc}" to)
      if(layer STREQUAL "engine" AND NOT to STREQUAL "engine")
        list(APPEND breaches "src/${rel}：引擎包含了游戏或内容的头文件 \"${inc}\"")
      elseif(layer STREQUAL "game" AND to STREQUAL "content")
        list(APPEND breaches "src/${rel}：游戏代码包含了内容的头文件 \"${inc}\"")
      elseif(NOT layer STREQUAL "engine" AND to STREQUAL "engine")
        string(MD5 inc_key "${inc}")
        if(DEFINED backend_${inc_key} AND NOT backend_${inc_key} STREQUAL "")
          list(APPEND breaches "src/${rel}：\"${inc}\" 带入了后端头文件 ${backend_${inc_key}}")
        endif()
      endif()
    endforeach()
    if(NOT layer STREQUAL "engine")
      foreach(inc IN LISTS system)
        if(inc MATCHES "${BACKEND_HEADER}")
          list(APPEND breaches "src/${rel}：游戏或内容代码包含了后端头文件 <${inc}>")
        endif()
      endforeach()
    endif()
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
  file(WRITE "${dir}/src/背包脚本/背包.cpp" "#include \"平台/Renderer.h\"\n// 内容 is named below\nint a = 内容::b;\n")
  file(WRITE "${dir}/src/顶层.cpp" "#include <string>\n#include \"背包脚本/物品.h\"\n")
  file(WRITE "${dir}/src/内容/资源.h" "#pragma once\n#include \"背包脚本/物品.h\"\n#include \"平台/Clean.h\"\n")
  file(WRITE "${dir}/src/内容/场景.cpp" "#include \"内容/资源.h\"\n#include <GL/gl.h>\n")
  file(WRITE "${dir}/src/main.cpp" "#include <SDL.h>\n#include \"内容/资源.h\"\n#include \"平台/Window.h\"\n")
  file(WRITE "${dir}/tests/平台/window_test.cpp"
       "#include <SDL.h>\n#include \"support/Harness.h\"\n#include \"平台/Window.h\"\n#include \"脚本/测试工具.h\"\n"
       "#include \"support/游戏/测试工具.h\"\n")
  file(WRITE "${dir}/tests/support/Harness.h" "#pragma once\n#include \"平台/Clean.h\"\n")
  file(WRITE "${dir}/tests/support/游戏/测试工具.h" "#pragma once\n#include \"内容/资源.h\"\n")
  file(WRITE "${dir}/tests/背包脚本/test_物品.cpp" "#include \"内容/资源.h\"\n#include <SDL.h>\n")
endfunction()

if(SELF_TEST)
  write_fixture("${SELF_TEST}")
  layer_check("${SELF_TEST}" found)
  set(expected
      "src/内容/场景.cpp：游戏或内容代码包含了后端头文件 <GL/gl.h>"
      "src/平台/Back.cpp：引擎包含了游戏或内容的头文件 \"背包脚本/物品.h\""
      "src/背包脚本/物品.cpp：游戏代码包含了内容的头文件 \"内容/资源.h\""
      "src/背包脚本/物品.cpp：游戏或内容代码包含了后端头文件 <btBulletCollisionCommon.h>"
      "src/背包脚本/背包.cpp：\"平台/Renderer.h\" 带入了后端头文件 <SDL.h>（经由 平台/Window.h）"
      "src/背包脚本/背包.cpp：游戏代码用到了内容的命名空间"
      "tests/平台/window_test.cpp：引擎测试包含了游戏或内容的头文件 \"脚本/测试工具.h\""
      "tests/平台/window_test.cpp：引擎测试包含了游戏或内容的头文件 \"support/游戏/测试工具.h\"")
  if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n  " found_text "${found}")
    string(REPLACE ";" "\n  " expected_text "${expected}")
    message(FATAL_ERROR "分层检查的自检不符。\n应报告：\n  ${expected_text}\n实际报告：\n  ${found_text}")
  endif()
  file(REMOVE_RECURSE "${SELF_TEST}")
  message(STATUS "分层检查的自检通过：${SELF_TEST} 里的每一处越界都报告了，别的没有报告")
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
