# Shared by the shell tests of the program: a scratch directory removed on exit, and failures
# counted so that every check runs and the test ends with the verdict.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Ends the test: passed when no check failed.
verdict() {
  [ $failures = 0 ] && echo "$1: all checks passed"
  exit $((failures > 0))
}
