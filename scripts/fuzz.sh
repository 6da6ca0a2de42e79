#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, seeded from the
# project's fixtures and the shared corpus: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; seconds=$2
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
cp tests/fixtures/*.dfm "$seeds"/ 2>/dev/null || true
find ../shared/corpus -maxdepth 2 -name '*.dfm' -size -64k 2>/dev/null | head -n 200 | \
  while read -r f; do cp "$f" "$seeds/$(basename "$(dirname "$f")")-$(basename "$f")"; done
# Binary streams too, for the targets that read the binary form directly.
find ../shared/corpus/expected -name '*.tpf0' -size -64k 2>/dev/null | head -n 100 | \
  while read -r f; do cp "$f" "$seeds/"; done
for target in "$dir"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  work=$(mktemp -d)
  echo "fuzzing $(basename "$target") for ${seconds}s"
  "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
    -print_final_stats=0 "$work" "$seeds" 2>&1 | tail -n 3
  rm -rf "$work"
done
