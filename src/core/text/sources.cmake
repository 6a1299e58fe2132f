target_sources(tarvel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SingleByteCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFile.cpp)
