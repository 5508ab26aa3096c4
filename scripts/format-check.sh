#!/usr/bin/env bash
# The format check of .ci/run: the C++ lines (.cpp, .h) changed since the base commit recorded in
# .ci/format-base, committed or not, must be as clang-format (.clang-format, the Debian clang-format
# that scripts/install-deps.sh installs) writes them. Only those lines are held to it, so that old code
# is reformatted when it is next changed rather than all at once. Needs the history back to the base
# (a full clone). On a failure it prints the changes clang-format wants; `git clang-format BASE`
# makes them.
set -euo pipefail
cd "$(dirname "$0")/.."
base=$(grep -v '^#' .ci/format-base | head -n 1)
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  echo "format-check: the base $base (.ci/format-base) is not in this history (a shallow clone?)" >&2
  exit 1
fi
changes=$(git clang-format --binary clang-format --extensions cpp,h --diff "$base" --)
if [ "${changes#diff }" != "$changes" ]; then
  printf '%s\n' "$changes"
  echo "format-check: lines changed since $base are not formatted; \`git clang-format $base\` formats them" >&2
  exit 1
fi
echo "format-check: every C++ line changed since ${base:0:12} is formatted"
