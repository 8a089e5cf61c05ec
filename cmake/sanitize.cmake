# Sanitizer and fuzzing builds, each in a build folder of its own.
#
#   -DMQ_SANITIZE=ON  everything with AddressSanitizer and UndefinedBehaviorSanitizer;
#                     any report aborts the program, so it fails the test that ran it.
#   -DMQ_FUZZ=ON      also the libFuzzer targets of fuzz/ (clang only; implies MQ_SANITIZE).
#
# Included before any target is defined, so every target gets the flags.
option(MQ_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(MQ_FUZZ "Build the libFuzzer targets in fuzz/ (clang, implies MQ_SANITIZE)" OFF)

if(MQ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MQ_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(MQ_SANITIZE ON)
endif()

if(MQ_SANITIZE)
  # -O1, as the sanitizers' own documentation advises: reports keep their lines and
  # the build takes far less time than at -O2.
  string(REPLACE "-O2" "-O1" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  set(MQ_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${MQ_SANITIZER_FLAGS})
  add_link_options(${MQ_SANITIZER_FLAGS})
endif()

# Called once the core's layer libraries exist: the fuzz targets' replay programs
# are built in every build; with MQ_FUZZ the layers also get libFuzzer's coverage
# instrumentation (the tests that link them do not mind) and the libFuzzer
# targets are added.
function(mq_add_fuzz_targets)
  if(MQ_FUZZ)
    foreach(layer ${MQ_CORE_LAYERS})
      target_compile_options(mailquill_${layer} PRIVATE -fsanitize=fuzzer-no-link)
    endforeach()
  endif()
  add_subdirectory(${CMAKE_SOURCE_DIR}/fuzz ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
