# Checks that the program itself does not link the libraries that only some pages need (the web
# engine, with Quick, Qml and OpenGL): they cost every start dearly and are loaded when first used.
# Run by CTest with -DPROGRAM=<the program's file>.
execute_process(COMMAND readelf -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}: ${rc}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[([^]]+)\\]" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "no NEEDED entries read from ${PROGRAM}")
endif()
foreach(entry IN LISTS needed)
  if(entry MATCHES "WebEngine|Qt6Quick|Qt6Qml|Qt6OpenGL|libOpenGL|WebChannel")
    message(FATAL_ERROR "the program links ${entry}, which must load only when first used")
  endif()
endforeach()
