#!/usr/bin/env bash
# The program's command line, run as a user runs it: --help and --version answered on standard
# output before any window exists (so also without a display), anything else refused with the
# usage on standard error and exit code 2, and no arguments starting the program as before.
# Usage: command_line_test.sh PROGRAM
set -uo pipefail
program=$1
source "$(dirname "$0")/script_support.sh"

# run NAME ENV... -- ARGS...: runs the program with a time limit, leaving $NAME.out, .err, .rc.
run() {
  local name=$1
  shift
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  env "${env[@]}" timeout 20 "$program" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.rc"
}

expect_rc() { [ "$(cat "$work/$1.rc")" = "$2" ] || fail "$1: exit code $(cat "$work/$1.rc"), expected $2"; }
expect_in() { grep -qF -- "$3" "$work/$1.$2" || fail "$1: standard $2 lacks '$3'"; }
expect_empty() { [ ! -s "$work/$1.$2" ] || fail "$1: standard $2 not empty: $(head -c 200 "$work/$1.$2")"; }

offscreen=(QT_QPA_PLATFORM=offscreen LC_ALL= LC_MESSAGES= LANG=C.UTF-8)
# No display at all: creating the application would abort, so an answer proves there was none.
nodisplay=(-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb LC_ALL= LC_MESSAGES= LANG=C.UTF-8)

for option in --help -h; do
  run "help$option" "${offscreen[@]}" -- "$option"
  expect_rc "help$option" 0
  expect_in "help$option" out "Usage: suchi [options]"
  expect_in "help$option" out "--version"
  expect_empty "help$option" err
done

for option in --version -v; do
  run "version$option" "${nodisplay[@]}" -- "$option"
  expect_rc "version$option" 0
  grep -qxE 'suchi [0-9]+\.[0-9]+\.[0-9]+' "$work/version$option.out" ||
    fail "version$option: standard output is '$(cat "$work/version$option.out")'"
  expect_empty "version$option" err
done

run help-nodisplay "${nodisplay[@]}" -- --help
expect_rc help-nodisplay 0
cmp -s "$work/help-nodisplay.out" "$work/help--help.out" || fail "help without a display differs"

# The language of the help follows the locale's language for messages.
run help-ja QT_QPA_PLATFORM=offscreen LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 -- --help
expect_rc help-ja 0
expect_in help-ja out "使い方: suchi [オプション]"
run help-lcall QT_QPA_PLATFORM=offscreen LC_ALL=en_US.UTF-8 LANG=ja_JP.UTF-8 -- --help
expect_in help-lcall out "Usage: suchi [options]"

# Refusals: the reason and the usage on standard error, nothing on standard output, exit 2.
check_refusal() {
  local name=$1 reason=$2
  shift 2
  run "$name" "${nodisplay[@]}" -- "$@"
  expect_rc "$name" 2
  expect_empty "$name" out
  expect_in "$name" err "$reason"
  expect_in "$name" err "Usage: suchi [options]"
}
check_refusal unknown-long "unknown option '--frobnicate'" --frobnicate
check_refusal unknown-short "unknown option '-x'" -x
check_refusal unknown-after-help "unknown option '--frobnicate'" --help --frobnicate
check_refusal argument "unexpected argument 'matrix.txt'" matrix.txt
check_refusal value-on-flag "--help" --help=yes
check_refusal missing-value "-platform" -platform
run unknown-ja "${nodisplay[@]}" LANG=ja_JP.UTF-8 -- --frobnicate
expect_rc unknown-ja 2
expect_in unknown-ja err "'--frobnicate' というオプションはありません"
expect_in unknown-ja err "使い方: suchi [オプション]"

# Without options, and with Qt's own options, the program starts and keeps its window open
# until it is stopped: the time limit ends it (exit code 124), nothing is printed.
for args in "" "-platform offscreen"; do
  name="starts${args// /}"
  env QT_QPA_PLATFORM=offscreen timeout 2 "$program" $args >"$work/$name.out" 2>/dev/null
  rc=$?
  [ $rc = 124 ] || fail "$name: ended by itself with exit code $rc"
  expect_empty "$name" out
done

verdict "command line"
