# Shared build settings of the project's targets.

if(TALMIRE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors-free by policy: the project's own code builds with none.
function(talmire_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
