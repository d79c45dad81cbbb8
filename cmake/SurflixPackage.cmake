# The CMake package of the installed control: find_package(Surflix) gives Surflix::Surflix
# with the static libraries it depends on (Surflix::surflix_platform, Surflix::evaluator,
# Surflix::surflix_locale), all from the one export set SurflixTargets.
include(CMakePackageConfigHelpers)

set(SURFLIX_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Surflix)

install(EXPORT SurflixTargets
  NAMESPACE Surflix::
  DESTINATION ${SURFLIX_PACKAGE_DIR})

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/SurflixConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/SurflixConfig.cmake
  INSTALL_DESTINATION ${SURFLIX_PACKAGE_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/package/SurflixConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/SurflixConfig.cmake
  ${PROJECT_BINARY_DIR}/package/SurflixConfigVersion.cmake
  DESTINATION ${SURFLIX_PACKAGE_DIR})
