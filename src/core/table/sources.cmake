target_sources(tarvel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CellLook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableEditorCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableEditorTransfers.cpp)
