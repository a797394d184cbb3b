# Sourced by the test scripts. The tests write many small databases, and
# every commit syncs the disk: on a slow or busy disk the suites wait on
# those syncs longer than they compute. A memory-backed folder, when the
# machine has one with room, takes the syncs at no cost; what the tests
# check is the same. Removed when the script ends.
shm_free_kb=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "${shm_free_kb:-0}" -ge 1048576 ]; then
  TMPDIR=$(mktemp -d /dev/shm/orv-tests.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
