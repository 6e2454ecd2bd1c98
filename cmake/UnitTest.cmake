# add_unit_test(NAME SOURCES a.cpp ... LIBS lib ... [WRAPPER script])
# One QtTest executable registered with CTest; every test runs without a display. A
# wrapper script, given the executable's path, sets up what the test needs around it.
function(add_unit_test name)
  cmake_parse_arguments(T "" "WRAPPER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test testsupport ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 300)
endfunction()
