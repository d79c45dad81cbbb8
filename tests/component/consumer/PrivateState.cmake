# A program reads the plot area and every setting, and cannot write the control's working state
# or a setting's backing field. Each write is compiled alone and must fail because that field is
# private (the compiler says so by name); the same scaffold, reading what a program may read,
# must compile, so that a failure cannot come from the scaffold itself.
set(scaffold_head "#include <Surflix/Surflix.h>\nvoid use(TSurflix& plot)\n{\n")
set(scaffold_tail ";\n}\n")

function(compile_use name body result_var output_var)
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  try_compile(compiled
    SOURCE_FROM_CONTENT ${name}.cpp "${scaffold_head}${body}${scaffold_tail}"
    LINK_LIBRARIES Surflix::Surflix
    CXX_STANDARD 20
    CXX_STANDARD_REQUIRED ON
    NO_CACHE
    OUTPUT_VARIABLE output)
  set(${result_var} ${compiled} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

compile_use(reads
  "const int columns = plot.Fright - plot.Fleft + plot.Fbottom - plot.Ftop;\n    const double xmin = plot.slx_drawxmin();\n    (void)columns; (void)xmin"
  compiled output)
if(NOT compiled)
  message(FATAL_ERROR "reading the plot area and slx_drawxmin() does not compile:\n${output}")
endif()

foreach(write IN ITEMS
    "Fexpr|plot.Fexpr.reset()"
    "Fslx_drawxmin|plot.Fslx_drawxmin = 1"
    "Fvarvalues|plot.Fvarvalues[0] = 1")
  string(REPLACE "|" ";" write "${write}")
  list(GET write 0 field)
  list(GET write 1 statement)
  compile_use(writes_${field} "    ${statement}" compiled output)
  if(compiled)
    message(FATAL_ERROR "a program can write TSurflix::${field}: `${statement};` compiles")
  endif()
  string(REGEX MATCHALL "error:" errors "${output}")
  list(LENGTH errors error_count)
  if(NOT error_count EQUAL 1 OR NOT output MATCHES "error: [^\n]*TSurflix::${field}[^\n]*is private within this context")
    message(FATAL_ERROR "`${statement};` fails to compile, but not only because ${field} is private:\n${output}")
  endif()
  message(STATUS "a program cannot write TSurflix::${field}")
endforeach()
