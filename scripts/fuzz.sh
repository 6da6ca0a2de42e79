#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, seeded from the
# project's fixtures and the shared corpus: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; seconds=$2
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT

# Copies up to $3 files named like $2 from folder $1 into the seeds.
add_seeds() {
  [ -d "$1" ] || return 0
  local n=0 f
  while IFS= read -r -d '' f; do
    cp "$f" "$seeds/$(basename "$(dirname "$f")")-$(basename "$f")"
    n=$((n + 1))
    [ "$n" -lt "$3" ] || break
  done < <(find "$1" -maxdepth 2 -name "$2" -size -64k -print0)
}
add_seeds tests/fixtures '*.dfm' 50
add_seeds ../shared/corpus '*.dfm' 200
# Binary streams too, for the targets that read the binary form directly.
add_seeds ../shared/corpus/expected '*.tpf0' 100

for target in "$dir"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  work=$(mktemp -d)
  echo "fuzzing $(basename "$target") for ${seconds}s"
  "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
    -print_final_stats=0 "$work" "$seeds" > "$work.log" 2>&1 || {
    tail -n 40 "$work.log"
    exit 1
  }
  tail -n 1 "$work.log"
  rm -rf "$work" "$work.log"
done
