# Writes BUILD_DIR/alone-commands.txt: for every source of ours in the
# compile_commands.json of BUILD_DIR, its compile command with -fsyntax-only,
# run in its own folder, one a line. Generated sources (moc, resources) are left
# out, and so are the files listed in COMPILED_ALONE (one path a line), which
# another build has compiled with nothing before them.
cmake_minimum_required(VERSION 3.25)
file(READ "${BUILD_DIR}/compile_commands.json" json)
set(compiled_alone "")
if(DEFINED COMPILED_ALONE AND EXISTS "${COMPILED_ALONE}")
  file(STRINGS "${COMPILED_ALONE}" compiled_alone)
endif()
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(lines "")
foreach(i RANGE ${last})
  string(JSON entry GET "${json}" ${i})
  string(JSON file GET "${entry}" file)
  cmake_path(IS_PREFIX SOURCE_DIR "${file}" ours)
  cmake_path(IS_PREFIX BUILD_DIR "${file}" generated)
  if(NOT ours OR generated OR file IN_LIST compiled_alone)
    continue()
  endif()
  string(JSON dir GET "${entry}" directory)
  string(JSON command GET "${entry}" command)
  string(APPEND lines "cd '${dir}' && ${command} -fsyntax-only\n")
endforeach()
file(WRITE "${BUILD_DIR}/alone-commands.txt" "${lines}")
