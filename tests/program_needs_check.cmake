# Checks that the program itself does not link the libraries that only some pages need (the web
# engine, with Quick, Qml and OpenGL; libcrypto, which only the ciphers' module uses; Qt
# PrintSupport, which only a system printer's list and page jobs need; Qt SerialPort with libudev,
# which only the weight scale needs): they cost every start dearly and are loaded when first used.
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
  if(entry MATCHES "WebEngine|Qt6Quick|Qt6Qml|Qt6OpenGL|libOpenGL|WebChannel|libcrypto|libssl|Qt6PrintSupport|Qt6SerialPort|libudev")
    message(FATAL_ERROR "the program links ${entry}, which must load only when first used")
  endif()
endforeach()

# And nothing of the kind (nor the media decoders, which the notification sounds need only when
# they ring, nor the platform's network plugins, which the network watch needs once the window is
# on screen, nor libcrypto, which the ciphers' module brings when a cipher is first used) is
# loaded before the first frame: the program's first window, from a new terminal's data folder,
# with the loader reporting every library it opens.
set(data "${CMAKE_CURRENT_BINARY_DIR}/program-needs-data")
file(REMOVE_RECURSE "${data}")
file(MAKE_DIRECTORY "${data}")
# Both streams through one pipe, so that they read in the order written and what was loaded
# before "first frame" reads apart from what the program loads once its window is on screen (read
# from two pipes, a busy machine could deliver the report before lines written ahead of it). The
# toolkit's font matching reports each family asked for as well. (What the shell itself writes is
# left apart.)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files QT_QPA_PLATFORM=offscreen POS_FIRST_FRAME=exit
          "POS_DATA_DIR=${data}" "QT_LOGGING_RULES=qt.text.font.match=true"
          sh -c "exec \"$0\" 2>&1" "${PROGRAM}"
  OUTPUT_VARIABLE out ERROR_VARIABLE shell RESULT_VARIABLE rc TIMEOUT 60)
file(REMOVE_RECURSE "${data}")
string(FIND "${out}" "first frame" frame)
if(frame LESS 0)
  message(FATAL_ERROR "the program did not report its first frame (${rc})")
endif()
string(SUBSTRING "${out}" 0 ${frame} loaded)
foreach(heavy libQt6WebEngineCore libQt6Quick libavcodec libavformat plugins/networkinformation libcrypto libssl
              libQt6PrintSupport libQt6SerialPort libudev)
  if(loaded MATCHES "${heavy}")
    message(FATAL_ERROR "${heavy} was loaded before the first frame")
  endif()
endforeach()

# The first frame's texts ask for the theme's family only (Roboto): a font of the platform's
# default family loaded before it (for a text measured while its page was not yet in its root)
# costs the start that font, its fallbacks and its shaping tables for nothing.
string(REGEX MATCHALL "family: [^[\n]+" families "${loaded}")
if(NOT families)
  message(FATAL_ERROR "no font request was reported before the first frame")
endif()
foreach(entry IN LISTS families)
  if(NOT entry STREQUAL "family: Roboto ")
    message(FATAL_ERROR "a font other than the theme's was asked for before the first frame: ${entry}")
  endif()
endforeach()
