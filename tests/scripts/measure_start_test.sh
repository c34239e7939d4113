#!/usr/bin/env bash
# How scripts/bench, scripts/soak and scripts/loadfree start, without
# building anything: every argument is checked before the build folder is
# made, and from a fresh clone (no build folder) they get as far as the build. They run from a copy
# of scripts/ whose build is a stub that fails, so nothing past it runs.
#   measure_start_test.sh
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)

failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

clone=$scratch/clone
mkdir -p "$clone"
cp -r "$top/scripts" "$clone/"
cat >"$clone/scripts/build" <<'EOF'
#!/usr/bin/env bash
echo "stub build ran"
exit 1
EOF
chmod +x "$clone/scripts/build"

# expect WHAT [PROBLEM...]: ok when no problem was found.
expect() {
  local what=$1
  shift
  if [ $# -gt 0 ]; then
    echo "FAILED: $what: $*" >&2
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

# run SCRIPT ARGS...: the clone's script, its status in $result, its output
# in $scratch/out and $scratch/err.
run() {
  local script=$1
  shift
  "$clone/scripts/$script" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null
  result=$?
}

declare -A usage_line=(
  [bench]="scripts/bench [rounds] [window size: 640, 800 or 1200] [held]"
  [soak]="scripts/soak [minutes] [window size: 640, 800 or 1200] [csmt0] [held]"
  [loadfree]="scripts/loadfree [cycles] [window size: 640, 800 or 1200] [csmt0]"
)

# Refused: usage on stderr, status 2, and no build folder made.
bad=(
  "bench nonsense"
  "bench 0"
  "bench -1"
  "bench 1.5"
  "bench 3 700"
  "bench 3 held"
  "bench 3 640 fast"
  "bench 3 640 held extra"
  "soak held"
  "soak 0"
  "soak five"
  "soak -2"
  "soak 5 held"
  "soak 5 999"
  "soak 5 1200 fast"
  "soak 5 640 csmt0 held extra"
  "loadfree held"
  "loadfree 0"
  "loadfree 2 1000"
  "loadfree 2 1200 held"
  "loadfree 2 1200 csmt0 extra"
)
n=0
for case in "${bad[@]}"; do
  read -r -a words <<<"$case"
  script=${words[0]}
  n=$((n + 1))
  export DESKMATE_BUILD=$scratch/refused-$n/build
  run "$script" "${words[@]:1}"
  problems=()
  [ "$result" = 2 ] || problems+=("status $result (want 2)")
  grep -qF "${usage_line[$script]}" "$scratch/err" || problems+=("no usage line")
  [ -e "$DESKMATE_BUILD" ] && problems+=("build folder made")
  grep -q "stub build ran" "$scratch/out" "$scratch/err" && problems+=("build ran")
  expect "refused: $case" "${problems[@]}" ${problems[0]:+"stderr: $(cat "$scratch/err")"}
done
unset DESKMATE_BUILD

# Accepted, from a clone with no build folder: the build log is written into
# a build folder made for it, and the stub's failure is the script's.
good=(
  "bench"
  "bench 1 640"
  "bench 2 800 held"
  "bench 3 1200"
  "soak"
  "soak 1 640"
  "soak 3 640 held csmt0"
  "soak 20 1200 csmt0 held"
  "soak 2 800 csmt0"
  "loadfree"
  "loadfree 2 1200 csmt0"
)
for case in "${good[@]}"; do
  read -r -a words <<<"$case"
  script=${words[0]}
  rm -rf "$clone/build"
  run "$script" "${words[@]:1}"
  log=$clone/build/$script-build.log
  problems=()
  [ "$result" = 1 ] || problems+=("status $result (want the stub's 1)")
  grep -q "No such file or directory" "$scratch/out" "$scratch/err" && problems+=("a missing file or folder")
  grep -qs "stub build ran" "$log" || problems+=("no stub build in $log")
  expect "fresh clone: $case" "${problems[@]}" \
    ${problems[0]:+"stdout: $(cat "$scratch/out") stderr: $(cat "$scratch/err")"}
done

[ "$failures" = 0 ]
