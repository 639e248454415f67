# How a folder becomes a library, and its twin under tests/ a test program.

# Outside headers are compiled once for each kind of code: rules, windows, and the tests of each.
set(standard_headers <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <set> <span>
                     <unordered_map> <unordered_set> <variant> <vector>)
set(core_headers ${standard_headers} <QDateTime> <QHash> <QMap> <QSet> <QString> <QStringList>)
set(widget_headers ${core_headers} <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QKeyEvent> <QLabel>
                   <QLineEdit> <QMenu> <QPainter> <QPushButton> <QTimer>)
set(test_headers <gmock/gmock.h> <gtest/gtest.h>)

function(korvel_precompiled kind)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/empty.cpp CONTENT "")
  add_library(precompiled_${kind} OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/generated/empty.cpp)
  target_link_libraries(precompiled_${kind} PRIVATE ${ARG_LINKS})
  target_precompile_headers(precompiled_${kind} PRIVATE ${ARG_HEADERS})
endfunction()

korvel_precompiled(rules HEADERS ${core_headers} LINKS Qt6::Core)
korvel_precompiled(windows HEADERS ${widget_headers} LINKS Qt6::Widgets)
korvel_precompiled(rules_tests HEADERS ${core_headers} ${test_headers} LINKS Qt6::Core GTest::gmock)
korvel_precompiled(windows_tests HEADERS ${widget_headers} ${test_headers} <QTest> LINKS Qt6::Widgets Qt6::Test GTest::gmock)

# The sources below a folder, less those of its own ui/ folder.
function(korvel_sources result folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  file(GLOB_RECURSE windows CONFIGURE_DEPENDS ${folder}/ui/*.cpp)
  list(REMOVE_ITEM sources "" ${windows})
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# korvel_library(listing/ui WINDOWS USES listing core_ui PRIVATE Qt6::Svg)
# makes the library listing_ui and, from tests/listing/ui, the program listing_ui_tests.
function(korvel_library folder)
  cmake_parse_arguments(ARG "WINDOWS" "" "USES;PRIVATE;TESTS_USE" ${ARGN})
  string(REPLACE "/" "_" name ${folder})
  set(kind rules)
  if(ARG_WINDOWS)
    set(kind windows)
    list(APPEND ARG_USES Qt6::Widgets)
  endif()

  korvel_sources(sources ${PROJECT_SOURCE_DIR}/src/${folder})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources} ${PROJECT_BINARY_DIR}/generated/empty.cpp)
  target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_USES} PRIVATE ${ARG_PRIVATE})
  target_precompile_headers(${name} REUSE_FROM precompiled_${kind})
  add_dependencies(${name} schema_headers)
  korvel_tests(${folder} ${kind} ${name} ${ARG_TESTS_USE})
endfunction()

function(korvel_tests folder kind)
  string(REPLACE "/" "_" name ${folder}_tests)
  korvel_sources(sources ${PROJECT_SOURCE_DIR}/tests/${folder})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} test_kit_${kind})
  target_precompile_headers(${name} REUSE_FROM precompiled_${kind}_tests)
  add_dependencies(${name} schema_headers shipped_databases)

  # Each program runs in shards, so that a long one does not leave processors idle.
  foreach(shard RANGE 3)
    add_test(NAME ${name}.${shard} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}.${shard} PROPERTIES TIMEOUT 900
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=4;GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()
