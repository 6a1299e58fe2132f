target_sources(tarvel_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnvironmentOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FolderMemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingleInstanceLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupSequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransferCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelChoice.cpp)
# The ".kvd" file type on the desktop (written by the desktop program's helper).
target_sources(tarvel_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FileTypeRegistration.cpp)
