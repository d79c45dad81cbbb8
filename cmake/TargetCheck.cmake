# The formula evaluator computes in the x87 80-bit extended type, which is long double on x86
# targets only, and the machine-code generator emits x86-64 code. Checked before anything else
# is configured, so that a build for another target stops with one sentence here rather than at
# an assertion deep inside a header.
include(CheckCXXSourceCompiles)

check_cxx_source_compiles([[
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384);
int main() {}
]] SURFLIX_TARGET_HAS_X87_EXTENDED)
if(NOT SURFLIX_TARGET_HAS_X87_EXTENDED)
  message(FATAL_ERROR "Surflix needs a target whose long double is the x87 80-bit extended type, as on x86-64 Linux where it is built and tested, and this target's long double is not.")
endif()

if(SURFLIX_MACHINE_CODE)
  check_cxx_source_compiles([[
#ifndef __x86_64__
#error not x86-64
#endif
int main() {}
]] SURFLIX_TARGET_IS_X86_64)
  if(NOT SURFLIX_TARGET_IS_X86_64)
    message(FATAL_ERROR "The machine-code generator emits x86-64 code, which this target does not run: configure with -DSURFLIX_MACHINE_CODE=OFF to interpret compiled formulas instead.")
  endif()
endif()
