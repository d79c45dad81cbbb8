# Installs the build into PREFIX and checks that the demonstration's files are there, with the
# licence that every binary is distributed with.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/surflix-demo
             share/applications/surflix-demo.desktop
             share/icons/hicolor/32x32/apps/surflix-demo.xpm
             share/doc/Surflix/LICENSE)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The menu entry starts the installed program and shows the installed icon.
file(STRINGS ${PREFIX}/share/applications/surflix-demo.desktop entry)
if(NOT "Exec=surflix-demo" IN_LIST entry OR NOT "Icon=surflix-demo" IN_LIST entry)
  message(FATAL_ERROR "surflix-demo.desktop does not name the program and its icon")
endif()
file(REMOVE_RECURSE ${PREFIX})
