#!/usr/bin/env bash
# reuse lint over the source tree: every file names its licence and its
# copyright, and every licence named has its text under LICENSES/.
# Usage: reuse_test.sh SOURCE-DIR. Exits 77 (skipped) without reuse.
set -u
if ! command -v reuse >/dev/null; then
  echo "SKIPPED: reuse is missing (scripts/setup installs it)"
  exit 77
fi
cd "$1" && reuse lint
