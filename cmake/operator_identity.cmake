# Read by CPack when it starts (CPACK_PROJECT_CONFIG_FILE): who hands the
# installer to players. The operator's name (CPACK_OPERATOR_PUBLISHER) and
# support address (CPACK_OPERATOR_SUPPORT_URL) go into the uninstall entry and
# onto the installer's pages; their certificate (CPACK_OPERATOR_SIGNING_CERTIFICATE,
# a PKCS#12 file whose password is in VELNARIQUORLETH_SIGNING_PASSWORD) signs
# the program, the uninstaller and the installer. Values the installer could
# not carry as given stop here, before anything is built.

# NSIS strings hold 1024 characters: the welcome page holds both values.
set(longest_value 256)
string(ASCII 1 first_control)
string(ASCII 31 last_control)
string(ASCII 127 delete)
set(control_characters "${first_control}-${last_control}${delete}")

set(publisher "${CPACK_OPERATOR_PUBLISHER}")
if(publisher STREQUAL "")
  set(publisher "${CPACK_PACKAGE_VENDOR}")
endif()
string(LENGTH "${publisher}" length)
# '$' starts a variable of NSIS's and a control character has no place in a name.
if(length GREATER longest_value OR publisher MATCHES "[${control_characters}$]")
  message(FATAL_ERROR "The publisher \"${publisher}\" is no name the installer can show: at most "
                      "${longest_value} bytes, without '$' or control characters")
endif()
set(CPACK_PACKAGE_VENDOR "${publisher}")
string(REPLACE "\"" "$\\\"" CPACK_NSIS_OPERATOR_PUBLISHER "${publisher}")

# A web page, or a mail address, in a URL's own characters (anything else
# percent-encoded), so it reaches the registry, the page and a shell unchanged.
set(url "${CPACK_OPERATOR_SUPPORT_URL}")
set(url_character "[]A-Za-z0-9._~:/?#[@!&'()*+,;=%-]")
string(LENGTH "${url}" length)
if(NOT url STREQUAL "" AND (length GREATER longest_value OR NOT url MATCHES
   "^([Hh][Tt][Tt][Pp][Ss]?://[A-Za-z0-9.-]+(:[0-9]+)?([/?#]${url_character}*)?|[Mm][Aa][Ii][Ll][Tt][Oo]:${url_character}+)$"))
  message(FATAL_ERROR "The support address \"${url}\" is no address the installer can show: an http, https "
                      "or mailto URL of at most ${longest_value} characters, anything outside a URL's "
                      "characters percent-encoded")
endif()
set(CPACK_NSIS_OPERATOR_SUPPORT_URL "${url}")

# The script that signs one file in place, for cmake/sign_program.cmake, and
# its command line for the template (a shell runs it there: no character a
# shell or NSIS reads as its own in the paths).
set(CPACK_OPERATOR_SIGN_SCRIPT "")
set(CPACK_NSIS_OPERATOR_SIGN_COMMAND "")
set(certificate "${CPACK_OPERATOR_SIGNING_CERTIFICATE}")
if(NOT certificate STREQUAL "")
  set(sign_script "${CMAKE_CURRENT_LIST_DIR}/authenticode_sign.sh")
  if(NOT IS_ABSOLUTE "${certificate}" OR IS_DIRECTORY "${certificate}" OR NOT EXISTS "${certificate}")
    message(FATAL_ERROR "The signing certificate \"${certificate}\" is not a file (give its full path)")
  endif()
  foreach(path IN ITEMS "${certificate}" "${sign_script}")
    string(FIND "${path}" "\\" backslash)
    if(path MATCHES "[${control_characters}\"$`]" OR NOT backslash EQUAL -1)
      message(FATAL_ERROR "The path ${path} holds a character the signing command cannot pass on "
                          "(a quote, '$', '`', '\\' or a control character)")
    endif()
  endforeach()
  if(NOT DEFINED ENV{VELNARIQUORLETH_SIGNING_PASSWORD})
    message(FATAL_ERROR "Signing needs the certificate's password in the environment variable "
                        "VELNARIQUORLETH_SIGNING_PASSWORD (empty when it has none)")
  endif()
  find_program(OSSLSIGNCODE osslsigncode)
  if(NOT OSSLSIGNCODE)
    message(FATAL_ERROR "Signing needs osslsigncode (scripts/bootstrap --windows installs it)")
  endif()
  set(CPACK_OPERATOR_SIGN_SCRIPT "${sign_script}")
  set(CPACK_NSIS_OPERATOR_SIGN_COMMAND "bash \"${sign_script}\" \"${certificate}\" \"${CPACK_PACKAGE_NAME}\" \"${url}\"")
endif()
