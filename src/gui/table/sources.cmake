target_sources(tarvel_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FindDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterCellDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterTableModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterTableWindow.cpp)
