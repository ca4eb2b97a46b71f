# The instruction sets an asm/ unit's name may end in, shared by the
# library rules (QvBuild.cmake) and the fuzz targets (QvFuzz.cmake). Read
# by cmake -P too, so it holds only the table and its lookup.

# Instruction-set options by the suffix of a unit's name. Only units under
# asm/ get them, each exactly the set its name ends in, matching the eCpuType
# mask of its row: an AVX2 row gets no FMA or BMI, an AVX-512BW row no VL
# encodings. Everything else is built for the baseline, so nothing runs an
# instruction the processor lacks before dispatch decides. sse, sse2, mmx and
# the steering-only names (erms, mmp) need no options
# on x86-64, and any other suffix stops the configure, so that a row never
# builds for the baseline by a misspelt name.
set(QV_ISA_FLAGS_sse3 -msse3)
set(QV_ISA_FLAGS_ssse3 -mssse3)
set(QV_ISA_FLAGS_sse41 -msse4.1)
set(QV_ISA_FLAGS_sse42 -msse4.2)
set(QV_ISA_FLAGS_avx -mavx)
set(QV_ISA_FLAGS_avx2 -mavx2)
set(QV_ISA_FLAGS_bmi -mlzcnt -mbmi)
set(QV_ISA_FLAGS_bmi2 -mlzcnt -mbmi -mbmi2)
set(QV_ISA_FLAGS_avx512f -mavx512f)
set(QV_ISA_FLAGS_avx512dq -mavx512f -mavx512dq)
set(QV_ISA_FLAGS_avx512bw -mavx512f -mavx512bw)
set(QV_ISA_FLAGS_avx512vl -mavx512f -mavx512vl)
set(QV_ISA_FLAGS_avx512bwvl -mavx512f -mavx512bw -mavx512vl)
set(QV_ISA_FLAGS_avx512bwdqvl -mavx512f -mavx512bw -mavx512dq -mavx512vl)
set(QV_ISA_FLAGS_avx512vbmi -mavx512f -mavx512bw -mavx512vl -mavx512vbmi)
set(QV_ISA_FLAGS_avx512vbmi2 -mavx512f -mavx512bw -mavx512vl -mavx512vbmi -mavx512vbmi2)
set(QV_ISA_PLAIN_SUFFIXES sse sse2 mmx mmp erms)

# qv_isa_flags(<asm unit path> <out_var>)
#
# The options of the instruction set the unit's name ends in (empty for a
# plain one); an unknown suffix is a fatal error naming the unit.
function(qv_isa_flags unit out_var)
  get_filename_component(stem ${unit} NAME_WE)
  string(REGEX MATCH "[^_]+$" isa "${stem}")
  if(DEFINED QV_ISA_FLAGS_${isa})
    set(${out_var} "${QV_ISA_FLAGS_${isa}}" PARENT_SCOPE)
  elseif(isa IN_LIST QV_ISA_PLAIN_SUFFIXES)
    set(${out_var} "" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${unit}: '${isa}' is no instruction set cmake/QvIsa.cmake knows; "
                        "an asm/ unit's name ends in the instruction set of its row")
  endif()
endfunction()
