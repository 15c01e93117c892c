# Included by CTest after the discovered tests: tests that bind a fixed port take turns.
# The MagTek bridge fake listens on localhost:5100 (tests named "MagtekBridgePort…").
foreach(test IN LISTS payment_tests_TESTS ui_tests_TESTS)
  if(test MATCHES "\\.MagtekBridgePort")
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK localhost_5100)
  endif()
endforeach()
