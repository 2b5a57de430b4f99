# Project-wide compile settings and helpers.

add_compile_options(-Wall -Wextra)

if(KORVANE_SANITIZE)
  string(REPLACE ";" "," _korvane_san "${KORVANE_SANITIZE}")
  add_compile_options(-fsanitize=${_korvane_san} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${_korvane_san})
  if(_korvane_san MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined -fno-sanitize=vptr)
  endif()
endif()

# Environment of every test program.
set(KORVANE_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0"
    "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/tsan.supp:halt_on_error=1:second_deadlock_stack=1")

# A shared platform library: every source file of its folder, headers
# reachable as <libname/Header.h>.
function(korvane_platform_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} SHARED ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/platform)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# One QtTest program: korvane_add_qt_test(name SOURCES a.cpp ... LIBS x y)
function(korvane_add_qt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KORVANE_TEST_ENVIRONMENT}" TIMEOUT 300)
endfunction()
