#!/usr/bin/env bash
# Times projectbench against the peer parsers of .strings and XLIFF on the same files,
# in one run, and prints the ratios to the read-and-decode floor and to the fastest peer.
#
# usage: bench/compare-peers.sh PEER_KIT [WORK] [PROJECTBENCH]
#   PEER_KIT      the peer kit folder (gen_project.py, floor.cpp, node_parse.js, ttk_parse.py)
#   WORK          scratch folder (default /tmp/peerbench); the kit's 100 x 10 x 500 project
#                 is generated there once (large8: UTF-8 + XLIFF, large16: UTF-16)
#   PROJECTBENCH  default build/bench/projectbench
# Needs hyperfine, g++, xmllint, sfparse (gnustep-base-runtime), python3-translate, and
# the npm parsers strings-file@0.0.5 and i18n-strings-files@2.0.0 in WORK/node.
# Environment: RUNS (default 5), RUNS_SLOW (default 2, translate-toolkit), ROUNDS
# (default 3: the rows take turns, each timed in every round, so that a slow spell of a
# shared machine falls on all of them alike; a row's median is over all its runs), CPU (pin
# every row to this core with taskset), SKIP (regex of row names to leave out),
# BASELINE (another projectbench binary, timed in the same run as rows "*-baseline"),
# XLIFF (the file of the XLIFF rows instead of the kit's first, e.g. a larger export).
set -euo pipefail
KIT="$(cd "${1:?usage: compare-peers.sh PEER_KIT [WORK] [PROJECTBENCH]}" && pwd)"
W="${2:-/tmp/peerbench}"
PB="$(realpath "${3:-build/bench/projectbench}")"
RUNS="${RUNS:-5}"
RUNS_SLOW="${RUNS_SLOW:-2}"
ROUNDS="${ROUNDS:-3}"
SKIP="${SKIP:-^$}"
PIN=""
[ -n "${CPU:-}" ] && PIN="taskset -c $CPU "

mkdir -p "$W/lists" "$W/compare"
cd "$W"
[ -d large8/App ] || python3 "$KIT/gen_project.py" large8 --languages 100 --files 10 --keys 500 --xliff
[ -d large16/App ] || python3 "$KIT/gen_project.py" large16 --languages 100 --files 10 --keys 500 --encoding utf16
find "$W/large8/App" -name '*.strings' | sort > lists/s8.txt
find "$W/large16/App" -name '*.strings' | sort > lists/s16.txt
XLIFF="${XLIFF:-$(find "$W/large8/xliff" -name '*.xliff' | sort | head -1)}"
echo "$XLIFF" > lists/x1.txt
g++ -O2 -std=c++17 -o "$W/floor" "$KIT/floor.cpp"

# row NAME GROUP KIND RUNS CMD   (KIND: floor, peer or ours) queues a row; run_rows times
# them, round after round.
ROW_NAMES=() ROW_GROUPS=() ROW_KINDS=() ROW_RUNS=() ROW_CMDS=()
row() {
    [[ "$1" =~ $SKIP ]] && return 0
    ROW_NAMES+=("$1") ROW_GROUPS+=("$2") ROW_KINDS+=("$3") ROW_RUNS+=("$4") ROW_CMDS+=("$5")
}

run_rows() {
    rm -f compare/*.json
    local round i runs warmup
    for ((round = 1; round <= ROUNDS; round++)); do
        warmup=$([ "$round" = 1 ] && echo "--warmup 1" || echo "--warmup 0")
        for i in "${!ROW_NAMES[@]}"; do
            # At least two runs a round: hyperfine's statistics want two.
            runs=$(((ROW_RUNS[i] + ROUNDS - 1) / ROUNDS))
            runs=$((runs < 2 ? 2 : runs))
            echo "== round $round ${ROW_NAMES[i]}: ${ROW_CMDS[i]}" >&2
            hyperfine --style basic $warmup --runs "$runs" \
                --export-json "compare/${ROW_NAMES[i]}.$round.json" "$PIN${ROW_CMDS[i]}" >&2
        done
    done
    for i in "${!ROW_NAMES[@]}"; do
        printf '%s\t%s\t%s\n' "${ROW_NAMES[i]}" "${ROW_GROUPS[i]}" "${ROW_KINDS[i]}"
    done
}

NODE="NODE_MODULES=$W/node/node_modules node $KIT/node_parse.js"
TTK="/usr/bin/python3 $KIT/ttk_parse.py"
for enc in 8 16; do
    L="lists/s$enc.txt"
    G="strings-utf$enc"
    TTK_KIND=$([ "$enc" = 8 ] && echo strings-utf8 || echo strings)
    row "s$enc-floor-iconv" "$G" floor "$RUNS" "$W/floor iconv $L"
    row "s$enc-floor-manual" "$G" floor "$RUNS" "$W/floor manual $L"
    row "s$enc-npm-strings-file" "$G" peer "$RUNS" "env $NODE strings-file utf$enc $L"
    row "s$enc-npm-i18n" "$G" peer "$RUNS" "env $NODE i18n utf$enc $L"
    row "s$enc-gnustep-sfparse" "$G" peer "$RUNS" "xargs -d '\n' sfparse < $L > /dev/null 2>&1"
    row "s$enc-ttk" "$G" peer "$RUNS_SLOW" "$TTK $TTK_KIND $L"
    for command in read open; do
        [ -n "${BASELINE:-}" ] && row "s$enc-$command-baseline" "$G" ours "$RUNS" "$BASELINE $command $W/large$enc/App"
        row "s$enc-projectbench-$command" "$G" ours "$RUNS" "$PB $command $W/large$enc/App"
    done
done
row "x1-floor-manual" xliff floor "$RUNS" "$W/floor manual lists/x1.txt"
row "x1-xmllint" xliff peer "$RUNS" "xmllint --noout $XLIFF"
row "x1-ttk" xliff peer "$RUNS_SLOW" "$TTK xliff lists/x1.txt"
[ -n "${BASELINE:-}" ] && row "x1-xliff-baseline" xliff ours "$RUNS" "$BASELINE xliff $XLIFF"
row "x1-projectbench-xliff" xliff ours "$RUNS" "$PB xliff $XLIFF"

run_rows > compare/rows.tsv

python3 - compare/rows.tsv <<'EOF'
import glob, json, statistics, sys
rows = []
for line in open(sys.argv[1]):
    if not line.strip():
        continue
    name, group, kind = line.rstrip("\n").split("\t")
    times = [t for path in glob.glob("compare/%s.[0-9]*.json" % name)
             for t in json.load(open(path))["results"][0]["times"]]
    rows.append((name, group, kind, statistics.median(times)))
best = {}
for name, group, kind, median in rows:
    key = (group, kind)
    best[key] = min(best.get(key, float("inf")), float(median))
print("| row | median s | x floor | x fastest peer |")
print("|---|---|---|---|")
for name, group, kind, median in rows:
    t = float(median)
    floor = best.get((group, "floor"))
    peer = best.get((group, "peer"))
    print("| %s | %.3f | %s | %s |" % (name, t, "%.1f" % (t / floor) if floor else "-",
                                       "%.2f" % (t / peer) if peer else "-"))
EOF
