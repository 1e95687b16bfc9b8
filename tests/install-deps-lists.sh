#!/usr/bin/env bash
# tools/install-deps.sh installs the missing packages of the lists it is given (run: building
# and running; test: tests, fuzzing, benchmarks, packaging; none: both), with dpkg-query and
# apt-get replaced by recorders.
#   install-deps-lists.sh <source dir>
set -euo pipefail
top=$1
fail() { echo "FAIL: $*"; exit 1; }
fake=$(mktemp -d); trap 'rm -rf "$fake"' EXIT
mkdir "$fake/bin"
# Installed: whatever is named in $fake/installed.
cat > "$fake/bin/dpkg-query" <<'F'
#!/bin/sh
for last; do :; done
grep -qx -- "$last" "$FAKE/installed" && printf 'install ok installed' || exit 1
F
cat > "$fake/bin/apt-get" <<'F'
#!/bin/sh
[ "$1" = update ] && exit 0
shift; for a; do case $a in -*) ;; *) echo "$a";; esac; done >> "$FAKE/asked"
F
printf '#!/bin/sh\nexec "$@"\n' > "$fake/bin/sudo"
chmod +x "$fake/bin/"*
names() { sed 's/#.*//;s/[[:space:]]//g' "$@" | grep -v '^$' | sort; }
run_list=$(names "$top/tools/debian-packages-run.txt")
test_list=$(names "$top/tools/debian-packages.txt")
[ -n "$run_list" ] && [ -n "$test_list" ] || fail "a list is empty"
both=$(printf '%s\n%s\n' "$run_list" "$test_list" | sort)
# No package is in both lists.
dup=$(comm -12 <(echo "$run_list") <(echo "$test_list"))
[ -z "$dup" ] || fail "in both lists: $dup"

check() { # <what it is> <expected packages> <installed packages> <arguments...>
  local what=$1 want=$2 have=$3; shift 3
  : > "$fake/asked"; printf '%s\n' $have > "$fake/installed"
  FAKE=$fake PATH="$fake/bin:$PATH" "$top/tools/install-deps.sh" "$@" > "$fake/out" 2>&1 \
    || { cat "$fake/out"; fail "$what: install-deps.sh $* failed"; }
  got=$(sort "$fake/asked")
  [ "$got" = "$want" ] || { diff <(echo "$want") <(echo "$got") || true; fail "$what: install-deps.sh $* asked for other packages"; }
}
check "run list" "$run_list" "" run
check "test list" "$test_list" "" test
check "both by name" "$both" "" run test
check "both by default" "$both" ""
first=$(head -n 1 <<<"$run_list")
check "an installed package is skipped" "$(grep -vx -- "$first" <<<"$run_list")" "$first" run
check "nothing missing, nothing asked" "" "$run_list" run

: > "$fake/asked"
if FAKE=$fake PATH="$fake/bin:$PATH" "$top/tools/install-deps.sh" tests > "$fake/out" 2>&1; then
  fail "an unknown list name is accepted"
fi
[ ! -s "$fake/asked" ] || fail "an unknown list name still installs"
grep -q "unknown list" "$fake/out" || fail "an unknown list name is not reported"
echo "install-deps.sh installs what each list names"
