#!/usr/bin/env bash
# Build, test and demo entry point.
#   ./run.sh test   install what is missing, build (ASan+UBSan) and run every test
#   ./run.sh demo   install what is missing, build (release) and run the host's main job
#   ./run.sh build  install what is missing and build the release tree only
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev
  libxlsxwriter-dev libqpdf-dev libfmt-dev qt6-base-dev libcpp-httplib-dev
  libssl-dev python3 poppler-utils unzip cups-client zlib1g-dev
  postgresql-15 postgresql-15-orafce postgresql-server-dev-15 libpq-dev
)

die() { echo "run.sh: $*" >&2; exit 1; }

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "run.sh: installing ${missing[*]}"
  local SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q || die "apt-get update failed"
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" || die "installing packages failed: ${missing[*]}"
}

# Compiler cache shared by every checkout of the project on this machine (paths relative
# to the checkout). BRENVO_JOBS limits parallel compile jobs (default: all cores).
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
JOBS=${BRENVO_JOBS:-$(nproc)}

configure_build() { # dir, extra cmake args...
  local dir=$1; shift
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null || die "cmake configure failed ($dir)"
  cmake --build "$dir" -j"$JOBS" || die "build failed ($dir)"
}

cmd=${1:-test}
case "$cmd" in
  test)
    install_packages
    configure_build "$ROOT/build/test" -DCMAKE_BUILD_TYPE=Debug -DBRENVO_SANITIZE=ON
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$ROOT/cmake/lsan.supp
    ctest --test-dir "$ROOT/build/test" --output-on-failure -j"$JOBS" --timeout 600 \
      || die "tests failed"
    ;;
  demo)
    install_packages
    configure_build "$ROOT/build/release" -DCMAKE_BUILD_TYPE=Release
    mkdir -p "$ROOT/out"
    if [ -x "$ROOT/build/release/host/brenvo_host" ]; then
      [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
      # A fresh demo database each run, so it always matches the current schema.
      rm -f "$ROOT/out/demo.db" "$ROOT/out/demo.db-wal" "$ROOT/out/demo.db-shm"
      # and fresh pictures and printouts.
      find "$ROOT/out" -maxdepth 1 -type f \( -name '*.png' -o -name '*.txt' -o -name '*.pdf' -o -name '*.prn' \) -delete
      "$ROOT/build/release/host/brenvo_host" --db "$ROOT/out/demo.db" --out "$ROOT/out" --demo "${@:2}"
      # Then the route planning of libBrenvo_2.so on the same database (unless asked otherwise).
      if [ $# -le 1 ]; then
        "$ROOT/build/release/host/brenvo_host" --db "$ROOT/out/demo.db" --out "$ROOT/out/roteirizacao" --demo --roteirizacao
        # And the loose invoice on a form that only previews: the preview with its print buttons.
        "$ROOT/build/release/host/brenvo_host" --db "$ROOT/out/demo.db" --out "$ROOT/out/impressao" \
          --print ex_impressao_nota_avulsa_gorvex
      fi
    else
      echo "demo: the host program is not built yet; the libraries and their tests are (./run.sh test)."
    fi
    ;;
  build)
    install_packages
    configure_build "$ROOT/build/release" -DCMAKE_BUILD_TYPE=Release
    ;;
  *) die "usage: ./run.sh test|demo|build" ;;
esac
