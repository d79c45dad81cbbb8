# surflix_public_headers(target header...): the headers a consumer of the installed package
# includes, as <Surflix/header>. They are installed into include/Surflix, and the build tree
# holds the same folder with links to the sources, so that the project's own code, forms and
# the installed package all include them alike. The build tree's folder is also an include
# directory itself, so that the project's programs may name a header without the folder; it
# holds the installed headers only.
function(surflix_public_headers target)
  set(folder ${PROJECT_BINARY_DIR}/include/Surflix)
  file(MAKE_DIRECTORY ${folder})
  foreach(header IN LISTS ARGN)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
    $<BUILD_INTERFACE:${folder}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  install(FILES ${ARGN} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/Surflix)
endfunction()
