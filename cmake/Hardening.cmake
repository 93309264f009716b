# The flags Debian builds its packages with (dpkg-buildflags with hardening=+all, less what
# does not apply to C++ programs): source fortification, which needs optimisation, the strong
# stack protector, a read-only relocation table bound at start, and position-independent
# programs. Not with the sanitizers, which bring their own instrumentation.
set(TAVORIX_OPTIMISED_BUILD_TYPES Release RelWithDebInfo MinSizeRel)
if(TAVORIX_SANITIZE OR TAVORIX_TSAN OR TAVORIX_FUZZ OR
   NOT CMAKE_BUILD_TYPE IN_LIST TAVORIX_OPTIMISED_BUILD_TYPES)
  return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)
