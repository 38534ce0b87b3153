# Compiler settings for the project's own targets (not for GoogleTest built from source).
add_library(kelvarin_options INTERFACE)
target_compile_options(kelvarin_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror)
