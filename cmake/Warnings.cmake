# One place for compiler flags: warnings everywhere (errors with QB_WERROR), sanitizers when
# asked for.
function(qb_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Wold-style-cast)
  if(QB_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QB_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                                             -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  # The fuzz targets steer by the coverage of the demo's code, not only of their own.
  if(QB_BUILD_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
