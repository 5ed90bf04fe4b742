#!/usr/bin/env bash
# Installs the build into temporary prefixes, as `cmake --install BUILD --prefix P` does, and
# checks what a desktop needs from it: the desktop entry names the program under that prefix
# and passes desktop-file-validate without a word, the AppStream metadata passes appstreamcli,
# and the manual page renders without warnings.
# Usage: install_test.sh BUILD_DIR
set -uo pipefail
build=$1
source "$(dirname "$0")/script_support.sh"

# check_prefix PREFIX [DESTDIR]
check_prefix() {
  local prefix=$1 destdir=${2:-}
  local root="$destdir$prefix"
  if ! DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    fail "install into '$prefix' failed: $(cat "$work/install.log")"
    return
  fi
  local entry="$root/share/applications/suchi.desktop"
  [ -f "$entry" ] || { fail "no desktop entry under '$root'"; return; }
  [ -x "$root/bin/suchi" ] || fail "no program under '$root'"
  [ -f "$root/share/icons/hicolor/scalable/apps/suchi.svg" ] || fail "no icon under '$root'"

  grep -qxF "TryExec=$prefix/bin/suchi" "$entry" || fail "TryExec in '$prefix': $(grep TryExec "$entry")"
  local report
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate refused the entry: $report"
  [ -z "$report" ] || fail "desktop-file-validate: $report"

  local metainfo=("$root"/share/metainfo/*.metainfo.xml)
  if [ -f "${metainfo[0]}" ]; then
    report=$(appstreamcli validate --no-net "${metainfo[0]}" 2>&1) ||
      fail "appstreamcli validate: $report"
  else
    fail "no AppStream metadata under '$root'"
  fi

  local page="$root/share/man/man1/suchi.1"
  if [ -f "$page" ]; then
    MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/page.txt" 2>"$work/page.err"
    [ -s "$work/page.err" ] && fail "man: $(cat "$work/page.err")"
    grep -q "^SYNOPSIS" "$work/page.txt" || fail "the manual page did not render"
    grep -q "連立一次方程式" "$work/page.txt" || fail "the manual page lacks the screens' names"
  else
    fail "no manual page under '$root'"
  fi
}

# The Exec line, as a launcher splits it, must name the installed program.
exec_of() { sed -n 's/^Exec=//p' "$1"; }

check_prefix "$work/plain"
[ "$(exec_of "$work/plain/share/applications/suchi.desktop")" = "$work/plain/bin/suchi" ] ||
  fail "Exec: $(exec_of "$work/plain/share/applications/suchi.desktop")"

# A prefix with a blank and characters the Exec key must escape.
check_prefix "$work/with blank \$HOME%"
[ "$(exec_of "$work/with blank \$HOME%/share/applications/suchi.desktop")" = \
  "\"$work/with blank \\\\\$HOME%%/bin/suchi\"" ] ||
  fail "quoted Exec: $(exec_of "$work/with blank \$HOME%/share/applications/suchi.desktop")"

# A staged install: the entry names the final place, not the staging directory.
check_prefix /opt/suchi-test "$work/stage"
[ "$(exec_of "$work/stage/opt/suchi-test/share/applications/suchi.desktop")" = /opt/suchi-test/bin/suchi ] ||
  fail "staged Exec: $(exec_of "$work/stage/opt/suchi-test/share/applications/suchi.desktop")"

verdict "install"
