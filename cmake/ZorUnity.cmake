# Unity batches: a target's C++ files are compiled a few at a time, each batch
# one translation unit that includes them, so the standard library, GoogleTest
# and the engine headers they share are parsed once per batch instead of once
# per file. The sources stay one file per class; only the build merges them.
#
# The batch files include their sources by paths relative to the build folder,
# so the same commit gives the same batch files in every clone and ccache
# serves them in a new one (CMake's own unity build writes absolute paths).
# Files that carry their own compile options are batched only with files that
# carry the same ones.
#
# What this asks of the code: names private to a file (anonymous namespaces,
# statics, file-level usings) must not clash with another file's. Give them
# names that say what they are for, and put helpers that several files need in
# a shared header.
set(ZOR_UNITY_BATCH "0" CACHE STRING
    "C++ files per unity batch (0 or 1: every file compiled on its own)")

function(zor_unity target)
  if(NOT ZOR_UNITY_BATCH OR ZOR_UNITY_BATCH LESS 2)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(groups)
  foreach(src IN LISTS sources)
    get_filename_component(path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT path MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(options ${path} COMPILE_OPTIONS)
    if(NOT options)
      set(options "")
    endif()
    string(MD5 key "${options}")
    if(NOT DEFINED group_${key})
      list(APPEND groups ${key})
      set(options_${key} "${options}")
    endif()
    list(APPEND group_${key} ${path})
  endforeach()

  set(batches)
  set(batched)
  set(ordinal 0)
  foreach(key IN LISTS groups)
    set(files ${group_${key}})
    list(SORT files)
    list(LENGTH files count)
    if(count LESS 2)
      continue()
    endif()
    set(index 0)
    set(content "")
    set(in_batch 0)
    foreach(path IN LISTS files)
      file(RELATIVE_PATH relative ${batch_dir} ${path})
      string(APPEND content "#include \"${relative}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      if(in_batch EQUAL ZOR_UNITY_BATCH)
        zor_unity_write_batch()
      endif()
    endforeach()
    if(in_batch GREATER 0)
      zor_unity_write_batch()
    endif()
    list(APPEND batched ${files})
    math(EXPR ordinal "${ordinal} + 1")
  endforeach()
  if(batches)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batches})
    # A type from an anonymous namespace used by a type of an included file
    # warns once files are merged; it is the batch, not the code. A file's
    # own function left unused is an error: in a batch that is what happens
    # when another file's same-named overload quietly takes its calls.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage -Werror=unused-function)
  endif()
endfunction()

# Writes the batch collected so far (a macro: it updates the caller's lists).
macro(zor_unity_write_batch)
  set(batch ${batch_dir}/${ordinal}_${index}.cpp)
  file(CONFIGURE OUTPUT ${batch} CONTENT "// Unity batch of ${target}, written by cmake/ZorUnity.cmake.\n${content}" @ONLY)
  if(options_${key})
    set_source_files_properties(${batch} PROPERTIES COMPILE_OPTIONS "${options_${key}}")
  endif()
  list(APPEND batches ${batch})
  math(EXPR index "${index} + 1")
  set(content "")
  set(in_batch 0)
endmacro()
