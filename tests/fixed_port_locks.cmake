# Included by CTest after the discovered tests: tests that bind a fixed port take turns.
# The MagTek bridge fake listens on localhost:5100 (tests named "MagtekBridgePort…"); the store
# road tests' printers on the demo store's mapped addresses 127.0.0.21 to 127.0.0.24, port 9100
# (tests named "StoreRoad…").
foreach(test IN LISTS payment_tests_TESTS ui_tests_TESTS)
  if(test MATCHES "\\.MagtekBridgePort")
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK localhost_5100)
  elseif(test MATCHES "\\.StoreRoad")
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK store_printers_9100)
  endif()
endforeach()
