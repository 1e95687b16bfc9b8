#!/usr/bin/env bash
# Installs the missing Debian packages of the named lists:
#   tools/install-deps.sh run        what building and running the program need (debian-packages-run.txt)
#   tools/install-deps.sh test       what the tests, fuzzing, benchmarks and packaging add (debian-packages.txt)
#   tools/install-deps.sh            both
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- run test
lists=()
for which in "$@"; do
  case $which in
    run)  lists+=("$here/debian-packages-run.txt") ;;
    test) lists+=("$here/debian-packages.txt") ;;
    *) echo "install-deps.sh: unknown list '$which' (run or test)" >&2; exit 2 ;;
  esac
done
missing=()
while read -r pkg; do
  pkg=${pkg%%#*}; pkg=${pkg//[[:space:]]/}
  [ -n "$pkg" ] || continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < <(cat "${lists[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
