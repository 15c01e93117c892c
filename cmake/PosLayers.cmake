# One static library per layer. A layer owns a set of directories under src/
# (and the same directories under tests/ and bench/); its sources are globbed so
# that adding a file never means editing a shared list.

set(POS_PCH_HEADERS
  <QString> <QList> <QHash> <QMap> <QObject> <QDebug> <QByteArray> <QDateTime>
  <optional> <memory> <vector> <string> <functional>
  <nlohmann/json_fwd.hpp>)

# One precompiled header for every library and benchmark (same flags), another one for the tests:
# a header per target cost a minute of compile time and 200 MB each, for the same contents.
# The first library that asks builds it.
function(pos_use_library_pch target)
  get_property(owner GLOBAL PROPERTY POS_LIBRARY_PCH_OWNER)
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${POS_PCH_HEADERS})
    set_property(GLOBAL PROPERTY POS_LIBRARY_PCH_OWNER ${target})
  endif()
endfunction()

# Designated initialisers build records with named fields; leaving fields out is intended.
set(POS_WARNINGS -Wall -Wextra -Werror -Wno-error=deprecated-declarations -Wno-missing-field-initializers)

function(pos_collect out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# pos_layer(NAME name DIRS dir... [EXCLUDE dir...] DEPS target...)
function(pos_layer)
  cmake_parse_arguments(L "" "NAME" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(dirs)
  foreach(d IN LISTS L_DIRS)
    list(APPEND dirs ${PROJECT_SOURCE_DIR}/src/${d})
  endforeach()
  pos_collect(srcs ${dirs})
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/${ex}/")
  endforeach()
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  set_property(GLOBAL PROPERTY POS_LAYER_DIRS_${L_NAME} "${L_DIRS}")
  set_property(GLOBAL PROPERTY POS_LAYER_EXCLUDE_${L_NAME} "${L_EXCLUDE}")
  if(cpps)
    add_library(${L_NAME} STATIC ${srcs})
    target_include_directories(${L_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${L_NAME} PUBLIC ${L_DEPS})
    target_compile_options(${L_NAME} PRIVATE ${POS_WARNINGS})
    pos_use_library_pch(${L_NAME})
  else()
    add_library(${L_NAME} INTERFACE ${srcs})
    target_include_directories(${L_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${L_NAME} INTERFACE ${L_DEPS})
  endif()
  add_library(pos::${L_NAME} ALIAS ${L_NAME})
endfunction()

# pos_layer_tests(LAYER name [DEPS target...]): one gtest executable per layer,
# built from tests/<dir> for every directory the layer owns.
function(pos_layer_tests)
  cmake_parse_arguments(T "" "LAYER" "DEPS;ENVIRONMENTS" ${ARGN})
  get_property(ldirs GLOBAL PROPERTY POS_LAYER_DIRS_${T_LAYER})
  get_property(lex GLOBAL PROPERTY POS_LAYER_EXCLUDE_${T_LAYER})
  set(dirs)
  foreach(d IN LISTS ldirs)
    list(APPEND dirs ${PROJECT_SOURCE_DIR}/tests/${d})
  endforeach()
  pos_collect(srcs ${dirs})
  foreach(ex IN LISTS lex)
    list(FILTER srcs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/tests/${ex}/")
  endforeach()
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()
  endif()
  set(exe ${T_LAYER}_tests)
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE ${T_LAYER} ${T_DEPS} pos_test_main GTest::gtest GTest::gmock)
  target_compile_options(${exe} PRIVATE ${POS_WARNINGS} ${POS_TEST_OPTIMIZATION})
  target_precompile_headers(${exe} REUSE_FROM pos_test_main)
  if(T_ENVIRONMENTS)
    # The same tests once per environment (for example under several time zones).
    foreach(env IN LISTS T_ENVIRONMENTS)
      string(MAKE_C_IDENTIFIER "${env}" tag)
      gtest_discover_tests(${exe}
        TEST_PREFIX "${T_LAYER}[${tag}]."
        PROPERTIES LABELS ${T_LAYER} ENVIRONMENT "${env};QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60)
    endforeach()
  else()
    gtest_discover_tests(${exe}
      TEST_PREFIX "${T_LAYER}."
      PROPERTIES LABELS ${T_LAYER} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# pos_layer_bench(LAYER name [DEPS target...]): one Google Benchmark executable per layer.
function(pos_layer_bench)
  cmake_parse_arguments(B "" "LAYER" "DEPS" ${ARGN})
  get_property(ldirs GLOBAL PROPERTY POS_LAYER_DIRS_${B_LAYER})
  set(dirs)
  foreach(d IN LISTS ldirs)
    list(APPEND dirs ${PROJECT_SOURCE_DIR}/bench/${d})
  endforeach()
  pos_collect(srcs ${dirs})
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()
  endif()
  set(exe ${B_LAYER}_bench)
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE ${B_LAYER} ${B_DEPS} benchmark::benchmark_main)
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_compile_options(${exe} PRIVATE ${POS_WARNINGS})
  pos_use_library_pch(${exe})
endfunction()
