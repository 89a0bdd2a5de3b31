#!/usr/bin/env bash
# What a build of the tree in the current folder says it is, so that a bug
# report names the build it came from.
#
#   build-version.sh version PROJECT_VERSION
#     prints three lines: the version the programs, their resources and the
#     archives' names carry; the four numbers of the resources' fixed part
#     (comma-separated); and "release" or "dev".
#   build-version.sh date
#     prints the time, in seconds since 1970, at which the release's files
#     are dated: SOURCE_DATE_EPOCH when set, else the commit's time, else
#     (a tree without git) the date of the changelog's newest release.
#
# A release is the commit that dates the changelog's newest section with the
# version CMakeLists.txt sets (or a later one with the same files, such as a
# merge that brings nothing else), built from a clean work tree: it carries
# that version, plain. Every other build carries the next version as a
# pre-release: NEXT-dev+N.gHASH (N commits after the release, .dirty when
# tracked files are changed), or NEXT-dev+nogit (.YYYYMMDD from
# SOURCE_DATE_EPOCH when set) in a tree without git, where nothing shows
# which commit it is. NEXT is CMakeLists.txt's version when a release has
# yet to date it, else the released one with its minor number raised.
# TOLVANE_BUILD_VERSION, when set, is taken instead (a second build of the
# same commit from a copy without git), if it is one of those forms.
set -euo pipefail

fail() {
  echo "build-version: $*" >&2
  exit 2
}

# The changelog's newest dated section, "## [X.Y.Z] - YYYY-MM-DD".
heading=$(grep -m1 -E '^## \[[0-9]+\.[0-9]+\.[0-9]+\] - [0-9]{4}-[0-9]{2}-[0-9]{2}$' CHANGELOG.md || true)
released=$(sed -E 's/^## \[([^]]*)\].*/\1/' <<<"$heading")
released_date=${heading##* - }

in_git() {
  command -v git >/dev/null 2>&1 && top=$(git rev-parse --show-toplevel 2>/dev/null) && [ "$top" -ef . ]
}

case "${1:-}" in
  date)
    if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
      echo "$SOURCE_DATE_EPOCH"
    elif in_git; then
      git log -1 --format=%ct
    elif [ -n "$heading" ]; then
      date -u -d "$released_date" +%s
    else
      fail "no git and no dated release in CHANGELOG.md; give the date as SOURCE_DATE_EPOCH (seconds since 1970)"
    fi
    exit 0
    ;;
  version) [ "$#" -eq 2 ] || fail "usage: build-version.sh version PROJECT_VERSION" ;;
  *) fail "usage: build-version.sh version PROJECT_VERSION | date" ;;
esac
project=$2

IFS=. read -r major minor patch <<<"${released:-0.0.0}"
if [ "$project" = "$released" ]; then
  next=$major.$((minor + 1)).0
elif [ -z "$released" ] || [ "$(printf '%s\n' "$released" "$project" | sort -V | tail -1)" = "$project" ]; then
  next=$project
else
  fail "CMakeLists.txt sets $project, older than the changelog's newest release $released; set $released or later there"
fi

if [ -n "${TOLVANE_BUILD_VERSION:-}" ]; then
  version=$TOLVANE_BUILD_VERSION
  if { [ "$version" != "$project" ] || [ "$project" != "$released" ]; } && [[ "$version" != "$next-dev+"* ]]; then
    fail "TOLVANE_BUILD_VERSION=$version is neither the release $released nor a $next-dev+ build of this tree"
  fi
elif ! in_git; then
  version=$next-dev+nogit${SOURCE_DATE_EPOCH:+.$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y%m%d)}
else
  hash=$(git rev-parse --short=9 HEAD)
  dirty=
  [ -z "$(git status --porcelain --untracked-files=no)" ] || dirty=.dirty
  release_commit=
  [ -z "$heading" ] || release_commit=$(git log -1 --format=%H -S"$heading" -- CHANGELOG.md)
  if [ -z "$release_commit" ]; then
    version=$next-dev+g$hash$dirty
  else
    since=$(git rev-list --count "$release_commit..HEAD")
    if { [ "$since" -eq 0 ] || git diff --quiet "$release_commit" HEAD --; } && [ -z "$dirty" ] &&
      [ "$project" = "$released" ]; then
      version=$project
    else
      version=$next-dev+$since.g$hash$dirty
    fi
  fi
fi

# The fixed part's numbers: the last release's, then the commits since it,
# so that a pre-release orders after the release it follows and before the
# next one.
if [ "$version" = "$project" ] && [ "$project" = "$released" ]; then
  echo "$version"
  echo "$major,$minor,$patch,0"
  echo release
else
  since=0
  [[ ! "$version" =~ ^[^+]*\+([0-9]+)\.g ]] || since=${BASH_REMATCH[1]}
  echo "$version"
  echo "$major,$minor,$patch,$((since > 65535 ? 65535 : since))"
  echo dev
fi
