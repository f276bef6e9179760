# Helpers shared by the core layers.

# vellumtide_assert_no_qt(target...)
# Fails the configure step when any listed target links a Qt library, directly
# or through another target it links. The core layers must build and run
# without a window system.
function(vellumtide_assert_no_qt)
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(pending ${target})
    set(seen "")
    while(pending)
      list(POP_FRONT pending current)
      if(current IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${current})
      if(current MATCHES "^Qt[0-9]*::|[Qq]t[56]")
        message(FATAL_ERROR "${target} links ${current}: the core layers must not depend on Qt")
      endif()
      if(TARGET ${current})
        get_target_property(libs ${current} LINK_LIBRARIES)
        get_target_property(ilibs ${current} INTERFACE_LINK_LIBRARIES)
        foreach(lib IN LISTS libs ilibs)
          if(lib AND NOT lib MATCHES "-NOTFOUND$")
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
            list(APPEND pending ${lib})
          endif()
        endforeach()
      endif()
    endwhile()
  endforeach()
endfunction()

# vellumtide_core_library(name SOURCES...)
# A static library whose headers are included as "<dir>/<header>.h" from the
# source root.
function(vellumtide_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_features(${name} PUBLIC cxx_std_20)
endfunction()

# vellumtide_simd_variants(target...)
# Builds vellumtide_core_portable (VELLUMTIDE_NO_SIMD) and
# vellumtide_core_sse2 (VELLUMTIDE_NO_AVX2): the sources of the listed core
# libraries compiled once more, so that the tests and fuzz targets linked
# against them check the code paths this processor does not take.
function(vellumtide_simd_variants)
  set(sources "")
  foreach(target IN LISTS ARGN)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(target_sources ${target} SOURCES)
    list(TRANSFORM target_sources PREPEND ${dir}/)
    list(APPEND sources ${target_sources})
  endforeach()
  foreach(variant IN ITEMS portable sse2)
    vellumtide_core_library(vellumtide_core_${variant} ${sources})
  endforeach()
  target_compile_definitions(vellumtide_core_portable PUBLIC VELLUMTIDE_NO_SIMD)
  target_compile_definitions(vellumtide_core_sse2 PUBLIC VELLUMTIDE_NO_AVX2)
endfunction()

# vellumtide_add_gtest(name SOURCES src... LIBS lib...)
# A GoogleTest executable whose tests are registered with CTest one by one.
function(vellumtide_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()
