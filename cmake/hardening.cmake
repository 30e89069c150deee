# The protections a distribution's own builds get, each only where this
# compiler and linker take it, and the options that keep the build
# directories out of the program so that two builds come out the same.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

option(EXAM_HARDENING "Build with stack, format, fortify and binding protections" ON)

# Adds each compiler flag that the compiler takes, to every target here;
# flags that only work together are one argument, "-a -b".
function(exam_compile_flags)
  foreach(flag IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "HAVE${flag}" have)
    check_cxx_compiler_flag("${flag}" ${have})
    if(${have})
      separate_arguments(flags UNIX_COMMAND "${flag}")
      # Not for the resource compiler of a Windows build.
      add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${flags}>")
    endif()
  endforeach()
endfunction()

# The same for the flags of a link.
function(exam_link_flags)
  foreach(flag IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "HAVE_LINK${flag}" have)
    check_linker_flag(CXX ${flag} ${have})
    if(${have})
      add_link_options(${flag})
    endif()
  endforeach()
endfunction()

# Paths as the source tree names them, whichever directory built them.
exam_compile_flags(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
if(WIN32)
  # A zero time stamp in the PE header, and so a fixed checksum.
  exam_link_flags(LINKER:--no-insert-timestamp)
endif()

if(NOT EXAM_HARDENING)
  return()
endif()
if(WIN32)
  # Windows' own address randomisation and no-execute data are the
  # linker's default; the stack protector links statically into the program.
  exam_compile_flags(-fstack-protector-strong)
  exam_link_flags(-fstack-protector-strong)
  return()
endif()

exam_compile_flags(-fstack-protector-strong -fstack-clash-protection
  "-Wformat -Werror=format-security")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
  exam_compile_flags(-fcf-protection)
endif()
# Fortified functions need the optimiser's view of buffer sizes. A level
# in the packager's own flags stands; one built into the compiler is replaced.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_options(
    "$<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
exam_link_flags(LINKER:-z,relro LINKER:-z,now)

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
