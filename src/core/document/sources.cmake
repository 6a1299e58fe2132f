target_sources(tarvel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocumentCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterFile.cpp)
