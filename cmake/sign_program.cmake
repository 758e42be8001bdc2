# Run by CPack once it has installed and stripped the installer's files
# (CPACK_PRE_BUILD_SCRIPTS): with the operator's certificate
# (cmake/operator_identity.cmake) every program file of the tree is signed,
# unless it carries a signature already (a vendor's library keeps its own).
# CPack goes on after an error here, but makes no package.
if(CPACK_OPERATOR_SIGN_SCRIPT STREQUAL "")
  return()
endif()
file(GLOB_RECURSE programs LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_DIRECTORY}/*.dll")
set(signature "${CPACK_TOPLEVEL_DIRECTORY}/existing-signature.der")
foreach(program IN LISTS programs)
  file(REMOVE "${signature}")
  execute_process(COMMAND osslsigncode extract-signature -in "${program}" -out "${signature}"
                  RESULT_VARIABLE unsigned OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE "${signature}")
  if(unsigned)
    execute_process(COMMAND bash "${CPACK_OPERATOR_SIGN_SCRIPT}" "${CPACK_OPERATOR_SIGNING_CERTIFICATE}"
                            "${CPACK_PACKAGE_NAME}" "${CPACK_NSIS_OPERATOR_SUPPORT_URL}" "${program}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${program} could not be signed")
    endif()
  endif()
endforeach()
