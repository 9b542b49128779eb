#!/usr/bin/env bash
# Build, test and demo entry point.
#   ./run.sh test   install what is missing, build (ASan+UBSan) and run every test
#   ./run.sh demo   install what is missing, build (release) and run the host's main job (on a fresh
#                   out/demo.db, or on the empty server database BRENVO_DEMO_DB names, with its
#                   pictures in out/servidor)
#   ./run.sh build  install what is missing and build the release tree only
#   ./run.sh shifted  the release tree's tests again under a shifted clock (libfaketime), in the
#                   zone America/Sao_Paulo, on a UTC workstation's clock, and under the pt_BR.UTF-8
#                   locale (CI runs it)
#   ./run.sh fuzz [seconds]  install clang, build the fuzz targets (bench/fuzz/run.sh) and run
#                   each the given seconds (default 15; CI runs it); a crash fails it
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev
  libxlsxwriter-dev libqpdf-dev qt6-base-dev qt6-translations-l10n libcpp-httplib-dev
  libssl-dev python3 poppler-utils unzip cups-client zlib1g-dev libzip-dev libcctz-dev tzdata libxml2-dev
  locales faketime fontconfig fonts-dejavu-core
  postgresql-15 postgresql-15-orafce postgresql-server-dev-15 libpq-dev
)
# The fuzz tree's compiler and libFuzzer (clang 14, as bench/fuzz/run.sh builds with).
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

die() { echo "run.sh: $*" >&2; exit 1; }

install_packages() { # extra packages...
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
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

# The locale of a plant's workstation, for the tests that run under it.
install_locale() {
  locale -a 2>/dev/null | grep -qix 'pt_BR.utf8' && return 0
  local SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  echo "run.sh: generating the pt_BR.UTF-8 locale"
  grep -qx 'pt_BR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'pt_BR.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null || die "generating the pt_BR.UTF-8 locale failed"
}

# Compiler cache shared by every checkout of the project on this machine (paths relative
# to the checkout). BRENVO_JOBS limits parallel compile jobs (default: all cores).
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
JOBS=${BRENVO_JOBS:-$(nproc)}

# The release tree (the demo's, which CI builds too): a warning in the project's own code fails
# its build (BRENVO_WERROR=OFF lets it through, e.g. with another compiler than Debian 12's).
RELEASE_ARGS=(-DCMAKE_BUILD_TYPE=Release -DBRENVO_WERROR="${BRENVO_WERROR:-ON}")

# Tests run at once: as many as the available memory holds at about MB each (a sanitized test
# that starts the host peaks near 2 GB), never more than the jobs; BRENVO_TEST_JOBS overrides.
test_jobs() { # MB per test
  local avail_kb n
  avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
  n=$(( avail_kb / 1024 / $1 ))
  [ "$n" -lt 1 ] && n=1
  [ "$n" -gt "$JOBS" ] && n=$JOBS
  echo "${BRENVO_TEST_JOBS:-$n}"
}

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
    install_locale
    configure_build "$ROOT/build/test" -DCMAKE_BUILD_TYPE=Debug -DBRENVO_SANITIZE=ON
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$ROOT/cmake/lsan.supp
    ctest --test-dir "$ROOT/build/test" --output-on-failure -j"$(test_jobs 2048)" --timeout 600 \
      || die "tests failed"
    ;;
  demo)
    install_packages
    configure_build "$ROOT/build/release" "${RELEASE_ARGS[@]}"
    mkdir -p "$ROOT/out"
    if [ -x "$ROOT/build/release/host/brenvo_host" ]; then
      [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
      db="$ROOT/out/demo.db" out="$ROOT/out"
      if [ -n "${BRENVO_DEMO_DB:-}" ]; then
        # a server database (empty: the host installs it), its pictures apart from the file's
        db=$BRENVO_DEMO_DB out="$ROOT/out/servidor"
        mkdir -p "$out"
      else
        # A fresh demo database each run, so it always matches the current schema.
        rm -f "$db" "$db-wal" "$db-shm"
      fi
      # and fresh pictures and printouts.
      find "$out" -maxdepth 1 -type f \( -name '*.png' -o -name '*.txt' -o -name '*.pdf' -o -name '*.prn' \) -delete
      # Three pictures pages, each linking to the other two: the road, the route planning and the
      # loose invoice's preview.
      estrada="A estrada da demonstração" roteirizacao="A roteirização" impressao="A pré-visualização da nota avulsa"
      if [ $# -le 1 ]; then
        "$ROOT/build/release/host/brenvo_host" --db "$db" --out "$out" --demo \
          --pagina "$roteirizacao=roteirizacao/index.html" --pagina "$impressao=impressao/index.html"
        # Then the route planning of libBrenvo_2.so on the same database.
        "$ROOT/build/release/host/brenvo_host" --db "$db" --out "$out/roteirizacao" --demo --roteirizacao \
          --pagina "$estrada=../index.html" --pagina "$impressao=../impressao/index.html"
        # And the loose invoice on a form that only previews: the preview with its print buttons.
        "$ROOT/build/release/host/brenvo_host" --db "$db" --out "$out/impressao" \
          --print ex_impressao_nota_avulsa_gorvex \
          --pagina "$estrada=../index.html" --pagina "$roteirizacao=../roteirizacao/index.html"
      else
        "$ROOT/build/release/host/brenvo_host" --db "$db" --out "$out" --demo "${@:2}"
      fi
      echo "demo: as imagens da demonstração: $out/index.html"
    else
      echo "demo: the host program is not built yet; the libraries and their tests are (./run.sh test)."
    fi
    ;;
  build)
    install_packages
    configure_build "$ROOT/build/release" "${RELEASE_ARGS[@]}"
    ;;
  shifted)
    # Every test again, on the release tree (no sanitizer meets libfaketime's preload), at dates
    # far from today and under a Brazilian workstation's locale. The tests hold their own fixed
    # clock; these passes catch whatever still reads the real one or the process locale.
    install_packages
    install_locale
    configure_build "$ROOT/build/release" "${RELEASE_ARGS[@]}"
    export QT_QPA_PLATFORM=offscreen TZ=America/Sao_Paulo DONT_FAKE_MONOTONIC=1
    shifted_pass() { # label, faketime clock, extra env...
      local label=$1 clock=$2; shift 2
      echo "run.sh: tests at $label"
      env "$@" faketime -f "$clock" ctest --test-dir "$ROOT/build/release" -j"$(test_jobs 768)" --timeout 600 \
        --output-on-failure || die "tests failed at $label"
    }
    shifted_pass "today + 400 days" "+400d"
    shifted_pass "31 December 23:30" "@$(( $(date +%Y) + 1 ))-12-31 23:30:00"
    shifted_pass "29 February" "@2028-02-29 10:00:00" LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
    # a workstation whose clock keeps UTC (as servers and containers do), at 22:30 of 31 December
    # at São Paulo: 01:30 of 1 January on its own clock
    shifted_pass "22:30 of 31 December at São Paulo on a UTC clock" "@$(( $(date +%Y) + 1 ))-01-01 01:30:00" TZ=UTC
    echo "run.sh: tests under pt_BR.UTF-8"
    LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 ctest --test-dir "$ROOT/build/release" -j"$(test_jobs 768)" --timeout 600 \
      --output-on-failure || die "tests failed under pt_BR.UTF-8"
    ;;
  fuzz)
    install_packages "${FUZZ_PACKAGES[@]}"
    BRENVO_JOBS=$JOBS "$ROOT/bench/fuzz/run.sh" "${2:-15}" || die "fuzzing failed (see build/fuzz/logs)"
    ;;
  *) die "usage: ./run.sh test|demo|build|shifted|fuzz" ;;
esac
