# One static library per layer. A layer owns a set of directories under src/
# (and the same directories under tests/ and bench/); its sources are globbed so
# that adding a file never means editing a shared list.

# The whole JSON library is in it: every record source and most services read it, and parsing it
# cost about a second and a half in each of them; headers still include utils/json_fwd.h or
# utils/json.h for what they use. It comes in through utils/json.h, which adds the one conversion
# of string literals that every file must see (see there). Named as found on the include path, so
# that a second checkout reuses the compiler cache.
set(POS_PCH_HEADERS
  <QString> <QList> <QHash> <QMap> <QObject> <QDebug> <QByteArray> <QDateTime>
  <optional> <memory> <vector> <string> <functional>
  [["utils/json.h"]])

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

# pos_batch_sources(target [size]): once the directory's file is read (so that every source
# property is set), the target's .cpp files compile in batches of `size` (POS_UNITY_BATCH_SIZE
# unless given): a made file per batch includes its
# members by paths relative to itself, the same in every checkout, and the members themselves are
# no longer compiled alone. A file with its own definitions (COMPILE_DEFINITIONS) or marked
# SKIP_UNITY_BUILD_INCLUSION stays on its own.
function(pos_batch_sources target)
  set(size ${POS_UNITY_BATCH_SIZE})
  if(ARGC GREATER 1)
    set(size ${ARGV1})
  endif()
  if(POS_UNITY_BUILD)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _pos_write_batches [[${target}]] ${size})")
  endif()
endfunction()

function(_pos_write_batches target size)
  get_target_property(sources ${target} SOURCES)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/batches/${target})
  set(members)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(defs ${src} COMPILE_DEFINITIONS)
    get_source_file_property(alone ${src} SKIP_UNITY_BUILD_INCLUSION)
    if(defs OR alone)
      continue()
    endif()
    list(APPEND members ${src})
  endforeach()
  list(LENGTH members count)
  set(start 0)
  set(index 0)
  while(start LESS count)
    math(EXPR stop "${start} + ${size} - 1")
    if(stop GREATER_EQUAL count)
      math(EXPR stop "${count} - 1")
    endif()
    set(text "// Made by the build: these files compile in one run.\n")
    foreach(i RANGE ${start} ${stop})
      list(GET members ${i} src)
      file(RELATIVE_PATH rel ${dir} ${src})
      string(APPEND text "#include \"${rel}\"\n")
    endforeach()
    set(batch ${dir}/batch_${index}.cpp)
    set(old "")
    if(EXISTS ${batch})
      file(READ ${batch} old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${batch} "${text}")
    endif()
    target_sources(${target} PRIVATE ${batch})
    math(EXPR start "${stop} + 1")
    math(EXPR index "${index} + 1")
  endwhile()
  if(members)
    set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
endfunction()

# Designated initialisers build records with named fields; leaving fields out is intended.
set(POS_WARNINGS -Wall -Wextra -Werror -Wno-error=deprecated-declarations -Wno-missing-field-initializers)

# GCC collects its garbage as a file's memory grows: at the default thresholds a big test file
# spent a tenth or more of its compile time collecting, a library batch a few per cent. Collecting
# only past 2 GB (which no file or batch reaches) costs about a sixth more memory (the largest
# batch, eight order-state test files, peaks near 1.2 GB); the machine code is the same.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(POS_COMPILER_MEMORY --param=ggc-min-expand=1000 --param=ggc-min-heapsize=2097152)
else()
  set(POS_COMPILER_MEMORY)
endif()

function(pos_collect out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# pos_layer(NAME name DIRS dir... [EXCLUDE dir...] DEPS target... [PCH_HEADERS header... | PCH_FROM layer]
#           [BATCH_SIZE n])
# PCH_HEADERS gives the layer a precompiled header of its own: the shared one's contents and
# those headers. PCH_FROM uses the precompiled header of a layer below it (with the same flags).
# BATCH_SIZE compiles the layer's sources in batches of n instead of POS_UNITY_BATCH_SIZE.
function(pos_layer)
  cmake_parse_arguments(L "" "NAME;PCH_FROM;BATCH_SIZE" "DIRS;EXCLUDE;DEPS;PCH_HEADERS" ${ARGN})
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
    target_compile_options(${L_NAME} PRIVATE ${POS_WARNINGS} ${POS_COMPILER_MEMORY})
    if(L_PCH_HEADERS)
      target_precompile_headers(${L_NAME} PRIVATE ${POS_PCH_HEADERS} ${L_PCH_HEADERS})
    elseif(L_PCH_FROM)
      target_precompile_headers(${L_NAME} REUSE_FROM ${L_PCH_FROM})
    else()
      pos_use_library_pch(${L_NAME})
    endif()
    if(L_BATCH_SIZE)
      pos_batch_sources(${L_NAME} ${L_BATCH_SIZE})
    else()
      pos_batch_sources(${L_NAME})
    endif()
  else()
    add_library(${L_NAME} INTERFACE ${srcs})
    target_include_directories(${L_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${L_NAME} INTERFACE ${L_DEPS})
  endif()
  add_library(pos::${L_NAME} ALIAS ${L_NAME})
endfunction()

# pos_layer_tests(LAYER name [DEPS target...] [PCH_HEADERS header...]): one gtest executable per
# layer, built from tests/<dir> for every directory the layer owns. PCH_HEADERS gives the layer's
# tests a precompiled header of their own: the shared test header's contents and those headers.
function(pos_layer_tests)
  cmake_parse_arguments(T "" "LAYER" "DEPS;ENVIRONMENTS;PCH_HEADERS" ${ARGN})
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
  target_compile_options(${exe} PRIVATE ${POS_WARNINGS} ${POS_COMPILER_MEMORY} ${POS_TEST_OPTIMIZATION})
  if(T_PCH_HEADERS)
    target_precompile_headers(${exe} PRIVATE ${POS_PCH_HEADERS} <gtest/gtest.h> [["support/json_print.h"]]
                              ${T_PCH_HEADERS})
  else()
    target_precompile_headers(${exe} REUSE_FROM pos_test_main)
  endif()
  pos_batch_sources(${exe})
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
  target_link_libraries(${exe} PRIVATE ${B_LAYER} ${B_DEPS} pos_bench_support benchmark::benchmark_main)
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_compile_options(${exe} PRIVATE ${POS_WARNINGS} ${POS_COMPILER_MEMORY})
  # The benchmarks of a layer with a precompiled header of its own (or of one below it) use
  # that header: they read the same headers as the layer's sources, with the same flags.
  get_target_property(pch_from ${B_LAYER} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(pch_own ${B_LAYER} PRECOMPILE_HEADERS)
  if(pch_from)
    target_precompile_headers(${exe} REUSE_FROM ${pch_from})
  elseif(pch_own)
    target_precompile_headers(${exe} REUSE_FROM ${B_LAYER})
  else()
    pos_use_library_pch(${exe})
  endif()
endfunction()
