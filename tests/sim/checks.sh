# Shared by the simulator's shell tests: `check NAME COMMAND...` runs the
# command and prints "ok: NAME" or "FAILED: NAME", counting failures.
failures=0

check() {
  local name=$1
  shift
  if "$@"; then
    echo "ok: $name"
  else
    echo "FAILED: $name"
    failures=$((failures + 1))
  fi
}
