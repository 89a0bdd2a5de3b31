# Shared by the artifact and release checks: `check DESCRIPTION EXPECTED
# ACTUAL` prints "ok: DESCRIPTION", or "FAIL: DESCRIPTION" with both values,
# counting each; `check_summary` prints the counts and fails when one failed.
passed=0
failed=0

check() {
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
    passed=$((passed + 1))
  else
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failed=$((failed + 1))
  fi
}

check_summary() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
