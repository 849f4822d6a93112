# Installs the zorvek component into a scratch prefix and runs the installed program once, so the
# build's install rule is known to deliver a working tool.
#   cmake -DBUILD=<build folder> -DPREFIX=<scratch prefix> -P InstallCheck.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --component zorvek
                RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install of the zorvek component failed")
endif()
# RFC 8032, section 7.1, TEST 1: the secret key and its public key.
execute_process(
  COMMAND ${PREFIX}/bin/zorvek pubkey 9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60
  OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT output STREQUAL "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a\n")
  message(FATAL_ERROR "The installed zorvek answered \"${output}\" with status ${status}")
endif()
