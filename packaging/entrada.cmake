# Install-time half of the desktop entry (included by cmake_install.cmake): the
# prefix is only known now. Expects KORA_ID, KORA_BINDIR, KORA_DATADIR,
# KORA_MODELO and KORA_GERADA.
set(KORA_TRYEXEC "${CMAKE_INSTALL_PREFIX}/${KORA_BINDIR}/kora-dudi")
# Exec quoting of the desktop entry format: a path with reserved characters goes
# in double quotes with " ` $ \ escaped; then, as for any string value, each
# backslash is doubled; a literal % is %%.
set(KORA_EXEC "${KORA_TRYEXEC}")
if(KORA_EXEC MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" KORA_EXEC "${KORA_EXEC}")
  set(KORA_EXEC "\"${KORA_EXEC}\"")
endif()
string(REPLACE "\\" "\\\\" KORA_EXEC "${KORA_EXEC}")
string(REPLACE "%" "%%" KORA_EXEC "${KORA_EXEC}")
string(REPLACE "\\" "\\\\" KORA_TRYEXEC "${KORA_TRYEXEC}")
configure_file("${KORA_MODELO}" "${KORA_GERADA}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${KORA_DATADIR}/applications" TYPE FILE FILES "${KORA_GERADA}")
