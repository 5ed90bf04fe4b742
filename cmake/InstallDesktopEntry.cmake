# Run at install time (install(CODE) in app/): writes the desktop entry with the program's path
# under the prefix that this install uses, so the menu entry finds the program wherever it was
# installed, whether or not that prefix is on the session's PATH.
#
# Expects SUCHI_DESKTOP_TEMPLATE, SUCHI_DESKTOP_STAGING, SUCHI_BINDIR and SUCHI_DATADIR; the
# prefix is the install's own CMAKE_INSTALL_PREFIX (as `cmake --install --prefix` sets it).

if(IS_ABSOLUTE "${SUCHI_BINDIR}")
  set(bindir "${SUCHI_BINDIR}")
else()
  set(bindir "${CMAKE_INSTALL_PREFIX}/${SUCHI_BINDIR}")
endif()
if(IS_ABSOLUTE "${SUCHI_DATADIR}")
  set(datadir "${SUCHI_DATADIR}")
else()
  set(datadir "${CMAKE_INSTALL_PREFIX}/${SUCHI_DATADIR}")
endif()
set(program "${bindir}/suchi")

# TryExec is a plain string. Exec is a command line: a path with blanks or other reserved
# characters is quoted, with " ` $ and \ escaped inside the quotes, and then, as every string
# value, its backslashes doubled; a percent sign is written twice so it is not a field code.
set(SUCHI_TRYEXEC "${program}")
string(REPLACE "\\" "\\\\" SUCHI_TRYEXEC "${SUCHI_TRYEXEC}")
set(exec "${program}")
if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" SUCHI_EXEC "${exec}")

configure_file("${SUCHI_DESKTOP_TEMPLATE}" "${SUCHI_DESKTOP_STAGING}/suchi.desktop" @ONLY)
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE
     FILES "${SUCHI_DESKTOP_STAGING}/suchi.desktop")
