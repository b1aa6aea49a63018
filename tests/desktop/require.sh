# Sourced by the test scripts here: the CTest side of the rule that a
# missing requirement skips a test with its reason (exit 77), except with
# CI=true, where nothing may be missing and the test fails.
missing() {
  if [ "${CI:-}" = true ]; then
    echo "missing in CI (CI=true): $1" >&2
    exit 1
  fi
  echo "skipped, missing: $1"
  exit 77
}

require_program() {
  command -v "$1" >/dev/null 2>&1 || missing "$1 (Debian package $2)"
}
