#!/usr/bin/env bash
# What a build says it is: the release commit the plain version, every other
# commit, a changed work tree and a tree without git a pre-release of the next
# version that says which. Exits 77 (skipped) on a machine without git once
# the cases without it have passed.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
script=$top/tools/build-version.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/sim/checks.sh
. "$top/tests/sim/checks.sh"

# cases FOLDER < TABLE: each line "ENV;ARGS;EXPECTED" runs build-version.sh
# ARGS in FOLDER with the environment's assignments ENV ("-" for none), which
# must print EXPECTED ("|" between lines) and exit 0, or exit 2 when EXPECTED
# is "exit 2: MESSAGE", saying MESSAGE. "@HASH@" and "@TIME@" stand for the
# folder's commit and its time.
cases() {
  local folder=$1 assignments args expected actual status hash=- time=-
  if [ -e "$folder/.git" ]; then
    hash=$(git -C "$folder" rev-parse --short=9 HEAD)
    time=$(git -C "$folder" log -1 --format=%ct)
  fi
  while IFS=';' read -r assignments args expected; do
    [ "$assignments" != - ] || assignments=
    expected=${expected//@HASH@/$hash}
    expected=${expected//@TIME@/$time}
    # shellcheck disable=SC2086 # the table's words
    actual=$(cd "$folder" && env $assignments "$script" $args 2>&1)
    status=$?
    actual=$(paste -sd'|' <<<"$actual")
    [ "$status" -eq 0 ] || actual="exit $status: $actual"
    check "$(basename "$folder"): ${assignments:+$assignments }$args says $expected" test "$actual" = "$expected"
    [ "$actual" = "$expected" ] || echo "  it says: $actual"
  done
}

changelog() {  # changelog FOLDER DATED_HEADING...: a changelog with those releases
  local folder=$1
  shift
  {
    printf '# Changelog\n\n## [Unreleased]\n\n- a change\n'
    for heading in "$@"; do
      printf '\n%s\n\n- what it held\n' "$heading"
    done
  } >"$folder/CHANGELOG.md"
}

# A source tree without git.
mkdir "$work/unpacked"
changelog "$work/unpacked" '## [0.1.0] - 2026-12-15'
cases "$work/unpacked" <<'CASES'
-;version 0.1.0;0.2.0-dev+nogit|0,1,0,0|dev
SOURCE_DATE_EPOCH=1800000000;version 0.1.0;0.2.0-dev+nogit.20270115|0,1,0,0|dev
-;version 0.3.0;0.3.0-dev+nogit|0,1,0,0|dev
-;version 0.0.9;exit 2: build-version: CMakeLists.txt sets 0.0.9, older than the changelog's newest release 0.1.0; set 0.1.0 or later there
-;date;1797292800
SOURCE_DATE_EPOCH=1800000000;date;1800000000
TOLVANE_BUILD_VERSION=0.2.0-dev+7.gabcdef123;version 0.1.0;0.2.0-dev+7.gabcdef123|0,1,0,7|dev
TOLVANE_BUILD_VERSION=0.1.0;version 0.1.0;0.1.0|0,1,0,0|release
TOLVANE_BUILD_VERSION=0.1.0;version 0.2.0;exit 2: build-version: TOLVANE_BUILD_VERSION=0.1.0 is neither the release 0.1.0 nor a 0.2.0-dev+ build of this tree
TOLVANE_BUILD_VERSION=0.1.1;version 0.1.0;exit 2: build-version: TOLVANE_BUILD_VERSION=0.1.1 is neither the release 0.1.0 nor a 0.2.0-dev+ build of this tree
CASES
mkdir "$work/never-released"
changelog "$work/never-released"
cases "$work/never-released" <<'CASES'
-;version 0.1.0;0.1.0-dev+nogit|0,0,0,0|dev
-;date;exit 2: build-version: no git and no dated release in CHANGELOG.md; give the date as SOURCE_DATE_EPOCH (seconds since 1970)
CASES

if ! command -v git >/dev/null 2>&1; then
  echo "$failures failed; no git here for the cases with it"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi

# A repository's history: work before the first release, the release, work
# after it.
repo=$work/repo
git init -q "$repo"
commit() {  # commit SUBJECT: everything, at a time of its own
  git -C "$repo" add -A
  GIT_COMMITTER_DATE="@$((1797000000 + $(git -C "$repo" rev-list --all --count 2>/dev/null || echo 0))) +0000" \
    git -C "$repo" -c user.name=t -c user.email=t@t commit -q -m "$1"
}
changelog "$repo"
echo one >"$repo/code.cpp"
commit "before any release"
cases "$repo" <<'CASES'
-;version 0.1.0;0.1.0-dev+g@HASH@|0,0,0,0|dev
-;date;@TIME@
CASES
changelog "$repo" '## [0.1.0] - 2026-12-15'
commit "release 0.1.0"
cases "$repo" <<'CASES'
-;version 0.1.0;0.1.0|0,1,0,0|release
-;version 0.2.0;0.2.0-dev+0.g@HASH@|0,1,0,0|dev
-;date;@TIME@
SOURCE_DATE_EPOCH=1800000000;date;1800000000
CASES
echo untracked >"$repo/notes.txt"
cases "$repo" <<'CASES'
-;version 0.1.0;0.1.0|0,1,0,0|release
CASES
echo two >"$repo/code.cpp"
cases "$repo" <<'CASES'
-;version 0.1.0;0.2.0-dev+0.g@HASH@.dirty|0,1,0,0|dev
CASES
# A later commit with the release's files (a merge that brings nothing
# else) builds the same bytes as the release.
git -C "$repo" stash -q
git -C "$repo" -c user.name=t -c user.email=t@t commit -q --allow-empty -m "nothing new"
cases "$repo" <<'CASES'
-;version 0.1.0;0.1.0|0,1,0,0|release
CASES
git -C "$repo" stash pop -q
commit "after the release"
echo three >"$repo/code.cpp"
commit "and another"
cases "$repo" <<'CASES'
-;version 0.1.0;0.2.0-dev+3.g@HASH@|0,1,0,3|dev
-;version 0.3.0;0.3.0-dev+3.g@HASH@|0,1,0,3|dev
CASES
# A copy inside another work tree is not that repository's commit.
mkdir "$repo/copy"
changelog "$repo/copy" '## [0.1.0] - 2026-12-15'
cases "$repo/copy" <<'CASES'
-;version 0.1.0;0.2.0-dev+nogit|0,1,0,0|dev
CASES

echo "$failures failed"
[ "$failures" -eq 0 ]
