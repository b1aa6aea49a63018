# Optimised builds take the distribution's hardening flags from
# dpkg-buildflags: fortified string and memory functions, the stack
# protector, format checks, and a read-only relocation table resolved at
# start (relro, now). Position-independent executables are Debian's compiler
# default already. Optimisation and debug information stay the build type's.
#
# Debug builds go without: fortification needs optimisation. Sanitizer builds
# go without too: the sanitizers check the same accesses themselves, and
# fortified calls would hide those accesses from AddressSanitizer.

option(ZODIZEDE_HARDENING "Build optimised builds with the distribution's hardening flags (dpkg-buildflags)" ON)

if(ZODIZEDE_HARDENING AND NOT ZODIZEDE_SANITIZE)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags not found: install the Debian package dpkg-dev "
                        "(scripts/install-deps does), or configure with -DZODIZEDE_HARDENING=OFF")
  endif()
  # Every hardening feature, unless the builder asked for a set of their own.
  if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  else()
    set(maint_options "hardening=+all")
  endif()
  set(optimised "$<NOT:$<CONFIG:Debug>>")
  foreach(kind CPPFLAGS CXXFLAGS CFLAGS LDFLAGS)
    # Run in the source tree, so that the file-prefix map makes the paths
    # compiled into the programs relative to it (reproducible builds).
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}" ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${status})")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g[0-9]*|O[0-9sgz]?)$")
    foreach(flag IN LISTS flags)
      if(kind STREQUAL "LDFLAGS")
        add_link_options("$<${optimised}:${flag}>")
      elseif(kind STREQUAL "CPPFLAGS")
        add_compile_options("$<${optimised}:${flag}>")
      elseif(kind STREQUAL "CXXFLAGS")
        add_compile_options("$<$<AND:${optimised},$<COMPILE_LANGUAGE:CXX>>:${flag}>")
      else()
        add_compile_options("$<$<AND:${optimised},$<COMPILE_LANGUAGE:C>>:${flag}>")
      endif()
    endforeach()
    set(ZODIZEDE_HARDENING_${kind} "${flags}")
  endforeach()
  message(STATUS "Hardening (optimised builds): ${ZODIZEDE_HARDENING_CPPFLAGS} ${ZODIZEDE_HARDENING_CXXFLAGS} ${ZODIZEDE_HARDENING_LDFLAGS}")
endif()
