# SPDX-License-Identifier: GPL-3.0-or-later
# A layer is every .cpp of one folder (widgets live in a widgets/ subfolder of
# each layer and go to the widget library instead).
function(hx_core_layer name dir)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

function(hx_widget_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/*/widgets/*.cpp" "${CMAKE_SOURCE_DIR}/src/*/widgets/*.h")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# One test program per folder of tests/; widget tests in a widgets/ subfolder
# get their own program that links the windows.
# SERIAL: the folder's programs start windows or GL contexts of their own on
# the shared X server, so they run one at a time like the window tests.
function(hx_test_folder area)
  cmake_parse_arguments(L "SERIAL" "" "DEPS" ${ARGN})
  set(serial)
  if(L_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp")
  if(sources)
    add_executable(test_${area} ${sources})
    target_link_libraries(test_${area} PRIVATE hx_testsupport ${L_DEPS})
    gtest_discover_tests(test_${area} DISCOVERY_MODE PRE_TEST
      PROPERTIES ${serial} ENVIRONMENT "HX_SOURCE_DIR=${CMAKE_SOURCE_DIR};HX_BINARY_DIR=${CMAKE_BINARY_DIR}")
  endif()
  file(GLOB wsources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${area}/widgets/*.cpp")
  if(wsources)
    add_executable(test_${area}_widgets ${wsources})
    target_link_libraries(test_${area}_widgets PRIVATE hx_testsupport_widgets hx_widgets ${L_DEPS})
    # Windows of parallel programs on one X server without a window manager
    # take the focus from each other, so window tests run one at a time.
    gtest_discover_tests(test_${area}_widgets DISCOVERY_MODE PRE_TEST
      PROPERTIES RUN_SERIAL TRUE ENVIRONMENT "HX_SOURCE_DIR=${CMAKE_SOURCE_DIR};HX_BINARY_DIR=${CMAKE_BINARY_DIR}")
  endif()
endfunction()
