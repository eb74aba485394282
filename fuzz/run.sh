#!/usr/bin/env bash
# Runs each libFuzzer program of a fuzz build for a given time, starting from its seed corpus
# and the kept regression inputs; exit 1 on any finding (the input is kept in
# BUILD/fuzz-findings/NAME/).
#
# Usage: fuzz/run.sh BUILD SECONDS [NAME...]   (default: every harness)
set -u
cd "$(dirname "$0")/.."
build=${1:?usage: fuzz/run.sh BUILD SECONDS [NAME...]}
seconds=${2:?usage: fuzz/run.sh BUILD SECONDS [NAME...]}
shift 2
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(name_file intercalary_table batch_arguments form zone_file places_file
                                observance_file service_query)

failed=0
for name in "${names[@]}"; do
  program="$build/fuzz/fuzz_$name"
  [ -x "$program" ] || { echo "fuzz: $program not built" >&2; exit 2; }
  # New inputs go to a scratch corpus in the build folder, never into the repository.
  work="$build/fuzz-corpus/$name"
  findings="$build/fuzz-findings/$name"
  mkdir -p "$work" "$findings"
  echo "fuzz: $name for ${seconds} s"
  # The seeds, and the kept findings where a harness has any (git keeps no empty folder).
  inputs=("fuzz/corpus/$name")
  [ -d "fuzz/regressions/$name" ] && inputs+=("fuzz/regressions/$name")
  if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" "${inputs[@]}" \
      >"$build/fuzz-$name.log" 2>&1; then
    echo "fuzz: $name found a fault; input kept in $findings/" >&2
    tail -40 "$build/fuzz-$name.log" >&2
    failed=1
  else
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$build/fuzz-$name.log" |
      sed "s/^/fuzz: $name: /"
  fi
done
exit "$failed"
