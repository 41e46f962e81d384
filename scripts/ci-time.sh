#!/usr/bin/env bash
# Times what CI and a new user wait for, each on a fresh clone of HEAD restricted to two cores:
# `.ci/run` cold (an empty compiler cache), `.ci/run` warm (the cache the cold run filled, as CI
# finds it after one build of the same commit), and `make demo` cold. Uncommitted changes are not
# in the clones. The caches are private to this script; the user's own cache is left alone.
#   CI_TIME_CORES=0,1   the cores the runs may use (taskset list)
#   CI_TIME_ONLY=demo   one run alone: ci-cold, ci-warm (runs ci-cold first) or demo
# The runs' logs stay in build/ci-time/.
set -euo pipefail
top=$(git rev-parse --show-toplevel)
cd "$top"
rev=$(git rev-parse HEAD)
cores=${CI_TIME_CORES:-0,1}
only=${CI_TIME_ONLY:-}
logs="$top/build/ci-time"
mkdir -p "$logs"
work=$(mktemp -d "${TMPDIR:-/tmp}/norvane-ci-time.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

# run <name> <cache folder> <command...>: a fresh clone of HEAD, the command on the cores, timed.
run() {
  local name=$1 cache=$2
  shift 2
  local clone="$work/$name"
  git clone -q --no-hardlinks "$top" "$clone"
  git -C "$clone" checkout -q "$rev"
  local start end
  start=$(date +%s)
  if (cd "$clone" && CI=true CCACHE_DIR="$cache" taskset -c "$cores" "$@") > "$logs/$name.log" 2>&1; then
    end=$(date +%s)
    printf '%-8s %3d min %02d s\n' "$name" $(((end - start) / 60)) $(((end - start) % 60))
  else
    end=$(date +%s)
    printf '%-8s FAILED after %d s (log: %s)\n' "$name" $((end - start)) "$logs/$name.log"
    status=1
  fi
  grep -h 'tests passed' "$logs/$name.log" | sed 's/^/         /' || true
  rm -rf "$clone"
}

echo "commit $(git rev-parse --short HEAD), cores $cores ($(taskset -c "$cores" nproc) of $(nproc))"
if [ -z "$only" ] || [ "$only" = ci-cold ] || [ "$only" = ci-warm ]; then
  mkdir -p "$work/ci-cache"
  run ci-cold "$work/ci-cache" bash .ci/run
  if [ "$only" != ci-cold ]; then
    CCACHE_DIR="$work/ci-cache" ccache --zero-stats >/dev/null 2>&1 || true
    run ci-warm "$work/ci-cache" bash .ci/run
    CCACHE_DIR="$work/ci-cache" ccache --show-stats 2>/dev/null | grep -E '^ *(Hits|Misses):' | sed 's/^ */         cache: /' || true
  fi
fi
if [ -z "$only" ] || [ "$only" = demo ]; then
  mkdir -p "$work/demo-cache"
  run demo "$work/demo-cache" make demo
fi
exit $status
