target_sources(tarvel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Catalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowCaptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplitCsvLine.cpp)
