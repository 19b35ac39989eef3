include(GoogleTest)

# LeakSanitizer suppressions: system libraries only (Mesa, SDL, fontconfig...).
set(SPACEHUB_LSAN_SUPP ${CMAKE_SOURCE_DIR}/tools/lsan.supp)

# spacehub_test(NAME LABEL label SOURCES a_test.cpp ... LIBS lib ...)
# One test binary per folder; every gtest case becomes a CTest test carrying LABEL.
function(spacehub_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  set(env "LSAN_OPTIONS=suppressions=${SPACEHUB_LSAN_SUPP}" "SPACEHUB_DATA_DIR=${CMAKE_BINARY_DIR}/test-data")
  if(T_LABEL STREQUAL "window")
    # Mesa's llvmpipe driver leaks a few bytes per GL context that LeakSanitizer cannot
    # attribute (the driver is unloaded before the report, so its frames are unknown);
    # windowed runs keep ASan and UBSan but skip the leak report. Headless tests keep it.
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0" "LIBGL_ALWAYS_SOFTWARE=1")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL}
      ENVIRONMENT "${env}"
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
