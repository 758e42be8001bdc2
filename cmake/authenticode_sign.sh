#!/usr/bin/env bash
# Signs one Windows program file in place with the operator's certificate:
# cmake/sign_program.cmake runs it for the program, the installer's script
# (cmake/NSIS.template.in) for the uninstaller and the installer.
#   authenticode_sign.sh CERTIFICATE.p12 DESCRIPTION URL FILE   (URL may be empty)
# The certificate's password comes from VELNARIQUORLETH_SIGNING_PASSWORD and
# reaches osslsigncode on its standard input: on no command line, in no log.
set -euo pipefail
[ $# = 4 ] || { echo "usage: authenticode_sign.sh CERTIFICATE.p12 DESCRIPTION URL FILE" >&2; exit 2; }
certificate=$1 description=$2 url=$3 file=$4
[ -n "${VELNARIQUORLETH_SIGNING_PASSWORD+set}" ] ||
  { echo "authenticode_sign.sh: VELNARIQUORLETH_SIGNING_PASSWORD is not set" >&2; exit 2; }
options=(-pkcs12 "$certificate" -readpass - -h sha256 -n "$description")
[ -z "$url" ] || options+=(-i "$url")
signed=$file.signed
trap 'rm -f "$signed"' EXIT
rm -f "$signed"
# printf is the shell's own: the password is no process's argument.
printf '%s' "$VELNARIQUORLETH_SIGNING_PASSWORD" |
  osslsigncode sign "${options[@]}" -in "$file" -out "$signed" >/dev/null
mv "$signed" "$file"
