#!/bin/sh
# .ci/run ends non-zero when any of its steps fails, and runs the tests on the good path. The script
# runs in a scratch copy of the tree's layout with stand-ins for tools/install-deps, cmake, ctest and
# nproc on PATH; each stand-in writes its call to a log and fails when its call is the one named by
# FAIL_AT.
# usage: ci_run_test.sh SOURCE_ROOT SCRATCH
set -u
source_root=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/tree/.ci" "$scratch/tree/tools" "$scratch/bin"
cp "$source_root/.ci/run" "$scratch/tree/.ci/run"
log=$scratch/calls.log

stand_in() {
  cat >"$1" <<STUB
#!/bin/sh
call="$2 \$*"
echo "\$call" >>"$log"
[ "\$call" = "\${FAIL_AT:-}" ] && exit 3
exit 0
STUB
  chmod +x "$1"
}
stand_in "$scratch/tree/tools/install-deps" install-deps
stand_in "$scratch/bin/cmake" cmake
stand_in "$scratch/bin/ctest" ctest
printf '#!/bin/sh\necho 2\n' >"$scratch/bin/nproc"
chmod +x "$scratch/bin/nproc"

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The good path: every step runs, the tests among them, and the run ends with 0.
: >"$log"
PATH="$scratch/bin:$PATH" FAIL_AT= sh "$scratch/tree/.ci/run" >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the good path ended with $status"
grep -qx 'ctest --preset test -j 2' "$log" || fail "the good path ran no ctest"
cp "$log" "$scratch/steps.log"
steps=$(wc -l <"$scratch/steps.log")
[ "$steps" -ge 5 ] || fail "the good path made only $steps calls"

# Each step in turn fails: the run ends non-zero at that step and calls nothing after it.
while IFS= read -r step; do
  : >"$log"
  PATH="$scratch/bin:$PATH" FAIL_AT="$step" sh "$scratch/tree/.ci/run" >/dev/null 2>&1
  status=$?
  [ "$status" -ne 0 ] || fail "'$step' failed and the run ended with 0"
  [ "$(tail -n 1 "$log")" = "$step" ] || fail "'$step' failed and the run went on to '$(tail -n 1 "$log")'"
done <"$scratch/steps.log"

echo "$steps steps, $failures failures"
[ "$failures" -eq 0 ]
