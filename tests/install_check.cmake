# Installs the build into a scratch prefix and checks that the program and the assets it
# looks for are there. Run by CTest with -DBUILD=<build folder> -DPREFIX=<scratch prefix>.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/pos_terminal share/pos_terminal/assets/i18n/en_US.json ${LIBDIR}/pos_terminal/libpos_web_engine.so
          ${LIBDIR}/pos_terminal/libpos_sound.so ${LIBDIR}/pos_terminal/libpos_crypto.so
          ${LIBDIR}/pos_terminal/libpos_system_printing.so
          ${LIBDIR}/pos_terminal/libpos_serial_port.so
          share/pos_terminal/assets/demo_data/demo_data.json
          share/pos_terminal/assets/sounds/oo_sound_bells.mp3 share/pos_terminal/assets/sounds/qr_sound.mp3)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
