#!/usr/bin/env bash
# scripts/kernel-sweep.sh against a stand-in check program whose families
# pass, fail on one seed, fault and hang, then briefly against the real one.
#   kernel_sweep_test.sh SWEEP_SCRIPT QV_KERNEL_CHECK FAMILY WORK_DIR
set -uo pipefail
sweep=$1 real=$2 real_family=$3 work=$4
rm -rf "$work"
mkdir -p "$work/bin"
fake=$work/bin/fake_check
ran=$work/ran

cat >"$fake" <<EOF
#!/usr/bin/env bash
families="fake_a fake_b fake_c fake_d fake_e"
family= seed= globs=()
for a in "\$@"; do
  case "\$a" in
    --list) list=1 ;;
    --family=*) family=\${a#--family=}; globs+=("\$family") ;;
    --seed=*) seed=\${a#--seed=} ;;
    *) echo "unknown option '\$a'"; exit 2 ;;
  esac
done
if [ -n "\${list:-}" ]; then
  found=
  for f in \$families; do
    listed=\$((\${#globs[@]} == 0))
    for g in "\${globs[@]}"; do [[ \$f == \$g ]] && listed=1; done
    if [ "\$listed" = 1 ]; then echo "\$f: reference(0x0) sse2(0x1f)"; found=1; fi
  done
  [ -n "\$found" ] || { echo "no registered family matches"; exit 2; }
  exit 0
fi
echo "\$family \$seed" >>"$ran"
echo "random seed \$seed"
case "\$family.\$seed" in
  fake_b.1)
    echo "[ rows     ] fake_b: ran reference sse2; skipped none"
    echo "[ FAILED   ] fake_b/sse2/w4_h1: sample 3,0 is 9, row 0 gives 8"
    exit 1 ;;
  fake_c.0)
    echo "fault while testing fake_c/sse2/w2_h1_end" >&2
    kill -SEGV \$\$ ;;
  fake_d.*)
    echo "[ FAILED   ] fake_d/avx2/n64: differs from memcpy at byte 3"
    exit 1 ;;
  fake_e.5)
    # The user stops the sweep while this run is under way.
    echo \$\$ >"$work/stopped_run"
    kill -TERM "\$(cat "$work/sweep_pid")"
    exec sleep 30 ;;
  fake_c.2)
    trap 'echo "fault while testing fake_c/avx2/w8_h2" >&2; kill \$!; exit 134' ABRT
    sleep 30 & wait ;;
esac
echo "[ rows     ] \$family: ran reference sse2; skipped none"
echo "[ families ] 1 passed, 0 failed"
EOF
chmod +x "$fake"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# run <expected status> <args...>: the sweep's output in $out.
run() {
  local want=$1
  shift
  out=$(bash "$sweep" --program "$fake" --logs "$work/logs" "$@" 2>&1)
  local status=$?
  [ "$status" -eq "$want" ] || fail "kernel-sweep.sh $* exited $status, not $want:"$'\n'"$out"
}
has() {
  grep -qxF -- "$1" <<<"$out" || fail "no line '$1' in:"$'\n'"$out"
}

# Three families over seeds 0 to 2: one failure, one fault, one hang.
run 1 --family 'fake_[abc]' --seeds 3 -j 2 --timeout 2
has "FAILED fake_b seed 1"
has "  seed 1: [ FAILED   ] fake_b/sse2/w4_h1: sample 3,0 is 9, row 0 gives 8"
has "  repeat: $fake --family=fake_b --seed=1"
has "FAILED fake_c seed 0"
has "  seed 0: fault while testing fake_c/sse2/w2_h1_end"
has "  seed 0: died of SIGSEGV"
has "  repeat: $fake --family=fake_c --seed=0"
has "FAILED fake_c seed 2"
has "  seed 2: fault while testing fake_c/avx2/w8_h2"
has "  seed 2: timed out after 2 s"
has "  fake_b: 1 of 3 seeds failed"
has "  fake_c: 2 of 3 seeds failed"
grep -qE '^kernel sweep: 3 families x 3 seeds = 9 runs of 9 in [0-9]+ s: 3 failed$' <<<"$out" || fail "summary: $out"
grep -q "fake_a seed" <<<"$out" && fail "a passing family is named: $out"
[ "$(sort "$ran")" = "$(printf 'fake_%s %s\n' a 0 a 1 a 2 b 0 b 1 b 2 c 0 c 1 c 2)" ] || fail "runs: $(sort "$ran")"
[ "$(cd "$work/logs" && ls)" = "$(printf '%s\n' fake_b.1.log fake_c.0.log fake_c.2.log)" ] ||
  fail "logs kept: $(ls "$work/logs")"

# The seeds from --first, in runs that end where the count does.
rm -f "$ran"
run 0 --family fake_a --first 7 --seeds 45 -j 3
[ "$(sort -n -k2 "$ran")" = "$(seq 7 51 | sed 's/^/fake_a /')" ] || fail "seeds 7 to 51: $(sort -n -k2 "$ran" | tr '\n' ' ')"
grep -qE '^kernel sweep: 1 families x 45 seeds = 45 runs of 45 in [0-9]+ s: 0 failed$' <<<"$out" || fail "summary: $out"
[ -z "$(ls "$work/logs")" ] || fail "logs of an earlier sweep left: $(ls "$work/logs")"

run 1 --family 'fake_[ab]' --first 1 --seeds 1
has "FAILED fake_b seed 1"
run 0 --family fake_b --family fake_a --first 2 --seeds 1

# A family wrong on every seed is told in full three times, then counted.
run 1 --family fake_d --seeds 5 -j 2
[ "$(grep -c '^FAILED fake_d seed' <<<"$out")" -eq 3 ] || fail "fake_d told other than three times: $out"
has "  fake_d: 5 of 5 seeds failed"
[ "$(ls "$work/logs" | wc -l)" -eq 5 ] || fail "logs of fake_d: $(ls "$work/logs")"

# Stopped in its sixth run: the run under way ends and leaves no log, and
# the sweep says how far it got.
bash "$sweep" --program "$fake" --logs "$work/logs" --family fake_e --seeds 10 -j 1 >"$work/stop.out" 2>&1 &
echo $! >"$work/sweep_pid"
wait $!
status=$?
out=$(cat "$work/stop.out")
[ "$status" -ne 0 ] || fail "a stopped sweep exited 0: $out"
has "kernel sweep: stopped after $(grep -o 'after [0-9]* s' <<<"$out" | cut -d' ' -f2) s: 5 runs of 10, 0 failed; every family ran on seeds 0 to 4"
kill -0 "$(cat "$work/stopped_run")" 2>/dev/null && fail "the run under way goes on after the stop"
[ -z "$(ls "$work/logs")" ] || fail "logs of a stopped sweep: $(ls "$work/logs")"

# Arguments it cannot use.
for bad in "--seeds 0" "--seeds x" "--first -1" "-j 0" "--timeout 1.5" "--bogus" "--family fake_z" "--seeds"; do
  # shellcheck disable=SC2086
  run 2 $bad
done
out=$(bash "$sweep" --program "$fake" --build "$work" 2>&1)
[ $? -eq 2 ] || fail "--program with --build: $out"

# The real program: its options and list are what the sweep expects.
out=$(bash "$sweep" --program "$real" --logs "$work/real-logs" --family "$real_family" --seeds 2 -j 2 2>&1)
[ $? -eq 0 ] || fail "the real check over 2 seeds: $out"
grep -qE '^kernel sweep: 1 families x 2 seeds = 2 runs of 2 in [0-9]+ s: 0 failed$' <<<"$out" || fail "summary: $out"

[ "$failures" -eq 0 ] || exit 1
echo "kernel sweep reporting: all cases passed"
