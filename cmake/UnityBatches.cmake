# Sources compiled on their own rather than in a unity batch: their file-scope names (anonymous namespaces,
# static functions) clash with those of another file of their target. A file that fails to build only in a
# batch ("redefinition of", "ambiguating new declaration", an unused file-scope function) belongs here, or
# its names get unique. Paths from the repository's root.
set(BRISKO_UNITY_ALONE
  src/content/GameScenes.cpp
  src/content/LoginPrefab.cpp
  src/economy/CreaturesManager.cpp
  src/engine/base/Decimal.cpp
  src/engine/prefs/KeyringKeyWrapper.cpp
  src/engine/runtime/Runtime.cpp
  src/engine/world/Physics.cpp
  src/engine/world/Rigidbody.cpp
  src/ui/popups/StatisticPopupView.cpp
  tests/app/FileLogSinkTest.cpp
  tests/app/PlayScriptTest.cpp
  tests/content/InfoPopupsLayoutTest.cpp
  tests/core/KillTest.cpp
  tests/engine/prefs/SecretSealingTest.cpp
  tests/localnet/CredentialsTest.cpp
  tests/online/ScoreUploadTest.cpp
  tests/zorveksdk/tool/ZorvekToolTest.cpp
  tools/localnet/LocalnetServer.cpp
)
list(TRANSFORM BRISKO_UNITY_ALONE PREPEND ${CMAKE_SOURCE_DIR}/)

# Source properties belong to the folder whose targets use the file: set in every folder of the build.
function(brisko_folders folder out)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  set(folders ${folder})
  foreach(subfolder ${subfolders})
    brisko_folders(${subfolder} found)
    list(APPEND folders ${found})
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()
brisko_folders(${CMAKE_SOURCE_DIR} BRISKO_FOLDERS)
set_source_files_properties(${BRISKO_UNITY_ALONE} DIRECTORY ${BRISKO_FOLDERS}
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
