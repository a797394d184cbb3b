#!/usr/bin/env bash
# Compiles every source of ours on its own, as a build without unity batches
# (or an editor's code model) does: a file that compiles only where its batch
# brings in a header it forgot fails here. Only the compiler's front end runs
# (-fsyntax-only), from a configure of its own in build-alone/; the moc output
# that sources include is generated first, nothing else is built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# clang, as in the sanitizer build (twenty files alone: 64 processor-seconds
# against GCC's 81); both read the same standard library headers.
cmake -S . -B build-alone -G "Unix Makefiles" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_DEBUG_INFO=OFF \
      -DORV_WERROR=ON -DCMAKE_UNITY_BUILD=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# Each target's moc step on its own, all at once: the targets themselves
# would wait for the libraries they link to be built.
find build-alone -path '*_autogen.dir/build.make' | sed 's|^build-alone/||; s|/build.make$||' |
    xargs -P "$(nproc)" -I{} make -C build-alone -s -f {}/build.make {}/build >/dev/null
# A file that opens a unity batch of another build (a target's only file
# among them) was compiled there with nothing before it: that build has
# checked it already, so only the files after another in a batch are checked
# here. A batch counts where its object was built and either no precompiled
# header came first, or the header is the test prelude and the file itself
# includes it first (every test program: tests/CMakeLists.txt): build/ holds
# the programs, libraries, benchmarks and tests that way, build-asan/
# (scripts/test-sanitizers.sh) the libraries and tests. Without those builds,
# every file is checked.
prelude='tests/support/TestPrelude.h'
: > build-alone/compiled-alone.txt
for tree in build build-asan; do
  [ -d "$tree" ] || continue
  find "$tree" -path '*/Unity/unity_*_cxx.cxx' | while read -r batch; do
    target_dir=${batch%/Unity/*}
    [ -f "$batch.o" ] || continue
    first=$(sed -n '0,/^#include "\(.*\)"$/s//\1/p' "$batch")
    pch=$(grep -os '[^;= ]*cmake_pch\.hxx' "$target_dir/flags.make" | head -n 1 || true)
    if [ -n "$pch" ]; then
      [ "$(grep '^#include' "$pch")" = "#include \"$PWD/$prelude\"" ] || continue
      [ "$(grep -m 1 '^#include' "$first")" = "#include \"$prelude\"" ] || continue
    fi
    echo "$first"
  done
done | sort -u > build-alone/compiled-alone.txt
cmake -DSOURCE_DIR="$PWD" -DBUILD_DIR="$PWD/build-alone" -DCOMPILED_ALONE="$PWD/build-alone/compiled-alone.txt" \
      -P scripts/alone-commands.cmake
# One compiler a line; xargs ends with a failure when any file fails.
xargs -d '\n' -P "$(nproc)" -I{} sh -c {} < build-alone/alone-commands.txt
echo "Every source compiles on its own."
