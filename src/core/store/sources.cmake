target_sources(tarvel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ParameterRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableRowText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableViewRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ValueEncoding.cpp)
