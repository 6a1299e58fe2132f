target_sources(tarvel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Frames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InverterIdentity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkIndicator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartSelection.cpp)
# Ports (real serial device, pseudo-terminal), pty pairs and port discovery:
# kept as a block of its own, please keep it when editing the list above.
target_sources(tarvel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PosixSerialPort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PtySerialPort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PtyPair.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PortDiscovery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemSerialPort.cpp)
target_sources(tarvel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/batch/BatchTransfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/batch/TransferResult.cpp)
